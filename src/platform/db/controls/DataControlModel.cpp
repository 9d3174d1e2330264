/*
 * Presents a data control's open recordset as a flat Qt table and keeps attached views in step
 * with it. The control's signals become the model's reset, insert, remove and change notices,
 * while cell and header reads go back to the recordset on demand, so no row values are stored
 * here. Column captions and formats are kept by column number, apart from the recordset, and so
 * outlive a refresh. Picking a row moves the recordset, whose own signal then reports the new
 * current row.
 */
#include "platform/db/controls/DataControlModel.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"

namespace db {

DataControlModel::DataControlModel(DataControl *control, QObject *parent)
    : QAbstractTableModel(parent), m_control(control)
{
    // On Refresh and Close this arrives once the old recordset is already gone, so both halves of
    // the reset run together.
    connect(control, &DataControl::recordsetReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // Qt needs each begin call matched by its end call: the control must announce a row before it
    // changes the count and confirm it afterwards.
    connect(control, &DataControl::rowsAboutToBeAppended, this,
            [this](int position) { beginInsertRows({}, position, position); });
    connect(control, &DataControl::rowsAppended, this, [this] { endInsertRows(); });
    connect(control, &DataControl::rowsAboutToBeRemoved, this,
            [this](int position) { beginRemoveRows({}, position, position); });
    connect(control, &DataControl::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(control, &DataControl::rowChanged, this, [this](int position) {
        emit dataChanged(index(position, 0), index(position, std::max(0, columnCount() - 1)));
    });
    // The signal's position is passed over for currentRow(), which turns a position outside the
    // rows into -1.
    connect(control, &DataControl::currentPositionChanged, this, [this](int) { emit currentRowChanged(currentRow()); });
}

db::Recordset *DataControlModel::openRecordset() const
{
    db::Recordset *recordset = m_control ? m_control->peekRecordset() : nullptr;
    return recordset && recordset->isOpen() ? recordset : nullptr;
}

int DataControlModel::rowCount(const QModelIndex &parent) const
{
    const db::Recordset *recordset = parent.isValid() ? nullptr : openRecordset();
    return recordset ? recordset->positionCount() : 0;
}

int DataControlModel::columnCount(const QModelIndex &parent) const
{
    const db::Recordset *recordset = parent.isValid() ? nullptr : openRecordset();
    return recordset ? recordset->FieldCount() : 0;
}

QVariant DataControlModel::data(const QModelIndex &index, int role) const
{
    // A zero row count also covers a destroyed control and a missing or closed recordset, so the
    // Recordset() call below does not throw.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) || rowCount() == 0)
        return {};
    const QVariant value = m_control->Recordset()->valueAt(index.row(), index.column());
    if (role == Qt::EditRole)
        return value;
    return displayed(index.column(), value);
}

QVariant DataControlModel::displayed(int column, const QVariant &value) const
{
    if (!value.isValid())
        return QString();
    const QString format = m_formats.value(column);
    if (!format.isEmpty())
        return vb::Format(value, format);
    return value.typeId() == QMetaType::QString ? value : QVariant(vb::CStr(value));
}

QVariant DataControlModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const QString caption = m_captions.value(section);
    if (!caption.isEmpty())
        return caption;
    // Without an open recordset columnCount() is 0, so every section stops here before Recordset()
    // could throw.
    if (section < 0 || section >= columnCount())
        return {};
    return m_control->Recordset()->FieldName(section);
}

void DataControlModel::setColumnCaption(int column, const QString &caption)
{
    m_captions.insert(column, caption);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void DataControlModel::setColumnFormat(int column, const QString &format)
{
    m_formats.insert(column, format);
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

int DataControlModel::currentRow() const
{
    const db::Recordset *recordset = openRecordset();
    if (!recordset)
        return -1;
    const int position = recordset->currentPosition();
    return position >= 0 && position < recordset->positionCount() ? position : -1;
}

void DataControlModel::setCurrentRow(int row)
{
    // A view that echoes currentRowChanged back ends here, without a second move.
    if (!m_control || !m_control->hasRecordset() || row == currentRow())
        return;
    // Shared ownership keeps the recordset alive if a handler of the move refreshes the control.
    const std::shared_ptr<db::Recordset> recordset = m_control->Recordset();
    if (row < 0 || row >= recordset->positionCount())
        return;
    // Rows are keyset positions; the deleted row still shown counts, so skip over it into the recordset's numbering.
    const int deletedBefore = recordset->RecordCount() < recordset->positionCount()
                              && recordset->currentPosition() < row;
    // With five positions, a RecordCount of 4 and current position 2, row 4 becomes 3 while row 1
    // stays 1.
    recordset->SetAbsolutePosition(row - deletedBefore);
}

} // namespace db
