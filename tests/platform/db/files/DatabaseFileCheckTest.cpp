/*
 * Checks how db::inspectDatabaseFile classifies a path, first at rest and then under concurrent
 * writes. The table-driven test builds one good database, and each case derives its own file from
 * those bytes before comparing the reported state. The growth test starts GrowingChild.Run as a
 * second process, which commits rows to the same file while the parent inspects it repeatedly. The
 * two processes share only the database and a stop file, whose paths travel in environment
 * variables.
 */
#include "platform/db/files/DatabaseFileCheck.h"

#include "platform/db/DbTestFolder.h"
#include "support/SelfProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <optional>

using db::FileState;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The assertions return from this helper alone, so a caller carries on after a failed write,
// though the test is still marked failed.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

struct Case
{
    const char *name;
    FileState expected;
    // Puts the case's file in place; whole holds the bytes of a good database, to be written as
    // they are, cut short or ignored.
    void (*make)(const QString &file, const QByteArray &whole);
};
// clang-format off
const Case kCases[] = {
    {"Whole",               FileState::Usable,       [](const QString &f, const QByteArray &w) { writeBytes(f, w); }},
    {"Empty",               FileState::Empty,        [](const QString &f, const QByteArray &) { writeBytes(f, {}); }},
    {"NoHeader",            FileState::NotADatabase, [](const QString &f, const QByteArray &w) {
                                                         writeBytes(f, QByteArray(w.size(), 'x')); }},
    {"HeaderCutInTwo",      FileState::Truncated,    [](const QString &f, const QByteArray &w) {
                                                         // An SQLite header is 100 bytes long, so 50 bytes
                                                         // cannot hold one.
                                                         writeBytes(f, w.left(50)); }},
    {"HalfItsPages",        FileState::Truncated,    [](const QString &f, const QByteArray &w) {
                                                         // The header survives intact but describes more
                                                         // pages than the file still has.
                                                         writeBytes(f, w.left(w.size() / 2)); }},
    {"HalfWithItsJournal",  FileState::Usable,       [](const QString &f, const QByteArray &w) {
                                                         // Same cut as the case before, yet the journal
                                                         // beside it changes the expected answer from
                                                         // Truncated to Usable.
                                                         writeBytes(f, w.left(w.size() / 2));
                                                         writeBytes(f + "-journal", QByteArray(512, '\0')); }},
    {"AFolder",             FileState::Folder,       [](const QString &f, const QByteArray &) {
                                                         ASSERT_TRUE(QDir().mkpath(f)); }},
    {"Nothing",             FileState::Missing,      [](const QString &, const QByteArray &) {}},
};
// clang-format on

TEST(DatabaseFileCheck, TellsEachKindOfFileItsState)
{
    DbTestFolder data;
    const QString model = data.create("Model.mdb", "CREATE TABLE t (x); INSERT INTO t VALUES (randomblob(20000));");
    const QByteArray whole = bytesOf(model);
    // Above 8192 bytes, even the half cut keeps over 4096, so the complete header stays in it. An
    // unreadable model, which gives no bytes, stops here too.
    ASSERT_GT(whole.size(), 8192);
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        const QString file = data.path(QString::fromLatin1(c.name) + ".mdb");
        c.make(file, whole);
        EXPECT_EQ(db::inspectDatabaseFile(file), c.expected);
    }
}

// Another program (another tablet on the share) grows the file in commit after commit while it is looked at: each
// look must find it whole, however long the moment between reading its size and its header.
TEST(DatabaseFileCheck, AFileAnotherProgramGrowsIsNeverTakenForDamaged)
{
    DbTestFolder data;
    const QString file = data.create("Buyuyen.mdb", "CREATE TABLE t (x);");
    const QString stop = data.path("stop");
    for (const int pauseMicroseconds : {0, 2000}) {
        SCOPED_TRACE(pauseMicroseconds);
        // The previous round leaves its stop file behind, and the new child would quit before its
        // first commit.
        QFile::remove(stop);
        const qint64 before = QFileInfo(file).size();
        auto child = startSelf("GrowingChild.Run", {{"VELMARIS_GROW_FILE", file}, {"VELMARIS_GROW_STOP", stop}});
        ASSERT_TRUE(child->waitForStarted());
        std::optional<db::PauseBetweenSizeAndHeaderForTests> pause;
        pause.emplace(pauseMicroseconds);
        int looks = 0;
        int damaged = 0;
        QElapsedTimer running;
        running.start();
        // Looks go on for at least 1.5 seconds and until the file has grown by 204800 bytes, about
        // 35 commits of 6000-byte blobs. The 20 second cap ends the loop before the child's own 25
        // second limit.
        while (running.elapsed() < 1500 || QFileInfo(file).size() < before + 200 * 1024) {
            if (running.elapsed() > 20000)
                break;
            const FileState state = db::inspectDatabaseFile(file);
            ++looks;
            if (state != FileState::Usable)
                ++damaged;
        }
        pause.reset();
        writeBytes(stop, "stop");
        // Waits longer than the child's 25 second limit, so a child that missed the stop file can
        // still end by itself.
        ASSERT_TRUE(child->waitForFinished(30000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardOutput().toStdString();
        EXPECT_GT(QFileInfo(file).size(), before + 200 * 1024) << "the other program did not grow the file";
        EXPECT_EQ(damaged, 0) << "of " << looks << " looks";
    }
}

// The other program of the test above: commits rows that each add pages to the file, until told to stop.
TEST(GrowingChild, Run)
{
    const QByteArray file = qgetenv("VELMARIS_GROW_FILE");
    const QString stop = qEnvironmentVariable("VELMARIS_GROW_STOP");
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as a child of the growing-file test";
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.constData(), &raw), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> handle(raw, sqlite3_close);
    sqlite3_busy_timeout(raw, 10000);
    // With a rollback journal each commit writes its pages into the database file itself; in WAL
    // mode they would go to a side file first and the growth would not show.
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    QElapsedTimer running;
    running.start();
    int commits = 0;
    // The time limit ends the child even if the parent dies without writing the stop file.
    while (!QFileInfo::exists(stop) && running.elapsed() < 25000) {
        ASSERT_EQ(sqlite3_exec(raw, "BEGIN IMMEDIATE; INSERT INTO t VALUES (randomblob(6000)); COMMIT", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(raw);
        ++commits;
    }
    std::printf("commits %d\n", commits);
}

} // namespace
