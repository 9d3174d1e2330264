#include "platform/db/files/EngineHooks.h"

#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/StatementDeadline.h"
#include "platform/db/files/FileCode.h"
#include "platform/db/files/StoredDefinition.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

// The engine keeps one authorizer, one progress handler and one trace per connection; every rule of the layer
// registers with their one owner instead, so that a rule coming (a stored definition's check) or going never
// switches another off (the refusal of a file's code, the statement deadline).

namespace {

struct Counted
{
    int calls = 0;
    const char *refused = nullptr; // a table an authorizer rule refuses to read
};

int countAuthorizer(void *context, int action, const char *first, const char *, const char *, const char *)
{
    auto &counted = *static_cast<Counted *>(context);
    ++counted.calls;
    return counted.refused && action == SQLITE_READ && first && sqlite3_stricmp(first, counted.refused) == 0
               ? SQLITE_DENY
               : SQLITE_OK;
}

int countProgress(void *context)
{
    ++static_cast<Counted *>(context)->calls;
    return 0;
}

int countTrace(unsigned, void *context, void *, void *)
{
    ++static_cast<Counted *>(context)->calls;
    return 0;
}

bool prepares(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_OK;
}

TEST(EngineHooks, EveryRuleOfASlotIsHeardAndOneGoingLeavesTheOthers)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_TRUE(prepares(db, "CREATE TABLE secret (a); CREATE TABLE open (a)"));
    ASSERT_TRUE(prepares(db, "CREATE TABLE n (i); INSERT INTO n VALUES (1), (2), (3), (4), (5), (6), (7), (8)"));
    db::EngineHooks &hooks = db::EngineHooks::of(db);
    EXPECT_EQ(&db::EngineHooks::of(db), &hooks);
    const char *walk = "SELECT count(*) FROM n a, n b, n c, n d, n e";

    Counted kept{0, "secret"};
    hooks.keepAuthorizer(&countAuthorizer, &kept);
    Counted progressKept;
    Counted traceKept;
    db::EngineHooks::Registration progress = hooks.progress(10, &countProgress, &progressKept);
    const db::EngineHooks::Registration trace = hooks.trace(SQLITE_TRACE_STMT, &countTrace, &traceKept);
    {
        Counted coming;
        Counted progressComing;
        Counted traceComing;
        const db::EngineHooks::Registration authorizer = hooks.authorizer(&countAuthorizer, &coming);
        const db::EngineHooks::Registration moreProgress = hooks.progress(10, &countProgress, &progressComing);
        const db::EngineHooks::Registration moreTrace = hooks.trace(SQLITE_TRACE_ROW, &countTrace, &traceComing);
        EXPECT_FALSE(prepares(db, "SELECT * FROM secret")) << "the kept rule was switched off";
        EXPECT_TRUE(prepares(db, walk));
        EXPECT_GT(coming.calls, 0);
        EXPECT_GT(progressComing.calls, 0);
        EXPECT_GT(traceComing.calls, 0);
    }
    const Counted before = kept;
    const Counted progressBefore = progressKept;
    const Counted traceBefore = traceKept;
    // The rules that came are gone; the others answer as before.
    EXPECT_FALSE(prepares(db, "SELECT * FROM secret"));
    EXPECT_TRUE(prepares(db, walk));
    EXPECT_GT(kept.calls, before.calls);
    EXPECT_GT(progressKept.calls, progressBefore.calls);
    EXPECT_GT(traceKept.calls, traceBefore.calls);
    // A rule let go is heard no more.
    progress = {};
    const int progressCalls = progressKept.calls;
    EXPECT_TRUE(prepares(db, walk));
    EXPECT_EQ(progressKept.calls, progressCalls);
    sqlite3_close(db);
}

// On a connection of the layer: a stored definition's check comes and goes, and the refusal of a file's code and
// the statement deadline are still in force after it.
TEST(EngineHooks, ADefinitionsCheckLeavesTheConnectionsRulesInForce)
{
    const db::TriggersAllowedForTests allowed(QByteArrayList{"Endless", "c"});
    const db::StatementDeadline::LimitForTests deadline(300);
    DbTestFolder data;
    const QString file = data.create(QStringLiteral("Cari.mdb"),
                                     QStringLiteral("CREATE TABLE T (a INTEGER); CREATE TABLE U (a INTEGER);"
                                                    "CREATE TRIGGER Endless AFTER INSERT ON T WHEN new.a < 0 BEGIN "
                                                    "SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                                                    "SELECT x + 1 FROM c) SELECT x FROM c); END;"));
    const auto connection = std::make_shared<db::Connection>(data.folder());
    db::Database database(file, connection);
    db::checkStoredDefinition(
        connection->handle(), QStringLiteral("CREATE TABLE Yeni (a REAL)"),
        {db::ExpectedDefinition::Kind::Table, QStringLiteral("main"), QStringLiteral("Yeni"), {}});
    DbTestFolder::exec(file, QStringLiteral("CREATE TRIGGER Yabanci AFTER INSERT ON U BEGIN SELECT 1; END;"));

    const auto failure = [&](const char *sql) -> std::optional<db::DatabaseError::Code> {
        try {
            database.Execute(QString::fromLatin1(sql));
        } catch (const db::DatabaseError &e) {
            return e.code();
        }
        return std::nullopt;
    };
    EXPECT_EQ(failure("INSERT INTO U (a) VALUES (1)"), db::DatabaseError::Code::Refused);
    EXPECT_EQ(failure("INSERT INTO T (a) VALUES (-1)"), db::DatabaseError::Code::Interrupted);
}

} // namespace
