#pragma once

#include <QMap>
#include <QString>

// Every row of every table of every database file in a data folder, as text, so that a test can tell whether a
// failed posting left anything behind.
class FolderSnapshot
{
public:
    explicit FolderSnapshot(const QString &folder);

    // The table ("Cari.mdb/CariKartlar") whose rows differ between two snapshots, or "" when none does.
    QString firstDifference(const FolderSnapshot &other) const;
    bool operator==(const FolderSnapshot &other) const { return m_tables == other.m_tables; }

private:
    QMap<QString, QString> m_tables;
};
