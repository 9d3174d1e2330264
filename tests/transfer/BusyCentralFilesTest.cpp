#include "TransferFixture.h"

#include "platform/db/Database.h"
#include "platform/io/Clock.h"
#include "platform/io/WinPath.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/JournalDownload.h"
#include "transfer/routines/SalesmanDownload.h"
#include "transfer/walk/BusyWait.h"
#include "transfer/walk/RowBatch.h"
#include "transfer/window/Form1.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Another program on another machine holding a central file: a second process that takes the file's exclusive
// lock (or, as a long report of the central program, only reads it in one transaction) and keeps it for `seconds`.
class LockHolder
{
public:
    enum class Kind { Exclusive, Reader };
    LockHolder(const QString &file, double seconds, Kind kind = Kind::Exclusive)
    {
        m_process.start(QStringLiteral("python3"),
                        {QStringLiteral("-c"),
                         QStringLiteral("import sqlite3, sys, time\n"
                                        "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                        "c.execute(sys.argv[3])\n"
                                        "c.execute('SELECT count(*) FROM sqlite_master').fetchall()\n"
                                        "print('locked', flush=True)\n"
                                        "time.sleep(float(sys.argv[2]))\n"
                                        "c.execute('ROLLBACK')\n"),
                         file, QString::number(seconds),
                         kind == Kind::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN")});
        EXPECT_TRUE(m_process.waitForStarted(10000));
        EXPECT_TRUE(m_process.waitForReadyRead(20000));
        EXPECT_TRUE(m_process.readAll().startsWith("locked"));
    }
    ~LockHolder()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

private:
    QProcess m_process;
};

class BusyCentralFilesTest : public TransferFixture
{
protected:
    void SetUp() override
    {
        company(true);
        seedTablet();
        company().addCustomer(QStringLiteral("C1"), QStringLiteral("Merkez"), 10, 0);
        tablet(QStringLiteral("Cari.mdb"), QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, yeni) "
                                                          "VALUES ('C1', 7, '3000000001', 1)"));
    }
    void TearDown() override { io::Clock::reset(); }
    // The program's clock standing still but for 7 s at each poll of a busy wait: a wait past the limit that takes
    // next to no real time.
    static transfer::TransferProgress clockedWait()
    {
        io::Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        transfer::TransferProgress progress;
        progress.busy = [](int) { io::Clock::advanceMs(7000); };
        return progress;
    }
    int movementNew() const
    {
        return valueOf(tabletFile(QStringLiteral("Cari.mdb")),
                       QStringLiteral("Select yeni From CariHareket Where DigerId='3000000001'"))
            .toInt();
    }
};

// Held for longer than the engine's own five seconds: the upload waits, telling the window as it goes, and then
// sends the row; nothing failed.
TEST_F(BusyCentralFilesTest, AnUploadWaitsOutALockOfSomeSecondsAndSendsTheRow)
{
    const LockHolder other(company().file(QStringLiteral("Cari.mdb")), 6.5);
    int longest = 0;
    transfer::TransferProgress progress;
    progress.busy = [&](int waited) { longest = std::max(longest, waited); };
    transfer::CustomerAccountUpload upload(paths(), QStringLiteral("1"), progress);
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
    transfer::CustomerAccountUpload upload(paths(), QStringLiteral("1"), progress);
    upload.run();
    EXPECT_LT(took.elapsed(), 30000);
    EXPECT_EQ(upload.failures().firstCause(), transfer::filesInUseMessage());
    EXPECT_EQ(upload.failures().firstCause(),
              QStringLiteral("KontaroData Dosyaları Başka Bir Tablet Tarafından Kullanılıyor"));
    EXPECT_EQ(movementNew(), 1);
}

// The window: while the shared journal is held the progress bar shows the wait and the window answers; past the
// limit the upload says the files are in use (not that the folder cannot be reached) and the program ends as after
// a failed connection test, with no line marked.
TEST_F(BusyCentralFilesTest, TheWindowShowsTheWaitThenSaysTheFilesAreInUse)
{
    io::setExeName(QStringLiteral("Tesvira"));
    auto form = startTesvira(QStringLiteral("3"));
    tablet(QStringLiteral("Tablet.mdb"), QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Durum, Tutar, "
                                                        "yeni) VALUES ('3000000002', 'C1', 'P1', 'Satış', 7, 1)"));
    const LockHolder other(company().exchangeFile(QStringLiteral("Tablet.mdb")), 300);
    io::Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    QString shownWait;
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] {
        ++ticks; // the window answers: its timers run during the wait
        if (form->ProgressBar1->isVisible() && form->ProgressBar1->format().contains(QStringLiteral("Bekleniyor")))
            shownWait = form->ProgressBar1->text();
        io::Clock::advanceMs(5000);
    });
    clock.start(30);
    messages.answer(ui::vbOK);
    form->Command1->click();
    clock.stop();
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(shownWait.startsWith(QStringLiteral("KontaroData Dosyaları Başka Bir Tablette Kullanımda")))
        << shownWait.toStdString();
    EXPECT_EQ(messages.prompts(), QStringList{transfer::filesInUseMessage()});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Tablet.mdb")),
                      QStringLiteral("Select yeni From Datam Where DigerId='3000000002'"))
                  .toInt(),
              1);
    io::setExeName({});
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
    EXPECT_EQ(other.exitCode(), 0);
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
        transfer::JournalDownload held(paths(), QStringLiteral("1"), progress);
        held.run();
        EXPECT_TRUE(held.failures().message().contains(transfer::filesInUseMessage()))
            << held.failures().message().toStdString();
    }
    io::Clock::reset();
    EXPECT_EQ(lines(tabletFolder()), 0);
    transfer::JournalDownload(second, QStringLiteral("2")).run();
    transfer::JournalDownload(paths(), QStringLiteral("1")).run();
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
        transfer::JournalDownload held(paths(), QStringLiteral("1"), progress);
        held.run();
        EXPECT_TRUE(held.phaseFailed());
        EXPECT_TRUE(held.failures().message().contains(transfer::filesInUseMessage()));
        EXPECT_EQ(held.movementsTaken(), 0);
    }
    io::Clock::reset();
    EXPECT_EQ(journal("DigerId='TM9'"), 0);
    transfer::JournalDownload later(paths(), QStringLiteral("1"));
    later.run();
    EXPECT_FALSE(later.failures().failed()) << later.failures().message().toStdString();
    EXPECT_EQ(journal("DigerId='L1'"), 1);
    EXPECT_EQ(journal("DigerId='TM9'"), 0);
}

// A report holds the company's accounts file past the wait while tablet 2 runs "Merkez -> Tablet": the new rows
// cannot be marked and stay, and the deletions and corrections of their lines wait for them rather than being used
// up on lines the tablet does not have yet. Two clean runs later every line is there once, corrected once, the
// deleted one gone, the shared journal purged and no record left behind.
TEST_F(BusyCentralFilesTest, ChangesOfLinesHeldUpByABusyFileWaitForTheirLines)
{
    io::setExeName(QStringLiteral("Tesvira"));
    const CentralCompany &central = company();
    const QStringList lines{QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"), QStringLiteral("L4")};
    for (const QString &id : lines) {
        central.addExchangeRow(id, QStringLiteral("P1"), QStringLiteral("Satış"), {2}, 100);
        // The line's own movement, which the row's take marks in the company's file.
        central.execute(QStringLiteral("Cari.mdb"),
                        QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, yeni, Server) "
                                       "VALUES ('C1', 100, ?, 1, 0)"),
                        {id});
    }
    central.addExchangeRow(QStringLiteral("L1"), {}, QStringLiteral("Düzelt"), {2}, 10);
    central.addExchangeRow(QStringLiteral("L2"), {}, QStringLiteral("Düzelt"), {2}, 10);
    central.addExchangeRow(QStringLiteral("L2"), {}, QStringLiteral("Düzelt"), {2}, 5);
    central.addExchangeRow(QStringLiteral("L3"), QStringLiteral("Satır Sil"), {}, {2});
    // A line the tablet has, and a line it never gets.
    tablet(QStringLiteral("Tablet.mdb"), QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Durum, Tutar, yeni, "
                                                        "Sube) VALUES ('K1', 'P1', 'Satış', 50, 0, 'X')"));
    central.addExchangeRow(QStringLiteral("K1"), {}, QStringLiteral("Düzelt"), {2}, 20);
    central.addExchangeRow(QStringLiteral("N1"), {}, QStringLiteral("Düzelt"), {2}, 7);
    const auto transfer = [&](const std::function<void()> &whileDownloading) {
        auto form = startTesvira(QStringLiteral("2"));
        form->Command1->click();
        EXPECT_FALSE(form->Command4->isHidden());
        whileDownloading();
        form->Command4->click();
        EXPECT_FALSE(form->isVisible());
    };
    const auto amounts = [&] {
        QStringList found;
        for (const QString &id : lines + QStringList{QStringLiteral("K1"), QStringLiteral("N1")})
            found << id + QLatin1Char('=')
                         + valueOf(tabletFile(QStringLiteral("Tablet.mdb")),
                                   QStringLiteral("Select Count(*) & ':' & Sum(Tutar) From Datam Where DigerId=?"),
                                   {id})
                               .toString();
        return found.join(QLatin1Char(' '));
    };
    const QString shared = central.exchangeFile(QStringLiteral("Tablet.mdb"));

    {
        std::unique_ptr<LockHolder> report;
        QTimer clock;
        QObject::connect(&clock, &QTimer::timeout, [] { io::Clock::advanceMs(5000); });
        messages.answer(ui::vbOK);
        transfer([&] {
            report = std::make_unique<LockHolder>(central.file(QStringLiteral("Cari.mdb")), 300,
                                                  LockHolder::Kind::Reader);
            io::Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
            clock.start(30);
        });
        clock.stop();
        ASSERT_EQ(messages.prompts().size(), 1);
        EXPECT_TRUE(messages.prompts().first().contains(transfer::filesInUseMessage()))
            << messages.prompts().first().toStdString();
    }
    io::Clock::reset();
    // Nothing of the lines arrived, and every change still waits for tablet 2: those of the lines held up, and
    // with them the others, which follow the phase that stopped.
    EXPECT_EQ(amounts(), QStringLiteral("L1=0: L2=0: L3=0: L4=0: K1=1:50 N1=0:"));
    EXPECT_EQ(valueOf(shared, QStringLiteral("Select Count(*) From Datam Where Tablet2=1 And "
                                             "(Durum='Düzelt' Or StokKod='Satır Sil')"))
                  .toInt(),
              6);

    for (int run = 1; run <= 2; ++run) {
        transfer([] {});
        EXPECT_EQ(amounts(), QStringLiteral("L1=1:90 L2=1:85 L3=0: L4=1:100 K1=1:30 N1=0:")) << "run " << run;
    }
    EXPECT_EQ(rowsOf(shared, QStringLiteral("Datam")), QStringList());
    EXPECT_EQ(leftRecords(home.path()), QStringList());
    io::setExeName({});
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
        transfer::SalesmanDownload held(paths(), QStringLiteral("1"), clockedWait());
        held.run();
        EXPECT_TRUE(held.failures().message().contains(transfer::filesInUseMessage()))
            << held.failures().message().toStdString();
        EXPECT_EQ(held.stagedTaken(), 0);
    }
    io::Clock::reset();
    EXPECT_EQ(card(), QStringLiteral("0|"));

    transfer::SalesmanDownload later(paths(), QStringLiteral("1"));
    later.run();
    EXPECT_FALSE(later.failures().failed()) << later.failures().message().toStdString();
    EXPECT_EQ(later.stagedTaken(), 1);
    // 40 from the company, and the staged sale of 100.
    EXPECT_EQ(card(), QStringLiteral("1|140"));
    EXPECT_EQ(leftRecords(home.path()), QStringList());
}

} // namespace
