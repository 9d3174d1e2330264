#include "TransferFixture.h"

#include "platform/db/database/Database.h"
#include "platform/db/files/DatabaseCopy.h"
#include "transfer/routines/InvoiceUpload.h"
#include "transfer/routines/JournalDownload.h"
#include "transfer/routines/JournalUpload.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>

namespace {

// Terminal 1's journal and invoice uploads, then its download; what they said.
QString uploadThenDownloadSaying(const QString &folder)
{
    const transfer::TransferPaths paths = TransferFixture::pathsUnder(folder);
    transfer::JournalUpload journal(paths, transfer::Terminal(QStringLiteral("1")));
    journal.run();
    transfer::InvoiceUpload invoices(paths, transfer::Terminal(QStringLiteral("1")));
    invoices.run();
    transfer::JournalDownload download(paths, transfer::Terminal(QStringLiteral("1")));
    download.run();
    return journal.failures().message() + invoices.failures().message() + download.failures().message();
}

void uploadThenDownload(const QString &folder)
{
    uploadThenDownloadSaying(folder);
}

void journalUpload(const QString &folder)
{
    transfer::JournalUpload(TransferFixture::pathsUnder(folder), transfer::Terminal(QStringLiteral("1"))).run();
}

TEST(JournalUploadCrashChild, DiesAtTheNthWrite)
{
    const QString folder = TransferFixture::crashChildFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    journalUpload(folder);
}

TEST(NormalTransferCrashChild, DiesAtTheNthWrite)
{
    const QString folder = TransferFixture::crashChildFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    uploadThenDownload(folder);
}

class NormalTransferCrashTest : public TransferFixture
{
protected:
    // New journal lines and an invoice on the tablet; rows of every kind for it in the shared journal; central
    // movements entered for the tablets, and cards.
    void buildBase()
    {
        seedTablet();
        const CentralCompany &central = company(true);
        const QString line = QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Durum, Tutar, yeni) "
                                            "VALUES (?, 'P1', ?, ?, ?)");
        tablet(QStringLiteral("Tablet.mdb"), line, {QStringLiteral("1'01"), QStringLiteral("Satış"), 10, 1});
        tablet(QStringLiteral("Tablet.mdb"), line, {QStringLiteral("102"), QStringLiteral("Nakit"), 5, 1});
        tablet(QStringLiteral("Tablet.mdb"), line, {QStringLiteral("100"), QStringLiteral("Satış"), 100, 0});
        tablet(QStringLiteral("Tablet.mdb"), line, {QStringLiteral("099"), QStringLiteral("Satış"), 1, 0});
        tablet(QStringLiteral("Fatura.mdb"), QStringLiteral("INSERT INTO Faturalar (FaturaNo, Yeni) VALUES ('F1', 1)"));
        for (const char *product : {"P1", "P2"})
            tablet(QStringLiteral("Fatura.mdb"),
                   QStringLiteral("INSERT INTO FatHareket (FatHarNo, FatStok, Yeni) VALUES ('F1', ?, 1)"),
                   {QString::fromLatin1(product)});
        central.addExchangeRow(QStringLiteral("099"), QStringLiteral("Satır Sil"), {}, {1});
        central.addExchangeRow(QStringLiteral("100"), {}, QStringLiteral("Düzelt"), {1}, 40);
        central.addExchangeRow(QStringLiteral("2'01"), QStringLiteral("P1"), QStringLiteral("Satış"), {1, 3}, 7);
        central.addExchangeRow(QStringLiteral("202"), {}, QStringLiteral("Borç"), {1, 2});
        central.addExchangeRow(QStringLiteral("000"), QStringLiteral("P1"), QStringLiteral("Satış"), {});
        // Changes of lines that the rows above bring: each waits for its line.
        central.addExchangeRow(QStringLiteral("2'01"), {}, QStringLiteral("Düzelt"), {1}, 2);
        central.addExchangeRow(QStringLiteral("202"), QStringLiteral("Satır Sil"), {}, {1});
        central.addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"), 50, 0);
        central.addCustomer(QStringLiteral("C'2"), QStringLiteral("İki"));
        central.addProduct(QStringLiteral("P1"), QStringLiteral("Bir"), 10, 4);
        central.addMovementForTablet(QStringLiteral("C1"), 0, 25, QStringLiteral("2'01"));
        central.execute(QStringLiteral("Cari.mdb"),
                        QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, yeni, Server) "
                                       "VALUES ('C1', 30, 'M1', 1, 1)"));
    }

    static QStringList snapshot(const QString &folder)
    {
        using transfer::PathKind;
        QStringList all = rowsOfTables(folder, {
                                                   {PathKind::LocalFile, "Tablet.mdb", "Datam"},
                                                   {PathKind::LocalFile, "Cari.mdb", "CariKartlar"},
                                                   {PathKind::LocalFile, "Cari.mdb", "CariHareket"},
                                                   {PathKind::LocalFile, "Stok.mdb", "StokKartlar"},
                                                   {PathKind::LocalFile, "Stok.mdb", "StokHareket"},
                                                   {PathKind::LocalFile, "Fatura.mdb", "Faturalar"},
                                                   {PathKind::LocalFile, "Fatura.mdb", "FatHareket"},
                                                   {PathKind::CompanyFile, "Cari.mdb", "CariKartlar"},
                                                   {PathKind::CompanyFile, "Cari.mdb", "CariHareket"},
                                                   {PathKind::CompanyFile, "Stok.mdb", "StokKartlar"},
                                                   {PathKind::CompanyFile, "Stok.mdb", "StokHareket"},
                                                   {PathKind::CompanyFile, "Fatura.mdb", "Faturalar"},
                                                   {PathKind::CompanyFile, "Fatura.mdb", "FatHareket"},
                                               });
        // The shared journal's name is the tablet journal's: its rows are told apart by their own prefix.
        for (const QString &row :
             rowsOf(transfer::transferPath(PathKind::ExchangeFile, pathsUnder(folder), QStringLiteral("Tablet.mdb")),
                    QStringLiteral("Datam")))
            all << QStringLiteral("shared:") + row;
        return all;
    }
};

// Killed at any write, then run again: every file as after one clean run. Each tablet change commits with its
// central or shared counterpart, so no line is sent twice, no correction taken off twice, no row lost.
TEST_F(NormalTransferCrashTest, AKillAtAnyWriteThenARerunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QString clean = cleanRun(work.path(), uploadThenDownload, writes);
    const QStringList expected = snapshot(clean);
    ASSERT_GT(writes, 15);
    // The clean run did what it should: the correction taken off once, the purged row gone, the line brought in the
    // same run corrected and the one deleted in it gone.
    ASSERT_TRUE(expected.filter(QStringLiteral("shared:000")).isEmpty());
    const QString journal = pathsUnder(clean).LocalPath + QStringLiteral("Tablet.mdb");
    ASSERT_EQ(valueOf(journal, QStringLiteral("Select Tutar From Datam Where DigerId='2''01'")).toDouble(), 5);
    ASSERT_EQ(valueOf(journal, QStringLiteral("Select Count(*) From Datam Where DigerId='202'")).toInt(), 0);

    killAtEveryWrite(work.path(), writes, QStringLiteral("NormalTransferCrashChild.DiesAtTheNthWrite"),
                     [&](const QString &folder, int n) {
                         uploadThenDownload(folder);
                         EXPECT_EQ(difference(snapshot(folder), expected).toStdString(), std::string())
                             << "killed at write " << n << " of " << writes;
                     });
}

// Killed at any sync of a commit, the central and shared files opened by another machine first, then run again:
// every file whole and as after one clean run. A line copied into the shared journal before its tablet mark is
// found by its DigerId; a correction or a central movement taken on the tablet before its central mark is known
// by the tablet's record of it, and neither is taken twice.
TEST_F(NormalTransferCrashTest, AKillAtAnySyncThenARerunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QStringList expected = snapshot(cleanRun(work.path(), uploadThenDownload, writes));
    const long syncs = killAtEverySync(
        work.path(), uploadThenDownload, QStringLiteral("NormalTransferCrashChild.DiesAtTheNthWrite"),
        [&](const QString &folder, int n) {
            uploadThenDownload(folder);
            EXPECT_EQ(difference(snapshot(folder), expected).toStdString(), std::string()) << "killed at sync " << n;
        });
    EXPECT_GT(syncs, 15);
}

// A row refused at any write rolls back alone and the run goes on; a second run takes it, and every file then
// equals one clean run.
TEST_F(NormalTransferCrashTest, AFailureAtAnyWriteThenASecondRunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QStringList expected = snapshot(cleanRun(work.path(), uploadThenDownload, writes));

    refuseAtEveryWrite(work.path(), writes, uploadThenDownload, [&](const QString &folder, int n) {
        uploadThenDownload(folder);
        EXPECT_EQ(difference(snapshot(folder), expected).toStdString(), std::string())
            << "failed at write " << n << " of " << writes;
    });
}

// The engine rolls a side's whole transaction back at any unit (a full disk, an I/O error): the batch is kept on no
// side, the routine says so, and a rerun equals a clean run (no line sent twice or lost, no central movement taken
// twice, no correction taken off twice).
TEST_F(NormalTransferCrashTest, AnEngineRollbackAtAnyUnitThenARerunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QStringList expected = snapshot(cleanRun(work.path(), uploadThenDownload, writes));
    const int cases = rollBackAtEveryUnit(
        work.path(), uploadThenDownloadSaying, [&](const QString &folder, const QString &at) {
            uploadThenDownload(folder);
            EXPECT_EQ(difference(snapshot(folder), expected).toStdString(), std::string()) << at.toStdString();
        });
    EXPECT_GT(cases, 10);
}

// Killed at any sync, another tablet downloading before the rerun: the central movement entered for the tablets
// reaches exactly one of them, once, and the first tablet's correction is taken off once.
TEST_F(NormalTransferCrashTest, AKillAtAnySyncWithAnotherTabletDownloadingInBetweenGivesAMovementToOneTablet)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const auto journalOf = [](const QString &folder) { return folder + QStringLiteral("Tablet.mdb"); };
    const auto count = [](const QString &journal, const char *where) {
        return valueOf(journal, QStringLiteral("Select Count(*) From Datam Where ") + QString::fromLatin1(where))
            .toInt();
    };
    const long syncs = killAtEverySync(
        work.path(), uploadThenDownload, QStringLiteral("NormalTransferCrashChild.DiesAtTheNthWrite"),
        [&](const QString &folder, int n) {
            transfer::TransferPaths other = pathsUnder(folder);
            other.LocalPath = folder + QStringLiteral("/TabletData2/");
            QDir().mkpath(other.LocalPath);
            for (const char *name : {"Cari.mdb", "Stok.mdb", "Tablet.mdb"})
                db::DatabaseCopy::createFrom(QStringLiteral(VR_BIN_DIR "/") + QString::fromLatin1(name),
                                             other.LocalPath + QString::fromLatin1(name), 0600);
            transfer::JournalDownload(other, transfer::Terminal(QStringLiteral("2"))).run();
            uploadThenDownload(folder);
            const QString first = journalOf(pathsUnder(folder).LocalPath);
            EXPECT_EQ(count(first, "DigerId='TM1'") + count(journalOf(other.LocalPath), "DigerId='TM1'"), 1)
                << "killed at sync " << n;
            EXPECT_EQ(valueOf(first, QStringLiteral("Select Tutar From Datam Where DigerId='100'")).toDouble(), 60)
                << "killed at sync " << n;
        });
    EXPECT_GT(syncs, 15);
}

// A line sent once reaches the other tablets once: killed at any sync of the journal upload, every other tablet then
// taking what waits for it and the rows no tablet waits for purged, the rerun does not send the line again.
TEST_F(NormalTransferCrashTest, ALineUploadedOnceReachesTheOtherTabletsOnceWhateverTheyPurgedMeanwhile)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QStringList lines{QStringLiteral("1'01"), QStringLiteral("102")};
    const long syncs = killAtEverySync(
        work.path(), journalUpload, QStringLiteral("JournalUploadCrashChild.DiesAtTheNthWrite"),
        [&](const QString &folder, int n) {
            const QString path = transfer::transferPath(transfer::PathKind::ExchangeFile, pathsUnder(folder),
                                                        QStringLiteral("Tablet.mdb"));
            const auto shared = [&](const QString &id) {
                return valueOf(path, QStringLiteral("Select Count(*) From Datam Where DigerId=?"), {id}).toInt();
            };
            QMap<QString, int> taken;
            {
                db::Database journal(path);
                for (const QString &id : lines)
                    taken[id] = shared(id);
                journal.Execute(QStringLiteral("UPDATE Datam SET Tablet2=0, Tablet3=0, Tablet4=0, Tablet5=0"));
                journal.Execute(QStringLiteral("DELETE FROM Datam WHERE Tablet1+Tablet2+Tablet3+Tablet4+Tablet5=0"));
            }
            journalUpload(folder);
            for (const QString &id : lines) {
                EXPECT_EQ(taken[id] + shared(id), 1) << qPrintable(id) << " killed at sync " << n;
                EXPECT_EQ(valueOf(pathsUnder(folder).LocalPath + QStringLiteral("Tablet.mdb"),
                                  QStringLiteral("Select yeni From Datam Where DigerId=?"), {id})
                              .toInt(),
                          0)
                    << qPrintable(id) << " killed at sync " << n;
            }
        });
    EXPECT_GT(syncs, 4);
}

} // namespace
