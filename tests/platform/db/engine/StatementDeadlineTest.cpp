#include "platform/db/engine/StatementDeadline.h"

#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/files/FileCode.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

// No statement runs without end: one that runs past the limit (a trigger of the file's that never ends) is stopped,
// its transaction rolled back and the file's lock released; the time counts while the engine runs the statement, all
// its steps together, so that the caller's work between a walk's rows, or a wait for another program's lock, never
// counts towards it.

namespace {

constexpr int kLimitMs = 300;

class StatementDeadlineTest : public ::testing::Test
{
protected:
    StatementDeadlineTest()
    {
        file = data.create(QStringLiteral("Cari.mdb"),
                           QStringLiteral(
                               "CREATE TABLE T (a INTEGER);"
                               "CREATE TABLE Big (v INTEGER);"
                               "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
                               "INSERT INTO Big SELECT x FROM c;"
                               "CREATE TRIGGER Endless AFTER INSERT ON T WHEN new.a < 0 BEGIN "
                               "SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                               "SELECT x + 1 FROM c) SELECT x FROM c); END;"));
        connection = std::make_shared<db::Connection>(data.folder());
        database = std::make_unique<db::Database>(file, connection);
    }

    const db::StatementDeadline::LimitForTests m_limit{kLimitMs};
    // A trigger of a file's own never runs in the programs (see FileCode.h); the deadline is what stops a statement
    // of theirs that would run without end, and the trigger (with its recursive "c") stands for one here.
    const db::TriggersAllowedForTests m_endless{QByteArrayList{"Endless", "c"}};
    DbTestFolder data;
    QString file;
    std::shared_ptr<db::Connection> connection;
    std::unique_ptr<db::Database> database;
};

TEST_F(StatementDeadlineTest, AStatementPastTheLimitIsStoppedItsTransactionRolledBackAndTheFileLetGo)
{
    QElapsedTimer took;
    took.start();
    {
        db::Transaction work(*database);
        database->Execute(QStringLiteral("INSERT INTO T (a) VALUES (1)"));
        try {
            database->Execute(QStringLiteral("INSERT INTO T (a) VALUES (-1)"));
            ADD_FAILURE() << "the endless trigger ended";
        } catch (const db::DatabaseError &e) {
            EXPECT_EQ(e.code(), db::DatabaseError::Code::Interrupted) << e.what();
            EXPECT_EQ(e.file(), file) << e.what();
        }
        EXPECT_FALSE(connection->inTransaction()) << "the write was not rolled back";
    }
    EXPECT_LT(took.elapsed(), 20 * kLimitMs);
    EXPECT_EQ(DbTestFolder::scalar(file, QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
    // Another program may write the file at once, and so may this connection.
    DbTestFolder::exec(file, QStringLiteral("BEGIN IMMEDIATE; INSERT INTO T (a) VALUES (5); COMMIT;"));
    EXPECT_EQ(database->Execute(QStringLiteral("INSERT INTO T (a) VALUES (3)")), 1);
}

TEST_F(StatementDeadlineTest, AWalkOverRowsCountsEachRunAloneNotTheCallersTimeBetween)
{
    // Each row costs the engine a count over Big; the walk as a whole lasts several times the limit.
    db::Statement walk = connection->prepare(
        QStringLiteral("SELECT v, (SELECT count(*) FROM %1.Big b WHERE b.v <> a.v) FROM %1.Big a WHERE v <= 6")
            .arg(database->alias()),
        false);
    int rows = 0;
    QElapsedTimer took;
    took.start();
    while (walk.next()) {
        ++rows;
        QThread::msleep(kLimitMs / 2);
    }
    EXPECT_EQ(rows, 6);
    EXPECT_GT(took.elapsed(), 2 * kLimitMs);
}

// The engine's time in a statement counts over all its steps: a walk whose rows each cost the engine a third of the
// limit is stopped within a few rows, however long the caller takes between them.
TEST_F(StatementDeadlineTest, TheEnginesTimeInAWalkCountsOverAllItsRows)
{
    // Counting to n, again for each row of the walk (the row's value is in it).
    const auto countTo = [](qint64 n) {
        return QStringLiteral("(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                              "SELECT count(*) + a.v * 0 FROM c)")
            .arg(n);
    };
    // What a third of the limit counts to on this machine.
    constexpr qint64 kProbe = 200000;
    QElapsedTimer probe;
    probe.start();
    connection
        ->prepare(QStringLiteral("SELECT %1 FROM %2.Big a WHERE v = 1").arg(countTo(kProbe), database->alias()), false)
        .run();
    const qint64 perRow = kProbe * (kLimitMs / 3) / std::max<qint64>(1, probe.elapsed());
    // Stepped one row at a time, and as the layer reads a window of rows, all its steps as one.
    for (const bool inOneBurst : {false, true}) {
        SCOPED_TRACE(inOneBurst ? "in one burst" : "step by step");
        db::Statement walk = connection->prepare(
            QStringLiteral("SELECT v, %1 FROM %2.Big a WHERE v <= 12").arg(countTo(perRow), database->alias()), false);
        std::optional<db::Statement::Burst> burst;
        if (inOneBurst)
            burst.emplace(walk);
        int rows = 0;
        try {
            while (walk.next()) {
                ++rows;
                QThread::msleep(kLimitMs / 2);
            }
            ADD_FAILURE() << "the walk ran its 12 rows";
        } catch (const db::DatabaseError &e) {
            EXPECT_EQ(e.code(), db::DatabaseError::Code::Interrupted) << e.what();
        }
        EXPECT_GE(rows, 1);
        EXPECT_LE(rows, 6);
    }
}

// A statement stepped by the engine's own calls, outside the layer's steps, counts from the row it last handed over:
// also after a burst of the layer's steps, during which the engine hands its rows over without a word.
TEST_F(StatementDeadlineTest, AWalkOutsideTheLayersStepsCountsFromItsLastRowAfterABurst)
{
    {
        db::Statement window = connection->prepare(
            QStringLiteral("SELECT v FROM %1.Big WHERE v <= 50").arg(database->alias()), false);
        const db::Statement::Burst burst(window);
        while (window.next()) {
        }
    }
    sqlite3_stmt *walk = nullptr;
    const QByteArray sql = QStringLiteral(
                               "SELECT v, (SELECT count(*) FROM %1.Big b WHERE b.v <> a.v) FROM %1.Big a WHERE v <= 6")
                               .arg(database->alias())
                               .toUtf8();
    ASSERT_EQ(sqlite3_prepare_v2(connection->handle(), sql.constData(), -1, &walk, nullptr), SQLITE_OK);
    int rows = 0;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(walk)) == SQLITE_ROW) {
        ++rows;
        QThread::msleep(kLimitMs / 2);
    }
    sqlite3_finalize(walk);
    EXPECT_EQ(rc, SQLITE_DONE);
    EXPECT_EQ(rows, 6);
}

TEST_F(StatementDeadlineTest, TheWaitForAnotherProgramsLockDoesNotCount)
{
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        QThread::msleep(3 * kLimitMs);
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    QElapsedTimer took;
    took.start();
    EXPECT_NO_THROW(database->Execute(QStringLiteral("INSERT INTO T (a) SELECT v FROM Big")));
    EXPECT_GE(took.elapsed(), 2 * kLimitMs);
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(DbTestFolder::scalar(file, QStringLiteral("SELECT count(*) FROM T")).toInt(), 20000);
}

} // namespace
