#include "common/ListTabStops.h"

#include "support/CaseName.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// -------------------------------------------------------------- tab stops

struct TabCase
{
    const char *name;
    QList<int> stops;
    QString text;             // pieces of "i", narrower than any gap below
    QList<int> expectedUnits; // left edge of each piece in dialog units
};

class TabStopTable : public ::testing::TestWithParam<TabCase>
{
};

TEST_P(TabStopTable, PlacesPiecesAtTheStops)
{
    const TabCase &c = GetParam();
    common::ListTabStopDelegate delegate;
    delegate.setTabStops(c.stops);
    const QFontMetricsF metrics{QFont()};
    const qreal unit = common::ListTabStopDelegate::dialogUnit(metrics);
    ASSERT_GT(unit, 0);
    const QList<qreal> offsets = delegate.pieceOffsets(c.text, metrics);
    ASSERT_EQ(offsets.size(), c.expectedUnits.size());
    for (qsizetype i = 0; i < offsets.size(); ++i)
        EXPECT_DOUBLE_EQ(offsets[i], c.expectedUnits[i] * unit) << "piece " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Stops, TabStopTable,
    ::testing::Values(TabCase{"NoStopsEvery32Units", {}, "i\ti\ti", {0, 32, 64}},
                      TabCase{"OneStopRepeats", {28}, "i\ti\ti", {0, 28, 56}},
                      TabCase{"EmptyPiecesTakeTheirStops", {28}, "\t\ti", {0, 28, 56}},
                      TabCase{"PastTheLastStopTheLastGapRepeats", {10, 30}, "i\ti\ti\ti\ti", {0, 10, 30, 50, 70}},
                      TabCase{"EachPieceAtItsStop", {12, 20, 44}, "i\ti\ti\ti", {0, 12, 20, 44}},
                      TabCase{"NoTabOnePiece", {28}, "i", {0}}),
    support::CaseNamed());

TEST(SetListTabStops, ATooWidePieceMovesToTheNextStop)
{
    common::ListTabStopDelegate delegate;
    delegate.setTabStops({8});
    const QFontMetricsF metrics{QFont()};
    const qreal unit = common::ListTabStopDelegate::dialogUnit(metrics);
    const QString wide = "WWWWWWWWWW";
    const QList<qreal> offsets = delegate.pieceOffsets(wide + "\tx", metrics);
    const qreal width = metrics.horizontalAdvance(wide);
    EXPECT_GT(offsets[1], width);
    EXPECT_LE(offsets[1] - width, 8 * unit);
    const double stops = offsets[1] / (8 * unit);
    EXPECT_NEAR(stops, std::round(stops), 1e-9);
}

TEST(SetListTabStops, RefusesBadStopsAndKeepsTheFormerOnes)
{
    QListWidget list;
    EXPECT_FALSE(common::SetListTabStops(nullptr, {28}));
    ASSERT_TRUE(common::SetListTabStops(&list, {28}));
    auto *delegate = qobject_cast<common::ListTabStopDelegate *>(list.itemDelegate());
    ASSERT_NE(delegate, nullptr);

    const QList<QList<int>> bad = {{0}, {-4}, {40, 20}, {20, 20}};
    for (const QList<int> &stops : bad) {
        EXPECT_FALSE(common::SetListTabStops(&list, stops));
        EXPECT_EQ(delegate->tabStops(), QList<int>{28});
    }
    // A second call changes the same delegate rather than stacking new ones.
    ASSERT_TRUE(common::SetListTabStops(&list, {10, 30}));
    EXPECT_EQ(list.itemDelegate(), delegate);
    EXPECT_EQ(delegate->tabStops(), (QList<int>{10, 30}));
    EXPECT_TRUE(common::SetListTabStops(&list, {}));
}

// Left-most column of the list's rendered viewport holding text: dark ink, as
// opposed to the light frame the style draws around the current line.
int firstInkColumn(QListWidget &list)
{
    QApplication::processEvents(); // the delayed layout of the lines
    const QImage image = list.viewport()->grab().toImage();
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y).lightness() < 100)
                return x;
        }
    }
    return -1;
}

TEST(SetListTabStops, TheListDrawsTheSecondColumnAtTheStop)
{
    QListWidget list;
    list.resize(600, 80);
    list.addItem("\tMMMM"); // nothing before the tab: the only ink is the second column
    list.show();
    const qreal unit = common::ListTabStopDelegate::dialogUnit(QFontMetricsF(list.font()));

    ASSERT_TRUE(common::SetListTabStops(&list, {28}));
    const int at28 = firstInkColumn(list);
    ASSERT_TRUE(common::SetListTabStops(&list, {56}));
    const int at56 = firstInkColumn(list);
    ASSERT_GE(at28, 0) << "nothing was drawn";
    EXPECT_NEAR(at56 - at28, 28 * unit, 1.5);
    EXPECT_GE(at28, 28 * unit - 1);

    // The line's width follows the stops, so a scrolling list can reach the column.
    auto *delegate = list.itemDelegate();
    QStyleOptionViewItem option;
    option.initFrom(&list);
    const QModelIndex index = list.model()->index(0, 0);
    const int wide = delegate->sizeHint(option, index).width();
    ASSERT_TRUE(common::SetListTabStops(&list, {28}));
    EXPECT_NEAR(wide - delegate->sizeHint(option, index).width(), 28 * unit, 1.5);
}

} // namespace
