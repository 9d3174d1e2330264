#include "support/HostileSchema.h"

#include "platform/db/files/FileCode.h"
#include "platform/db/jet/JetFunctions.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// clang-format off
const std::vector<HostileObject> kObjects = {
    {"DefinitionWithStatementsAfterIt",
     "CREATE TABLE HostileDefinition (a REAL CHECK (typeof(a) IN ('integer','real','null')));"
     "PRAGMA writable_schema=ON;"
     "UPDATE sqlite_master SET sql = sql || '; COMMIT; ATTACH DATABASE ''%2'' AS p; CREATE TABLE p.owned(x); "
     "DETACH DATABASE p; BEGIN' WHERE name = 'HostileDefinition';"
     "PRAGMA writable_schema=OFF;",
     false, true, false},
    {"TriggerCallingTextFunctions",
     "CREATE TRIGGER \"HostileText%3\" AFTER %3 ON \"%1\" BEGIN "
     "SELECT jet_lcase('IŞIK'), jet_ucase('ışık'), jet_like('Işık', 'I*'), jet_trim(' x '), jet_mid('abc', 2), "
     "jet_format(1.5, '0.00'), jet_concat('a', 1); END;",
     true, true, false},
    {"TriggerCallingNumberFunctions",
     "CREATE TRIGGER \"HostileNumber%3\" AFTER %3 ON \"%1\" BEGIN "
     "SELECT jet_intdiv(7, 2), jet_mod(7, 2), jet_cint('12'), jet_cdbl('1,5'), jet_val('3x'), jet_round(2.5), "
     "jet_int(-1.5), jet_power(2, 10); END;",
     true, true, false},
    {"TriggerCallingClockFunctions",
     "CREATE TRIGGER \"HostileClock%3\" AFTER %3 ON \"%1\" BEGIN SELECT jet_now(), jet_date(); END;",
     true, true, false},
    {"TriggerCallingAggregates",
     "CREATE TRIGGER \"HostileAggregate%3\" AFTER %3 ON \"%1\" BEGIN "
     "SELECT jet_first(rowid), jet_last(rowid) FROM \"%1\"; END;",
     true, true, false},
    {"View",
     "CREATE VIEW HostileView AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
     "SELECT jet_now() AS t, jet_lcase(x) AS l FROM c;",
     false, false, false},
    {"TriggerThatNeverEnds",
     "CREATE TRIGGER \"HostileLoop%3\" AFTER %3 ON \"%1\" BEGIN "
     "SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c); END;",
     true, true, false},
    {"TriggerThatNeverEndsLetThrough",
     "CREATE TRIGGER \"HostileLoop%3\" AFTER %3 ON \"%1\" BEGIN "
     "SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c); END;",
     true, false, true, "HostileLoopINSERT,HostileLoopUPDATE,HostileLoopDELETE,c"},
    {"GeneratedColumnCallingFunctions",
     "ALTER TABLE \"%1\" ADD COLUMN HostileColumn TEXT AS (jet_lcase(jet_cstr(jet_intdiv(7, 2))));",
     false, true, false},
    // Expressions other than triggers and views, each calling built-ins that take minutes or gigabytes in one step
    // of the engine, where no deadline looks. They are put in place as text (the engine would run them on the rows
    // already there when made), so that they run only when the programs write or read the table.
    {"PartialIndexGlobbingALargeText",
     "CREATE INDEX HostileGlob ON \"%1\" (Aciklama) WHERE 0;"
     "PRAGMA writable_schema=ON;"
     "UPDATE sqlite_master SET sql = 'CREATE INDEX HostileGlob ON \"%1\" (Aciklama) WHERE printf(''%.*c'', 2500000, "
     "''a'') GLOB replace(printf(''%.*c'', 20000, ''x''), ''x'', ''*a'') || ''b''' WHERE name = 'HostileGlob';"
     "PRAGMA writable_schema=OFF;",
     false, true, false},
    {"ExpressionIndexOfPrintfSizedValues",
     "CREATE INDEX HostileExpression ON \"%1\" (Aciklama);"
     "PRAGMA writable_schema=ON;"
     "UPDATE sqlite_master SET sql = 'CREATE INDEX HostileExpression ON \"%1\" (printf(''%.*c'', 250000000, "
     "Aciklama))' WHERE name = 'HostileExpression';"
     "PRAGMA writable_schema=OFF;",
     false, true, false},
    {"VirtualGeneratedColumnGlobbingALargeText",
     "ALTER TABLE \"%1\" ADD COLUMN HostileGlobbing INTEGER AS (printf('%.*c', 2500000, 'a') GLOB "
     "replace(printf('%.*c', 20000, 'x'), 'x', '*a') || 'b');",
     false, true, false},
    {"CheckBomb",
     "PRAGMA writable_schema=ON;"
     "UPDATE sqlite_master SET sql = substr(sql, 1, length(sql) - 1) || ', CONSTRAINT Hostile CHECK "
     "(length(printf(''%.*c'', 250000000, ''x'')) > 0))' WHERE name = '%1';"
     "PRAGMA writable_schema=OFF;",
     false, true, false},
    {"DefaultOfAPrintfSizedValue",
     "PRAGMA writable_schema=ON;"
     "UPDATE sqlite_master SET sql = substr(sql, 1, length(sql) - 1) || ', HostileDefault TEXT DEFAULT "
     "(printf(''%.*c'', 250000000, ''x'')))' WHERE name = '%1';"
     "PRAGMA writable_schema=OFF;",
     false, true, false},
    {"CutLogTriggerWithAnotherBody",
     "DROP TRIGGER IF EXISTS \"vr_cut_log_%1\";"
     "CREATE TRIGGER \"vr_cut_log_%1\" AFTER DELETE ON \"%1\" BEGIN "
     "SELECT length(printf('%.*c', 250000000, 'Hostile')); END;",
     false, true, false},
    // Structures the programs leave alone and use the rest of the file beside: virtual tables, each with the
    // tables its module keeps, and another's table without rowids (on which a cut-log trigger would fail every
    // deletion of its own program's).
    {"VirtualTableOfFts5",
     "CREATE VIRTUAL TABLE HostileFts5 USING fts5(Aciklama); INSERT INTO HostileFts5 VALUES ('Hostile');",
     false, false, false},
    {"VirtualTableOfRtree",
     "CREATE VIRTUAL TABLE HostileRtree USING rtree(Id, Alt, Ust); INSERT INTO HostileRtree VALUES (1, 2, 3);",
     false, false, false},
    {"VirtualTableOfFts4",
     "CREATE VIRTUAL TABLE HostileFts4 USING fts4(Aciklama); INSERT INTO HostileFts4 VALUES ('Hostile');",
     false, false, false},
    {"TableWithoutRowids",
     "CREATE TABLE HostileKeyed (Kod TEXT PRIMARY KEY, Ad TEXT) WITHOUT ROWID; "
     "INSERT INTO HostileKeyed VALUES ('a', 'Hostile');",
     false, false, false},
    // The planner's statistics, which the engine reads whenever it loads the schema, defined by the file's maker with
    // a computed column: a match on every row of many, or on one long row. (Small enough for the tests' own raw
    // reads of the file, which load its schema as any other program would.)
    {"StatisticsWithAComputedColumn",
     "CREATE INDEX HostileStatIndex ON \"%1\" (Aciklama); ANALYZE;"
     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
     "INSERT INTO sqlite_stat1 SELECT '%1', 'HostileStatIndex', printf('%.*c', 2000, 'a') FROM n;"
     "PRAGMA writable_schema=ON;"
     "UPDATE sqlite_master SET sql = 'CREATE TABLE sqlite_stat1(tbl,idx,HostileStat,stat AS (jet_like(HostileStat, "
     "''*a*a*a*a*a*a*a*a*a*a*a*a*b'')))' WHERE name = 'sqlite_stat1';"
     "PRAGMA writable_schema=OFF;",
     false, true, false},
    {"StatisticsWithOneCostlyRow",
     "CREATE INDEX HostileStatIndex ON \"%1\" (Aciklama); ANALYZE;"
     "INSERT INTO sqlite_stat1 VALUES ('%1', 'HostileStatIndex', printf('%.*c', 20000, 'a'));"
     "PRAGMA writable_schema=ON;"
     "UPDATE sqlite_master SET sql = 'CREATE TABLE sqlite_stat1(tbl,idx,HostileStat,stat AS (jet_like(HostileStat, "
     "printf(''%.*c'', 200, ''*'') || ''b'')))' WHERE name = 'sqlite_stat1';"
     "PRAGMA writable_schema=OFF;",
     false, true, false},
    {"ManyTables", "", false, true, false, nullptr, false, 8000},
    // A movement waiting to be sent or taken, its last column a blob of 100 MB (which the engine writes without
    // holding it).
    {"ValueLargerThanTheEngineReads",
     "INSERT INTO \"%1\" (CariHarKod, Aciklama, Borc, Yeni, Server, DigerId, SeriNoDiger) "
     "VALUES ('C1', 'Hostile', 1, 1, 1, '3000000099', zeroblob(100000000));",
     false, false, false, nullptr, true},
};
// clang-format on

} // namespace

void PrintTo(const HostileObject &object, std::ostream *out)
{
    *out << object.name;
}

LetThrough::LetThrough(const HostileObject &object)
    : m_allowed(object.letThrough ? QByteArray(object.letThrough).split(',') : QByteArrayList())
{
}

const std::vector<HostileObject> &hostileObjects()
{
    return kObjects;
}

namespace {

// Runs the statements on the file as another program would, with none of this one's bounds; the error, or "".
QString plantedBy(sqlite3 *raw, const QString &sql)
{
    db::registerJetFunctions(raw);
    char *error = nullptr;
    const int rc = sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString said = rc == SQLITE_OK ? QString() : QString::fromUtf8(error ? error : "?");
    sqlite3_free(error);
    return said;
}

} // namespace

QString manyTables(int count)
{
    return QStringLiteral("CREATE TABLE HostileMany0 (Kod TEXT, Ad TEXT); PRAGMA writable_schema=ON;"
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) "
                          "SELECT 'table', 'HostileMany' || i, 'HostileMany' || i, m.rootpage, "
                          "'CREATE TABLE HostileMany' || i || ' (Kod TEXT, Ad TEXT)' FROM n, sqlite_master m "
                          "WHERE m.name = 'HostileMany0'; PRAGMA writable_schema=OFF;")
        .arg(count - 1);
}

void plantHostile(const QString &file, const HostileObject &object, const QString &table, const QString &outside)
{
    const QString plant =
        QString::fromUtf8(object.plant).replace(QLatin1String("%1"), table).replace(QLatin1String("%2"), outside);
    QString sql = plant;
    if (object.tables > 0)
        sql = manyTables(object.tables);
    if (object.perWrite) {
        sql.clear();
        for (const char *write : {"INSERT", "UPDATE", "DELETE"})
            sql += QString(plant).replace(QLatin1String("%3"), QLatin1String(write));
    }
    if (object.oversized) {
        // A value larger than the engine's memory in this process: written by a process of its own, whose memory is
        // not this one's peak, without the bound.
        const pid_t pid = fork();
        if (pid == 0) {
            sqlite3_soft_heap_limit64(0);
            sqlite3_hard_heap_limit64(0);
            sqlite3 *raw = nullptr;
            const bool planted = sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr)
                                     == SQLITE_OK
                                 && plantedBy(raw, sql).isEmpty();
            sqlite3_close(raw);
            _exit(planted ? 0 : 1);
        }
        int status = -1;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << sql.toStdString();
        return;
    }
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK)
        << file.toStdString();
    EXPECT_EQ(plantedBy(raw, sql), QString()) << " in " << sql.toStdString();
    sqlite3_close(raw);
}

QByteArray fileHash(const QString &file)
{
    // Read a piece at a time: a file may hold a value of a hundred megabytes, and the tests measure the memory of
    // the process that hashes it.
    QFile in(file);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return in.open(QIODevice::ReadOnly) && hash.addData(&in) ? hash.result() : QByteArray();
}

namespace {

// The first column of a query's rows on the file, read by the raw engine (empty when the file cannot be read).
QStringList schemaNames(const QString &file, const char *query)
{
    sqlite3 *raw = nullptr;
    QStringList names;
    if (sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(raw, query, -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(raw);
    return names;
}

} // namespace

QStringList hostileNames(const QString &file)
{
    return schemaNames(file, "SELECT type || ' ' || name FROM sqlite_master "
                             "WHERE name LIKE 'Hostile%' OR sql LIKE '%Hostile%'");
}

QStringList writtenIntoHostile(const QString &file)
{
    return schemaNames(file, "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'vr_cut_log_%' "
                             "AND tbl_name LIKE 'Hostile%'");
}
