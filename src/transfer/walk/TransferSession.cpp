/*
 * Ties a routine's files to one engine connection with its busy wait, and supplies the recordset
 * helpers its walks are built from. A session hands out databases on its connection; Finder,
 * selectRows() and appender() open recordsets on those. Between rows, cancelEdits() and
 * forgetAppended() bring the recordsets back to a state the next row can start from.
 */
#include "transfer/walk/TransferSession.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/recordsets/Recordset.h"
#include "transfer/failures/DamagedFiles.h"

#include <QDir>

namespace transfer {

TransferSession::TransferSession(const QString &folder, const TransferProgress &progress)
    : m_connection(std::make_shared<db::Connection>(QDir(folder).absolutePath())),
      m_busyWait(std::make_unique<BusyWait>(m_connection, progress))
{
}

// The databases and recordsets of the routine may hold the connection a little longer: they then wait as the
// engine does by default.
TransferSession::~TransferSession() = default;

db::Database TransferSession::open(const QString &localPath) const
{
    if (foundDamaged(localPath))
        throw db::DatabaseError(db::DatabaseError::Code::NotADatabase,
                                QStringLiteral("Not a usable database: found damaged earlier in this run"), {},
                                localPath);
    return db::Database(localPath, m_connection);
}

namespace {

// The names are spliced in between brackets and only the value is bound, so table and field must
// be plain names.
QString lookupSelect(const QString &table, const QString &field)
{
    return QStringLiteral("Select * From [%1] Where [%2]=?").arg(table, field);
}

bool standsOnRow(const db::Recordset &rows)
{
    return rows.RecordCount() > 0 && !rows.Eof();
}

} // namespace

Finder::Finder(db::Database &database, const QString &table, const QString &field)
    : Finder(database, lookupSelect(table, field))
{
}

Finder::Finder(db::Database &database, QString jetSelect) : m_database(database), m_select(std::move(jetSelect))
{
}

Finder::~Finder() = default;

bool Finder::find(const QVariant &value)
{
    // The first find, or one after the recordset was closed, opens the select; later ones rerun it
    // with the new value.
    if (m_rows && m_rows->isOpen())
        m_rows->Requery({value});
    else
        m_rows = m_database.OpenRecordset(m_select, {value});
    return found();
}

bool Finder::found() const
{
    return m_rows && standsOnRow(*m_rows);
}

std::unique_ptr<db::Recordset> selectRows(db::Database &database, const QString &jetSelect)
{
    return database.OpenRecordset(jetSelect);
}

std::unique_ptr<db::Recordset> appender(db::Database &database, const QString &table)
{
    return database.OpenRecordset(QStringLiteral("Select * From [%1] Where False").arg(table));
}

void cancelEdits(std::initializer_list<db::Recordset *> recordsets)
{
    // Null entries are skipped, and so are recordsets with no edit open.
    for (db::Recordset *r : recordsets)
        if (r && r->EditMode() != db::Recordset::EditState::None)
            r->CancelUpdate();
}

void forgetAppended(std::initializer_list<db::Recordset *> appenders)
{
    // A list of 4096 rows stays and one of 4097 is requeried, so an appender given one row per
    // unit reruns its select about every 4097 units rather than after each.
    constexpr int kListed = 4096;
    for (db::Recordset *r : appenders)
        if (r && r->RecordCount() > kListed)
            r->Requery();
}

} // namespace transfer
