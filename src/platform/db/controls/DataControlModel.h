#pragma once

#include "platform/db/controls/DataControl.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QString>

namespace db {

// The table a bound grid shows: the rows and fields of a data control's recordset, read on demand through the
// recordset's row cache without moving its current row. Follows the data control (reset on Refresh, rows appended
// and removed as the recordset changes) and exposes the current row, so that the grid can follow the data control
// and move it when the user picks a row.
class DataControlModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataControlModel(DataControl *control, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // DisplayRole: the value as text (the column's format applied when it has one); EditRole: the value itself.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The DisplayRole of a value of the column, as data gives it.
    QVariant displayed(int column, const QVariant &value) const;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A caption other than the field name; an empty caption restores the field name.
    void setColumnCaption(int column, const QString &caption);
    // A format string for the column's numbers and dates (the forms runtime's Format); empty for none.
    void setColumnFormat(int column, const QString &format);
    QString columnFormat(int column) const { return m_formats.value(column); }

    int currentRow() const;      // -1 without a current row
    void setCurrentRow(int row); // moves the data control's recordset

    DataControl *dataControl() const { return m_control; }

signals:
    void currentRowChanged(int row);

private:
    db::Recordset *openRecordset() const; // null without an open recordset
    QPointer<DataControl> m_control;
    QHash<int, QString> m_captions;
    QHash<int, QString> m_formats;
};

} // namespace db
