#include "TransferFixture.h"

#include "platform/db/database/Database.h"
#include "platform/db/files/DatabaseCopy.h"
#include "platform/db/recordsets/Recordset.h"
#include "support/SelfProcess.h"
#include "transfer/operations/CentralToTablet.h"
#include "transfer/operations/TabletToCentral.h"
#include "transfer/registry/TerminalRegistry.h"
#include "transfer/share/FolderIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const char *kLocal = "VR_CONCURRENT_TABLET_LOCAL";
const char *kServer = "VR_CONCURRENT_TABLET_SERVER";
const char *kTerminal = "VR_CONCURRENT_TABLET_TERMINAL";
const char *kUploadOnly = "VR_CONCURRENT_TABLET_UPLOAD_ONLY";

constexpr int kTablets = 4;
constexpr int kRounds = 20;

// "Tablet -> Merkez" as Tesvira runs it; a refusal or a stop fails the test.
void upload(const transfer::TransferPaths &paths, const transfer::Terminal &terminal)
{
    transfer::TransferScreen none;
    const transfer::TransferAnswer answer = transfer::TabletToCentral(paths, terminal).run(none);
    EXPECT_EQ(answer.next, transfer::TransferAnswer::Next::Download) << answer.said.toStdString();
}

// One tablet's whole transfer as Tesvira runs it: "Tablet -> Merkez", then "Merkez -> Tablet".
void transferAll(const transfer::TransferPaths &paths, const QString &digit)
{
    const transfer::Terminal terminal(digit);
    upload(paths, terminal);
    transfer::TransferScreen none;
    const transfer::TransferAnswer answer = transfer::CentralToTablet(paths, terminal).run(none);
    EXPECT_EQ(answer.next, transfer::TransferAnswer::Next::Exit) << answer.said.toStdString();
}

// The child: one tablet's transfer (or its upload alone), run beside the other tablets' children.
TEST(ConcurrentTabletChild, Transfers)
{
    if (!qEnvironmentVariableIsSet(kLocal))
        GTEST_SKIP() << "runs only as the concurrent tablets test's child";
    transfer::TransferPaths paths;
    paths.LocalPath = qEnvironmentVariable(kLocal);
    paths.ServerPath = qEnvironmentVariable(kServer);
    if (qEnvironmentVariableIsSet(kUploadOnly))
        upload(paths, transfer::Terminal(qEnvironmentVariable(kTerminal)));
    else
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

    std::unique_ptr<QProcess> start(int tablet, bool uploadOnly = false) const
    {
        std::vector<std::pair<QString, QString>> environment{{QString::fromLatin1(kLocal), pathsOf(tablet).LocalPath},
                                                             {QString::fromLatin1(kServer), pathsOf(tablet).ServerPath},
                                                             {QString::fromLatin1(kTerminal), QString::number(tablet)}};
        if (uploadOnly)
            environment.push_back({QString::fromLatin1(kUploadOnly), QStringLiteral("1")});
        return startSelf(QStringLiteral("ConcurrentTabletChild.Transfers"), environment);
    }
    // Starts every tablet's child at once and waits for them all, each ending well.
    void runAtOnce(bool uploadOnly, const std::string &when) const
    {
        std::vector<std::unique_ptr<QProcess>> children;
        for (int t = 1; t <= kTablets; ++t)
            children.push_back(start(t, uploadOnly));
        for (int t = 1; t <= kTablets; ++t) {
            QProcess &child = *children[std::size_t(t - 1)];
            ASSERT_TRUE(child.waitForFinished(120000)) << when << ", tablet " << t;
            ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << when << ", tablet " << t;
            EXPECT_EQ(child.exitCode(), 0)
                << when << ", tablet " << t << ": " << child.readAllStandardOutput().right(2000).toStdString();
        }
    }

    static int count(const QString &path, const QString &jetSql, const QVariantList &params = {})
    {
        return valueOf(path, jetSql, params).toInt();
    }
};

// Four tablets upload and download at the same moment, round after round, as Tesvira runs them: every run ends, each
// line reaches the shared journal, the company and every other tablet exactly once, each central movement reaches
// exactly one tablet once, the cards equal their movements, and every file is whole.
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
        runAtOnce(false, "round " + std::to_string(round));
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

// Four tablets' "Tablet -> Merkez" at the same moment, each on a folder of its own under its own number, the
// terminal registry not there yet: all four enter it at once. None is refused, each number is registered to its
// own folder, and every tablet's rows reach the company and the shared journal once.
TEST_F(ConcurrentTabletsTest, FourTabletsEnterTheRegistryAtOnceAndEachHoldsItsNumber)
{
    const CentralCompany &central = company(true);
    central.addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"));
    central.addProduct(QStringLiteral("P1"), QStringLiteral("Bir"));
    seedTablets();
    constexpr int kSales = 3;
    for (int t = 1; t <= kTablets; ++t)
        for (int sale = 1; sale <= kSales; ++sale)
            sell(t, sale);
    const QString registry = transfer::transferPath(transfer::PathKind::ExchangeFile, pathsOf(1),
                                                    QString::fromLatin1(transfer::TerminalRegistry::kFileName));
    ASSERT_FALSE(QFileInfo::exists(registry));

    runAtOnce(true, "upload");

    EXPECT_EQ(count(registry, QStringLiteral("Select Count(*) From vr_tablets Where Terminal Is Not Null")), kTablets);
    for (int t = 1; t <= kTablets; ++t)
        EXPECT_EQ(valueOf(registry, QStringLiteral("Select Kimlik From vr_tablets Where Terminal=?"),
                          {QString::number(t)})
                      .toString(),
                  transfer::FolderIdentity::of(pathsOf(t).LocalPath))
            << "terminal " << t;
    const QString cari = central.file(QStringLiteral("Cari.mdb"));
    const QString stok = central.file(QStringLiteral("Stok.mdb"));
    const QString shared = central.exchangeFile(QStringLiteral("Tablet.mdb"));
    for (int t = 1; t <= kTablets; ++t)
        for (int sale = 1; sale <= kSales; ++sale) {
            const QString id = lineId(t, sale);
            const std::string name = id.toStdString();
            EXPECT_EQ(count(cari, QStringLiteral("Select Count(*) From CariHareket Where DigerId=?"), {id}), 1) << name;
            EXPECT_EQ(count(stok, QStringLiteral("Select Count(*) From StokHareket Where DigerId=?"), {id}), 1) << name;
            EXPECT_EQ(count(shared, QStringLiteral("Select Count(*) From Datam Where DigerId=?"), {id}), 1) << name;
        }
    EXPECT_EQ(count(cari, QStringLiteral("Select Count(*) From CariHareket Where Yeni=1")), 0);
    EXPECT_EQ(damagedFiles(home.path()), QStringList());
}

} // namespace
