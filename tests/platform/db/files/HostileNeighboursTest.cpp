#include "support/HostileNeighbours.h"

#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/recordsets/Recordset.h"
#include "support/CaseName.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Whoever can write a data folder or the share can put files beside the data files: a rollback journal naming any
// file as its super-journal, a FIFO or a link under a name the programs use. None of them makes the programs
// delete or write a file they did not make, or wait for ever; the data file it concerns is refused, named.

using db::DatabaseError;

namespace {

QByteArray hashOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "missing";
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Runs `work`; a FIFO it would wait on for ever is opened from the other side after a few seconds, so that a test
// without the guard fails instead of hanging. Answers whether it had to.
bool hungOn(const QStringList &fifos, const std::function<void()> &work)
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool rescued = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (done.wait_for(lock, std::chrono::seconds(5), [&] { return finished; }))
            return;
        rescued = true;
        lock.unlock();
        // Both sides of each, so that a reader and a writer alike go on; again while the work waits on the next.
        for (int round = 0; round < 20; ++round) {
            for (const QString &fifo : fifos) {
                const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
                const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (writer >= 0)
                    ::close(writer);
                if (reader >= 0)
                    ::close(reader);
            }
            std::lock_guard again(mutex);
            if (finished)
                return;
        }
    });
    try {
        work();
    } catch (...) {
    }
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_all();
    watchdog.join();
    return rescued;
}

struct Planted
{
    const char *name;
    // What the journal beside the tablet's Cari.mdb names, made in `data` (the tablet's folder) and `away` (a
    // folder of someone else's); the file it names must be there, untouched, afterwards.
    QString (*make)(const DbTestFolder &data, const QString &away);
};

QString regularFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("someone's file, no journal names in it\0", 40));
    return path;
}

QString fifo(const QString &path)
{
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

// clang-format off
const Planted kPlanted[] = {
    {"AFileOfAnotherFolder",      [](const DbTestFolder &, const QString &away) {
                                      return regularFile(away + "/.velmaris-commit-mj0A1B2C901"); }},
    {"AFileOfItsFolderNotOurs",   [](const DbTestFolder &data, const QString &) {
                                      return regularFile(data.path("Ayarlar.txt")); }},
    {"TheTabletsOwnDataFile",     [](const DbTestFolder &data, const QString &) {
                                      return data.createStok(); }},
    {"AFifoUnderOurName",         [](const DbTestFolder &data, const QString &) {
                                      return fifo(data.path(".velmaris-commit-mj0A1B2C901")); }},
    {"ALinkUnderOurName",         [](const DbTestFolder &data, const QString &away) {
                                      const QString target = regularFile(away + "/target");
                                      const QString link = data.path(".velmaris-commit-mj0A1B2C902");
                                      EXPECT_TRUE(QFile::link(target, link));
                                      return link; }},
};
// clang-format on

class PlantedJournal : public ::testing::TestWithParam<Planted>
{
};

TEST_P(PlantedJournal, NamingAnyFileButOursRefusesTheDataFileAndTouchesNothing)
{
    DbTestFolder data;
    const QString away = QDir(data.folder()).filePath(QStringLiteral("../elsewhere"));
    ASSERT_TRUE(QDir().mkpath(away));
    const QString cari = data.createCari({"C1|Ahmet|100"});
    const QByteArray cariBefore = hashOf(cari);
    const QString named = GetParam().make(data, away);
    const bool namedIsFifo = QFileInfo(named).exists() && !QFileInfo(named).isFile() && !QFileInfo(named).isDir();
    const QByteArray namedBefore = namedIsFifo ? QByteArray("fifo") : hashOf(named);
    support::plantJournal(cari, QFile::encodeName(named));

    std::optional<DatabaseError::Code> refused;
    QString refusedFile;
    const bool hung = hungOn({named}, [&] {
        try {
            db::Database database(cari);
            database.OpenRecordset(QStringLiteral("CariKartlar"));
        } catch (const DatabaseError &e) {
            refused = e.code();
            refusedFile = e.file();
        }
    });
    EXPECT_FALSE(hung) << "the open waited on the FIFO";
    ASSERT_TRUE(refused.has_value()) << "the journal was played back";
    EXPECT_EQ(*refused, DatabaseError::Code::NotADatabase);
    EXPECT_EQ(QFileInfo(refusedFile).fileName(), QStringLiteral("Cari.mdb"));
    EXPECT_TRUE(QFileInfo(named).exists() || QFileInfo(named).isSymLink()) << "the named file was deleted";
    if (!namedIsFifo) {
        EXPECT_EQ(hashOf(named), namedBefore);
    }
    EXPECT_EQ(hashOf(cari), cariBefore);
    EXPECT_TRUE(QFileInfo::exists(cari + QStringLiteral("-journal"))) << "the planted journal was removed";
}

INSTANTIATE_TEST_SUITE_P(Named, PlantedJournal, ::testing::ValuesIn(kPlanted), support::CaseNamed());

struct Standing
{
    const char *name;
    void (*make)(const QString &file, const QString &outside);
    DatabaseError::Code code;
};

// clang-format off
const Standing kStanding[] = {
    {"AFifo",          [](const QString &f, const QString &) { fifo(f); },                  DatabaseError::Code::NotADatabase},
    {"ALinkToAFile",   [](const QString &f, const QString &o) { QFile::link(o, f); },       DatabaseError::Code::NotADatabase},
    {"ADanglingLink",  [](const QString &f, const QString &o) { QFile::link(o + ".x", f); }, DatabaseError::Code::NotADatabase},
    {"ALinkToAFifo",   [](const QString &f, const QString &o) {
                           fifo(o + ".fifo"); QFile::link(o + ".fifo", f); },                DatabaseError::Code::NotADatabase},
};
// clang-format on

class StandingInPlace : public ::testing::TestWithParam<Standing>
{
protected:
    // Puts the case under the file's name and opens it to write: the refusal, none when it was opened; beside it
    // someone else's database, which must stay as it was.
    void expectRefused(DbTestFolder &data, const QString &file, const std::function<void()> &before = {})
    {
        const QString outside = QDir(data.folder()).filePath(QStringLiteral("../outside.mdb"));
        ASSERT_TRUE(
            QFile::rename(data.create(QStringLiteral("Outside.mdb"), QStringLiteral("CREATE TABLE t (x)")), outside));
        const QByteArray outsideBefore = hashOf(outside);
        if (before)
            before();
        GetParam().make(file, outside);
        std::optional<DatabaseError::Code> refused;
        const bool hung = hungOn({file, outside + ".fifo"}, [&] {
            try {
                db::Database database(file);
                database.Execute(QStringLiteral("CREATE TABLE Planted (x)"));
            } catch (const DatabaseError &e) {
                refused = e.code();
            }
        });
        EXPECT_FALSE(hung);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(*refused, GetParam().code);
        EXPECT_EQ(hashOf(outside), outsideBefore);
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(outside).dir().filePath(".velmaris-commit-journal")));
    }
};

// What stands under a data file's name is opened only when it is a regular file of that name: never through a
// link (it may lead anywhere, the tablet's own files included), never a FIFO (the program would wait for ever).
TEST_P(StandingInPlace, IsRefusedAsNoDataFileAtOnce)
{
    DbTestFolder data;
    expectRefused(data, data.path(QStringLiteral("Stok.mdb")));
}

// The same under a name that reached a good file a moment ago: what stands there now is what is opened or refused.
TEST_P(StandingInPlace, IsRefusedWhereAGoodFileWasOpenedBefore)
{
    DbTestFolder data;
    const QString file = data.create(QStringLiteral("Stok.mdb"), QStringLiteral("CREATE TABLE t (x)"));
    expectRefused(data, file, [&] {
        {
            db::Database opened(file);
        }
        ASSERT_TRUE(QFile::remove(file));
    });
}

INSTANTIATE_TEST_SUITE_P(Kinds, StandingInPlace, ::testing::ValuesIn(kStanding), support::CaseNamed());

// A second name of a file the program holds open (a hard link put on the share to the tablet's own file) is refused
// when it is opened, naming it: the programs would take the two for two files.
TEST(HostileNeighbours, ASecondNameOfAnOpenFileIsRefused)
{
    DbTestFolder data;
    const QString cari = data.createCari({"C1|Ahmet|100"});
    db::Database own(cari);
    const QString share = QDir(data.folder()).filePath(QStringLiteral("../share"));
    ASSERT_TRUE(QDir().mkpath(share));
    const QString second = share + QStringLiteral("/01Cari.mdb");
    ASSERT_EQ(::link(QFile::encodeName(cari).constData(), QFile::encodeName(second).constData()), 0);
    QElapsedTimer took;
    took.start();
    try {
        db::Database central(second);
        FAIL() << "the second name was opened";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.code(), DatabaseError::Code::NotADatabase);
        EXPECT_EQ(QFileInfo(e.file()).fileName(), QStringLiteral("01Cari.mdb"));
    }
    EXPECT_LT(took.elapsed(), 2000);
}

// FIFOs and links among a folder's super-journals are none of the programs': a connection that tidies the folder
// neither waits on them nor removes them, and a super-journal listing a FIFO as its journal is read without waiting.
TEST(HostileNeighbours, FifosAndLinksAmongSuperJournalsAreLeftAloneWithoutWaiting)
{
    DbTestFolder data;
    const QString cari = data.createCari({"C1|Ahmet|100"});
    const QString folder = data.folder();
    const QString fifoJournal = fifo(folder + QStringLiteral("/Stok.mdb-journal"));
    const QString fifoSuper = fifo(folder + QStringLiteral("/.velmaris-commit-mj0A1B2C901"));
    const QString listing = folder + QStringLiteral("/.velmaris-commit-mj0A1B2C902");
    {
        QFile file(listing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QFile::encodeName(fifoJournal) + '\0');
    }
    const QString victim = regularFile(QDir(folder).filePath(QStringLiteral("../victim")));
    const QString link = folder + QStringLiteral("/.velmaris-commit-mj0A1B2C903");
    ASSERT_TRUE(QFile::link(victim, link));
    const bool hung = hungOn({fifoSuper, fifoJournal}, [&] {
        db::Database database(cari);
        database.OpenRecordset(QStringLiteral("CariKartlar"));
    });
    EXPECT_FALSE(hung);
    EXPECT_TRUE(QFileInfo(fifoSuper).exists());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(victim));
}

// A file left in WAL mode would be read through a "-shm" file mapped into memory: it is put back to a rollback
// journal while the program holds it alone, nothing mapped, or, while another program holds it, refused by name.
TEST(HostileNeighbours, AFileLeftInWalModeIsPutBackOrRefused)
{
    DbTestFolder data;
    const QString cari = data.createCari({"C1|Ahmet|100"});
    DbTestFolder::exec(cari, "PRAGMA journal_mode=WAL");
    {
        db::Database database(cari);
        EXPECT_EQ(database.OpenRecordset(QStringLiteral("CariKartlar"))->RecordCount(), 1);
    }
    EXPECT_EQ(DbTestFolder::scalar(cari, "PRAGMA journal_mode"), QVariant("delete"));
    EXPECT_FALSE(QFileInfo::exists(cari + QStringLiteral("-shm")));

    const QString stok = data.createStok();
    DbTestFolder::exec(stok, "PRAGMA journal_mode=WAL");
    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(stok).constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN; SELECT count(*) FROM StokKartlar;", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        db::Database database(stok);
        ADD_FAILURE() << "a file in WAL mode was opened";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.code(), DatabaseError::Code::NotADatabase);
        EXPECT_EQ(QFileInfo(e.file()).fileName(), QStringLiteral("Stok.mdb"));
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}

} // namespace
