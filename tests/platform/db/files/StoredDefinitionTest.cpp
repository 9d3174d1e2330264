/*
 * Runs db::checkStoredDefinition over a table of SQL texts, one test per row, against an in-memory
 * SQLite database holding tables T and U. The fixture opens a fresh database for each row, so no
 * row sees what another left. The test counts the schema's objects, hands over the text with the
 * object it should define, and expects silence or a Refused error. It then counts again and
 * creates and drops a table, to show that the check changed neither the schema nor the connection.
 */
#include "platform/db/files/StoredDefinition.h"

#include "platform/db/base/DatabaseError.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

// A definition read from a file is taken only as the one CREATE TABLE or CREATE INDEX of the object it stands for;
// anything more or else is refused, and the check itself runs nothing.

namespace {

using Kind = db::ExpectedDefinition::Kind;

struct DefinitionCase
{
    const char *name;
    Kind kind;
    const char *object; // the table or index expected ("New" or "Ix"; indexes are on "T")
    const char *sql;
    // When false, the check must throw a DatabaseError with the code Refused; returning normally
    // or giving another code fails the case.
    bool taken;
};

// clang-format off
const DefinitionCase kCases[] = {
    {"TableWithChecks", Kind::Table, "New", "CREATE TABLE \"New\" (a REAL CHECK (typeof(\"a\") <> 'text'), b TEXT DEFAULT '')", true},
    {"TableWithKeys", Kind::Table, "New", "CREATE TABLE New (id INTEGER PRIMARY KEY AUTOINCREMENT, k TEXT UNIQUE)", true},
    {"TableNamedInOtherCase", Kind::Table, "New", "CREATE TABLE nEW (a)", true},
    {"TableThenAttach", Kind::Table, "New", "CREATE TABLE New (a); ATTACH DATABASE 'elsewhere.db' AS p", false},
    {"TableThenCommitAndMore", Kind::Table, "New", "CREATE TABLE New (a);COMMIT;CREATE TABLE Owned (x);BEGIN", false},
    {"TableThenAComment", Kind::Table, "New", "CREATE TABLE New (a); -- and more", false},
    {"AnotherTable", Kind::Table, "New", "CREATE TABLE Other (a)", false},
    {"TableInTemp", Kind::Table, "New", "CREATE TEMP TABLE New (a)", false},
    {"TableFromASelect", Kind::Table, "New", "CREATE TABLE New AS SELECT * FROM T", false},
    {"ViewOfTheName", Kind::Table, "New", "CREATE VIEW New AS SELECT 1", false},
    {"TriggerInstead", Kind::Table, "New", "CREATE TRIGGER New AFTER INSERT ON T BEGIN DELETE FROM T; END", false},
    {"NothingButAComment", Kind::Table, "New", "-- CREATE TABLE New (a)", false},
    {"NotSql", Kind::Table, "New", "CREATE TABLE New (a", false},
    {"Index", Kind::Index, "Ix", "CREATE INDEX \"Ix\" ON \"T\" (\"a\" COLLATE NOCASE, b)", true},
    {"IndexOnAnExpression", Kind::Index, "Ix", "CREATE INDEX Ix ON T (lower(a)) WHERE b > 0", true},
    {"IndexThenDrop", Kind::Index, "Ix", "CREATE INDEX Ix ON T (a); DROP TABLE T", false},
    {"IndexOfAnotherName", Kind::Index, "Ix", "CREATE INDEX Other ON T (a)", false},
    {"IndexOnAnotherTable", Kind::Index, "Ix", "CREATE INDEX Ix ON U (a)", false},
    {"TableForAnIndex", Kind::Index, "Ix", "CREATE TABLE Ix (a)", false},
};
// clang-format on

class StoredDefinitionTest : public ::testing::TestWithParam<DefinitionCase>
{
protected:
    StoredDefinitionTest()
    {
        sqlite3_open(":memory:", &m_db);
        // U is there so that the index on U names a real table: its refusal has to come from the
        // table not being the expected T, not from a missing one.
        sqlite3_exec(m_db, "CREATE TABLE T (a TEXT, b INTEGER); CREATE TABLE U (a TEXT)", nullptr, nullptr, nullptr);
    }
    ~StoredDefinitionTest() override { sqlite3_close(m_db); }
    // Gives 2 for the fixture's T and U. Had the text "CREATE TABLE New (a)" been executed, it
    // would give 3.
    int objects() const
    {
        sqlite3_stmt *count = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT count(*) FROM sqlite_master", -1, &count, nullptr);
        sqlite3_step(count);
        const int n = sqlite3_column_int(count, 0);
        // sqlite3_close will not close a connection that still has unfinalized statements, so the
        // count is finalized here before the destructor runs.
        sqlite3_finalize(count);
        return n;
    }

    sqlite3 *m_db = nullptr;
};

TEST_P(StoredDefinitionTest, IsTakenOnlyAsTheOneStatementOfItsObject)
{
    const DefinitionCase &c = GetParam();
    const int before = objects();
    // Only an index carries the table it belongs to; for a table that last field stays empty.
    const db::ExpectedDefinition expected{c.kind, QStringLiteral("main"), QString::fromLatin1(c.object),
                                          c.kind == Kind::Index ? QStringLiteral("T") : QString()};
    if (c.taken) {
        EXPECT_NO_THROW(db::checkStoredDefinition(m_db, QString::fromUtf8(c.sql), expected));
    } else {
        try {
            db::checkStoredDefinition(m_db, QString::fromUtf8(c.sql), expected);
            // ADD_FAILURE records the failure without throwing or returning, so the catch below is
            // not entered and the checks after it still run.
            ADD_FAILURE() << "taken: " << c.sql;
        } catch (const db::DatabaseError &e) {
            EXPECT_EQ(e.code(), db::DatabaseError::Code::Refused) << e.what();
        }
    }
    EXPECT_EQ(objects(), before) << "the check ran the text";
    // The connection is left as it was found: nothing stays refused after the check.
    EXPECT_EQ(sqlite3_exec(m_db, "CREATE TABLE Later (a); DROP TABLE Later", nullptr, nullptr, nullptr), SQLITE_OK);
}

INSTANTIATE_TEST_SUITE_P(Texts, StoredDefinitionTest, ::testing::ValuesIn(kCases), support::CaseNamed());

} // namespace
