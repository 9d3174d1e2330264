#include "platform/db/controls/DataControl.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"

namespace db {

DataControl::DataControl(QObject *parent) : QObject(parent)
{
}

DataControl::~DataControl()
{
    if (m_recordset)
        m_recordset->setListener({});
}

void DataControl::Refresh()
{
    // Handlers refresh their lists again and again with nothing changed (a customer's three lists at every move of
    // the customer list). A refresh that lists the very rows the bound views show, of a file nobody wrote to since
    // they were listed, tells the views nothing new: they are not reset, which reads their fields again, lays their
    // header out and repaints every cell; only the current row is told.
    std::shared_ptr<db::Recordset> before = m_recordset;
    // Let go of the old recordset first: a failing refresh must not leave a stale one looking current.
    release();
    try {
        Database database(m_databaseName);
        m_lastConnection = database.connection();
        attach(database.OpenRecordset(m_recordSource, m_parameters));
    } catch (...) {
        emit recordsetReset();
        throw;
    }
    if (!before || !m_recordset->listsAsBefore(*before))
        emit recordsetReset();
    before.reset();
    emit currentPositionChanged(m_recordset->currentPosition());
    emit reposition();
}

std::shared_ptr<db::Recordset> DataControl::Recordset() const
{
    if (!m_recordset)
        throw DatabaseError(DatabaseError::Code::Closed,
                            QStringLiteral("The data control %1 has no open recordset").arg(objectName()),
                            m_recordSource, m_databaseName);
    return m_recordset;
}

void DataControl::Close()
{
    const bool had = m_recordset != nullptr;
    release();
    if (had)
        emit recordsetReset();
}

void DataControl::release()
{
    // Recordsets retired during an earlier signal have long returned from the method that raised it.
    if (m_delivering == 0)
        m_retired.clear();
    if (!m_recordset)
        return;
    m_recordset->setListener({});
    if (m_delivering > 0)
        m_retired.push_back(std::move(m_recordset));
    else
        m_recordset.reset();
}

void DataControl::attach(std::unique_ptr<db::Recordset> recordset)
{
    m_recordset = std::move(recordset);
    m_recordset->setListener([this](db::Recordset::Change change, int position) { forward(int(change), position); });
}

void DataControl::forward(int change, int position)
{
    using Change = db::Recordset::Change;
    ++m_delivering;
    struct Done
    {
        DataControl *control;
        ~Done() { --control->m_delivering; }
    } done{this};
    switch (Change(change)) {
    case Change::Moved:
        emit currentPositionChanged(position);
        emit reposition();
        break;
    case Change::AboutToAppend:
        emit rowsAboutToBeAppended(position);
        break;
    case Change::Appended:
        emit rowsAppended();
        break;
    case Change::AboutToRemove:
        emit rowsAboutToBeRemoved(position);
        break;
    case Change::Removed:
        emit rowsRemoved();
        break;
    case Change::RowChanged:
        emit rowChanged(position);
        break;
    case Change::Reset:
        emit recordsetReset();
        break;
    }
}

} // namespace db
