#include "support/HostileSchema.h"

#include "platform/db/files/FileCode.h"
#include "platform/db/jet/JetFunctions.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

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
     false, false, false},
};
// clang-format on

} // namespace

LetThrough::LetThrough(const HostileObject &object)
    : m_allowed(object.letThrough ? QByteArray(object.letThrough).split(',') : QByteArrayList())
{
}

const std::vector<HostileObject> &hostileObjects()
{
    return kObjects;
}

void plantHostile(const QString &file, const HostileObject &object, const QString &table, const QString &outside)
{
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK)
        << file.toStdString();
    db::registerJetFunctions(raw);
    const QString plant =
        QString::fromUtf8(object.plant).replace(QLatin1String("%1"), table).replace(QLatin1String("%2"), outside);
    QString sql = plant;
    if (object.perWrite) {
        sql.clear();
        for (const char *write : {"INSERT", "UPDATE", "DELETE"})
            sql += QString(plant).replace(QLatin1String("%3"), QLatin1String(write));
    }
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << " in " << sql.toStdString();
    sqlite3_free(error);
    sqlite3_close(raw);
}

QByteArray fileHash(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256)
                                        : QByteArray();
}

QStringList hostileNames(const QString &file)
{
    sqlite3 *raw = nullptr;
    QStringList names;
    if (sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(raw,
                               "SELECT type || ' ' || name FROM sqlite_master "
                               "WHERE name LIKE 'Hostile%' OR sql LIKE '%Hostile%'",
                               -1, &statement, nullptr)
            == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(raw);
    return names;
}
