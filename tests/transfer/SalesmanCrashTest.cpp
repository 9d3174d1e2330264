#include "TransferFixture.h"

#include "support/SelfProcess.h"
#include "platform/db/WriteObserver.h"
#include "transfer/InvoiceUpload.h"
#include "transfer/SalesmanUpload.h"

#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>


namespace {

const char *kFolder = "VR_SALESMAN_CRASH_FOLDER";
const char *kAt = "VR_SALESMAN_CRASH_AT";

// The salesman upload's database work, in the order the window runs it.
void salesmanUpload(const QString &folder)
{
    const transfer::TransferPaths paths = TransferFixture::pathsUnder(folder);
    transfer::SalesmanUpload upload(paths, QStringLiteral("2"));
    upload.sendCards();
    upload.stageLines();
    transfer::InvoiceUpload(paths).run();
}

TEST(SalesmanCrashChild, DiesAtTheNthWrite)
{
    const QString folder = qEnvironmentVariable(kFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    TransferFixture::dieAtWrite(qEnvironmentVariableIntValue(kAt));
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

    // Every row of the tables the upload touches, on both sides, one text per file and table.
    static QString snapshot(const QString &folder)
    {
        const transfer::TransferPaths paths = pathsUnder(folder);
        using transfer::PathKind;
        const std::tuple<PathKind, const char *, const char *> tables[] = {
            {PathKind::LocalFile, "Cari.mdb", "CariKartlar"},     {PathKind::LocalFile, "Tablet.mdb", "Datam"},
            {PathKind::LocalFile, "Fatura.mdb", "Faturalar"},     {PathKind::LocalFile, "Fatura.mdb", "FatHareket"},
            {PathKind::CompanyFile, "Cari.mdb", "CariKartlar"},   {PathKind::CompanyFile, "Plasiyer.mdb", "Plasiyer"},
            {PathKind::CompanyFile, "Fatura.mdb", "Faturalar"},   {PathKind::CompanyFile, "Fatura.mdb", "FatHareket"},
        };
        QStringList all;
        for (const auto &[kind, file, table] : tables) {
            const QString path = transfer::transferPath(kind, paths, QString::fromLatin1(file));
            all << path.section(QLatin1Char('/'), -1) + QLatin1Char(':') + QString::fromLatin1(table);
            all << rowsOf(path, QString::fromLatin1(table));
        }
        return all.join(QLatin1Char('\n'));
    }

    QString cleanRun(const QString &work, int &writes)
    {
        const QString clean = work + QStringLiteral("/clean");
        copyTree(home.path(), clean);
        writes = 0;
        db::setWriteObserver([&] { ++writes; });
        salesmanUpload(clean);
        db::setWriteObserver({});
        return snapshot(clean);
    }
};

// Killed at any write, then run again: every file as after one clean run (no card or line sent twice or lost).
TEST_F(SalesmanCrashTest, AKillAtAnyWriteThenARerunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QString expected = cleanRun(work.path(), writes);
    ASSERT_GE(writes, 14); // two cards, three lines, a header and a line, each written on both sides
    ASSERT_EQ(expected.count(QStringLiteral("Plasiyer2")), 3);

    for (int n = 1; n <= writes; ++n) {
        const QString folder = work.filePath(QStringLiteral("kill%1").arg(n));
        copyTree(home.path(), folder);
        auto child = startSelf(QStringLiteral("SalesmanCrashChild.DiesAtTheNthWrite"),
                               {{QString::fromLatin1(kFolder), folder}, {QString::fromLatin1(kAt), QString::number(n)}});
        ASSERT_TRUE(child->waitForFinished(60000)) << "write " << n;
        EXPECT_EQ(child->exitStatus(), QProcess::CrashExit) << "write " << n;
        salesmanUpload(folder);
        EXPECT_EQ(snapshot(folder).toStdString(), expected.toStdString()) << "killed at write " << n;
    }
}

// A row refused at any write rolls back alone and the run goes on; a second run sends it, and every file then
// equals one clean run.
TEST_F(SalesmanCrashTest, AFailureAtAnyWriteThenASecondRunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QString expected = cleanRun(work.path(), writes);

    for (int n = 1; n <= writes; ++n) {
        const QString folder = work.filePath(QStringLiteral("fail%1").arg(n));
        copyTree(home.path(), folder);
        EXPECT_TRUE(refuseAtWrite(n, [&] { salesmanUpload(folder); })) << "write " << n;
        salesmanUpload(folder);
        EXPECT_EQ(snapshot(folder).toStdString(), expected.toStdString()) << "failed at write " << n;
    }
}

} // namespace
