#include "TransferFixture.h"

#include "transfer/operations/CentralToSalesman.h"

#include <QTemporaryDir>

namespace {

// "Merkez --> Tablet" in salesman mode as Tesvira runs it (the cards, groups, staged and journal rows, then the
// stock in/out totals); what it said.
QString downloadSaying(const QString &folder)
{
    transfer::TransferScreen none;
    const transfer::TransferAnswer answer = transfer::CentralToSalesman(TransferFixture::pathsUnder(folder),
                                                                        transfer::Terminal(QStringLiteral("1")))
                                                .run(none);
    return answer.said + answer.failures.message();
}

void download(const QString &folder)
{
    downloadSaying(folder);
}

TEST(SalesmanDownloadCrashChild, DiesAtTheNthWrite)
{
    const QString folder = TransferFixture::crashChildFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    download(folder);
}

class SalesmanDownloadCrashTest : public TransferFixture
{
protected:
    // Something for every step: cards new and settled, groups, staged rows, a collection's deletion, rows of each
    // kind addressed to the tablet.
    void buildBase()
    {
        seedTablet();
        const CentralCompany &central = company();
        central.addCustomer(QStringLiteral("C'1"), QStringLiteral("Bir"), 80, 20);
        central.addCustomer(QStringLiteral("C2"), QStringLiteral("İki"), 10, 0);
        central.addProduct(QStringLiteral("P'1"), QStringLiteral("Bir"), 10, 4);
        central.addProduct(QStringLiteral("P2"), QStringLiteral("İki"));
        central.addGroup(QStringLiteral("Cari.mdb"), QStringLiteral("Esnaf"));
        central.addGroup(QStringLiteral("Cari.mdb"), QStringLiteral("Toptan"));
        central.addGroup(QStringLiteral("Stok.mdb"), QStringLiteral("Gıda"));
        central.setGirenCikan(QStringLiteral("P'1"), 12, 3);
        central.setGirenCikan(QStringLiteral("P2"), 4, 0);
        // C3 is settled on the tablet and takes the central balance; C'1, which the staged rows post onto, is not
        // (a settled card whose update failed would no longer be settled once they had posted onto it).
        central.addCustomer(QStringLiteral("C3"), QStringLiteral("Üç"), 30, 0);
        const QString card = QStringLiteral("INSERT INTO CariKartlar (CariKod, Borc, Bakiye) VALUES (?, ?, ?)");
        tablet(QStringLiteral("Cari.mdb"), card, {QStringLiteral("C'1"), 5, 5});
        tablet(QStringLiteral("Cari.mdb"), card, {QStringLiteral("C3"), 0, 0});
        tablet(QStringLiteral("Stok.mdb"), QStringLiteral("INSERT INTO StokKartlar (StokKod, GirenMik) "
                                                          "VALUES ('P''1', 5)"));
        for (int k = 0; k < 3; ++k)
            central.stageRow(QStringLiteral("Plasiyer1"), QStringLiteral("C'1"), QStringLiteral("P'1"),
                             k == 1 ? QStringLiteral("İade") : QStringLiteral("Satış"), 10 + k, 1 + k);
        const QString journal = tabletFile(QStringLiteral("Tablet.mdb"));
        tablet(QStringLiteral("Tablet.mdb"), QStringLiteral("INSERT INTO Datam (DigerId, CariKod, Durum) "
                                                            "VALUES ('K1', 'C''1', 'Senet')"));
        for (const char *code : {"C'1", "=500"})
            tablet(QStringLiteral("Cari.mdb"),
                   QStringLiteral("INSERT INTO CariHareket (CariHarKod, Alacak, DigerId) "
                                  "VALUES (?, 5, 'K1')"),
                   {QString::fromLatin1(code)});
        CentralCompany::addSalesmanRow(journal, 1,
                                       {{QStringLiteral("DigerId"), QStringLiteral("K1")},
                                        {QStringLiteral("StokKod"), QStringLiteral("Satır Sil")},
                                        {QStringLiteral("Tutar"), 5}});
        const auto row = [&](const char *id, const char *stokKod, const char *stokAd, const char *durum) {
            CentralCompany::addSalesmanRow(journal, 1,
                                           {{QStringLiteral("DigerId"), QString::fromUtf8(id)},
                                            {QStringLiteral("CariKod"), QStringLiteral("C'1")},
                                            {QStringLiteral("StokKod"), QString::fromUtf8(stokKod)},
                                            {QStringLiteral("StokAd"), QString::fromUtf8(stokAd)},
                                            {QStringLiteral("Durum"), QString::fromUtf8(durum)},
                                            {QStringLiteral("Tutar"), 7},
                                            {QStringLiteral("Tahsilat"), 3},
                                            {QStringLiteral("Miktar"), 2}});
        };
        row("S1", "P'1", "Bir", "Satış");
        row("S2", "", "Senet Tahsilat", "Senet");
        row("S3", "", "Nakit Tahsilat", "Tahsilat");
    }

    static QStringList snapshot(const QString &folder)
    {
        using transfer::PathKind;
        return rowsOfTables(folder, {
                                        {PathKind::LocalFile, "Tablet.mdb", "Datam"},
                                        {PathKind::LocalFile, "Cari.mdb", "CariKartlar"},
                                        {PathKind::LocalFile, "Cari.mdb", "CariHareket"},
                                        {PathKind::LocalFile, "Cari.mdb", "Gurup"},
                                        {PathKind::LocalFile, "Stok.mdb", "StokKartlar"},
                                        {PathKind::LocalFile, "Stok.mdb", "Gurup"},
                                        {PathKind::LocalFile, "Fatura.mdb", "GirenCikan"},
                                        {PathKind::CompanyFile, "Plasiyer.mdb", "Plasiyer"},
                                    });
    }
};

// Killed at any write, then run again: every file as after one clean run. A staged or journal row commits with
// the card postings it made, so none is posted twice and none is lost.
TEST_F(SalesmanDownloadCrashTest, AKillAtAnyWriteThenARerunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QStringList expected = snapshot(cleanRun(work.path(), download, writes));
    ASSERT_GT(writes, 15);
    ASSERT_EQ(
        expected.filter(QStringLiteral("01Plasiyer.mdb:Plasiyer:")).filter(QStringLiteral("|1|Plasiyer1|")).size(), 0);
    ASSERT_EQ(expected.filter(QStringLiteral("GirenCikan:")).size(), 2);

    killAtEveryWrite(work.path(), writes, QStringLiteral("SalesmanDownloadCrashChild.DiesAtTheNthWrite"),
                     [&](const QString &folder, int n) {
                         download(folder);
                         EXPECT_EQ(snapshot(folder), expected) << "killed at write " << n << " of " << writes;
                     });
}

// Killed at any sync of a commit, the central files opened by another machine first, then run again: every file
// whole and as after one clean run; a staged row posted on the tablet but not yet marked centrally is not posted
// again.
TEST_F(SalesmanDownloadCrashTest, AKillAtAnySyncThenARerunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QStringList expected = snapshot(cleanRun(work.path(), download, writes));
    const long syncs = killAtEverySync(work.path(), download,
                                       QStringLiteral("SalesmanDownloadCrashChild.DiesAtTheNthWrite"),
                                       [&](const QString &folder, int n) {
                                           download(folder);
                                           EXPECT_EQ(snapshot(folder), expected) << "killed at sync " << n;
                                       });
    EXPECT_GT(syncs, 6);
}

// A row refused at any write rolls back alone with its mark; a second run takes it, and every file then equals
// one clean run.
TEST_F(SalesmanDownloadCrashTest, AFailureAtAnyWriteThenASecondRunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QStringList expected = snapshot(cleanRun(work.path(), download, writes));

    refuseAtEveryWrite(work.path(), writes, download, [&](const QString &folder, int n) {
        download(folder);
        EXPECT_EQ(snapshot(folder), expected) << "failed at write " << n << " of " << writes;
    });
}

// The engine rolls a side's whole transaction back at any unit: the batch is kept on no side, the routine says so,
// and a rerun equals a clean run (no staged row posted twice or lost).
TEST_F(SalesmanDownloadCrashTest, AnEngineRollbackAtAnyUnitThenARerunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QStringList expected = snapshot(cleanRun(work.path(), download, writes));
    const int cases = rollBackAtEveryUnit(work.path(), downloadSaying, [&](const QString &folder, const QString &at) {
        download(folder);
        EXPECT_EQ(snapshot(folder), expected) << at.toStdString();
    });
    EXPECT_GT(cases, 10);
}

} // namespace
