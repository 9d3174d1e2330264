/*
 * Builds the SQL for the cut log, a table that records when the highest rowid of a table drops,
 * and for the triggers that fill it. createTrigger() and storedTrigger() share one text from the
 * trigger's name on, so the two cannot drift apart.
 */
#include "platform/db/files/CutLog.h"

#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/jet/SqlQuote.h"

#include <sqlite3.h>

namespace db::cutlog {

namespace {

// The trigger from its name on, as the engine keeps it after "CREATE TRIGGER ". The log keeps its last thousand
// entries; a reader that fell further behind takes every row as cut.
QString triggerFromName(const QString &table)
{
    const QString name = quoteIdentifier(table);
    const QString log = quoteIdentifier(QLatin1String(kTable));
    // Deleting row 10 of rows 1 to 10 logs level 9; deleting row 5 logs nothing, as the highest is
    // still 10; deleting the last row left logs 0. With the newest seq at 1500, entries up to 500
    // go and 501 to 1500 stay.
    return QStringLiteral("%1 AFTER DELETE ON %2 WHEN old.rowid > coalesce((SELECT max(rowid) FROM %2), 0) BEGIN "
                          "INSERT INTO %3 (tbl, level) VALUES (%4, coalesce((SELECT max(rowid) FROM %2), 0)); "
                          "DELETE FROM %3 WHERE seq <= (SELECT max(seq) FROM %3) - 1000; END")
        .arg(quoteIdentifier(triggerName(table)), name, log, quote(table));
}

} // namespace

bool logged(const QString &table)
{
    return !table.startsWith(QLatin1String("sqlite"), Qt::CaseInsensitive)
           && table.compare(QLatin1String(kTable), Qt::CaseInsensitive) != 0;
}

QString triggerName(const QString &table)
{
    return QLatin1String(kTriggerPrefix) + table;
}

bool isTriggerName(const char *name)
{
    // The length leaves out the closing null, so only the prefix is compared, in any letter case.
    return name && sqlite3_strnicmp(name, kTriggerPrefix, int(sizeof(kTriggerPrefix) - 1)) == 0;
}

QString createTable(const QString &schema)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (seq INTEGER PRIMARY KEY, tbl TEXT NOT NULL, "
                          "level INTEGER NOT NULL)")
        .arg(schema, quoteIdentifier(QLatin1String(kTable)));
}

QString createTrigger(const QString &schema, const QString &table)
{
    // The schema is filled in before the rest is joined on, so a percent sign in a table name is
    // not taken for a placeholder.
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1.").arg(schema) + triggerFromName(table);
}

QString storedTrigger(const QString &table)
{
    return QStringLiteral("CREATE TRIGGER ") + triggerFromName(table);
}

// Allows what the trigger's body needs: reading, calling functions such as max(), and inserting
// into or deleting from the log. Any other action or target is refused, a null target included.
bool triggerMay(int action, const char *target)
{
    switch (action) {
    case SQLITE_READ:
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
        return true;
    case SQLITE_INSERT:
    case SQLITE_DELETE:
        return target && sqlite3_stricmp(target, kTable) == 0;
    default:
        return false;
    }
}

} // namespace db::cutlog
