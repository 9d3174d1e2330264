#include "TransferFixture.h"

#include "platform/db/database/Database.h"
#include "platform/db/files/DatabaseCopy.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/registry/TerminalRegistry.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/InvoiceUpload.h"
#include "transfer/routines/JournalDownload.h"
#include "transfer/routines/JournalUpload.h"
#include "transfer/routines/StockSerialUpload.h"
#include "transfer/rows/RowValues.h"
#include "transfer/share/FolderIdentity.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

// A tablet killed anywhere in a whole normal transfer (upload and download), then: another tablet's folder set up
// under the same number trying to transfer; or the tablet renumbered before its rerun; or the tablet gone and a new
// folder taking its number over. Its records on the share name its folder, not its number.

namespace {

const QStringList kMovements{QStringLiteral("M1"), QStringLiteral("M2")};
const QStringList kLines{QStringLiteral("1000000001"), QStringLiteral("1000000002")};

void asOne(const QString &folder)
{
    TransferFixture::transferAs(TransferFixture::pathsUnder(folder), QStringLiteral("1"), false);
}

void enteringAsOne(const QString &folder)
{
    TransferFixture::transferAs(TransferFixture::pathsUnder(folder), QStringLiteral("1"), true);
}

TEST(TerminalNumberCrashChild, DiesAtTheNthWrite)
{
    const QString folder = TransferFixture::crashChildFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    asOne(folder);
}

TEST(TerminalNumberCrashChild, EntersAndDiesAtTheNthWrite)
{
    const QString folder = TransferFixture::crashChildFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    enteringAsOne(folder);
}

// The administrator's take-over of terminal 1 by the folder beside the first (see takingOver).
transfer::TransferPaths besideTheFirst(const QString &folder)
{
    transfer::TransferPaths paths = TransferFixture::pathsUnder(folder);
    paths.LocalPath = folder + QStringLiteral("/TabletData2/");
    return paths;
}

TEST(TerminalNumberCrashChild, TakesOverAndDiesAtTheNthWrite)
{
    const QString folder = TransferFixture::crashChildFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    transfer::TerminalRegistry(besideTheFirst(folder)).takeOver(transfer::Terminal(QStringLiteral("1")));
}

class TerminalNumberCrashTest : public TransferFixture
{
protected:
    // New journal lines, an account and a stock movement of the first, on tablet 1; two movements entered centrally
    // for the tablets; the cards.
    void buildBase()
    {
        seedTablet();
        const CentralCompany &central = company(true);
        central.addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"), 50, 0);
        central.addProduct(QStringLiteral("P1"), QStringLiteral("Bir"), 10, 4);
        for (const QString &id : kMovements)
            central.execute(QStringLiteral("Cari.mdb"),
                            QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, yeni, Server) "
                                           "VALUES ('C1', 30, ?, 1, 1)"),
                            {id});
        tablet(QStringLiteral("Tablet.mdb"),
               QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Durum, Tutar, "
                              "yeni) VALUES (?, 'C1', 'P1', 'Satış', 10, 1)"),
               {kLines.at(0)});
        tablet(QStringLiteral("Tablet.mdb"),
               QStringLiteral("INSERT INTO Datam (DigerId, CariKod, Durum, Tahsilat, "
                              "yeni) VALUES (?, 'C1', 'Nakit', 5, 1)"),
               {kLines.at(1)});
        tablet(QStringLiteral("Cari.mdb"),
               QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, Aciklama, DigerId, "
                              "yeni) VALUES ('C1', 10, 'Satış', ?, 1)"),
               {kLines.at(0)});
        tablet(QStringLiteral("Stok.mdb"),
               QStringLiteral("INSERT INTO StokHareket (StokHarKod, GirisCikis, Miktar, "
                              "Tutar, DigerId, Carisi, yeni) "
                              "VALUES ('P1', 'Satış', 1, 10, ?, 'C1', 1)"),
               {kLines.at(0)});
    }

    // Every row of the tablet's and the company's tables and of the shared journal; `leaveOut` names fields not
    // compared.
    static QStringList snapshot(const QString &folder, const QStringList &leaveOut = {})
    {
        using transfer::PathKind;
        const transfer::TransferPaths paths = pathsUnder(folder);
        QStringList all;
        for (const auto &[kind, file, table] : std::initializer_list<Table>{
                 {PathKind::LocalFile, "Tablet.mdb", "Datam"},
                 {PathKind::LocalFile, "Cari.mdb", "CariKartlar"},
                 {PathKind::LocalFile, "Cari.mdb", "CariHareket"},
                 {PathKind::LocalFile, "Stok.mdb", "StokKartlar"},
                 {PathKind::LocalFile, "Stok.mdb", "StokHareket"},
                 {PathKind::CompanyFile, "Cari.mdb", "CariKartlar"},
                 {PathKind::CompanyFile, "Cari.mdb", "CariHareket"},
                 {PathKind::CompanyFile, "Stok.mdb", "StokKartlar"},
                 {PathKind::CompanyFile, "Stok.mdb", "StokHareket"},
                 {PathKind::ExchangeFile, "Tablet.mdb", "Datam"},
             }) {
            const QString path = transfer::transferPath(kind, paths, QString::fromLatin1(file));
            const QString prefix = (kind == PathKind::LocalFile ? QStringLiteral("tablet:") : QStringLiteral("share:"))
                                   + QString::fromLatin1(file) + QLatin1Char(':') + QString::fromLatin1(table)
                                   + QLatin1Char(':');
            for (const QString &row : rowsOf(path, QString::fromLatin1(table), leaveOut))
                all << prefix + row;
        }
        return all;
    }
    // A second tablet's data folder in the copy, made from the templates, with a new line of its own.
    static transfer::TransferPaths secondTablet(const QString &folder)
    {
        transfer::TransferPaths paths = pathsUnder(folder);
        paths.LocalPath = folder + QStringLiteral("/TabletData2/");
        QDir().mkpath(paths.LocalPath);
        for (const char *name : {"Cari.mdb", "Stok.mdb", "Index.mdb", "Tablet.mdb", "SeriNo.mdb", "Fatura.mdb"})
            db::DatabaseCopy::createFrom(QStringLiteral(VR_BIN_DIR "/") + QString::fromLatin1(name),
                                         paths.LocalPath + QString::fromLatin1(name), 0600);
        db::Database(paths.LocalPath + QStringLiteral("Tablet.mdb"))
            .Execute(QStringLiteral("INSERT INTO Datam (DigerId, CariKod, Durum, Tutar, yeni) "
                                    "VALUES ('1000000009', 'C1', 'Satış', 70, 1)"));
        return paths;
    }
    // Every file under the copy's share by its bytes.
    static QMap<QString, QString> share(const QString &folder) { return filesUnder(folder + QStringLiteral("/unc")); }
    // Whether the first tablet's folder holds the number in the registry.
    static bool firstHolds(const QString &folder, const QString &terminal)
    {
        const QString registry = transfer::transferPath(transfer::PathKind::ExchangeFile, pathsUnder(folder),
                                                        QString::fromLatin1(transfer::TerminalRegistry::kFileName));
        return QFileInfo::exists(registry)
               && valueOf(registry, QStringLiteral("Select Kimlik From vr_tablets Where Terminal=?"), {terminal})
                          .toString()
                      == transfer::FolderIdentity::of(pathsUnder(folder).LocalPath);
    }
    static int count(const QString &path, const QString &select, const QString &id)
    {
        return valueOf(path, select, {id}).toInt();
    }
};

// Killed anywhere, the first tablet holds its number from its first commit on: a second folder under that number is
// refused at the start of its transfer, nothing written, and the first tablet's rerun equals its clean run.
TEST_F(TerminalNumberCrashTest, ASecondFolderUnderTheNumberIsRefusedWhateverTheFirstLeftAndTheFirstCompletesItsRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QStringList expected = snapshot(cleanRun(work.path(), enteringAsOne, writes));
    int refused = 0;
    const long syncs = killAtEverySync(
        work.path(), enteringAsOne, QStringLiteral("TerminalNumberCrashChild.EntersAndDiesAtTheNthWrite"),
        [&](const QString &folder, int n) {
            // Killed before its first commit took the number, the first tablet holds nothing yet: the second would
            // take the number, and the first would be refused in its turn.
            if (firstHolds(folder, QStringLiteral("1"))) {
                const transfer::TransferPaths second = secondTablet(folder);
                const auto before = share(folder);
                try {
                    transferAs(second, QStringLiteral("1"), true);
                    ADD_FAILURE() << "the second folder transferred; killed at sync " << n;
                } catch (const transfer::TransferRefused &refusal) {
                    EXPECT_TRUE(refusal.why().startsWith(QStringLiteral("1 Numaralı Terminal")))
                        << refusal.why().toStdString();
                    ++refused;
                }
                EXPECT_EQ(share(folder), before) << "killed at sync " << n;
            }
            enteringAsOne(folder);
            EXPECT_EQ(difference(snapshot(folder), expected).toStdString(), std::string()) << "killed at sync " << n;
        });
    EXPECT_GT(syncs, 15);
    EXPECT_GT(refused, 0);
}

// Killed anywhere, then renumbered 2 for its rerun: the tablet completes what it began as 1 (its keys and claims name
// its folder) and takes nothing twice. Every row ends as after a clean run as 2 but for the fields the number itself
// writes (the delivery columns, the tablet's code on a central movement's line), and no record is left.
TEST_F(TerminalNumberCrashTest, ARenumberedTabletCompletesWhatItBeganUnderItsOldNumber)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QStringList numbered{QStringLiteral("Tablet1"), QStringLiteral("Tablet2"), QStringLiteral("Tablet3"),
                               QStringLiteral("Tablet4"), QStringLiteral("Tablet5"), QStringLiteral("Plasiyer")};
    int writes = 0;
    const QStringList expected = snapshot(
        cleanRun(
            work.path(), [](const QString &folder) { transferAs(pathsUnder(folder), QStringLiteral("2"), false); },
            writes),
        numbered);
    const long syncs = killAtEverySync(
        work.path(), asOne, QStringLiteral("TerminalNumberCrashChild.DiesAtTheNthWrite"),
        [&](const QString &folder, int n) {
            transferAs(pathsUnder(folder), QStringLiteral("2"), false);
            EXPECT_EQ(difference(snapshot(folder, numbered), expected).toStdString(), std::string())
                << "killed at sync " << n;
        });
    EXPECT_GT(syncs, 15);
}

// Killed anywhere and never coming back, its folder gone: a new folder the administrator gives the number to takes
// the central movements the first had claimed, even with the registry deleted after the take-over. Every central
// movement reaches the new tablet at most once and is lost to neither (the first had it, or the new one has), every
// line reaches the share at most once, and no record is left on the share.
TEST_F(TerminalNumberCrashTest, AReplacementTakesOverTheClaimsOfTheTabletItReplaces)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString lineOf = QStringLiteral("Select Count(*) From Datam Where DigerId=?");
    const long syncs = killAtEverySync(
        work.path(), enteringAsOne, QStringLiteral("TerminalNumberCrashChild.EntersAndDiesAtTheNthWrite"),
        [&](const QString &folder, int n) {
            const QString first = pathsUnder(folder).LocalPath + QStringLiteral("Tablet.mdb");
            const transfer::TransferPaths second = secondTablet(folder);
            transfer::TerminalRegistry(second).takeOver(transfer::Terminal(QStringLiteral("1")));
            // The registry lost after the take-over: what the first had claimed names the replacement by now.
            QFile::remove(transfer::transferPath(transfer::PathKind::ExchangeFile, second,
                                                 QString::fromLatin1(transfer::TerminalRegistry::kFileName)));
            transferAs(second, QStringLiteral("1"), true);
            const QString replacement = second.LocalPath + QStringLiteral("Tablet.mdb");
            for (const QString &id : kMovements) {
                const int onFirst = count(first, lineOf, QStringLiteral("T") + id);
                const int onReplacement = count(replacement, lineOf, QStringLiteral("T") + id);
                EXPECT_LE(onReplacement, 1) << qPrintable(id) << " killed at sync " << n;
                EXPECT_GE(onFirst + onReplacement, 1) << qPrintable(id) << " killed at sync " << n;
            }
            const QString shared = transfer::transferPath(transfer::PathKind::ExchangeFile, pathsUnder(folder),
                                                          QStringLiteral("Tablet.mdb"));
            for (const QString &id : kLines)
                EXPECT_LE(count(shared, lineOf, id), 1) << qPrintable(id) << " killed at sync " << n;
            // The first folder, back after all, is refused: its records are the replacement's now.
            EXPECT_THROW(transfer::TerminalRegistry(pathsUnder(folder)).enter(transfer::Terminal(QStringLiteral("1"))),
                         transfer::TransferRefused);
            // Gone for good: what is left of it is no record anyone completes (see killAtEverySync's checks).
            QDir(pathsUnder(folder).LocalPath).removeRecursively();
        });
    EXPECT_GT(syncs, 15);
}

// Killed anywhere, the first tablet's number taken over by a new folder that transfers, then given back to the first
// folder: each central movement ends on one of the two folders, none on both, no line reaches the shared journal
// twice, the second folder is refused from then on, and no record is left on the share.
TEST_F(TerminalNumberCrashTest, ANumberTakenOverAndGivenBackLeavesEveryClaimOnOneFolder)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString lineOf = QStringLiteral("Select Count(*) From Datam Where DigerId=?");
    const transfer::Terminal one(QStringLiteral("1"));
    const long syncs = killAtEverySync(
        work.path(), enteringAsOne, QStringLiteral("TerminalNumberCrashChild.EntersAndDiesAtTheNthWrite"),
        [&](const QString &folder, int n) {
            const transfer::TransferPaths first = pathsUnder(folder);
            const transfer::TransferPaths second = secondTablet(folder);
            transfer::TerminalRegistry(second).takeOver(one);
            transferAs(second, QStringLiteral("1"), true);
            transfer::TerminalRegistry(first).takeOver(one);
            transferAs(first, QStringLiteral("1"), true);
            EXPECT_THROW(transfer::TerminalRegistry(second).enter(one), transfer::TransferRefused);
            for (const QString &id : kMovements) {
                const int onFirst = count(first.LocalPath + QStringLiteral("Tablet.mdb"), lineOf,
                                          QStringLiteral("T") + id);
                const int onSecond = count(second.LocalPath + QStringLiteral("Tablet.mdb"), lineOf,
                                           QStringLiteral("T") + id);
                EXPECT_EQ(onFirst + onSecond, 1) << qPrintable(id) << " killed at sync " << n;
            }
            const QString shared = transfer::transferPath(transfer::PathKind::ExchangeFile, first,
                                                          QStringLiteral("Tablet.mdb"));
            for (const QString &id : kLines)
                EXPECT_EQ(count(shared, lineOf, id), 1) << qPrintable(id) << " killed at sync " << n;
        });
    EXPECT_GT(syncs, 15);
}

// Killed anywhere, its folder then moved without its identity file (a new identity made in its place, refused under
// the number), and taken over by the administrator: it completes what it began, and ends as after a clean run.
TEST_F(TerminalNumberCrashTest, AFolderMovedWithoutItsIdentityAndTakenOverCompletesItsRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QStringList expected = snapshot(cleanRun(work.path(), enteringAsOne, writes));
    const long syncs = killAtEverySync(
        work.path(), enteringAsOne, QStringLiteral("TerminalNumberCrashChild.EntersAndDiesAtTheNthWrite"),
        [&](const QString &folder, int n) {
            const transfer::TransferPaths moved = pathsUnder(folder);
            QFile::remove(moved.LocalPath + QString::fromLatin1(transfer::FolderIdentity::kFileName));
            transfer::TerminalRegistry(moved).takeOver(transfer::Terminal(QStringLiteral("1")));
            enteringAsOne(folder);
            EXPECT_EQ(difference(snapshot(folder), expected).toStdString(), std::string()) << "killed at sync " << n;
        });
    EXPECT_GT(syncs, 15);
}

// The administrator's take-over killed anywhere, with a central movement the first tablet claimed and never applied
// and a key of a row it sent and never marked: the take-over run again completes it, the new folder applies the
// movement once, the first folder is refused, and no record is left on the share.
TEST_F(TerminalNumberCrashTest, ATakeOverKilledAnywhereIsCompletedByItsRerun)
{
    buildBase();
    const QString folder = home.path();
    const transfer::TransferPaths first = pathsUnder(folder);
    TransferFixture::transferAs(first, QStringLiteral("1"), true);
    const QString id = transfer::FolderIdentity::of(first.LocalPath);
    transfer::RowValues line;
    line.set(QStringLiteral("CariKod"), QStringLiteral("C1"));
    line.set(QStringLiteral("Tutar"), 30);
    line.set(QStringLiteral("DigerId"), QStringLiteral("TM9"));
    line.set(QStringLiteral("Plasiyer"), QStringLiteral("Dorvika1"));
    const CentralCompany &central = company();
    central.execute(QStringLiteral("Cari.mdb"),
                    QStringLiteral("INSERT INTO vr_claimed (Terminal, Parti, Tur, Satir) "
                                   "VALUES (?, 'b1', 'CariHareket', ?)"),
                    {id, line.toBytes()});
    central.execute(QStringLiteral("Stok.mdb"), QStringLiteral("INSERT INTO vr_received (Anahtar) VALUES (?)"),
                    {id
                     + QStringLiteral("\x1f"
                                      "b2\x1f"
                                      "StokHareket\x1fgone\x1f"
                                      "7")});
    secondTablet(folder);
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString lineOf = QStringLiteral("Select Count(*) From Datam Where DigerId='TM9'");
    const long syncs = killAtEverySync(
        work.path(),
        [](const QString &copy) {
            transfer::TerminalRegistry(besideTheFirst(copy)).takeOver(transfer::Terminal(QStringLiteral("1")));
        },
        QStringLiteral("TerminalNumberCrashChild.TakesOverAndDiesAtTheNthWrite"),
        [&](const QString &copy, int n) {
            const transfer::TransferPaths second = besideTheFirst(copy);
            transfer::TerminalRegistry(second).takeOver(transfer::Terminal(QStringLiteral("1")));
            transferAs(second, QStringLiteral("1"), true);
            EXPECT_EQ(valueOf(second.LocalPath + QStringLiteral("Tablet.mdb"), lineOf).toInt(), 1)
                << "killed at sync " << n;
            EXPECT_THROW(transfer::TerminalRegistry(pathsUnder(copy)).enter(transfer::Terminal(QStringLiteral("1"))),
                         transfer::TransferRefused)
                << "killed at sync " << n;
            QDir(pathsUnder(copy).LocalPath).removeRecursively();
        });
    EXPECT_GT(syncs, 6);
}

} // namespace
