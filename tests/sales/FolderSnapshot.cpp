/*
 * Turns the tables of each .mdb file in a folder into text, one map entry per table under
 * "file/table", so that comparing two folders is comparing two maps. The constructor asks each
 * file for its table names first and then reads all their rows with one select per table.
 */
#include "FolderSnapshot.h"

#include "SqliteRows.h"

#include <QDir>

FolderSnapshot::FolderSnapshot(const QString &folder)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files);
    for (const QString &name : files) {
        const QString file = folder + QLatin1Char('/') + name;
        // A table without rowids (another's, or one a virtual table's module keeps) in the order of its key.
        const QList<QVariantList> tables = sqliteRows(
            file, QStringLiteral("SELECT name, sql LIKE '%WITHOUT ROWID%' FROM sqlite_master WHERE type='table' "
                                 "ORDER BY name"));
        QStringList selects;
        // A fixed order gives unchanged rows the same text each time. The rowid is part of it, so
        // a row deleted and inserted again under another id counts as a difference.
        for (const QVariantList &table : tables)
            selects << (table.at(1).toInt() ? QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1")
                                            : QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid"))
                           .arg(table.at(0).toString());
        const QList<QList<QVariantList>> contents = sqliteRows(file, selects);
        // selects was built in the order of tables, so index t means the same table in both.
        for (qsizetype t = 0; t < tables.size(); ++t) {
            QStringList rows;
            for (const QVariantList &row : contents.at(t)) {
                QStringList values;
                for (const QVariant &value : row)
                    values << (value.isValid() ? value.toString() : QStringLiteral("<null>"));
                rows << values.join(QLatin1Char('|'));
            }
            m_tables.insert(name + QLatin1Char('/') + tables.at(t).at(0).toString(), rows.join(QLatin1Char('\n')));
        }
    }
}

QString FolderSnapshot::firstDifference(const FolderSnapshot &other) const
{
    for (auto it = m_tables.cbegin(); it != m_tables.cend(); ++it) {
        if (other.m_tables.value(it.key()) != it.value())
            return it.key();
    }
    // The first pass visits only this snapshot's tables; one that exists only in the other is
    // found here.
    for (auto it = other.m_tables.cbegin(); it != other.m_tables.cend(); ++it) {
        if (!m_tables.contains(it.key()))
            return it.key();
    }
    return {};
}
