/*
 * Opens the files of a transfer and the recordsets it works through. Databases opened from one
 * session share its connection, which is what lets a single transaction span them. The free
 * functions are thin helpers over OpenRecordset, and cancelEdits clears up after a row that
 * failed.
 */
#include "transfer/TransferSession.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDir>

namespace transfer {

TransferSession::TransferSession(const QString &folder)
    : m_connection(std::make_shared<db::Connection>(QDir(folder).absolutePath()))
{
}

db::Database TransferSession::open(const QString &localPath) const
{
    return db::Database(localPath, m_connection);
}

// Only the value is bound as a parameter; table and field go into the text between brackets, so
// they must be plain names without a closing bracket.
Lookup::Lookup(db::Database &database, const QString &table, const QString &field, const QVariant &value)
    : m_rows(database.OpenRecordset(QStringLiteral("Select * From [%1] Where [%2]=?").arg(table, field), {value}))
{
}

bool Lookup::found() const
{
    return m_rows->RecordCount() > 0 && !m_rows->Eof();
}

std::unique_ptr<db::Recordset> selectRows(db::Database &database, const QString &jetSelect)
{
    return database.OpenRecordset(jetSelect);
}

std::unique_ptr<db::Recordset> appender(db::Database &database, const QString &table)
{
    // The condition chooses no row, so the recordset brings the table's fields for AddNew without
    // reading its contents.
    return database.OpenRecordset(QStringLiteral("Select * From [%1] Where False").arg(table));
}

void cancelEdits(std::initializer_list<db::Recordset *> recordsets)
{
    // Null entries are skipped, and CancelUpdate is called only where an AddNew or Edit is open.
    for (db::Recordset *r : recordsets)
        if (r && r->EditMode() != db::Recordset::EditState::None)
            r->CancelUpdate();
}

} // namespace transfer
