#pragma once

#include "platform/db/controls/DataControl.h" // DataControlModel hands out its control through a QPointer
#include "platform/db/controls/DataControlModel.h"
#include "platform/vb/FormatMemo.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

namespace ui {

// One column of a bound grid: the field it shows and how it shows it.
struct DBGridColumnSettings
{
    QString dataField;
    QString caption;   // the heading; empty shows the field name
    double width = -1; // twips; below 0 until a width is set or the grid picks one
    bool visible = true;
    int alignment = 3;      // 0 left, 1 right, 2 centre, 3 general (numbers right, the rest left)
    int headAlignment = -1; // the heading's alignment in the same codes; -1 follows the column
    QString numberFormat;   // a format for the column's numbers and dates; empty for none
    int field = -1;         // the field's position in the current recordset, -1 when it has none

    static DBGridColumnSettings forField(const QString &name)
    {
        DBGridColumnSettings settings;
        settings.dataField = name;
        return settings;
    }
};

// The columns a bound grid shows over a data control's rows. Each column is bound to a field by name, so a grid
// may show a few fields of a wide "Select *" in an order of its own. Without columns of its own (automatic
// columns) the grid shows every field; those columns are rebuilt only when the fields change, so captions and
// widths survive a refresh of the same record source.
//
// Reads go through the data control model, which reads the recordset's cache without moving its current row. An
// edit (only while updates are allowed) moves the recordset to the row, edits and updates it.
class DBGridModel : public QAbstractTableModel
{
public:
    explicit DBGridModel(QObject *parent = nullptr);

    void setSource(db::DataControlModel *source);
    db::DataControlModel *source() const { return m_source; }

    // Binds the columns to these fields, in this order; an empty list returns to automatic columns.
    void setColumnFields(const QStringList &fields);
    bool automaticColumns() const { return m_automatic; }
    const DBGridColumnSettings &settings(int column) const { return m_columns.at(std::size_t(column)); }
    // Changes one column; the views are told what changed.
    void setCaption(int column, const QString &caption);
    void setAlignment(int column, int alignment);
    void setHeadAlignment(int column, int alignment);
    void setNumberFormat(int column, const QString &format);
    void setDataField(int column, const QString &field);
    // Widths and visibility belong to the view, but are kept here so that they outlive a model reset.
    void keepWidth(int column, double twips) { m_columns.at(std::size_t(column)).width = twips; }
    void keepVisible(int column, bool visible) { m_columns.at(std::size_t(column)).visible = visible; }

    // Reads the fields again: automatic columns are rebuilt from them (losing their settings), designed columns
    // find their fields again.
    void rebind();

    // The fields of the recordset now open, in order.
    const QStringList &fieldNames() const { return m_fields; }

    void setAllowUpdate(bool allow) { m_allowUpdate = allow; }
    bool allowUpdate() const { return m_allowUpdate; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void multiData(const QModelIndex &index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    void readFields();
    void resolveFields();
    QStringList currentFieldNames() const;
    Qt::Alignment alignmentOf(int column, const QVariant &value) const;
    static Qt::Alignment alignmentOf(int alignment, bool number);

    QPointer<db::DataControlModel> m_source;
    std::vector<DBGridColumnSettings> m_columns;
    QStringList m_fields;
    bool m_automatic = true;
    bool m_allowUpdate = false;
    mutable vb::FormatMemo m_formatted; // the numbers of the formatted columns, as they were painted last
};

} // namespace ui
