#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/files/FileCode.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>

// A data file may come from another machine: none of its triggers and views runs, its checks and indexes may call
// the layer's pure functions, never one that reads the clock or one of unknown effects, and a hostile value in them
// is an error, never a crash.

namespace {

int probeCalls = 0;

void probe(sqlite3_context *ctx, int, sqlite3_value **)
{
    ++probeCalls;
    sqlite3_result_int(ctx, 1);
}

// A file as another program may leave it: a text key in the Turkish order and a check of the templates' form, and
// tables whose triggers call an integer division beyond 64 bits, the clock, and a function of another's. A trigger
// is compiled with every statement that writes its table, whether it fires or not.
const char *const kHostileFile = R"(
CREATE TABLE T (a TEXT COLLATE JET, n INTEGER CHECK (typeof(n) <> 'text' AND typeof(n) <> 'blob'));
CREATE INDEX T_a ON T (a COLLATE JET);
CREATE TABLE Log (x);
CREATE TABLE D (n);
CREATE TRIGGER d_div AFTER INSERT ON D BEGIN INSERT INTO Log VALUES (jet_intdiv(-9223372036854775808, -1)); END;
CREATE TABLE N (n);
CREATE TRIGGER n_now AFTER INSERT ON N BEGIN INSERT INTO Log VALUES (jet_now()); END;
CREATE TABLE P (n);
CREATE TRIGGER p_probe AFTER INSERT ON P BEGIN INSERT INTO Log VALUES (probe()); END;
CREATE VIEW V AS SELECT probe() AS p FROM T;
CREATE VIEW W AS SELECT jet_ucase(a) AS u FROM T;
)";

TEST(UntrustedFilesTest, AFilesSchemaRunsOnlyPureFunctionsAndTheirErrorsStopTheStatement)
{
    DbTestFolder data;
    const QString file = data.create(QStringLiteral("Cari.mdb"), QString::fromLatin1(kHostileFile));
    db::Connection connection(data.folder());
    const auto refused = [&](const std::function<void()> &statement) {
        try {
            statement();
        } catch (const db::DatabaseError &e) {
            return e.code() == db::DatabaseError::Code::Refused && e.file() == file;
        }
        return false;
    };
    // A file that holds triggers of another's is not used at all, naming the file.
    EXPECT_TRUE(refused([&] { connection.attach(file); }));

    // Let through, as a test may (the programs never do), they could still call only the pure functions, and a
    // hostile value in them is an error of the statement, never a crash.
    std::optional<db::TriggersAllowedForTests> letThrough;
    letThrough.emplace(QByteArrayList{"d_div", "n_now", "p_probe", "V", "W"});
    const QString alias = connection.attach(file);
    sqlite3_create_function_v2(connection.handle(), "probe", 0, SQLITE_UTF8, nullptr, probe, nullptr, nullptr, nullptr);
    const auto qualified = [&](const char *sql) {
        return QString::fromUtf8(sql).replace(QLatin1String("$."), alias + u'.');
    };
    const auto run = [&](const char *sql) {
        try {
            connection.exec(qualified(sql));
            return QStringLiteral("ok");
        } catch (const db::DatabaseError &e) {
            return e.message();
        }
    };
    const auto scalar = [&](const char *sql) {
        db::Statement statement = connection.prepare(qualified(sql), false);
        return statement.next() ? statement.value(0) : QVariant();
    };
    const auto nothingRan = [&] {
        EXPECT_EQ(probeCalls, 0);
        EXPECT_EQ(scalar("SELECT (SELECT count(*) FROM $.Log) + (SELECT count(*) FROM $.D) + "
                         "(SELECT count(*) FROM $.N) + (SELECT count(*) FROM $.P)")
                      .toInt(),
                  0);
    };

    // The file's own index, check and collation work as the programs' templates need them.
    EXPECT_EQ(run("INSERT INTO $.T VALUES ('Işık', 0), ('ışık', 0)"), QStringLiteral("ok"));
    EXPECT_TRUE(run("INSERT INTO $.T VALUES ('YASAK', 'sıfır')").contains(QLatin1String("CHECK constraint failed")));
    EXPECT_EQ(scalar("SELECT count(*) FROM $.T WHERE a = 'IŞIK'").toInt(), 2);
    EXPECT_EQ(scalar("SELECT min(u) FROM $.W").toString(), QStringLiteral("IŞIK")); // a view of pure functions
    EXPECT_TRUE(run("INSERT INTO $.D VALUES (1)").startsWith(QLatin1String("Overflow")));
    EXPECT_TRUE(run("INSERT INTO $.N VALUES (1)").contains(QLatin1String("unsafe use of jet_now()")));
    EXPECT_TRUE(run("INSERT INTO $.P VALUES (1)").contains(QLatin1String("unsafe use of probe()")));
    EXPECT_THROW(scalar("SELECT p FROM $.V"), db::DatabaseError);
    nothingRan();

    // Its views, and triggers that came into the file after it was attached: a statement that would run one is
    // refused as a whole, naming the file.
    letThrough.reset();
    for (const char *write : {"INSERT INTO $.D VALUES (1)", "INSERT INTO $.N VALUES (1)", "INSERT INTO $.P VALUES (1)"})
        EXPECT_TRUE(refused([&] { connection.exec(qualified(write)); })) << write;
    EXPECT_TRUE(refused([&] { scalar("SELECT min(u) FROM $.W"); }));
    nothingRan();
    // One that took the name of the program's own cut-log trigger may do no more than the cut log does.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &other), SQLITE_OK);
    sqlite3_exec(other, "CREATE TABLE Z (n); CREATE TRIGGER vr_cut_log_Z AFTER INSERT ON Z BEGIN DELETE FROM T; END;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(refused([&] { connection.exec(qualified("INSERT INTO $.Z VALUES (1)")); }));
    EXPECT_EQ(scalar("SELECT count(*) FROM $.T").toInt(), 2);

    // The program's own statements may read the clock.
    EXPECT_FALSE(scalar("SELECT jet_now()").toString().isEmpty());

    // The program's own cut-log trigger still runs on the file.
    const qint64 before = connection.lastCut(alias);
    EXPECT_EQ(run("DELETE FROM $.T WHERE rowid = (SELECT max(rowid) FROM $.T)"), QStringLiteral("ok"));
    EXPECT_GT(connection.lastCut(alias), before);

    // No page read through a mapping, cells checked on every read, no writing of the schema by hand.
    EXPECT_EQ(scalar("PRAGMA $.mmap_size").toInt(), 0);
    EXPECT_EQ(scalar("PRAGMA cell_size_check").toInt(), 1);
    EXPECT_EQ(scalar("PRAGMA trusted_schema").toInt(), 0);
    run("PRAGMA writable_schema=ON");
    EXPECT_NE(run("UPDATE $.sqlite_master SET sql = 'CREATE TABLE T (a)' WHERE name = 'T'"), QStringLiteral("ok"));
}

} // namespace
