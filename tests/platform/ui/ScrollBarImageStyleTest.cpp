#include "platform/ui/ScrollBarImageStyle.h"

#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionComplex>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The application's style, made again, noting the size of every device a scroll bar is painted on.
class NotingStyle : public QProxyStyle
{
public:
    NotingStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        if (control == CC_ScrollBar)
            devices.push_back(QSize(painter->device()->width(), painter->device()->height()));
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    mutable std::vector<QSize> devices;
};

// A style that paints only a translucent band down the middle of the bar: what lies under the bar shows through.
class SeeThroughStyle : public QProxyStyle
{
public:
    SeeThroughStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        if (control != CC_ScrollBar)
            return QProxyStyle::drawComplexControl(control, option, painter, widget);
        ++paints;
        painter->fillRect(option->rect.adjusted(3, 0, -3, 0), QColor(200, 30, 30, 120));
    }
    mutable int paints = 0;
};

// The bar as the window shows it: rendered over a coloured background, at the given pixel ratio.
QImage rendered(QScrollBar &bar, qreal ratio)
{
    QImage image(bar.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(40, 120, 220));
    bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

struct Bar
{
    std::string name;
    Qt::Orientation orientation;
    QSize size;
    int maximum;
    int value;
    bool enabled = true;
    qreal ratio = 1;
};

} // namespace

// A bar painted through images looks exactly as the style paints it directly, and no strip of a vertical bar is taller
// than the engine keeps on the painting thread.
TEST(ScrollBarImageStyle, TheImagesLookAsTheStylePaintsTheBar)
{
    const std::vector<Bar> bars = {
        {"a grid's bar at the top of a long list", Qt::Vertical, {14, 352}, 8324, 0},
        {"in the middle", Qt::Vertical, {14, 352}, 8324, 4000},
        {"at the end", Qt::Vertical, {14, 352}, 1181, 1181},
        {"a length no whole number of strips", Qt::Vertical, {17, 1001}, 50, 20},
        {"a short list's large handle", Qt::Vertical, {14, 300}, 3, 1},
        {"switched off", Qt::Vertical, {14, 352}, 100, 30, false},
        {"on a screen of twice the pixels", Qt::Vertical, {14, 352}, 500, 250, true, 2},
        {"shorter than a strip", Qt::Vertical, {14, 50}, 100, 50},
        {"a grid's horizontal bar", Qt::Horizontal, {488, 14}, 156, 40},
        {"a horizontal bar at its end", Qt::Horizontal, {300, 17}, 20, 20},
    };
    const auto base = std::make_unique<NotingStyle>();
    auto *noting = new NotingStyle;
    const auto images = std::make_unique<ui::ScrollBarImageStyle>(noting);
    for (const Bar &b : bars) {
        QScrollBar bar(b.orientation);
        bar.resize(b.size);
        bar.setRange(0, b.maximum);
        bar.setPageStep(12);
        bar.setValue(b.value);
        bar.setEnabled(b.enabled);
        bar.setStyle(base.get());
        const QImage direct = rendered(bar, b.ratio);
        bar.setStyle(images.get());
        noting->devices.clear();
        EXPECT_TRUE(rendered(bar, b.ratio) == direct) << b.name;
        const int lines = int(b.size.height() * b.ratio);
        const int strips = b.orientation == Qt::Vertical ? (lines + ui::ScrollBarImageStyle::kStripLines - 1)
                                                               / ui::ScrollBarImageStyle::kStripLines
                                                         : 1;
        EXPECT_EQ(int(noting->devices.size()), strips) << b.name;
        for (const QSize device : noting->devices)
            EXPECT_LE(device.height(), std::min(lines, ui::ScrollBarImageStyle::kStripLines)) << b.name;
    }
}

// A bar painted again as it stood is copied; one that moved is painted again.
TEST(ScrollBarImageStyle, ABarPaintedAgainAsItStoodIsCopied)
{
    auto *noting = new NotingStyle;
    const auto images = std::make_unique<ui::ScrollBarImageStyle>(noting);
    const auto direct = std::make_unique<NotingStyle>();
    QScrollBar bar(Qt::Vertical);
    bar.resize(14, 352);
    bar.setRange(0, 1000);
    bar.setStyle(images.get());
    const QImage first = rendered(bar, 1);
    const std::size_t painted = noting->devices.size();
    EXPECT_TRUE(rendered(bar, 1) == first);
    EXPECT_EQ(noting->devices.size(), painted);
    bar.setValue(500);
    const QImage moved = rendered(bar, 1);
    EXPECT_GT(noting->devices.size(), painted);
    EXPECT_FALSE(moved == first);
    bar.setStyle(direct.get());
    EXPECT_TRUE(rendered(bar, 1) == moved);
}

// A bar the style leaves to show through is painted directly, over what lies under it.
TEST(ScrollBarImageStyle, ABarThatShowsThroughIsPaintedDirectly)
{
    QScrollBar bar(Qt::Vertical);
    bar.resize(14, 352);
    bar.setRange(0, 100);
    const auto base = std::make_unique<SeeThroughStyle>();
    bar.setStyle(base.get());
    const QImage direct = rendered(bar, 1);
    auto *seeThrough = new SeeThroughStyle;
    const auto images = std::make_unique<ui::ScrollBarImageStyle>(seeThrough);
    bar.setStyle(images.get());
    EXPECT_TRUE(rendered(bar, 1) == direct);
    // Painted again as it stood, it is painted directly at once, without trying images again.
    const int paints = seeThrough->paints;
    EXPECT_TRUE(rendered(bar, 1) == direct);
    EXPECT_EQ(seeThrough->paints, paints + 1);
}

TEST(ScrollBarImageStyle, AGridsBarsArePaintedThroughImages)
{
    ui::DBGrid grid;
    for (const QScrollBar *bar : {grid.verticalScrollBar(), grid.horizontalScrollBar()})
        EXPECT_NE(dynamic_cast<ui::ScrollBarImageStyle *>(bar->style()), nullptr);
}
