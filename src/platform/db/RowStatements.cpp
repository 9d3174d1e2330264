/*
 * Builds the SQL that writes a table's rows and works out the values of its columns' defaults.
 * useFields() sets the columns and the table the rest relies on, and drops what was kept for the
 * previous ones. writePlan() then gives a statement with the fields to bind to it, and
 * defaultRow() the defaults by field; both keep their results for later calls.
 */
#include "RowStatements.h"

#include "Connection.h"
#include "EditBuffer.h"
#include "SqlIdentifier.h"
#include "Statement.h"

#include <QMap>
#include <QStringList>

namespace db {

void RowStatements::useFields(const KeysetLayout &layout, QString table, QString schema, QString name)
{
    clear();
    columns_ = layout.columns;
    table_ = std::move(table);
    schemaName_ = std::move(schema);
    tableName_ = std::move(name);
    fetchSql_ = layout.fetchSql;
    unchangedSql_ = layout.unchangedSql;
}

void RowStatements::clear()
{
    columns_.clear();
    fetchSql_.clear();
    unchangedSql_.clear();
    writePlans_.clear();
    defaults_.clear();
    defaultsRead_ = false;
}

// The key is the kind's digit and a 0 or 1 per field: kind 1 with the first and third of three
// fields assigned gives 1101. Use the returned reference before the next call, which may empty the
// cache.
const RowStatements::WritePlan &RowStatements::writePlan(WriteKind kind, const EditBuffer &edit)
{
    const int count = int(columns_.size());
    QByteArray key(qsizetype(count) + 1, '0');
    key[0] = char('0' + int(kind));
    for (int i = 0; i < count; ++i)
        if (edit.assigned(i))
            key[i + 1] = '1';
    if (const auto it = writePlans_.constFind(key); it != writePlans_.constEnd())
        return *it;
    if (writePlans_.size() >= kWritePlans)
        writePlans_.clear();
    // One value per table column, the last assignment winning when a column is listed twice.
    QMap<QString, int> byColumn;
    for (int i = 0; i < count; ++i)
        if (edit.assigned(i))
            byColumn.insert(columns_[std::size_t(i)].column, i);
    WritePlan plan;
    QStringList names;
    // One pass fills both lists in column-name order, so plan.fields[k] is the field for
    // placeholder k, counted from 0.
    for (auto it = byColumn.cbegin(); it != byColumn.cend(); ++it) {
        names << quoteIdentifier(it.key());
        plan.fields.push_back(it.value());
    }
    switch (kind) {
    case WriteKind::Insert:
        plan.sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table_, names.join(QStringLiteral(", ")),
                       QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        break;
    case WriteKind::LockedUpdate:
        // The join puts " = ?, " between the names and the template adds the last " = ?": a and b
        // give a = ?, b = ?. The rowid is bound after the fields, and at least one field must be
        // assigned.
        plan.sql =
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(table_, names.join(QStringLiteral(" = ?, ")));
        break;
    case WriteKind::CheckedUpdate:
        plan.sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ? AND %3")
                       .arg(table_, names.join(QStringLiteral(" = ?, ")), unchangedSql_);
        break;
    }
    return *writePlans_.insert(key, std::move(plan));
}

QVector<QVariant> RowStatements::defaultRow(Connection &connection)
{
    if (defaultsRead_)
        return defaults_;
    const int count = int(columns_.size());
    // Fields without a default keep an invalid QVariant.
    defaults_ = QVector<QVariant>(count);
    QHash<QString, QString> defaultByColumn;
    Statement info = connection.prepare(QStringLiteral("PRAGMA %1.table_info(%2)")
                                            .arg(quoteIdentifier(schemaName_), quoteIdentifier(tableName_)),
                                        false);
    while (info.next()) {
        // table_info gives the column's name at 1 and the text of its default at 4, which is NULL
        // when it has none.
        if (!info.isNull(4))
            defaultByColumn.insert(info.value(1).toString().toCaseFolded(), info.value(4).toString());
    }
    QStringList expressions;
    QList<int> fields;
    for (int i = 0; i < count; ++i) {
        const auto it = defaultByColumn.constFind(columns_[std::size_t(i)].column.toCaseFolded());
        if (it == defaultByColumn.constEnd())
            continue;
        expressions << QLatin1Char('(') + *it + QLatin1Char(')');
        fields << i;
    }
    if (!expressions.isEmpty()) {
        // One SELECT evaluates all the expressions; its column k belongs to fields[k], not to
        // field k, as fields without a default are skipped.
        Statement evaluate =
            connection.prepare(QStringLiteral("SELECT ") + expressions.join(QStringLiteral(", ")), false);
        if (evaluate.next())
            for (int k = 0; k < fields.size(); ++k)
                defaults_[fields[k]] = evaluate.value(k);
    }
    // Set last, so that after a call ended by an exception the next one reads the defaults again.
    defaultsRead_ = true;
    return defaults_;
}

} // namespace db
