/*
 * Builds the SQL by which a keyset recordset reads and writes single rows, and keeps it while the
 * fields stay the same. useFields must come first, as it supplies the columns and table names the
 * other methods work from. writePlan pairs each write statement with the fields to bind, and
 * defaultRow asks the database for the values a new row starts with.
 */
#include "platform/db/recordsets/RowStatements.h"

#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/recordsets/EditBuffer.h"

#include <QMap>
#include <QStringList>

namespace db {

void RowStatements::useFields(const KeysetLayout &layout, QString table, QString schema, QString name)
{
    // Plans and defaults of the former fields must go first: their keys and indexes refer to the
    // old columns.
    clear();
    m_columns = layout.columns;
    m_table = std::move(table);
    m_schemaName = std::move(schema);
    m_tableName = std::move(name);
    m_fetchSql = layout.fetchSql;
    m_columnList = layout.columnList;
    m_unchangedSql = layout.unchangedSql;
}

const QString &RowStatements::fetchWhereSql(const QString &condition)
{
    // Just the last condition's statement is kept. The test for empty text makes the first call
    // build it even when the condition equals the initial one. The reference returned shows new
    // text after a call with another condition.
    if (m_fetchWhereSql.isEmpty() || condition != m_fetchCondition) {
        m_fetchCondition = condition;
        // The parentheses keep a condition such as a = 1 OR b = 2 together, so that the rowid test
        // applies to both halves.
        m_fetchWhereSql =
            QStringLiteral("SELECT %1 FROM %2 WHERE (%3) AND rowid = ?").arg(m_columnList, m_table, condition);
    }
    return m_fetchWhereSql;
}

void RowStatements::clear()
{
    m_columns.clear();
    m_fetchSql.clear();
    m_columnList.clear();
    m_fetchCondition.clear();
    m_fetchWhereSql.clear();
    m_unchangedSql.clear();
    m_writePlans.clear();
    m_defaults.clear();
    m_defaultsRead = false;
}

const RowStatements::WritePlan &RowStatements::writePlan(WriteKind kind, const EditBuffer &edit)
{
    const int count = int(m_columns.size());
    // The key is the kind's digit, then one digit per field: an Insert that assigns fields 0 and 2
    // of four has the key 01010.
    QByteArray key(qsizetype(count) + 1, '0');
    key[0] = char('0' + int(kind));
    for (int i = 0; i < count; ++i)
        if (edit.assigned(i))
            key[i + 1] = '1';
    if (const auto it = m_writePlans.constFind(key); it != m_writePlans.constEnd())
        return *it;
    // Sets of fields can vary without end, so a full table is emptied and refilled. A plan's
    // reference should therefore be used before the next call.
    if (m_writePlans.size() >= kWritePlans)
        m_writePlans.clear();
    // One value per table column, the last assignment winning when a column is listed twice.
    QMap<QString, int> byColumn;
    for (int i = 0; i < count; ++i)
        if (edit.assigned(i))
            byColumn.insert(m_columns[std::size_t(i)].column, i);
    WritePlan plan;
    QStringList names;
    // Names and field indexes are collected in the same pass, so the n-th placeholder belongs to
    // plan.fields[n]. The order is that of the column names, not of the fields.
    for (auto it = byColumn.cbegin(); it != byColumn.cend(); ++it) {
        names << quoteIdentifier(it.key());
        plan.fields.push_back(it.value());
    }
    switch (kind) {
    case WriteKind::Insert:
        // A row with nothing assigned needs its own form, as SQLite takes no empty column list.
        plan.sql = names.isEmpty()
                       ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(m_table, names.join(QStringLiteral(", ")),
                                  QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        break;
    case WriteKind::LockedUpdate:
        // The separator closes one assignment and opens the next: a and b give SET a = ?, b = ?.
        // An update needs at least one assigned field for this to be valid SQL.
        plan.sql =
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(m_table, names.join(QStringLiteral(" = ?, ")));
        break;
    case WriteKind::CheckedUpdate:
        // The added condition makes a row whose stored values have changed match nothing, so it is
        // not overwritten.
        plan.sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ? AND %3")
                       .arg(m_table, names.join(QStringLiteral(" = ?, ")), m_unchangedSql);
        break;
    }
    return *m_writePlans.insert(key, std::move(plan));
}

QVector<QVariant> RowStatements::defaultRow(Connection &connection)
{
    if (m_defaultsRead)
        return m_defaults;
    const int count = int(m_columns.size());
    m_defaults = QVector<QVariant>(count);
    QHash<QString, QString> defaultByColumn;
    Statement info = connection.prepare(
        QStringLiteral("PRAGMA %1.table_info(%2)").arg(quoteIdentifier(m_schemaName), quoteIdentifier(m_tableName)),
        false);
    while (info.next()) {
        // In table_info, column 1 is the name and column 4 the default, null when there is none.
        // Names are case-folded because SQLite ignores their case.
        if (!info.isNull(4))
            defaultByColumn.insert(info.value(1).toString().toCaseFolded(), info.value(4).toString());
    }
    QStringList expressions;
    QList<int> fields;
    for (int i = 0; i < count; ++i) {
        const auto it = defaultByColumn.constFind(m_columns[std::size_t(i)].column.toCaseFolded());
        if (it == defaultByColumn.constEnd())
            continue;
        // The default comes as SQL text, with quotes around a string for example, so it has to be
        // evaluated rather than taken as the value.
        expressions << QLatin1Char('(') + *it + QLatin1Char(')');
        fields << i;
    }
    if (!expressions.isEmpty()) {
        Statement evaluate = connection.prepare(QStringLiteral("SELECT ") + expressions.join(QStringLiteral(", ")),
                                                false);
        // Result columns count the defaults alone: if fields 1 and 3 have one, result 0 goes to
        // field 1 and result 1 to field 3. The others stay empty.
        if (evaluate.next())
            for (int k = 0; k < fields.size(); ++k)
                m_defaults[fields[k]] = evaluate.value(k);
    }
    // Set last, so that an exception above leaves the defaults to be read again at the next call.
    m_defaultsRead = true;
    return m_defaults;
}

} // namespace db
