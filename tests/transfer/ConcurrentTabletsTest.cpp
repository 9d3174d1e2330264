#include "TransferFixture.h"

#include "platform/db/database/Database.h"
#include "platform/db/files/DatabaseCopy.h"
#include "platform/db/recordsets/Recordset.h"
#include "support/SelfProcess.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/InvoiceUpload.h"
#include "transfer/routines/JournalDownload.h"
#include "transfer/routines/JournalUpload.h"
#include "transfer/routines/StockSerialUpload.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

// clang-format off
namespace {

const char *kLocal = "VR_CONCURRENT_TABLET_LOCAL";
const char *kServer = "VR_CONCURRENT_TABLET_SERVER";
const char *kTerminal = "VR_CONCURRENT_TABLET_TERMINAL";

constexpr int kTablets = 4;
constexpr int kRounds = 20;

// One tablet's whole transfer: the uploads, then the download.
void transferAll(const transfer::TransferPaths &paths, const QString &digit)
{
    const transfer::Terminal terminal(digit);
    transfer::CustomerAccountUpload(paths, terminal).run();
    transfer::StockSerialUpload(paths, terminal).run();
    transfer::JournalUpload(paths, terminal).run();
    transfer::InvoiceUpload(paths, terminal).run();
    transfer::JournalDownload(paths, terminal).run();
}

// The child: one tablet's transfer, run beside the other tablets' children.
TEST(ConcurrentTabletChild, Transfers)
{
    if (!qEnvironmentVariableIsSet(kLocal))
        GTEST_SKIP() << "runs only as the concurrent tablets test's child";
    transfer::TransferPaths paths;
    paths.LocalPath = qEnvironmentVariable(kLocal);
    paths.ServerPath = qEnvironmentVariable(kServer);
    transferAll(paths, qEnvironmentVariable(kTerminal));
}

class ConcurrentTabletsTest : public TransferFixture
{
protected:
    transfer::TransferPaths pathsOf(int tablet) const
    {
        transfer::TransferPaths paths;
        paths.LocalPath = home.path() + QStringLiteral("/Tablet%1/").arg(tablet);
        paths.ServerPath = centralFolder() + QStringLiteral("/01");
        return paths;
    }

    void seedTablets() const
    {
        for (int t = 1; t <= kTablets; ++t) {
            QDir().mkpath(pathsOf(t).LocalPath);
            for (const char *name : {"Cari.mdb", "Stok.mdb", "Index.mdb", "Tablet.mdb", "SeriNo.mdb", "Fatura.mdb"})
                db::DatabaseCopy::createFrom(QStringLiteral(VR_BIN_DIR "/") + QString::fromLatin1(name),
                                             pathsOf(t).LocalPath + QString::fromLatin1(name), 0600);
        }
    }

    // A DigerId as the sales program makes it: the terminal, then a running number.
    static QString lineId(int tablet, int round)
    {
        return QStringLiteral("%1%2").arg(tablet).arg(round, 9, 10, QLatin1Char('0'));
    }

    // What a tablet's sales leave for the next transfer: a journal line, its account and stock movements.
    void sell(int tablet, int round) const
    {
        const QString local = pathsOf(tablet).LocalPath;
        const QString id = lineId(tablet, round);
        db::Database(local + QStringLiteral("Tablet.mdb"))
            .Execute(QStringLiteral("INSERT INTO Datam (DigerId, StokKod, CariKod, Durum, Tutar, yeni) "
                                    "VALUES (?, 'P1', 'C1', 'Satış', 10, 1)"),
                     {id});
        db::Database(local + QStringLiteral("Cari.mdb"))
            .Execute(QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, Alacak, DigerId, Yeni) "
                                    "VALUES ('C1', 10, 0, ?, 1)"),
                     {id});
        db::Database(local + QStringLiteral("Stok.mdb"))
            .Execute(QStringLiteral("INSERT INTO StokHareket (StokHarKod, GirisCikis, Miktar, Tutar, Kar, DigerId, "
                                    "Yeni) VALUES ('P1', 'Satış', 1, 10, 2, ?, 1)"),
                     {id});
    }

    std::unique_ptr<QProcess> start(int tablet) const
    {
        return startSelf(QStringLiteral("ConcurrentTabletChild.Transfers"),
                         {{QString::fromLatin1(kLocal), pathsOf(tablet).LocalPath},
                          {QString::fromLatin1(kServer), pathsOf(tablet).ServerPath},
                          {QString::fromLatin1(kTerminal), QString::number(tablet)}});
    }

    static int count(const QString &path, const QString &jetSql, const QVariantList &params = {})
    {
        return valueOf(path, jetSql, params).toInt();
    }
};

// Four tablets upload and download at the same moment, round after round: every run ends, each line reaches the
// shared journal, the company and every other tablet exactly once, each central movement reaches exactly one
// tablet once, the cards equal their movements, and every file is whole.
TEST_F(ConcurrentTabletsTest, FourTabletsAtOnceTransferEveryRowExactlyOnce)
{
    const CentralCompany &central = company(true);
    central.addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"));
    central.addProduct(QStringLiteral("P1"), QStringLiteral("Bir"));
    seedTablets();

    for (int round = 1; round <= kRounds; ++round) {
        for (int t = 1; t <= kTablets; ++t)
            sell(t, round);
        central.addMovementForTablet(QStringLiteral("C1"), 5, 0);
        std::vector<std::unique_ptr<QProcess>> children;
        for (int t = 1; t <= kTablets; ++t)
            children.push_back(start(t));
        for (int t = 1; t <= kTablets; ++t) {
            QProcess &child = *children[std::size_t(t - 1)];
            ASSERT_TRUE(child.waitForFinished(120000)) << "round " << round << ", tablet " << t;
            ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << "round " << round << ", tablet " << t;
            EXPECT_EQ(child.exitCode(), 0) << "round " << round << ", tablet " << t << ": "
                                           << child.readAllStandardOutput().right(2000).toStdString();
        }
    }
    // The lines a tablet sent after another had downloaded in the last round come with one more round, one tablet
    // after another, and the lines the last of them sends then with another.
    for (int settle = 0; settle < 2; ++settle)
        for (int t = 1; t <= kTablets; ++t)
            transferAll(pathsOf(t), QString::number(t));

    const QString cari = central.file(QStringLiteral("Cari.mdb"));
    const QString stok = central.file(QStringLiteral("Stok.mdb"));
    const QString fatura = central.file(QStringLiteral("Fatura.mdb"));
    const QString shared = central.exchangeFile(QStringLiteral("Tablet.mdb"));
    for (int t = 1; t <= kTablets; ++t) {
        for (int round = 1; round <= kRounds; ++round) {
            const QString id = lineId(t, round);
            const std::string name = id.toStdString();
            EXPECT_EQ(count(cari, QStringLiteral("Select Count(*) From CariHareket Where DigerId=?"), {id}), 1) << name;
            EXPECT_EQ(count(stok, QStringLiteral("Select Count(*) From StokHareket Where DigerId=?"), {id}), 1) << name;
            EXPECT_EQ(count(shared, QStringLiteral("Select Count(*) From Datam Where DigerId=?"), {id}), 1) << name;
            for (int other = 1; other <= kTablets; ++other)
                EXPECT_EQ(count(pathsOf(other).LocalPath + QStringLiteral("Tablet.mdb"),
                                QStringLiteral("Select Count(*) From Datam Where DigerId=?"), {id}),
                          1)
                    << name << " on tablet " << other;
        }
    }
    // Each central movement went to one tablet, once.
    int taken = 0;
    for (int t = 1; t <= kTablets; ++t)
        taken += count(pathsOf(t).LocalPath + QStringLiteral("Tablet.mdb"),
                       QStringLiteral("Select Count(*) From Datam Where Left(DigerId,1)='T'"));
    EXPECT_EQ(taken, kRounds);
    EXPECT_EQ(count(cari, QStringLiteral("Select Count(*) From CariHareket Where Yeni=1")), 0);
    // The cards equal their movements.
    const double cardBorc = valueOf(cari, QStringLiteral("Select Borc From CariKartlar Where CariKod='C1'")).toDouble();
    const QString movementsSum = QStringLiteral("Select Sum(Borc) From CariHareket Where CariHarKod='C1'");
    EXPECT_DOUBLE_EQ(cardBorc, valueOf(cari, movementsSum).toDouble());
    EXPECT_DOUBLE_EQ(cardBorc, kTablets * kRounds * 10.0 + kRounds * 5.0);
    EXPECT_DOUBLE_EQ(valueOf(stok, QStringLiteral("Select CikanMik From StokKartlar Where StokKod='P1'")).toDouble(),
                     kTablets * kRounds * 1.0);
    EXPECT_DOUBLE_EQ(valueOf(fatura, QStringLiteral("Select Cikan From GirenCikan Where StokKod='P1'")).toDouble(),
                     kTablets * kRounds * 1.0);
    EXPECT_EQ(damagedFiles(home.path()), QStringList());
}

} // namespace
// clang-format on
