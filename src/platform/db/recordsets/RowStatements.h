#pragma once

#include "platform/db/recordsets/KeysetLayout.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <vector>

namespace db {

class Connection;
class EditBuffer;

// The statements with which a keyset recordset reads one row and writes rows: made from its fields when they are
// set, and for writes once per set of assigned fields (a loop writes the same fields row after row), kept while
// the fields stay.
class RowStatements
{
public:
    enum class WriteKind { Insert, LockedUpdate, CheckedUpdate };
    // The statement that writes the fields assigned in an edit, and the fields it binds in order.
    struct WritePlan
    {
        QString sql;
        std::vector<int> fields;
    };

    // A table's fields (table: qualified, as the statements name it; schema and name: as the engine knows it).
    void useFields(const KeysetLayout &layout, QString table, QString schema, QString name);
    void clear();
    void forgetDefaults() { m_defaultsRead = false; } // read again at the next AddNew

    const QString &fetchSql() const { return m_fetchSql; } // every field of the row bound by rowid
    // The same where the row also meets `condition`: the condition's parameters bound first, then the rowid.
    const QString &fetchWhereSql(const QString &condition);
    const QString &unchangedSql() const { return m_unchangedSql; } // the row still holds the values bound after
    // Insert, LockedUpdate: the assigned fields, then (updates) the rowid. CheckedUpdate: then every stored value.
    const WritePlan &writePlan(WriteKind kind, const EditBuffer &edit);
    // The stored values a new row starts from: the columns' defaults, read once.
    QVector<QVariant> defaultRow(Connection &connection);

private:
    static constexpr qsizetype kWritePlans = 16;

    std::vector<KeysetColumn> m_columns;
    QString m_table;
    QString m_schemaName;
    QString m_tableName;
    QString m_fetchSql;
    QString m_columnList;
    QString m_fetchCondition; // the condition of m_fetchWhereSql
    QString m_fetchWhereSql;
    QString m_unchangedSql;
    QHash<QByteArray, WritePlan> m_writePlans; // by kind and assigned fields
    QVector<QVariant> m_defaults;
    bool m_defaultsRead = false;
};

} // namespace db
