#include "TransferFixture.h"

#include "support/SelfProcess.h"
#include "transfer/SalesmanDownload.h"

#include <QProcess>
#include <QTemporaryDir>


namespace {

const char *kFolder = "VR_SALESMAN_CRASH_FOLDER";
const char *kAt = "VR_SALESMAN_CRASH_AT";

void download(const QString &folder)
{
    transfer::SalesmanDownload(TransferFixture::pathsUnder(folder), QStringLiteral("1")).run();
}

TEST(SalesmanDownloadCrashChild, DiesAtTheNthWrite)
{
    const QString folder = qEnvironmentVariable(kFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    TransferFixture::dieAtWrite(qEnvironmentVariableIntValue(kAt));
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
            tablet(QStringLiteral("Cari.mdb"), QStringLiteral("INSERT INTO CariHareket (CariHarKod, Alacak, DigerId) "
                                                              "VALUES (?, 5, 'K1')"), {QString::fromLatin1(code)});
        CentralCompany::addSalesmanRow(journal, 1, {{QStringLiteral("DigerId"), QStringLiteral("K1")},
                                                    {QStringLiteral("StokKod"), QStringLiteral("Satır Sil")},
                                                    {QStringLiteral("Tutar"), 5}});
        const auto row = [&](const char *id, const char *stokKod, const char *stokAd, const char *durum) {
            CentralCompany::addSalesmanRow(journal, 1, {{QStringLiteral("DigerId"), QString::fromUtf8(id)},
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
        const transfer::TransferPaths paths = pathsUnder(folder);
        const std::pair<const char *, const char *> tables[] = {
            {"Tablet.mdb", "Datam"},     {"Cari.mdb", "CariKartlar"}, {"Cari.mdb", "CariHareket"},
            {"Cari.mdb", "Gurup"},       {"Stok.mdb", "StokKartlar"}, {"Stok.mdb", "Gurup"},
        };
        QStringList all;
        for (const auto &[file, table] : tables)
            for (const QString &row : rowsOf(transfer::transferPath(transfer::PathKind::LocalFile, paths,
                                                                    QString::fromLatin1(file)),
                                             QString::fromLatin1(table)))
                all << QString::fromLatin1(file) + QLatin1Char(':') + QString::fromLatin1(table) +
                           QLatin1Char(':') + row;
        for (const QString &row : rowsOf(transfer::transferPath(transfer::PathKind::CompanyFile, paths,
                                                                QStringLiteral("Plasiyer.mdb")),
                                         QStringLiteral("Plasiyer")))
            all << QStringLiteral("staged:") + row;
        return all;
    }

    QStringList cleanRun(const QString &work, int &writes)
    {
        const QString clean = work + QStringLiteral("/clean");
        copyTree(home.path(), clean);
        writes = writesOf([&] { download(clean); });
        return snapshot(clean);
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
    const QStringList expected = cleanRun(work.path(), writes);
    ASSERT_GT(writes, 15);
    ASSERT_EQ(expected.filter(QStringLiteral("staged:")).filter(QStringLiteral("|1|Plasiyer1|")).size(), 0);

    for (int n = 1; n <= writes; ++n) {
        const QString folder = work.filePath(QStringLiteral("kill%1").arg(n));
        copyTree(home.path(), folder);
        auto child = startSelf(QStringLiteral("SalesmanDownloadCrashChild.DiesAtTheNthWrite"),
                               {{QString::fromLatin1(kFolder), folder}, {QString::fromLatin1(kAt), QString::number(n)}});
        ASSERT_TRUE(child->waitForFinished(60000)) << "write " << n;
        EXPECT_EQ(child->exitStatus(), QProcess::CrashExit) << "write " << n;
        download(folder);
        EXPECT_EQ(snapshot(folder), expected) << "killed at write " << n << " of " << writes;
    }
}

// A row refused at any write rolls back alone with its mark; a second run takes it, and every file then equals
// one clean run.
TEST_F(SalesmanDownloadCrashTest, AFailureAtAnyWriteThenASecondRunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QStringList expected = cleanRun(work.path(), writes);

    for (int n = 1; n <= writes; ++n) {
        const QString folder = work.filePath(QStringLiteral("fail%1").arg(n));
        copyTree(home.path(), folder);
        EXPECT_TRUE(refuseAtWrite(n, [&] { download(folder); })) << "write " << n;
        download(folder);
        EXPECT_EQ(snapshot(folder), expected) << "failed at write " << n << " of " << writes;
    }
}

} // namespace
