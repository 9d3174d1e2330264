#include "FolderSnapshot.h"

#include "SqliteRows.h"

#include <QDir>

FolderSnapshot::FolderSnapshot(const QString &folder)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files);
    for (const QString &name : files) {
        const QString file = folder + QLatin1Char('/') + name;
        for (const QVariantList &table :
             sqliteRows(file, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))) {
            QStringList rows;
            for (const QVariantList &row : sqliteRows(
                     file, QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table.at(0).toString()))) {
                QStringList values;
                for (const QVariant &value : row)
                    values << (value.isValid() ? value.toString() : QStringLiteral("<null>"));
                rows << values.join(QLatin1Char('|'));
            }
            m_tables.insert(name + QLatin1Char('/') + table.at(0).toString(), rows.join(QLatin1Char('\n')));
        }
    }
}

QString FolderSnapshot::firstDifference(const FolderSnapshot &other) const
{
    for (auto it = m_tables.cbegin(); it != m_tables.cend(); ++it) {
        if (other.m_tables.value(it.key()) != it.value())
            return it.key();
    }
    for (auto it = other.m_tables.cbegin(); it != other.m_tables.cend(); ++it) {
        if (!m_tables.contains(it.key()))
            return it.key();
    }
    return {};
}
