#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/files/FileCode.h"
#include "platform/db/files/UntrustedFiles.h"
#include "platform/db/recordsets/Recordset.h"
#include "support/CaseName.h"
#include "support/PeakMemory.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

// Whatever a file holds or a statement asks, the engine works within bounds set from what the programs' data needs:
// a statement past one fails as a whole, naming the bound; one within what the programs need runs. The engine's
// memory in the process has a ceiling too.

namespace {

// A statement of `count` pieces: `piece` with %1 the piece's number, joined by `join`, inside `head` and `tail`.
QString repeated(const char *head, const char *piece, const char *join, int count, const char *tail)
{
    QStringList pieces;
    const QString text = QString::fromLatin1(piece);
    for (int i = 0; i < count; ++i)
        pieces << (text.contains(QLatin1String("%1")) ? text.arg(i) : text);
    return QString::fromLatin1(head) + pieces.join(QString::fromLatin1(join)) + QString::fromLatin1(tail);
}

struct LimitCase
{
    const char *name;
    QString within; // what the programs may ask, with room to spare
    QString beyond; // past the bound
    const char *says;
};

void PrintTo(const LimitCase &c, std::ostream *os)
{
    *os << c.name;
}

const std::vector<LimitCase> &limitCases()
{
    static const std::vector<LimitCase> cases = {
        {"ValueLength", "SELECT length(zeroblob(60000))", "SELECT length(zeroblob(70000))", "too big"},
        {"SqlLength", QStringLiteral("SELECT 1 -- ") + QString(30000, QLatin1Char('x')),
         QStringLiteral("SELECT 1 -- ") + QString(40000, QLatin1Char('x')), "too long"},
        {"ExpressionDepth", repeated("SELECT ", "%1", " + ", 60, ""), repeated("SELECT ", "%1", " + ", 150, ""),
         "too large"},
        {"CompoundSelects", repeated("", "SELECT %1", " UNION ALL ", 10, ""),
         repeated("", "SELECT %1", " UNION ALL ", 20, ""), "too many terms"},
        {"FunctionArguments", repeated("SELECT max(", "%1", ", ", 20, ")"),
         repeated("SELECT max(", "%1", ", ", 40, ")"), "too many arguments"},
        {"PatternLength", QStringLiteral("SELECT 'a' GLOB '%1'").arg(QString(200, QLatin1Char('*'))),
         QStringLiteral("SELECT 'a' GLOB '%1'").arg(QString(300, QLatin1Char('*'))), "too complex"},
        {"Placeholders", repeated("SELECT 1 IN (", "?", ", ", 4096, ")"),
         repeated("SELECT 1 IN (", "?", ", ", 9000, ")"), "too many SQL variables"},
        {"Columns", repeated("CREATE TEMP TABLE w1 (", "c%1", ", ", 100, ")"),
         repeated("CREATE TEMP TABLE w2 (", "c%1", ", ", 600, ")"), "too many columns"},
    };
    return cases;
}

class EngineLimitTest : public ::testing::TestWithParam<LimitCase>
{
protected:
    // What running the statement said: "" when it ran.
    static QString run(db::Connection &connection, const QString &sql)
    {
        try {
            db::Statement statement = connection.prepare(sql, false);
            while (statement.next()) {
            }
        } catch (const db::DatabaseError &e) {
            return e.message();
        }
        return {};
    }
};

TEST_P(EngineLimitTest, WhatTheProgramsNeedRunsAndMoreFails)
{
    DbTestFolder data;
    db::Connection connection(data.folder());
    EXPECT_EQ(run(connection, GetParam().within), QString());
    const QString said = run(connection, GetParam().beyond);
    EXPECT_TRUE(said.contains(QLatin1String(GetParam().says))) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bounds, EngineLimitTest, ::testing::ValuesIn(limitCases()), support::CaseNamed());

// A trigger that sets off another, and so on: the programs' own (the cut log's) sets off none.
TEST(EngineLimits, TriggersFiringTriggersStopAtTheirDepth)
{
    DbTestFolder data;
    const QString file = data.create(QStringLiteral("Zincir.mdb"), repeated("", "CREATE TABLE t%1 (n);", "", 7, ""));
    QStringList triggers;
    for (int i = 0; i < 6; ++i) {
        DbTestFolder::exec(file, QStringLiteral("CREATE TRIGGER chain%1 AFTER INSERT ON t%1 BEGIN INSERT INTO t%2 "
                                                "VALUES (new.n + 1); END;")
                                     .arg(i)
                                     .arg(i + 1));
        triggers << QStringLiteral("chain%1").arg(i);
    }
    QByteArrayList names;
    for (const QString &name : triggers)
        names << name.toUtf8();
    const db::TriggersAllowedForTests allowed(names);
    db::Database database(file);
    database.Execute(QStringLiteral("Insert Into t2 (n) Values (0)")); // four triggers deep
    EXPECT_THROW(database.Execute(QStringLiteral("Insert Into t0 (n) Values (0)")), db::DatabaseError); // six
}

// A value stored past the bound, by a program without it, is not read: reading the rows says so with their file
// (on a connection that holds the folder's other files too), and nothing of the value is held.
TEST(EngineLimits, AValueLargerThanTheEngineReadsIsRefusedWithItsFile)
{
    DbTestFolder data;
    const QString other = data.createStok();
    const QString file = data.create(QStringLiteral("Cari.mdb"),
                                     repeated("CREATE TABLE CariKartlar (CariKod TEXT, Unvan TEXT); INSERT INTO "
                                              "CariKartlar VALUES ",
                                              "('K%1', 'kısa')", ", ", 200, ";")
                                         + QStringLiteral("UPDATE CariKartlar SET Unvan = printf('%.*c', 1000000, "
                                                          "'x') WHERE CariKod = 'K150';"));
    const db::Database stock(other);
    db::Database database(file);
    try {
        const auto cards = database.OpenRecordset(QStringLiteral("CariKartlar"));
        for (; !cards->Eof(); cards->MoveNext())
            cards->value(QStringLiteral("Unvan"));
        ADD_FAILURE() << "the value was read";
    } catch (const db::DatabaseError &e) {
        EXPECT_EQ(e.code(), db::DatabaseError::Code::TooBig);
        EXPECT_EQ(e.file(), file);
    }
}

// Rows each nearly as large as the engine reads: a walk over a thousand of them (some 70 MB) holds a few megabytes of
// them at a time, whatever the stretches it reads. Measured in a child of its own.
TEST(EngineLimits, AWalkOverRowsAsLargeAsTheEngineReadsHoldsFewOfThem)
{
    const MeasuredRun run = runMeasured(QStringLiteral("EngineLimitsChild.WalksLargeRows"),
                                        {{QStringLiteral("VELMARIS_LIMITS_CHILD"), QStringLiteral("1")}}, 120000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    if (!kPeakIsTheProgramsOwn)
        GTEST_SKIP() << kPeakNotTheProgramsOwn;
}

TEST(EngineLimitsChild, WalksLargeRows)
{
    if (qEnvironmentVariable("VELMARIS_LIMITS_CHILD").isEmpty())
        GTEST_SKIP() << "runs only as the child of the large rows test";
    DbTestFolder data;
    const QString file = data.create(QStringLiteral("Tablet.mdb"),
                                     QStringLiteral("CREATE TABLE Satir (n INTEGER, Metin TEXT);"));
    for (int part = 0; part < 12; ++part)
        DbTestFolder::exec(file,
                           repeated("INSERT INTO Satir VALUES ", "(%1, printf('%.*c', 60000, 'x'))", ", ", 100, ";"));
    db::Database database(file);
    const auto rows = database.OpenRecordset(QStringLiteral("Satir"));
    const qint64 before = peakResidentBytes();
    qint64 length = 0;
    for (; !rows->Eof(); rows->MoveNext())
        length += rows->value(QStringLiteral("Metin")).toString().size();
    EXPECT_EQ(length, 1200LL * 60000);
    if (!kPeakIsTheProgramsOwn)
        GTEST_SKIP() << kPeakNotTheProgramsOwn;
    const qint64 growth = peakResidentBytes() - before;
    std::printf("walk-growth %lld\n", static_cast<long long>(growth));
    EXPECT_LT(growth, 40LL * 1024 * 1024);
}

// The engine's memory in the whole process has a ceiling: a sort that would need far more than it (in memory, as
// the programs sort) fails, and the process stays under the programs' bound. Measured in a child of its own.
TEST(EngineLimits, TheEnginesMemoryStaysUnderItsCeiling)
{
    const MeasuredRun run = runMeasured(QStringLiteral("EngineLimitsChild.SortsMoreThanTheCeiling"),
                                        {{QStringLiteral("VELMARIS_LIMITS_CHILD"), QStringLiteral("1")}}, 120000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QLatin1String("out of memory"))) << run.output.toStdString();
    if (!kPeakIsTheProgramsOwn)
        GTEST_SKIP() << kPeakNotTheProgramsOwn;
    ASSERT_GT(run.peakBytes, 0);
    EXPECT_LT(run.peakBytes, kMostProgramBytes);
}

TEST(EngineLimitsChild, SortsMoreThanTheCeiling)
{
    if (qEnvironmentVariable("VELMARIS_LIMITS_CHILD").isEmpty())
        GTEST_SKIP() << "runs only as the child of the memory ceiling test";
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(db::applyUntrustedFileSettings(db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    // Half a million rows, then some 500 MB of distinct values of them held at once.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TEMP TABLE n (i); INSERT INTO n VALUES (1);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (int doubling = 0; doubling < 19; ++doubling)
        ASSERT_EQ(sqlite3_exec(db, "INSERT INTO n SELECT i FROM n", nullptr, nullptr, nullptr), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM (SELECT DISTINCT randomblob(1000) FROM n)", nullptr, nullptr,
                                &error);
    std::printf("%s\n", error ? error : "ran");
    sqlite3_free(error);
    sqlite3_close(db);
    EXPECT_EQ(rc, SQLITE_NOMEM);
    reportPeak();
}

} // namespace
