/*
 * Compares a table painted through CellImageCache with the same table painted by the style alone,
 * pixel by pixel. Two views share one model and the same setup, and differ only in their delegate:
 * one always draws through the style, the other asks the cache first and falls back to the style.
 * Each change is applied once to the model, then both views are rendered at normal and at double
 * pixel density.
 */
#include "platform/ui/CellImageCache.h"

#include <QFont>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Marks one row selected and one cell focused the way the grid's own delegate does, whatever the view's state.
class MarkingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state.setFlag(QStyle::State_Selected, index.row() == 1);
        option->state.setFlag(QStyle::State_HasFocus, index.row() == 1 && index.column() == 1);
    }
};

class KeepingDelegate : public MarkingDelegate
{
public:
    KeepingDelegate(QTableView *view) : MarkingDelegate(view), m_view(view) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        // The cache receives both the view's option and this completed copy, which carries the
        // cell's text, font and marking. The copy is needed because the option passed in is const.
        initStyleOption(&cell, index);
        if (m_cells.paint(painter, option, cell, m_view))
            ++kept;
        else
            m_view->style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, m_view);
    }
    // Counts the cells the cache painted itself. It is mutable, like the cache, because paint() is
    // const in Qt's delegate interface.
    mutable int kept = 0;

private:
    QTableView *m_view;
    mutable ui::CellImageCache m_cells;
};

void setUp(QTableView &view, QStandardItemModel &model)
{
    view.setModel(&model);
    view.setWordWrap(false);
    view.setAlternatingRowColors(true);
    view.verticalHeader()->hide();
    view.resize(360, 200);
    view.setColumnWidth(0, 60);
    view.setColumnWidth(1, 120);
    view.setColumnWidth(2, 90);
}

struct Change
{
    std::string name;
    std::function<void(QStandardItemModel &)> apply;
};

} // namespace

// A kept cell must look exactly as the style paints it, on the first paint and when copied again, through every change
// a list makes between repaints.
TEST(CellImageCache, KeptCellsLookAsTheStylePaintsThem)
{
    QStandardItemModel model(6, 3);
    for (int row = 0; row < model.rowCount(); ++row) {
        model.setItem(row, 0, new QStandardItem(QStringLiteral("K%1").arg(row)));
        model.setItem(row, 1, new QStandardItem(QStringLiteral("Müşteri Şükrü Ağaoğlu %1 İçel").arg(row)));
        auto *amount = new QStandardItem(QStringLiteral("%1,50").arg(row * 1250));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model.setItem(row, 2, amount);
    }
    // An empty text and a centred one add cells that differ from the rest of their column.
    model.item(3, 1)->setText(QString());
    model.item(4, 0)->setTextAlignment(Qt::AlignCenter);

    QTableView painted;
    setUp(painted, model);
    painted.setItemDelegate(new MarkingDelegate(&painted));
    QTableView keeping;
    setUp(keeping, model);
    auto *delegate = new KeepingDelegate(&keeping);
    keeping.setItemDelegate(delegate);

    // The changes add up, since the model is never reset. The first three alter nothing, so the
    // same cells are painted repeatedly and copies can be compared as well as first paints.
    const std::vector<Change> changes = {
        {"as filled", [](QStandardItemModel &) {}},
        {"painted again unchanged", [](QStandardItemModel &) {}},
        {"painted a third time", [](QStandardItemModel &) {}},
        {"a text changed", [](QStandardItemModel &m) { m.item(1, 1)->setText(QStringLiteral("Başka")); }},
        {"a bold font",
         [](QStandardItemModel &m) {
             QFont bold = m.item(2, 1)->font();
             bold.setBold(true);
             m.item(2, 1)->setFont(bold);
         }},
        {"an icon beside the text",
         [](QStandardItemModel &m) {
             QPixmap square(8, 8);
             square.fill(Qt::red);
             m.item(0, 1)->setIcon(QIcon(square));
         }},
        {"a coloured background", [](QStandardItemModel &m) { m.item(5, 2)->setBackground(Qt::yellow); }},
    };
    for (const Change &change : changes) {
        change.apply(model);
        // Both images are brought to one pixel format, so that only a difference in colour can
        // make them unequal.
        const QImage expected = painted.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage actual = keeping.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(actual == expected) << change.name;
        // Rendered into an image of twice the pixels, whatever the widget's own screen has.
        const auto twice = [](QTableView &view) {
            QImage image(view.viewport()->size() * 2, QImage::Format_RGB32);
            // With a ratio of 2 the view keeps its logical size but each cell covers four times
            // the pixels, so a copy made for the normal density would not match.
            image.setDevicePixelRatio(2);
            view.viewport()->render(&image);
            return image;
        };
        EXPECT_TRUE(twice(keeping) == twice(painted)) << change.name << " at twice the pixels";
    }
    // Without this the test would also pass if the cache declined every cell and the style drew
    // them all.
    EXPECT_GT(delegate->kept, 0);
}
