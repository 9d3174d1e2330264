/*
 * Builds a data folder from the template files and gives tests SQL access to it by file name. The
 * constructor copies and opens the files first, then binds the two data controls to Index.mdb,
 * which has to exist by then.
 */
#include "PostingFolder.h"

#include "SqliteRows.h"

#include "core/base/RowRefresh.h"
#include "platform/db/database/Database.h"
#include "support/DataFiles.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QObject>

PostingFolder::PostingFolder() : PostingFolder(0)
{
}

// folder() is used while members are still being initialised, so m_home must stay declared before
// m_disk.
PostingFolder::PostingFolder(int smallDiskKib)
    : m_disk(smallDiskKib > 0 ? std::make_unique<SmallDisk>(folder(), smallDiskKib) : nullptr),
      m_numbers(m_primary, m_secondary, {})
{
    for (const char *name : {"Cari.mdb", "Stok.mdb", "Tablet.mdb", "SeriNo.mdb", "Index.mdb", "Fatura.mdb"}) {
        copyTemplateFile(QString::fromLatin1(name), file(name));
        // The layer adds its bookkeeping tables to a file the first time it opens it, as the program's start-up
        // does: opened here, so that a snapshot taken before a posting sees only the posting's own writes.
        db::Database(file(name)).Close();
    }
    m_primary.setDatabaseName(file("Index.mdb"));
    m_primary.setRecordSource(QStringLiteral("Tarih"));
    m_secondary.setDatabaseName(file("Index.mdb"));
    m_secondary.setRecordSource(QStringLiteral("Mdbindex"));
    // Connected before the BofEof calls, so that a reposition they cause already reaches
    // m_numbers.
    QObject::connect(&m_primary, &db::DataControl::reposition, [this] { m_numbers.IndexPrimary_Reposition(); });
    core::BofEof(m_primary, {});
    core::BofEof(m_secondary, {});
}

// Defaulted here because the header only declares SmallDisk, and unique_ptr needs the complete
// type to delete it.
PostingFolder::~PostingFolder() = default;

QString PostingFolder::folder() const
{
    return m_home.file(QStringLiteral("TabletData"));
}

QString PostingFolder::file(const char *name) const
{
    return QDir(folder()).filePath(QString::fromLatin1(name));
}

void PostingFolder::sql(const char *name, const QString &statement) const
{
    runSql(file(name), statement);
}

QString PostingFolder::row(const char *name, const QString &query) const
{
    return firstRowText(file(name), query);
}

QString PostingFolder::yearlyCounters() const
{
    // The inner ORDER BY puts the years in order; coalesce gives "" for an empty table, where
    // row() would return "<null>".
    return row("Index.mdb", QStringLiteral("SELECT coalesce(group_concat(Tarih || ':' || Indexi), '') FROM "
                                           "(SELECT * FROM Mdbindex ORDER BY Tarih)"));
}
