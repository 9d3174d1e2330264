#include "TransferFixture.h"

#include "transfer/routines/JournalDownload.h"
#include "transfer/routines/JournalUpload.h"

#include <QTemporaryDir>

// What a tablet took in a download stays taken once, whatever runs before the rerun completes it: a kill anywhere in
// the download, the central side deleting a line the tablet took, and the tablet's next upload and download.

namespace {

const transfer::Terminal kTerminal(QStringLiteral("1"));
const QStringList kLines{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"), QStringLiteral("R4"),
                         QStringLiteral("R5")};

void download(const QString &folder)
{
    transfer::JournalDownload(TransferFixture::pathsUnder(folder), kTerminal).run();
}

TEST(JournalDownloadCrashChild, DiesAtTheNthWrite)
{
    const QString folder = TransferFixture::crashChildFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    download(folder);
}

class DownloadClaimsCrashTest : public TransferFixture
{
protected:
    static QString sharedJournal(const QString &folder)
    {
        return transfer::transferPath(transfer::PathKind::ExchangeFile, pathsUnder(folder),
                                      QStringLiteral("Tablet.mdb"));
    }
    static int onTablet(const QString &folder, const QString &id)
    {
        return valueOf(pathsUnder(folder).LocalPath + QStringLiteral("Tablet.mdb"),
                       QStringLiteral("Select Count(*) From Datam Where DigerId=?"), {id})
            .toInt();
    }
    // Whether the row still waits for the tablet in the shared journal.
    static bool waiting(const QString &folder, const QString &id, const QString &stokKod = QStringLiteral("P1"))
    {
        return valueOf(sharedJournal(folder),
                       QStringLiteral("Select Count(*) From Datam Where DigerId=? And StokKod=? And Tablet1=1"),
                       {id, stokKod})
                   .toInt()
               > 0;
    }
};

// Tablet 1 takes five shared rows and is killed anywhere in that download. When it has taken R1 (the shared journal no
// longer holds R1 for it), the central side sends "Satır Sil" for R1; the tablet then uploads and downloads as every
// run does. R1 is gone from the tablet for good and its deletion is taken; the other rows are there once each. The
// upload in between must not settle the download's records as its own.
TEST_F(DownloadClaimsCrashTest, ALineDeletedAfterAKilledDownloadTookItStaysDeleted)
{
    seedTablet();
    const CentralCompany &central = company(true);
    for (const QString &id : kLines)
        central.addExchangeRow(id, QStringLiteral("P1"), QStringLiteral("Satış"), {1}, 10);
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int deletionsSent = 0;
    const long syncs = killAtEverySync(
        work.path(), download, QStringLiteral("JournalDownloadCrashChild.DiesAtTheNthWrite"),
        [&](const QString &folder, int n) {
            const bool taken = !waiting(folder, QStringLiteral("R1"));
            if (taken) {
                CentralCompany(folder + QStringLiteral("/unc/127.0.0.1/KontaroData"), QStringLiteral("01"))
                    .addExchangeRow(QStringLiteral("R1"), QStringLiteral("Satır Sil"), {}, {1});
                ++deletionsSent;
            }
            transfer::JournalUpload(pathsUnder(folder), kTerminal).run();
            download(folder);
            EXPECT_EQ(onTablet(folder, QStringLiteral("R1")), taken ? 0 : 1) << "killed at sync " << n;
            for (const QString &id : kLines.mid(1))
                EXPECT_EQ(onTablet(folder, id), 1) << qPrintable(id) << " killed at sync " << n;
            EXPECT_FALSE(waiting(folder, QStringLiteral("R1"), QStringLiteral("Satır Sil"))) << "killed at sync " << n;
        });
    EXPECT_GT(syncs, 4);
    // Kills after the rows' claim commit are among them: the case the deletion is about.
    EXPECT_GT(deletionsSent, 0);
}

} // namespace
