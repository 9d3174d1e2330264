/*
 * Turns a path, a record source and bound values into one open recordset, and passes that
 * recordset's changes on as signals. Refresh closes the old recordset, opens a new one through
 * Database and hooks forward() to it as listener. Since a handler may call back into Refresh or
 * Close, delivering_ counts the signals under way, and a recordset dropped meanwhile waits in
 * retired_.
 */
#include "DataControl.h"

#include "Database.h"
#include "DatabaseError.h"
#include "Recordset.h"

namespace db {

DataControl::DataControl(QObject *parent) : QObject(parent)
{
}

DataControl::~DataControl()
{
    // A caller may still share the recordset, and its listener holds a pointer to this control.
    if (recordset_)
        recordset_->setListener({});
}

void DataControl::Refresh()
{
    // Let go of the old recordset first: a failing refresh must not leave a stale one looking current.
    Close();
    Database database = connection_ ? Database(databaseName_, connection_) : Database(databaseName_);
    // Kept before the recordset is opened, so the connection stays open even if that throws.
    lastConnection_ = database.connection();
    attach(database.OpenRecordset(recordSource_, parameters_));
    emit recordsetReset();
    emit currentPositionChanged(recordset_->currentPosition());
    emit reposition();
}

std::shared_ptr<db::Recordset> DataControl::Recordset() const
{
    if (!recordset_)
        throw DatabaseError(DatabaseError::Code::Closed,
                            QStringLiteral("The data control %1 has no open recordset").arg(objectName()),
                            recordSource_, databaseName_);
    return recordset_;
}

void DataControl::Close()
{
    // Recordsets retired during an earlier signal have long returned from the method that raised it.
    if (delivering_ == 0)
        retired_.clear();
    if (!recordset_)
        return;
    recordset_->setListener({});
    // Either branch leaves recordset_ null, so the signal below finds the control without a
    // recordset.
    if (delivering_ > 0)
        retired_.push_back(std::move(recordset_));
    else
        recordset_.reset();
    emit recordsetReset();
}

void DataControl::attach(std::unique_ptr<db::Recordset> recordset)
{
    recordset_ = std::move(recordset);
    recordset_->setListener(
        [this](db::Recordset::Change change, int position) { forward(int(change), position); });
}

void DataControl::forward(int change, int position)
{
    using Change = db::Recordset::Change;
    ++delivering_;
    // The count also drops when a handler throws, and nested signals each undo their own step.
    struct Done {
        DataControl *control;
        ~Done() { --control->delivering_; }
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
