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
    return grid_->model_->headerData(index_, Qt::Horizontal).toString();
}

void DBGridColumn::setCaption(const QString &caption)
{
    grid_->model_->setCaption(index_, caption);
}

double DBGridColumn::Width() const
{
    const double width = grid_->model_->settings(index_).width;
    return width >= 0 ? width : toTwips(double(grid_->columnWidth(index_)));
}

void DBGridColumn::setWidth(double twipsWidth)
{
    grid_->model_->keepWidth(index_, std::max(0.0, twipsWidth));
    grid_->applyWidth(index_);
}

bool DBGridColumn::Visible() const
{
    return grid_->model_->settings(index_).visible;
}

void DBGridColumn::setVisible(bool visible)
{
    grid_->model_->keepVisible(index_, visible);
    const QScopedValueRollback<bool> guard(grid_->applying_, true);
    grid_->setColumnHidden(index_, !visible);
    grid_->applyWidth(index_);
}

int DBGridColumn::Alignment() const
{
    return grid_->model_->settings(index_).alignment;
}

void DBGridColumn::setAlignment(int alignment)
{
    grid_->model_->setAlignment(index_, alignment);
}

int DBGridColumn::HeadAlignment() const
{
    return grid_->model_->settings(index_).headAlignment;
}

void DBGridColumn::setHeadAlignment(int alignment)
{
    grid_->model_->setHeadAlignment(index_, alignment);
}

QString DBGridColumn::NumberFormat() const
{
    return grid_->model_->settings(index_).numberFormat;
}

void DBGridColumn::setNumberFormat(const QString &format)
{
    grid_->model_->setNumberFormat(index_, format);
}

QString DBGridColumn::DataField() const
{
    return grid_->model_->settings(index_).dataField;
}

void DBGridColumn::setDataField(const QString &field)
{
    grid_->model_->setDataField(index_, field);
}

QString DBGridColumn::Text() const
{
    const int row = grid_->absoluteRow();
    return row < 0 ? QString() : grid_->model_->index(row, index_).data(Qt::DisplayRole).toString();
}

QVariant DBGridColumn::Value() const
{
    const int row = grid_->absoluteRow();
    return row < 0 ? QVariant() : grid_->model_->index(row, index_).data(Qt::EditRole);
}

} // namespace ui
