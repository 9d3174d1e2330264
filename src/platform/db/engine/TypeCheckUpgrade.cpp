/*
 * Finds the known tables whose stored definition still has the old check and rebuilds them in one
 * transaction. upgradeTypeChecks() picks the candidates, sets the connection up for the rename,
 * and calls rebuild() for each table; rebuild() reads all it needs first and only then renames,
 * creates, copies, drops and restores. Text taken from the file goes through runDefinition(),
 * which checks it before it runs. The connection's settings are put back before a refusal is
 * thrown, while other database errors end in a warning and a return of 0.
 */
#include "platform/db/engine/TypeCheckUpgrade.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/files/CutLog.h"
#include "platform/db/files/StoredDefinition.h"

#include <QDebug>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

#include <optional>
#include <utility>

namespace db {

namespace {

// Matches the old check in any letter case and spacing. Group 1 is the column as written, in one
// of three forms: "a ""b""", [a b] or a bare word. The list must hold the three types in this
// order, or the check is left alone.
const QRegularExpression &oldCheck()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(typeof\(\s*("(?:[^"]|"")*"|\[[^\]]*\]|\w+)\s*\)\s*IN\s*\(\s*'integer'\s*,\s*'real'\s*,)"
                       R"(\s*'null'\s*\))"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// "CREATE TABLE x ...", as the engine stores it, made to create x in the attached file.
QString inSchema(const QString &sql, const QString &schema)
{
    static const QRegularExpression head(QStringLiteral(R"(^\s*(CREATE\s+(?:UNIQUE\s+)?(?:TABLE|INDEX)\s+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(sql);
    if (!m.hasMatch())
        throw DatabaseError(DatabaseError::Code::Refused, QStringLiteral("Unexpected definition: ") + sql);
    // The schema goes in right after the keyword: CREATE TABLE "T" (x) with the schema "a" becomes
    // CREATE TABLE "a"."T" (x). For an index only its own name is qualified; the table after ON
    // stays bare, as the engine demands.
    return m.captured(1) + schema + QLatin1Char('.') + sql.mid(m.capturedEnd(1));
}

// Collects one column of all rows, so the select has run to its end when this returns. The index
// counts from 0, whereas bind() counts from 1.
QStringList column(Connection &connection, const QString &sql, int index = 0)
{
    Statement st = connection.prepare(sql, false);
    QStringList values;
    while (st.next())
        values << st.value(index).toString();
    return values;
}

// Runs a definition read from the file, made to create its object in the attached file, as the one statement it
// must be (see StoredDefinition).
void runDefinition(Connection &connection, const QString &storedSql, const QString &alias,
                   const ExpectedDefinition &expected)
{
    const QString sql = inSchema(storedSql, quoteIdentifier(alias));
    checkStoredDefinition(connection.handle(), sql, expected);
    connection.prepare(sql, false).run();
}

// The triggers on the table: only the cut log's own may be there, and it is made again by the attach that follows
// (Connection::ensureCutLog). Any other would have to be made again from its text, which is never run: such a file
// is refused.
void refuseOtherTriggers(Connection &connection, const QString &schema, const QString &table)
{
    Statement triggers = connection.prepare(
        QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE")
            .arg(schema),
        false);
    triggers.bind(1, table);
    const QString own = cutlog::triggerName(table);
    while (triggers.next()) {
        const QString name = triggers.value(0).toString();
        if (name.compare(own, Qt::CaseInsensitive) != 0)
            throw DatabaseError(
                DatabaseError::Code::Refused,
                QStringLiteral("The table %1 to be rebuilt has a trigger of another program (%2)").arg(table, name));
    }
}

// Works inside the caller's transaction and leaves the undoing to it: an exception from any step
// here passes through, and the caller rolls back every table.
void rebuild(Connection &connection, const QString &alias, const QString &table)
{
    const QString schema = quoteIdentifier(alias);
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
    refuseOtherTriggers(connection, schema, table);

    // Indexes without a text are those the engine makes for UNIQUE and PRIMARY KEY; they come back
    // with the table itself. The others must be read now, since the drop takes them away.
    QList<std::pair<QString, QString>> indexes; // name, definition
    {
        Statement indexSql = connection.prepare(
            QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE tbl_name = ? AND type = 'index' "
                           "AND sql IS NOT NULL ORDER BY rowid")
                .arg(schema),
            false);
        indexSql.bind(1, table);
        while (indexSql.next())
            indexes.append({indexSql.value(0).toString(), indexSql.value(1).toString()});
    }

    // The columns, and whether the rowid is a column of its own (an INTEGER PRIMARY KEY carries it already).
    QStringList columns;
    int keys = 0;
    bool integerKey = false;
    {
        Statement info = connection.prepare(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, name), false);
        while (info.next()) {
            columns << quoteIdentifier(info.value(1).toString());
            // Column 5 of table_info is the column's place in the primary key, from 1, or 0
            // outside it. A key of two columns thus gives keys == 2, and neither of them stands
            // for the rowid.
            if (info.int64(5) > 0) {
                ++keys;
                integerKey = info.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            }
        }
    }
    const bool withoutRowid = createSql.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
    // With the columns Id and Name, an Id that is INTEGER PRIMARY KEY gives "Id", "Name", as Id is
    // the rowid; a TEXT key gives rowid, "Id", "Name", so that the copy keeps the row numbers. A
    // table WITHOUT ROWID has none to name.
    const QString list = (keys == 1 && integerKey) || withoutRowid
                             ? columns.join(QStringLiteral(", "))
                             : QStringLiteral("rowid, ") + columns.join(QStringLiteral(", "));

    // The engine creates sqlite_sequence only once a file has an AUTOINCREMENT table, so its
    // presence is asked first. The value stays invalid when this table has no counter, and the
    // restore at the end is then skipped.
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
    // The old table has to give up its name first, because the new definition creates the table
    // under that same name.
    connection.exec(QStringLiteral("ALTER TABLE %1.%2 RENAME TO %3").arg(schema, name, aside));
    runDefinition(connection, rewritten, alias, {ExpectedDefinition::Kind::Table, alias, table, {}});
    connection.exec(QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %3 FROM %1.%4").arg(schema, name, list, aside));
    connection.exec(QStringLiteral("DROP TABLE %1.%2").arg(schema, aside));
    // Index names are unique within a file and the renamed table keeps its indexes, so they can be
    // created again only after the drop.
    for (const auto &[index, sql] : std::as_const(indexes))
        runDefinition(connection, sql, alias, {ExpectedDefinition::Kind::Index, alias, index, table});
    // The copy moves the counter only to the highest rowid it inserted. With a saved value of 50
    // and a highest row of 40, max() brings it back to 50, so numbers of deleted rows are not
    // given out again.
    if (sequence.isValid()) {
        Statement seq = connection.prepare(
            QStringLiteral("UPDATE %1.sqlite_sequence SET seq = max(seq, ?) WHERE name = ?").arg(schema), false);
        seq.bind(1, sequence);
        seq.bind(2, table);
        seq.run();
    }
}

} // namespace

// Copies the text between the matches unchanged and puts the new form in place of each:
// typeof([Price]) IN ('integer', 'real', 'null') becomes typeof([Price]) <> 'text' AND
// typeof([Price]) <> 'blob'. This keeps the meaning because typeof() has just five results, and
// these two are the ones the list left out.
QString rewriteTypeChecks(const QString &createSql)
{
    QString out;
    qsizetype from = 0;
    auto it = oldCheck().globalMatch(createSql);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(createSql).mid(from, m.capturedStart() - from);
        const QString value = m.captured(1);
        out += QStringLiteral("typeof(%1) <> 'text' AND typeof(%1) <> 'blob'").arg(value);
        from = m.capturedEnd();
    }
    // A match ends past position 0, so 0 here means that there was none.
    if (from == 0)
        return createSql;
    out += QStringView(createSql).mid(from);
    return out;
}

int upgradeTypeChecks(Connection &connection, const QString &alias, const QStringList &known)
{
    if (known.isEmpty())
        return 0;
    const QString schema = quoteIdentifier(alias);
    QStringList tables;
    try {
        // The LIKE only narrows the search; oldCheck() decides. QString::arg leaves the doubled
        // percent signs as they are, and two wildcards in a row match the same as one.
        Statement list = connection.prepare(
            QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'table' AND sql LIKE '%%typeof(%%'")
                .arg(schema),
            false);
        while (list.next())
            if (known.contains(list.value(0).toString()) && oldCheck().match(list.value(1).toString()).hasMatch())
                tables << list.value(0).toString();
    } catch (const DatabaseError &) {
        // A schema that cannot be read counts as nothing to upgrade.
        return 0;
    }
    if (tables.isEmpty())
        return 0;

    // The rename must leave views and other tables' triggers as they are written (they name the table, which comes
    // back under its own name); foreign keys are not enforced while a table is away.
    sqlite3 *db = connection.handle();
    int foreignKeys = 0;
    // The value -1 only asks for the present setting, which is put back at the end.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FKEY, -1, &foreignKeys);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FKEY, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_LEGACY_ALTER_TABLE, 1, nullptr);
    int rebuilt = 0;
    std::optional<DatabaseError> refusal;
    try {
        // Takes the write lock before rebuild() reads the definitions again, so that no other
        // program can change them between that read and the commit.
        connection.exec(QStringLiteral("BEGIN IMMEDIATE"));
        for (const QString &table : std::as_const(tables)) {
            rebuild(connection, alias, table);
            ++rebuilt;
        }
        // Enforcement is off during the rebuild, so this check stands in for it. It returns a row
        // for each broken reference in the whole file, and a single one undoes all the rebuilds.
        if (!column(connection, QStringLiteral("PRAGMA %1.foreign_key_check").arg(schema)).isEmpty())
            throw DatabaseError(DatabaseError::Code::Sql, QStringLiteral("A foreign key broke in the rebuild"));
        connection.exec(QStringLiteral("COMMIT"));
        connection.noteSchemaChange();
    } catch (const DatabaseError &e) {
        // No transaction is open when BEGIN itself failed or the engine has already rolled back on
        // its own. The plain engine call is used because its failure does not throw out of this
        // handler.
        if (connection.inTransaction())
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        rebuilt = 0;
        // Kept rather than thrown here, so that the two settings below are restored first.
        if (e.code() == DatabaseError::Code::Refused)
            refusal = e;
        else
            qWarning("The numeric checks of a file could not be rewritten: %s", e.what());
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_LEGACY_ALTER_TABLE, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FKEY, foreignKeys, nullptr);
    if (refusal)
        throw *refusal;
    return rebuilt;
}

} // namespace db
