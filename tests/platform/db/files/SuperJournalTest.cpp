#include "platform/db/DbTestFolder.h"
#include "platform/db/KillingVfs.h"
#include "platform/db/PostingNumbers.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/files/SuperJournals.h"
#include "platform/db/recordsets/Recordset.h"
#include "support/SelfProcess.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

// A commit over several files leaves a super-journal beside the commit file when the process dies inside it. The
// next connection on the folder removes one that no journal names any more, and never one that a journal still
// names (its files are settled by the engine when next opened) or that a live connection may be committing
// through.

namespace {

QStringList superJournals(const DbTestFolder &data)
{
    return QDir(data.folder())
        .entryList({QLatin1String(db::Connection::kMainFileName) + QStringLiteral("-mj*")}, QDir::Files | QDir::Hidden);
}

QStringList journalsNaming(const DbTestFolder &data, const QString &superJournal)
{
    QStringList naming;
    for (const QString &journal : QDir(data.folder()).entryList({QStringLiteral("*-journal")}, QDir::Files))
        if (QFileInfo(db::superJournalNamedBy(data.path(journal))).fileName() == superJournal)
            naming << journal;
    return naming;
}

// A super-journal as the engine writes one: the journals of the commit, each name ended by a NUL.
void plant(const DbTestFolder &data, const QString &name, const QStringList &journals)
{
    QFile file(data.path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QString &journal : journals)
        file.write(QFile::encodeName(journal) + '\0');
}

class SuperJournals : public ::testing::Test
{
protected:
    DbTestFolder data;
    QString cari = data.create("Cari.mdb", "CREATE TABLE Posting (n INTEGER, Tutar REAL);");
    QString stok = data.create("Stok.mdb", "CREATE TABLE Posting (n INTEGER, Miktar REAL);");
};

// Killed at every sync of the first commits: a super-journal no journal names goes at the next open, one a journal
// names stays for the engine to settle its files, and the files agree.
TEST_F(SuperJournals, AKillAtEverySyncLeavesNoneBehindOnceTheFilesAreOpened)
{
    int orphansRemoved = 0;
    int keptWhileNamed = 0;
    for (long sync = 1; sync <= 16; ++sync) {
        auto child = startSelf("SuperJournalChild.PostsUntilKilled",
                               {{"VELMARIS_SJ_CHILD", data.folder()},
                                {"VELMARIS_SJ_KILL_AT_SYNC", QString::number(sync)}});
        ASSERT_TRUE(child->waitForFinished(30000));
        ASSERT_EQ(child->exitStatus(), QProcess::CrashExit) << "sync " << sync;

        const QStringList before = superJournals(data);
        QStringList named;
        for (const QString &superJournal : before)
            if (!journalsNaming(data, superJournal).isEmpty())
                named << superJournal;
        {
            // The connection alone, before any file is attached (and so before any journal is played back).
            const auto connection = std::make_shared<db::Connection>(data.folder());
            const QStringList after = superJournals(data);
            for (const QString &superJournal : before) {
                const bool stillNamed = named.contains(superJournal);
                EXPECT_EQ(after.contains(superJournal), stillNamed)
                    << superJournal.toStdString() << " at sync " << sync;
                (stillNamed ? keptWhileNamed : orphansRemoved) += 1;
            }
            // The files opened: the engine plays the hot journals back and drops what they named.
            db::Database first(cari, connection);
            db::Database second(stok, connection);
            first.OpenRecordset("Select Count(*) From Posting");
            second.OpenRecordset("Select Count(*) From Posting");
        }
        EXPECT_EQ(postingNumbers(cari), postingNumbers(stok)) << "sync " << sync;
        if (HasFailure())
            return;
    }
    // The kills fell on both kinds of leftover.
    EXPECT_GT(orphansRemoved, 0);
    EXPECT_GT(keptWhileNamed, 0);
}

// A connection open on the folder, in this process or another, may be committing: its super-journal names no
// journal until the engine has written it. While one is open, no super-journal is removed; nor ever one whose
// journals lie in a folder out of sight (a share that is not there now).
TEST_F(SuperJournals, NoneIsRemovedWhileAnotherConnectionIsOpenOrItsJournalsAreOutOfSight)
{
    const QString orphan = QLatin1String(db::Connection::kMainFileName) + QStringLiteral("-mj0A1B2C901");
    const QString unseen = QLatin1String(db::Connection::kMainFileName) + QStringLiteral("-mj0A1B2C902");
    auto child = startSelf("SuperJournalChild.HoldsTheFolderOpen", {{"VELMARIS_SJ_HOLDER", data.folder()}});
    QByteArray said;
    while (!said.contains("open\n") && child->waitForReadyRead(30000))
        said += child->readAllStandardOutput();
    ASSERT_TRUE(said.contains("open\n"));
    plant(data, orphan, {cari + QStringLiteral("-journal"), stok + QStringLiteral("-journal")});
    plant(data, unseen, {cari + QStringLiteral("-journal"), QStringLiteral("/no-such-share/01/Cari.mdb-journal")});
    std::make_shared<db::Connection>(data.folder());
    EXPECT_EQ(superJournals(data), QStringList({orphan, unseen}));
    child->kill();
    ASSERT_TRUE(child->waitForFinished(30000));

    {
        const auto mine = std::make_shared<db::Connection>(data.folder()); // alone: it tidies
        EXPECT_EQ(superJournals(data), QStringList({unseen}));
        plant(data, orphan, {cari + QStringLiteral("-journal")});
        std::make_shared<db::Connection>(data.folder()); // another of this process's is open
        EXPECT_EQ(superJournals(data), QStringList({orphan, unseen}));
    }
    std::make_shared<db::Connection>(data.folder());
    EXPECT_EQ(superJournals(data), QStringList({unseen}));
}

// The children.
TEST(SuperJournalChild, PostsUntilKilled)
{
    const QString folder = qEnvironmentVariable("VELMARIS_SJ_CHILD");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of the super-journal tests";
    killingvfs::install();
    db::Database cari(folder + "/Cari.mdb");
    db::Database stok(folder + "/Stok.mdb");
    killingvfs::armAtSync(killingvfs::Database | killingvfs::Journal | killingvfs::SuperJournal,
                          qEnvironmentVariable("VELMARIS_SJ_KILL_AT_SYNC").toLong());
    for (qlonglong n = postingNumbers(folder + "/Cari.mdb").size() + 1;; ++n) {
        db::Transaction posting(cari);
        cari.Execute("Insert Into Posting (n, Tutar) Values (?, ?)", {n, 12.5});
        stok.Execute("Insert Into Posting (n, Miktar) Values (?, ?)", {n, 1.0});
        posting.commit();
    }
}

TEST(SuperJournalChild, HoldsTheFolderOpen)
{
    const QString folder = qEnvironmentVariable("VELMARIS_SJ_HOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of the super-journal tests";
    const auto connection = std::make_shared<db::Connection>(folder);
    fputs("open\n", stdout);
    fflush(stdout);
    QThread::sleep(60);
}

} // namespace
