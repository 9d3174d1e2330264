/*
 * Presents the rows of a data control's model under grid columns that are chosen, ordered and
 * formatted apart from the recordset's fields. Rows map one to one to the source, while a column
 * finds its field through a resolved index, -1 when the field is missing. The source's row, data
 * and reset signals are relayed to the views, and a reset re-reads the field names between its
 * begin and end. Columns either follow the recordset's fields or are fixed by setColumnFields or
 * setDataField. Cell reads go through multiData, and edits go back to the recordset through
 * setData.
 */
#include "DBGridModel.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/controls/DataControlModel.h"
#include "platform/db/recordsets/Recordset.h"

#include <exception>
#include <optional>
#include <utility>

namespace ui {

namespace {

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

int indexOfField(const QStringList &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

DBGridModel::DBGridModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void DBGridModel::setSource(db::DataControlModel *source)
{
    beginResetModel();
    if (m_source)
        m_source->disconnect(this);
    m_source = source;
    if (source) {
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(source, &QAbstractItemModel::modelReset, this, [this] {
            // The fields are read inside the reset because the columns may be rebuilt, and views
            // must not see their count change outside one.
            readFields();
            endResetModel();
        });
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
        connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
        connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    // The source's columns are fields, which may stand elsewhere here, more than
                    // once or not at all, so the whole width of the changed rows is reported.
                    // Without columns there is no valid index to report.
                    if (columnCount() > 0 && topLeft.isValid() && bottomRight.isValid())
                        emit dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), columnCount() - 1));
                });
    }
    readFields();
    endResetModel();
}

QStringList DBGridModel::currentFieldNames() const
{
    QStringList names;
    if (!m_source || !m_source->dataControl() || !m_source->dataControl()->hasRecordset())
        return names;
    const std::shared_ptr<db::Recordset> recordset = m_source->dataControl()->Recordset();
    if (!recordset->isOpen())
        return names;
    for (int i = 0; i < recordset->FieldCount(); ++i)
        names << recordset->FieldName(i);
    return names;
}

void DBGridModel::readFields()
{
    const QStringList names = currentFieldNames();
    // A closed recordset has no fields; keep the columns for the next refresh rather than forget their settings.
    if (names.isEmpty()) {
        // With -1 the cells turn blank and read-only. m_fields stays as it was, so when the same
        // fields come back the automatic columns keep their settings and are only resolved again.
        for (DBGridColumnSettings &column : m_columns)
            column.field = -1;
        return;
    }
    // Names are compared with their order and case, so a mere reordering of the fields builds
    // automatic columns anew with fresh settings.
    const bool fieldsChanged = names != m_fields;
    m_fields = names;
    if (m_automatic && (fieldsChanged || m_columns.size() != std::size_t(m_fields.size()))) {
        m_columns.clear();
        for (const QString &name : m_fields)
            m_columns.push_back(DBGridColumnSettings::forField(name));
    }
    resolveFields();
}

void DBGridModel::rebind()
{
    // Unlike readFields, this rebuilds automatic columns even when the fields are the same, which
    // drops their settings. If no names can be read, the last known ones serve.
    beginResetModel();
    const QStringList names = currentFieldNames();
    if (!names.isEmpty())
        m_fields = names;
    if (m_automatic) {
        m_columns.clear();
        for (const QString &name : m_fields)
            m_columns.push_back(DBGridColumnSettings::forField(name));
    }
    resolveFields();
    endResetModel();
}

void DBGridModel::resolveFields()
{
    for (DBGridColumnSettings &column : m_columns)
        column.field = indexOfField(m_fields, column.dataField);
}

void DBGridModel::setColumnFields(const QStringList &fields)
{
    beginResetModel();
    m_automatic = fields.isEmpty();
    m_columns.clear();
    for (const QString &name : m_automatic ? m_fields : fields)
        m_columns.push_back(DBGridColumnSettings::forField(name));
    resolveFields();
    endResetModel();
}

void DBGridModel::setCaption(int column, const QString &caption)
{
    // A setting given again as it stands repaints nothing: windows set their columns at every change of a list.
    if (std::exchange(m_columns.at(std::size_t(column)).caption, caption) == caption)
        return;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void DBGridModel::setAlignment(int column, int alignment)
{
    // std::exchange stores the new code and hands back the old one, so the comparison asks whether
    // anything changed. A column out of range throws std::out_of_range from at() before anything
    // is stored.
    if (std::exchange(m_columns.at(std::size_t(column)).alignment, alignment) == alignment)
        return;
    // The heading is announced too, since with a headAlignment of -1 it takes the column's
    // alignment.
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

void DBGridModel::setHeadAlignment(int column, int alignment)
{
    if (std::exchange(m_columns.at(std::size_t(column)).headAlignment, alignment) == alignment)
        return;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void DBGridModel::setNumberFormat(int column, const QString &format)
{
    if (std::exchange(m_columns.at(std::size_t(column)).numberFormat, format) == format)
        return;
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::DisplayRole});
}

void DBGridModel::setDataField(int column, const QString &field)
{
    // A column given a field of its own makes the columns the window's design: they no longer follow the fields.
    m_automatic = false;
    DBGridColumnSettings &settings = m_columns.at(std::size_t(column));
    const int resolved = indexOfField(m_fields, field);
    // The resolved index is compared as well, because a column of the same name may have been set
    // to -1 while the recordset was closed.
    if (settings.dataField == field && settings.field == resolved)
        return;
    settings.dataField = field;
    settings.field = resolved;
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

int DBGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_source ? 0 : m_source->rowCount();
}

int DBGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

Qt::Alignment DBGridModel::alignmentOf(int column, const QVariant &value) const
{
    return alignmentOf(m_columns.at(std::size_t(column)).alignment, isNumber(value));
}

Qt::Alignment DBGridModel::alignmentOf(int alignment, bool number)
{
    switch (alignment) {
    case 0:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        // Code 3 lands here: for 12.5 number is true and the cell goes right, for "abc" it goes
        // left.
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

QVariant DBGridModel::data(const QModelIndex &index, int role) const
{
    QModelRoleData one(role);
    multiData(index, QModelRoleDataSpan(one));
    return one.data();
}

void DBGridModel::multiData(const QModelIndex &index, QModelRoleDataSpan roleDataSpan) const
{
    // The span may still hold values from an earlier cell, and roles not filled below must come
    // back invalid.
    for (QModelRoleData &roleData : roleDataSpan)
        roleData.clearData();
    if (!index.isValid() || !m_source || index.column() >= columnCount() || index.row() >= rowCount())
        return;
    const DBGridColumnSettings &column = m_columns.at(std::size_t(index.column()));
    if (column.field < 0) {
        for (QModelRoleData &roleData : roleDataSpan)
            if (roleData.role() == Qt::DisplayRole)
                roleData.setData(QString());
        return;
    }
    const QModelIndex sourceIndex = m_source->index(index.row(), column.field);
    // A painted cell asks for all its roles at once: its value is read once for all of them.
    std::optional<QVariant> stored;
    // The value is read at the first role that needs it, so a request for other roles alone reads
    // nothing. The optional tells "not read yet" from a value read as Null.
    const auto value = [&]() -> const QVariant & {
        if (!stored)
            stored = m_source->data(sourceIndex, Qt::EditRole);
        return *stored;
    };
    for (QModelRoleData &roleData : roleDataSpan) {
        switch (roleData.role()) {
        case Qt::DisplayRole:
            // A number format takes precedence over the source's own display text. An invalid
            // value gives an empty text and is not passed to the formatter.
            if (!column.numberFormat.isEmpty())
                roleData.setData(value().isValid() ? QVariant(m_formatted.format(value(), column.numberFormat))
                                                   : QVariant(QString()));
            else if (sourceIndex.isValid())
                roleData.setData(m_source->displayed(column.field, value()));
            break;
        case Qt::EditRole:
            roleData.setData(value());
            break;
        case Qt::TextAlignmentRole:
            // Only code 3 passes the cell's value on; for the others an invalid QVariant is enough
            // and the read is avoided.
            roleData.setData(
                QVariant::fromValue(alignmentOf(index.column(), column.alignment == 3 ? value() : QVariant())));
            break;
        default:
            break;
        }
    }
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= columnCount())
        return {};
    const DBGridColumnSettings &column = m_columns.at(std::size_t(section));
    if (role == Qt::DisplayRole)
        return column.caption.isEmpty() ? column.dataField : column.caption;
    // A heading has no value to judge by, so one that follows a column with code 3 goes left, even
    // above right-aligned numbers.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column.headAlignment >= 0 ? alignmentOf(column.headAlignment, false)
                                                             : alignmentOf(section, QVariant()));
    return {};
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_allowUpdate && index.column() < columnCount() && m_columns.at(std::size_t(index.column())).field >= 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DBGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The flags test covers an invalid index, a grid closed to updates and a column without a
    // field, so the field number taken below is not -1.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !m_source || !m_source->dataControl())
        return false;
    const int field = m_columns.at(std::size_t(index.column())).field;
    // A grid edit is the forms code's Edit / Update on the row: the recordset moves there first.
    m_source->setCurrentRow(index.row());
    // If the move did not take place, writing now would change a different record.
    if (m_source->currentRow() != index.row())
        return false;
    const std::shared_ptr<db::Recordset> recordset = m_source->dataControl()->Recordset();
    try {
        recordset->Edit();
        recordset->setValue(field, value);
        recordset->Update();
    } catch (const std::exception &) {
        // A value the field cannot take (text in a number field) is refused; the row keeps its stored value.
        try {
            // A failure after Edit can leave the edit open, so it is cancelled here. A second
            // exception is swallowed too, so that the caller gets false instead of an exception.
            if (recordset->EditMode() != db::Recordset::EditState::None)
                recordset->CancelUpdate();
        } catch (const std::exception &) {
        }
        return false;
    }
    // No dataChanged is emitted here: a stored edit reaches the views through the source's own
    // signal, relayed by the connection made in setSource.
    return true;
}

} // namespace ui
