#include "TransferFixture.h"

#include "platform/db/KillingVfs.h"
#include "support/SelfProcess.h"
#include "transfer/routines/JournalUpload.h"
#include "transfer/share/TransferPaths.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const char *kFolder = "VR_SHARED_JOURNAL_FOLDER";
const char *kKillAt = "VR_SHARED_JOURNAL_KILL_AT";

const QString kJournal = QStringLiteral("Tablet.mdb");

void makeSharedJournal(const QString &folder)
{
    const transfer::TransferPaths paths = TransferFixture::pathsUnder(folder);
    transfer::JournalUpload::ensureSharedJournal(transfer::transferPath(transfer::PathKind::LocalFile, paths, kJournal),
                                                 transfer::transferPath(transfer::PathKind::ExchangeFile, paths,
                                                                        kJournal));
}

// The child: makes the shared journal and dies just before the n-th write, sync, truncate or delete of the engine.
TEST(SharedJournalCrashChild, DiesAtTheNthFileStep)
{
    const QString folder = qEnvironmentVariable(kFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    killingvfs::install();
    killingvfs::arm(qEnvironmentVariableIntValue(kKillAt));
    makeSharedJournal(folder);
}

// The entries of the central folder that are neither the company's files nor the shared journal.
QStringList leftovers(const QString &folder)
{
    const QString central = QFileInfo(transfer::transferPath(transfer::PathKind::ExchangeFile,
                                                             TransferFixture::pathsUnder(folder), kJournal))
                                .absolutePath();
    QStringList found = QDir(central).entryList(QDir::Files | QDir::Hidden);
    found.removeIf([](const QString &name) { return !name.startsWith(kJournal) && !name.startsWith(u'.' + kJournal); });
    found.removeOne(kJournal);
    return found;
}

using SharedJournalCrashTest = TransferFixture;

// A run killed at any step of making the shared journal leaves at most its one temporary on the share, never a
// half-made journal under the real name; the next run on this machine removes the temporary at once and makes the
// journal.
TEST_F(SharedJournalCrashTest, AKillWhileTheSharedJournalIsMadeLeavesOneTemporaryTheNextRunRemoves)
{
    seedTablet();
    company();
    for (const char *id : {"101", "102", "103"})
        tablet(
            kJournal,
            QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Durum, Tutar, yeni) VALUES (?, 'P1', 'Satış', 1, 1)"),
            {QString::fromLatin1(id)});
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    bool finished = false;
    for (int n = 1; n <= 2000 && !finished; ++n) {
        const QString folder = work.filePath(QStringLiteral("kill%1").arg(n));
        copyTree(home.path(), folder);
        auto child = startSelf(QStringLiteral("SharedJournalCrashChild.DiesAtTheNthFileStep"),
                               {{QString::fromLatin1(kFolder), folder},
                                {QString::fromLatin1(kKillAt), QString::number(n)}});
        ASSERT_TRUE(child->waitForFinished(60000)) << "step " << n;
        finished = child->exitStatus() == QProcess::NormalExit;
        if (finished) {
            ASSERT_EQ(child->exitCode(), 0) << child->readAllStandardOutput().toStdString();
            EXPECT_EQ(leftovers(folder), QStringList()) << "finished run";
            break;
        }
        EXPECT_LE(leftovers(folder).size(), 1)
            << "killed at step " << n << ": " << leftovers(folder).join(u' ').toStdString();
        makeSharedJournal(folder);
        EXPECT_EQ(leftovers(folder), QStringList()) << "killed at step " << n;
        const QString shared = transfer::transferPath(transfer::PathKind::ExchangeFile,
                                                      TransferFixture::pathsUnder(folder), kJournal);
        EXPECT_EQ(valueOf(shared, QStringLiteral("Select Count(*) From Datam")).toInt(), 0) << "step " << n;
        QDir(folder).removeRecursively(); // each copy is a whole home; keep the disk small
    }
    EXPECT_TRUE(finished);
}

} // namespace
