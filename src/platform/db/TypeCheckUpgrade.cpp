/*
 * Replaces one form of type check in the stored table definitions of an attached file, from a list
 * of allowed types to an exclusion of text and blob. upgradeTypeChecks finds the tables that hold
 * the old form and has rebuild remake each one: rename it aside, create it from the rewritten
 * definition, copy the rows, drop the old table. All tables share one immediate transaction, so a
 * database error leaves the file as it was. The connection's foreign key and rename settings are
 * changed around that transaction and set again after it.
 */
#include "TypeCheckUpgrade.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "SqlIdentifier.h"
#include "Statement.h"

#include <QDebug>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

namespace db {

namespace {

const QRegularExpression &oldCheck()
{
    // Takes the value as a "quoted" name (with "" inside it), a [bracketed] name or a bare word,
    // and keeps it in group 1. Spacing and letter case are free, but the three types must stand in
    // this order.
    static const QRegularExpression pattern(
        QStringLiteral(R"(typeof\(\s*("(?:[^"]|"")*"|\[[^\]]*\]|\w+)\s*\)\s*IN\s*\(\s*'integer'\s*,\s*'real'\s*,)"
                       R"(\s*'null'\s*\))"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// "CREATE TABLE x ...", as the engine stores it, made to create x in the attached file.
QString inSchema(const QString &sql, const QString &schema)
{
    // The match ends just before the name, so the schema goes in there: CREATE INDEX i ON t (a)
    // becomes CREATE INDEX "s".i ON t (a). A definition with another beginning throws, which rolls
    // back the whole upgrade.
    static const QRegularExpression head(QStringLiteral(R"(^\s*(CREATE\s+(?:UNIQUE\s+)?(?:TABLE|INDEX|TRIGGER)\s+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(sql);
    if (!m.hasMatch())
        throw DatabaseError(DatabaseError::Code::Sql, QStringLiteral("Unexpected definition: ") + sql);
    return m.captured(1) + schema + QLatin1Char('.') + sql.mid(m.capturedEnd(1));
}

QStringList column(Connection &connection, const QString &sql, int index = 0)
{
    Statement st = connection.prepare(sql, false);
    QStringList values;
    while (st.next())
        values << st.value(index).toString();
    return values;
}

// Runs inside the caller's transaction, with foreign keys off and the legacy rename on. Everything
// needed from the old table is read before the rename, because the rename changes what the schema
// says of it.
void rebuild(Connection &connection, const QString &schema, const QString &table)
{
    const QString name = quoteIdentifier(table);
    // Every statement is done with before the drop: a read still under way keeps the table locked.
    QString createSql;
    {
        Statement definition = connection.prepare(
            QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ?").arg(schema), false);
        definition.bind(1, table);
        if (!definition.next())
            return;
        createSql = definition.value(0).toString();
    }
    const QString rewritten = rewriteTypeChecks(createSql);
    if (rewritten == createSql)
        return; // upgraded by another program meanwhile

    // Dropping the table takes its indexes and triggers along, so their texts are kept here,
    // indexes first. Those without SQL are the engine's own indexes for UNIQUE and PRIMARY KEY,
    // which come back with CREATE TABLE.
    QStringList recreate;
    {
        Statement attachedSql = connection.prepare(
            QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE tbl_name = ? AND type IN ('index', 'trigger') "
                           "AND sql IS NOT NULL ORDER BY type = 'trigger', rowid")
                .arg(schema),
            false);
        attachedSql.bind(1, table);
        while (attachedSql.next())
            recreate << attachedSql.value(0).toString();
    }

    // The columns, and whether the rowid is a column of its own (an INTEGER PRIMARY KEY carries it already).
    QStringList columns;
    int keys = 0;
    bool integerKey = false;
    {
        Statement info = connection.prepare(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, name), false);
        while (info.next()) {
            columns << quoteIdentifier(info.value(1).toString());
            // Field 5 is the column's place in the primary key, 0 when it is not part of it.
            // integerKey keeps the last key column's answer, so it counts only when keys is 1.
            if (info.int64(5) > 0) {
                ++keys;
                integerKey = info.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            }
        }
    }
    const bool withoutRowid = createSql.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
    // Without an integer key the rowid is copied by name, or the rows would be numbered anew. A
    // WITHOUT ROWID table has no such column to select.
    const QString list = (keys == 1 && integerKey) || withoutRowid
                             ? columns.join(QStringLiteral(", "))
                             : QStringLiteral("rowid, ") + columns.join(QStringLiteral(", "));

    // The AUTOINCREMENT counter of the table; sqlite_sequence exists only in a file that has had
    // such a table.
    QVariant sequence;
    if (!column(connection,
                QStringLiteral("SELECT name FROM %1.sqlite_master WHERE name = 'sqlite_sequence'").arg(schema))
             .isEmpty()) {
        Statement seq = connection.prepare(
            QStringLiteral("SELECT seq FROM %1.sqlite_sequence WHERE name = ?").arg(schema), false);
        seq.bind(1, table);
        if (seq.next())
            sequence = seq.value(0);
        seq.reset();
    }

    const QString aside = quoteIdentifier(table + QStringLiteral("__vr_upgrade"));
    connection.exec(QStringLiteral("ALTER TABLE %1.%2 RENAME TO %3").arg(schema, name, aside));
    connection.exec(inSchema(rewritten, schema));
    // The new checks run on every row copied, and one refused row fails the upgrade. No trigger
    // exists on the new table yet, so the copy fires none.
    connection.exec(QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %3 FROM %1.%4").arg(schema, name, list, aside));
    connection.exec(QStringLiteral("DROP TABLE %1.%2").arg(schema, aside));
    // Only after the drop are the names of the old indexes and triggers free again.
    for (const QString &sql : std::as_const(recreate))
        connection.exec(inSchema(sql, schema));
    // The copy sets the counter from the highest row present. With a counter of 12 and a highest
    // row of 9, max(9, 12) keeps 12, so numbers of deleted rows are not given out again.
    if (sequence.isValid()) {
        Statement seq = connection.prepare(
            QStringLiteral("UPDATE %1.sqlite_sequence SET seq = max(seq, ?) WHERE name = ?").arg(schema), false);
        seq.bind(1, sequence);
        seq.bind(2, table);
        seq.run();
    }
}

} // namespace

// CHECK (typeof(a) IN ('integer','real','null')) becomes CHECK (typeof(a) <> 'text' AND typeof(a)
// <> 'blob'). A text without the old form comes back unchanged, which rebuild uses to see that
// nothing is left to do.
QString rewriteTypeChecks(const QString &createSql)
{
    QString out;
    qsizetype from = 0;
    auto it = oldCheck().globalMatch(createSql);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(createSql).mid(from, m.capturedStart() - from);
        const QString value = m.captured(1);
        // SQLite's typeof answers only null, integer, real, text or blob, so excluding the last
        // two admits the same values as the old list.
        out += QStringLiteral("typeof(%1) <> 'text' AND typeof(%1) <> 'blob'").arg(value);
        from = m.capturedEnd();
    }
    // A match ends past position 0, so 0 here means there was none.
    if (from == 0)
        return createSql;
    out += QStringView(createSql).mid(from);
    return out;
}

// Answers how many tables were gone through, 0 when there were none or the upgrade failed. Needs a
// connection with no open transaction, since it begins its own.
int upgradeTypeChecks(Connection &connection, const QString &alias)
{
    const QString schema = quoteIdentifier(alias);
    QStringList tables;
    try {
        Statement list = connection.prepare(
            QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'table' AND sql LIKE '%%typeof(%%'")
                .arg(schema),
            false);
        // LIKE only narrows the list; the pattern decides.
        while (list.next())
            if (oldCheck().match(list.value(1).toString()).hasMatch())
                tables << list.value(0).toString();
    } catch (const DatabaseError &) {
        // A schema that cannot be read counts as having nothing to upgrade.
        return 0;
    }
    if (tables.isEmpty())
        return 0;

    // The rename must leave views and other tables' triggers as they are written (they name the table, which comes
    // back under its own name); foreign keys are not enforced while a table is away.
    sqlite3 *db = connection.handle();
    int foreignKeys = 0;
    // The value -1 changes nothing and only reports the present setting, which is put back at the
    // end.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FKEY, -1, &foreignKeys);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FKEY, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_LEGACY_ALTER_TABLE, 1, nullptr);
    int rebuilt = 0;
    try {
        connection.exec(QStringLiteral("BEGIN IMMEDIATE"));
        for (const QString &table : std::as_const(tables)) {
            rebuild(connection, schema, table);
            ++rebuilt;
        }
        // Enforcement is off during the rebuild, so this check stands in for it: it gives one row
        // per broken reference, and any row prevents the commit.
        if (!column(connection, QStringLiteral("PRAGMA %1.foreign_key_check").arg(schema)).isEmpty())
            throw DatabaseError(DatabaseError::Code::Sql, QStringLiteral("A foreign key broke in the rebuild"));
        connection.exec(QStringLiteral("COMMIT"));
        connection.noteSchemaChange();
    } catch (const DatabaseError &e) {
        qWarning("The numeric checks of a file could not be rewritten: %s", e.what());
        // There may be no transaction to undo, as when BEGIN itself was refused because the file
        // was busy. The direct call reports failure by its result, so nothing is thrown from this
        // handler.
        if (connection.inTransaction())
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        rebuilt = 0;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_LEGACY_ALTER_TABLE, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FKEY, foreignKeys, nullptr);
    return rebuilt;
}

} // namespace db
