#include "BusyCentralFilesFixture.h"

#include "platform/db/database/Database.h"
#include "platform/io/Clock.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/JournalDownload.h"
#include "transfer/routines/SalesmanDownload.h"
#include "transfer/walk/BusyWait.h"
#include "transfer/walk/RowBatch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

// Held for longer than the engine's own five seconds: the upload waits, telling the window as it goes, and then
// sends the row; nothing failed.
TEST_F(BusyCentralFilesTest, AnUploadWaitsOutALockOfSomeSecondsAndSendsTheRow)
{
    const LockHolder other(company().file(QStringLiteral("Cari.mdb")), 6.5);
    int longest = 0;
    transfer::TransferProgress progress;
    progress.busy = [&](int waited) { longest = std::max(longest, waited); };
    transfer::CustomerAccountUpload upload(paths(), transfer::Terminal(QStringLiteral("1")), progress);
    upload.run();
    EXPECT_FALSE(upload.failures().failed()) << upload.failures().message().toStdString();
    EXPECT_GT(longest, 5000);
    EXPECT_EQ(movementNew(), 0);
    EXPECT_EQ(upload.movementsSent(), 1);
}

// The wait runs on the program's clock: moved on past a minute, the routine gives up and says the files are in
// use by another tablet; the row stays for the next upload.
TEST_F(BusyCentralFilesTest, PastAMinuteOfTheClockTheFilesAreSaidInUse)
{
    const LockHolder other(company().file(QStringLiteral("Cari.mdb")), 300);
    io::Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    transfer::TransferProgress progress;
    progress.busy = [](int) { io::Clock::advanceMs(7000); };
    QElapsedTimer took;
    took.start();
    transfer::CustomerAccountUpload upload(paths(), transfer::Terminal(QStringLiteral("1")), progress);
    upload.run();
    EXPECT_LT(took.elapsed(), 30000);
    EXPECT_EQ(upload.failures().firstCause(), transfer::filesInUseMessage());
    EXPECT_EQ(upload.failures().firstCause(),
              QStringLiteral("KontaroData Dosyaları Başka Bir Tablet Tarafından Kullanılıyor"));
    EXPECT_EQ(movementNew(), 1);
}

// A long phase holds the central file in batches of about a second; another tablet waiting for the file (polling as
// BusyWait does, without the engine's own wait) gets in between two batches, rather than waiting for the whole
// phase and giving up.
TEST_F(BusyCentralFilesTest, AWaitingTabletGetsInBetweenTwoBatchesOfALongPhase)
{
    const db::Database central = db::OpenDatabase(company().file(QStringLiteral("Cari.mdb")));
    QProcess other;
    other.start(QStringLiteral("python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sqlite3, sys, time\n"
                                "c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=0)\n"
                                "print('waiting', flush=True)\n"
                                "while True:\n"
                                "    try:\n"
                                "        c.execute('BEGIN IMMEDIATE')\n"
                                "        break\n"
                                "    except sqlite3.OperationalError:\n"
                                "        time.sleep(0.025)\n"
                                "c.execute('COMMIT')\n"),
                 company().file(QStringLiteral("Cari.mdb"))});
    ASSERT_TRUE(other.waitForStarted(10000));
    ASSERT_TRUE(other.waitForReadyRead(20000));
    transfer::RowBatch batch(transfer::WrittenFiles{central}, transfer::RowBatch::kMaxRows, 200);
    QElapsedTimer phase;
    phase.start();
    // Rows keep coming for as long as the other tablet waits, up to far more batches than it should need.
    while (other.state() != QProcess::NotRunning && phase.elapsed() < 8000) {
        batch.row([] { QThread::msleep(5); });
        other.waitForFinished(0);
    }
    const bool gotInDuringThePhase = other.state() == QProcess::NotRunning;
    batch.finish();
    other.waitForFinished(10000);
    EXPECT_TRUE(gotInDuringThePhase) << "the other tablet waited " << phase.elapsed() << " ms";
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
}

// Exactly one tablet takes a central movement, whatever holds up a commit: a reader keeping the company's file in a
// read transaction past the wait makes tablet 1's claim fail, so tablet 1 keeps nothing of it; tablet 2 then takes
// it, and tablet 1's next download leaves it.
TEST_F(BusyCentralFilesTest, AMovementWhoseClaimCouldNotCommitGoesToExactlyOneTablet)
{
    company().execute(QStringLiteral("Cari.mdb"), QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, "
                                                                 "yeni, Server) VALUES ('C1', 30, '555', 1, 1)"));
    transfer::TransferPaths second = paths();
    second.LocalPath = home.path() + QStringLiteral("/Tablet2/");
    QDir().mkpath(second.LocalPath);
    for (const char *name : {"Cari.mdb", "Stok.mdb", "Tablet.mdb"})
        QFile::copy(tabletFile(QString::fromLatin1(name)), second.LocalPath + QString::fromLatin1(name));
    const auto lines = [&](const QString &folder) {
        return valueOf(folder + QStringLiteral("Tablet.mdb"),
                       QStringLiteral("Select Count(*) From Datam Where DigerId='T555'"))
            .toInt();
    };
    {
        const LockHolder report(company().file(QStringLiteral("Cari.mdb")), 300, LockHolder::Kind::Reader);
        io::Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        transfer::TransferProgress progress;
        progress.busy = [](int) { io::Clock::advanceMs(7000); };
        transfer::JournalDownload held(paths(), transfer::Terminal(QStringLiteral("1")), progress);
        held.run();
        EXPECT_TRUE(held.failures().message().contains(transfer::filesInUseMessage()))
            << held.failures().message().toStdString();
    }
    io::Clock::reset();
    EXPECT_EQ(lines(tabletFolder()), 0);
    transfer::JournalDownload(second, transfer::Terminal(QStringLiteral("2"))).run();
    transfer::JournalDownload(paths(), transfer::Terminal(QStringLiteral("1"))).run();
    EXPECT_EQ(lines(tabletFolder()) + lines(second.LocalPath), 1);
    EXPECT_EQ(lines(second.LocalPath), 1);
    EXPECT_EQ(leftRecords(home.path()), QStringList());
}

// A shared journal that is there but cannot be read (held by another past the wait) stops the central movements'
// phase: a movement that belongs to a shared row still waiting for this tablet is not taken as a central movement
// (its amount would then arrive twice, once with the row), and the row brings it in the next download.
TEST_F(BusyCentralFilesTest, AnUnreadableSharedJournalStopsTheCentralMovementsPhase)
{
    company().addExchangeRow(QStringLiteral("L1"), QStringLiteral("P1"), QStringLiteral("Satış"), {1}, 30);
    company().execute(QStringLiteral("Cari.mdb"),
                      QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, SeriNoDiger, yeni, Server) "
                                     "VALUES ('C1', 30, 'M9', 'L1', 1, 1)"));
    const auto journal = [&](const char *where) {
        return valueOf(tabletFile(QStringLiteral("Tablet.mdb")),
                       QStringLiteral("Select Count(*) From Datam Where ") + QString::fromLatin1(where))
            .toInt();
    };
    {
        const LockHolder other(company().exchangeFile(QStringLiteral("Tablet.mdb")), 300);
        io::Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        transfer::TransferProgress progress;
        progress.busy = [](int) { io::Clock::advanceMs(7000); };
        transfer::JournalDownload held(paths(), transfer::Terminal(QStringLiteral("1")), progress);
        held.run();
        EXPECT_TRUE(held.phaseFailed());
        EXPECT_TRUE(held.failures().message().contains(transfer::filesInUseMessage()));
        EXPECT_EQ(held.movementsTaken(), 0);
    }
    io::Clock::reset();
    EXPECT_EQ(journal("DigerId='TM9'"), 0);
    transfer::JournalDownload later(paths(), transfer::Terminal(QStringLiteral("1")));
    later.run();
    EXPECT_FALSE(later.failures().failed()) << later.failures().message().toStdString();
    EXPECT_EQ(journal("DigerId='L1'"), 1);
    EXPECT_EQ(journal("DigerId='TM9'"), 0);
}

// Salesman mode: the company's accounts held past the wait stop the customer cards' phase, and the staged rows,
// which post onto customer cards, wait for them rather than being taken without the card they belong on. The next
// download brings the card and posts the row on it, as a download without the hold does.
TEST_F(BusyCentralFilesTest, StagedRowsWaitForTheCustomerCardsOfAPhaseThatStopped)
{
    const CentralCompany &central = company();
    central.addCustomer(QStringLiteral("C9"), QStringLiteral("Yeni"), 40, 0);
    central.stageRow(QStringLiteral("Plasiyer1"), QStringLiteral("C9"), QStringLiteral("P1"), QStringLiteral("Satış"),
                     100, 2);
    const auto card = [&] {
        return valueOf(tabletFile(QStringLiteral("Cari.mdb")),
                       QStringLiteral("Select Count(*) & '|' & Sum(Borc) From CariKartlar Where CariKod='C9'"))
            .toString();
    };
    {
        const LockHolder other(central.file(QStringLiteral("Cari.mdb")), 300);
        transfer::SalesmanDownload held(paths(), transfer::Terminal(QStringLiteral("1")), clockedWait());
        held.run();
        EXPECT_TRUE(held.failures().message().contains(transfer::filesInUseMessage()))
            << held.failures().message().toStdString();
        EXPECT_EQ(held.stagedTaken(), 0);
    }
    io::Clock::reset();
    EXPECT_EQ(card(), QStringLiteral("0|"));

    transfer::SalesmanDownload later(paths(), transfer::Terminal(QStringLiteral("1")));
    later.run();
    EXPECT_FALSE(later.failures().failed()) << later.failures().message().toStdString();
    EXPECT_EQ(later.stagedTaken(), 1);
    // 40 from the company, and the staged sale of 100.
    EXPECT_EQ(card(), QStringLiteral("1|140"));
    EXPECT_EQ(leftRecords(home.path()), QStringList());
}

} // namespace
