#include "TransferFixture.h"

#include "transfer/operations/SalesmanToCentral.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace {

// "Tablet --> Merkez" in salesman mode as Tesvira runs it, on terminal 2; what it said.
QString salesmanUploadSaying(const QString &folder)
{
    transfer::TransferScreen none;
    const transfer::TransferAnswer answer = transfer::SalesmanToCentral(TransferFixture::pathsUnder(folder),
                                                                        transfer::Terminal(QStringLiteral("2")))
                                                .run(none);
    return answer.said + answer.failures.message();
}

void salesmanUpload(const QString &folder)
{
    salesmanUploadSaying(folder);
}

TEST(SalesmanCrashChild, DiesAtTheNthWrite)
{
    const QString folder = TransferFixture::crashChildFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    salesmanUpload(folder);
}

class SalesmanCrashTest : public TransferFixture
{
protected:
    void buildBase()
    {
        seedTablet();
        company();
        const QString card = QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Borc, yeni) VALUES (?, ?, 5, 1)");
        tablet(QStringLiteral("Cari.mdb"), card, {QStringLiteral("N1"), QStringLiteral("Bir")});
        tablet(QStringLiteral("Cari.mdb"), card, {QStringLiteral("N'2"), QStringLiteral("İki")});
        const QString line = QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Durum, Tutar, Tarih, yeni) "
                                            "VALUES (?, 'N1', 'P1', ?, ?, ?, 1)");
        const QDateTime at(QDate(2026, 3, 5), QTime(9, 0, 0));
        tablet(QStringLiteral("Tablet.mdb"), line, {QStringLiteral("2'01"), QStringLiteral("Satış"), 10, at});
        tablet(QStringLiteral("Tablet.mdb"), line, {QStringLiteral("202"), QStringLiteral("Nakit"), 5, at});
        tablet(QStringLiteral("Tablet.mdb"), line, {QStringLiteral("203"), QStringLiteral("Iptal"), 7, at});
        tablet(QStringLiteral("Fatura.mdb"), QStringLiteral("INSERT INTO Faturalar (FaturaNo, Yeni) VALUES ('F1', 1)"));
        tablet(QStringLiteral("Fatura.mdb"),
               QStringLiteral("INSERT INTO FatHareket (FatHarNo, FatStok, Yeni) VALUES ('F1', 'P1', 1)"));
    }

    // Every row of the tables the upload touches, on both sides.
    static QString snapshot(const QString &folder)
    {
        using transfer::PathKind;
        return rowsOfTables(folder,
                            {
                                {PathKind::LocalFile, "Cari.mdb", "CariKartlar"},
                                {PathKind::LocalFile, "Tablet.mdb", "Datam"},
                                {PathKind::LocalFile, "Fatura.mdb", "Faturalar"},
                                {PathKind::LocalFile, "Fatura.mdb", "FatHareket"},
                                {PathKind::CompanyFile, "Cari.mdb", "CariKartlar"},
                                {PathKind::CompanyFile, "Plasiyer.mdb", "Plasiyer"},
                                {PathKind::CompanyFile, "Fatura.mdb", "Faturalar"},
                                {PathKind::CompanyFile, "Fatura.mdb", "FatHareket"},
                            })
            .join(QLatin1Char('\n'));
    }
};

// Killed at any write, then run again: every file as after one clean run (no card or line sent twice or lost).
TEST_F(SalesmanCrashTest, AKillAtAnyWriteThenARerunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QString expected = snapshot(cleanRun(work.path(), salesmanUpload, writes));
    ASSERT_GE(writes, 14); // two cards, three lines, a header and a line, each written on both sides
    ASSERT_EQ(expected.count(QStringLiteral("Plasiyer2")), 3);

    killAtEveryWrite(work.path(), writes, QStringLiteral("SalesmanCrashChild.DiesAtTheNthWrite"),
                     [&](const QString &folder, int n) {
                         salesmanUpload(folder);
                         EXPECT_EQ(snapshot(folder).toStdString(), expected.toStdString()) << "killed at write " << n;
                     });
}

// Killed at any sync of a commit, the central files opened by another machine first, then run again: every file
// whole and as after one clean run.
TEST_F(SalesmanCrashTest, AKillAtAnySyncThenARerunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QString expected = snapshot(cleanRun(work.path(), salesmanUpload, writes));
    const long syncs = killAtEverySync(work.path(), salesmanUpload,
                                       QStringLiteral("SalesmanCrashChild.DiesAtTheNthWrite"),
                                       [&](const QString &folder, int n) {
                                           salesmanUpload(folder);
                                           EXPECT_EQ(snapshot(folder).toStdString(), expected.toStdString())
                                               << "killed at sync " << n;
                                       });
    EXPECT_GT(syncs, 6);
}

// A row refused at any write rolls back alone and the run goes on; a second run sends it, and every file then
// equals one clean run.
TEST_F(SalesmanCrashTest, AFailureAtAnyWriteThenASecondRunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QString expected = snapshot(cleanRun(work.path(), salesmanUpload, writes));

    refuseAtEveryWrite(work.path(), writes, salesmanUpload, [&](const QString &folder, int n) {
        salesmanUpload(folder);
        EXPECT_EQ(snapshot(folder).toStdString(), expected.toStdString()) << "failed at write " << n;
    });
}

// The engine rolls a side's whole transaction back at any unit: the batch is kept on no side, the routine says so,
// and a rerun equals a clean run.
TEST_F(SalesmanCrashTest, AnEngineRollbackAtAnyUnitThenARerunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QString expected = snapshot(cleanRun(work.path(), salesmanUpload, writes));
    const int cases = rollBackAtEveryUnit(
        work.path(), salesmanUploadSaying, [&](const QString &folder, const QString &at) {
            salesmanUpload(folder);
            EXPECT_EQ(snapshot(folder).toStdString(), expected.toStdString()) << at.toStdString();
        });
    EXPECT_GT(cases, 6);
}

} // namespace
