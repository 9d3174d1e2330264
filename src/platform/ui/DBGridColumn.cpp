/*
 * Reads and writes one grid column's settings on behalf of the forms code. The handle keeps
 * nothing but the grid and an index: the settings live in the grid's model, and changes of width
 * or visibility are then carried over to the view as well.
 */
#include "DBGridColumn.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/DBGridModel.h"
#include "platform/ui/Twips.h"

#include <QHeaderView>
#include <QScopedValueRollback>

#include <algorithm>

namespace ui {

QString DBGridColumn::Caption() const
{
    return m_grid->m_model->headerData(m_index, Qt::Horizontal).toString();
}

void DBGridColumn::setCaption(const QString &caption)
{
    m_grid->m_model->setCaption(m_index, caption);
}

double DBGridColumn::Width() const
{
    // A negative stored width means none has been set, so the width on screen is converted from
    // pixels; a stored 0 is returned as 0.
    const double width = m_grid->m_model->settings(m_index).width;
    return width >= 0 ? width : toTwips(double(m_grid->columnWidth(m_index)));
}

void DBGridColumn::setWidth(double twipsWidth)
{
    // Negative input becomes 0, since a negative stored width would read as unset.
    m_grid->m_model->keepWidth(m_index, std::max(0.0, twipsWidth));
    m_grid->applyWidth(m_index);
}

bool DBGridColumn::Visible() const
{
    return m_grid->m_model->settings(m_index).visible;
}

void DBGridColumn::setVisible(bool visible)
{
    m_grid->m_model->keepVisible(m_index, visible);
    // The m_applying flag goes up before the header is touched and gets its former value back on
    // return, so a call made while it was already up does not lower it.
    const QScopedValueRollback<bool> guard(m_grid->m_applying, true);
    m_grid->setColumnHidden(m_index, !visible);
    m_grid->applyWidth(m_index);
}

int DBGridColumn::Alignment() const
{
    return m_grid->m_model->settings(m_index).alignment;
}

void DBGridColumn::setAlignment(int alignment)
{
    m_grid->m_model->setAlignment(m_index, alignment);
}

int DBGridColumn::HeadAlignment() const
{
    return m_grid->m_model->settings(m_index).headAlignment;
}

void DBGridColumn::setHeadAlignment(int alignment)
{
    m_grid->m_model->setHeadAlignment(m_index, alignment);
}

QString DBGridColumn::NumberFormat() const
{
    return m_grid->m_model->settings(m_index).numberFormat;
}

void DBGridColumn::setNumberFormat(const QString &format)
{
    m_grid->m_model->setNumberFormat(m_index, format);
}

QString DBGridColumn::DataField() const
{
    return m_grid->m_model->settings(m_index).dataField;
}

void DBGridColumn::setDataField(const QString &field)
{
    m_grid->m_model->setDataField(m_index, field);
}

QString DBGridColumn::Text() const
{
    const int row = m_grid->absoluteRow();
    return row < 0 ? QString() : m_grid->m_model->index(row, m_index).data(Qt::DisplayRole).toString();
}

QVariant DBGridColumn::Value() const
{
    const int row = m_grid->absoluteRow();
    return row < 0 ? QVariant() : m_grid->m_model->index(row, m_index).data(Qt::EditRole);
}

} // namespace ui
