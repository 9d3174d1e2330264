#include "TransferFixture.h"

#include "platform/db/KillingVfs.h"
#include "platform/db/engine/WriteObserver.h"
#include "support/SelfProcess.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/StockSerialUpload.h"
#include "transfer/walk/RowBatch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <stdexcept>

namespace {

const char *kCrashFolder = "VR_CRASH_FOLDER";
const char *kCrashAt = "VR_CRASH_AT";
const char *kCrashAtSync = "VR_CRASH_AT_SYNC";

// Every sync a commit makes: each file's journal, the super-journal that names them when a commit spans several
// files, and the files themselves.
constexpr int kCommitSyncs = killingvfs::Database | killingvfs::Journal | killingvfs::SuperJournal;

using Paths = TransferFixture;

QString uploadBothSaying(const transfer::TransferPaths &paths)
{
    transfer::CustomerAccountUpload accounts(paths, transfer::Terminal(QStringLiteral("1")));
    accounts.run();
    transfer::StockSerialUpload stock(paths, transfer::Terminal(QStringLiteral("1")));
    stock.run();
    return accounts.failures().message() + stock.failures().message();
}

void uploadBoth(const transfer::TransferPaths &paths)
{
    uploadBothSaying(paths);
}

// The child: runs both uploads on the folder it is given and dies at the n-th row written.
TEST(TransferCrashChild, DiesAtTheNthWrite)
{
    const QString folder = qEnvironmentVariable(kCrashFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    TransferFixture::dieAtWrite(qEnvironmentVariableIntValue(kCrashAt));
    uploadBoth(Paths::pathsUnder(folder));
}

// The child: runs both uploads on the folder it is given and dies at the n-th sync of a commit, before the sync is
// carried out.
TEST(TransferCrashChild, DiesAtTheNthSync)
{
    const QString folder = qEnvironmentVariable(kCrashFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    killingvfs::install();
    killingvfs::armAtSync(kCommitSyncs, qEnvironmentVariableIntValue(kCrashAtSync));
    uploadBoth(Paths::pathsUnder(folder));
}

class TransferCrashTest : public TransferFixture
{
protected:
    // A tablet with a new card, account movements on known and new cards and one without a card, stock movements
    // of two products and one unknown, and serial rows; the company with the cards they post onto.
    void buildBase()
    {
        seedTablet();
        company().addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"), 50, 200);
        company().addProduct(QStringLiteral("P1"), QStringLiteral("Bir"), 10, 9);
        company().addProduct(QStringLiteral("P2"), QStringLiteral("İki"));
        company().setGirenCikan(QStringLiteral("P2"), 4, 1);
        tablet(QStringLiteral("Cari.mdb"),
               QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Gurup, Yeni) VALUES ('N1', 'Yeni', 'P', 1)"));
        const QString move = QStringLiteral(
            "INSERT INTO CariHareket (CariHarKod, Borc, Alacak, DigerId, Yeni) VALUES (?, ?, ?, ?, 1)");
        tablet(QStringLiteral("Cari.mdb"), move, {QStringLiteral("C1"), 100, 0, QStringLiteral("M1")});
        tablet(QStringLiteral("Cari.mdb"), move, {QStringLiteral("N1"), 40, 0, QStringLiteral("M2")});
        tablet(QStringLiteral("Cari.mdb"), move, {QStringLiteral("XX"), 1, 0, QStringLiteral("M3")});
        tablet(QStringLiteral("Cari.mdb"), move, {QStringLiteral("C1"), 0, 60, QStringLiteral("M4")});
        const QString stock = QStringLiteral("INSERT INTO StokHareket (StokHarKod, GirisCikis, Miktar, Tutar, Kar, "
                                             "DigerId, Yeni) VALUES (?, ?, ?, 10, 2, ?, 1)");
        const auto stockMove = [&](const char *code, const QString &direction, int miktar, const char *id) {
            tablet(QStringLiteral("Stok.mdb"), stock,
                   {QString::fromUtf8(code), direction, miktar, QString::fromLatin1(id)});
        };
        stockMove("P1", QStringLiteral("Satış"), 2, "S1");
        stockMove("P2", QStringLiteral("Alış"), 3, "S2");
        stockMove("YOK", QStringLiteral("Satış"), 1, "S3");
        stockMove("P1", QStringLiteral("İade"), 1, "S4");
        const QString serial = QStringLiteral("INSERT INTO SeriNo (barcode, DigerId, Yeni) VALUES (?, ?, 1)");
        tablet(QStringLiteral("SeriNo.mdb"), serial, {QStringLiteral("SN1"), QStringLiteral("S1")});
        tablet(QStringLiteral("SeriNo.mdb"), serial, {QStringLiteral("SN2"), QStringLiteral("S4")});
    }

    // Every table the uploads touch, on both sides, as sorted rows; without the central movements' running
    // balance when asked, as that follows the order the movements were posted in.
    static QStringList snapshot(const QString &folder, bool runningBalance = true)
    {
        const transfer::TransferPaths paths = Paths::pathsUnder(folder);
        const std::pair<const char *, const char *> tables[] = {
            {"Cari.mdb", "CariKartlar"}, {"Cari.mdb", "CariHareket"}, {"Stok.mdb", "StokKartlar"},
            {"Stok.mdb", "StokHareket"}, {"SeriNo.mdb", "SeriNo"},    {"Fatura.mdb", "GirenCikan"},
        };
        QStringList all;
        for (const auto kind : {transfer::PathKind::LocalFile, transfer::PathKind::CompanyFile}) {
            for (const auto &[file, table] : tables) {
                const QString path = transfer::transferPath(kind, paths, QString::fromLatin1(file));
                const bool balance = runningBalance || kind == transfer::PathKind::LocalFile
                                     || QLatin1String(table) != QLatin1String("CariHareket");
                const QStringList leaveOut = balance ? QStringList() : QStringList{QStringLiteral("Bakiye")};
                for (const QString &row : rowsOf(path, QString::fromLatin1(table), leaveOut))
                    all << path.section(QLatin1Char('/'), -1) + QLatin1Char(':') + QString::fromLatin1(table)
                               + QLatin1Char(':') + row;
            }
        }
        return all;
    }
};

// A process killed at any row written leaves each file as it was before its open batch; another machine that opens
// the central files before the tablet starts again finds them whole, and a full run afterwards brings every table
// to what one uninterrupted run gives: no row lost, none doubled, every card equal to its movements.
TEST_F(TransferCrashTest, AKillAtAnyWriteThenARerunEqualsACleanRun)
{
    buildBase();
    const QString base = home.path();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());

    const QString clean = work.filePath(QStringLiteral("clean"));
    Paths::copyTree(base, clean);
    int writes = 0;
    {
        const db::WriteObserverForTests counting([&] { ++writes; });
        uploadBoth(Paths::pathsUnder(clean));
    }
    const QStringList expected = snapshot(clean);
    ASSERT_GT(writes, 10);

    for (int n = 1; n <= writes; ++n) {
        const QString folder = work.filePath(QStringLiteral("kill%1").arg(n));
        Paths::copyTree(base, folder);
        auto child = startSelf(QStringLiteral("TransferCrashChild.DiesAtTheNthWrite"),
                               {{QString::fromLatin1(kCrashFolder), folder},
                                {QString::fromLatin1(kCrashAt), QString::number(n)}});
        ASSERT_TRUE(child->waitForFinished(60000)) << "write " << n;
        EXPECT_EQ(child->exitStatus(), QProcess::CrashExit) << "write " << n;
        EXPECT_EQ(openCentralAsAnotherMachine(folder), QStringList()) << "write " << n;
        uploadBoth(Paths::pathsUnder(folder));
        EXPECT_EQ(snapshot(folder), expected) << "killed at write " << n << " of " << writes;
        EXPECT_EQ(damagedFiles(folder), QStringList()) << "write " << n;
    }
}

// A process killed at any sync inside a commit (a file's journal or the file itself) leaves that file as before the
// commit or after it, for this tablet and for another machine that opens the central files first; a central batch
// committed without the tablet's marks is recognised by the rerun, which brings every table to what one clean run
// gives.
TEST_F(TransferCrashTest, AKillAtAnySyncOfACommitThenARerunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString clean = work.filePath(QStringLiteral("clean"));
    Paths::copyTree(home.path(), clean);
    killingvfs::install();
    killingvfs::armAtSync(kCommitSyncs, 0);
    uploadBoth(Paths::pathsUnder(clean));
    const long syncs = killingvfs::syncsCounted(kCommitSyncs);
    const long superSyncs = killingvfs::syncsCounted(killingvfs::SuperJournal);
    killingvfs::armAtSync(0, 0);
    const QStringList expected = snapshot(clean);
    // Each commit is of one file: none goes through a super-journal, which another machine could not see.
    ASSERT_GT(syncs, 10);
    ASSERT_EQ(superSyncs, 0);

    for (long n = 1; n <= syncs; ++n) {
        const QString folder = work.filePath(QStringLiteral("sync%1").arg(n));
        Paths::copyTree(home.path(), folder);
        auto child = startSelf(QStringLiteral("TransferCrashChild.DiesAtTheNthSync"),
                               {{QString::fromLatin1(kCrashFolder), folder},
                                {QString::fromLatin1(kCrashAtSync), QString::number(n)}});
        ASSERT_TRUE(child->waitForFinished(60000)) << "sync " << n;
        EXPECT_EQ(child->exitStatus(), QProcess::CrashExit) << "sync " << n;
        EXPECT_EQ(openCentralAsAnotherMachine(folder), QStringList()) << "sync " << n;
        uploadBoth(Paths::pathsUnder(folder));
        EXPECT_EQ(snapshot(folder), expected) << "killed at sync " << n << " of " << syncs;
        EXPECT_EQ(damagedFiles(folder), QStringList()) << "sync " << n;
    }
}

// A row that fails at any of the writes of a run rolls back alone and the run goes on; a second run sends it, and
// every table then equals one clean run (the central movements' running balance aside).
TEST_F(TransferCrashTest, AFailureAtAnyWriteThenASecondRunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString clean = work.filePath(QStringLiteral("clean"));
    Paths::copyTree(home.path(), clean);
    const int writes = TransferFixture::unitWritesOf([&] { uploadBoth(Paths::pathsUnder(clean)); });
    const QStringList expected = snapshot(clean, false);

    for (int n = 1; n <= writes; ++n) {
        const QString folder = work.filePath(QStringLiteral("fail%1").arg(n));
        Paths::copyTree(home.path(), folder);
        int counted = 0;
        bool failed = false;
        {
            const db::WriteObserverForTests counting([&] { ++counted; });
            const transfer::RowBatch::RowCheckForTests refusing([&] {
                if (!failed && counted >= n) {
                    failed = true;
                    throw std::runtime_error("refused");
                }
            });
            uploadBoth(Paths::pathsUnder(folder));
        }
        EXPECT_TRUE(failed) << "write " << n;
        uploadBoth(Paths::pathsUnder(folder));
        EXPECT_EQ(snapshot(folder, false), expected) << "failed at write " << n << " of " << writes;
    }
}

// The engine rolls a side's whole transaction back at any unit (a full disk, an I/O error): the batch is kept on no
// side, the upload says so, and a second run equals a clean run (no movement posted twice or lost).
TEST_F(TransferCrashTest, AnEngineRollbackAtAnyUnitThenASecondRunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString clean = work.filePath(QStringLiteral("clean"));
    Paths::copyTree(home.path(), clean);
    uploadBoth(Paths::pathsUnder(clean));
    const QStringList expected = snapshot(clean, false);
    const int cases = rollBackAtEveryUnit(
        work.path(), [](const QString &folder) { return uploadBothSaying(Paths::pathsUnder(folder)); },
        [&](const QString &folder, const QString &at) {
            uploadBoth(Paths::pathsUnder(folder));
            EXPECT_EQ(snapshot(folder, false), expected) << at.toStdString();
        });
    EXPECT_GT(cases, 10);
}

} // namespace
