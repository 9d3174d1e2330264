#include "platform/ui/ScrollBarImageStyle.h"

#include "platform/ui/WholePixelCopies.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

bool everyPixelOpaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (!std::all_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; }))
            return false;
    }
    return true;
}

// Everything of a bar's option the style paints from.
bool sameBar(const QStyleOptionSlider &a, const QStyleOptionSlider &b)
{
    return a.rect == b.rect && a.state == b.state && a.direction == b.direction
           && a.palette.cacheKey() == b.palette.cacheKey() && a.fontMetrics == b.fontMetrics
           && a.subControls == b.subControls && a.activeSubControls == b.activeSubControls
           && a.orientation == b.orientation && a.minimum == b.minimum && a.maximum == b.maximum
           && a.sliderPosition == b.sliderPosition && a.sliderValue == b.sliderValue && a.singleStep == b.singleStep
           && a.pageStep == b.pageStep && a.upsideDown == b.upsideDown;
}

} // namespace

ScrollBarImageStyle::ScrollBarImageStyle(QStyle *base) : QProxyStyle(base)
{
}

QStyle *ScrollBarImageStyle::shared()
{
    static QPointer<ScrollBarImageStyle> style;
    if (!style && qApp) {
        QStyle *const application = QApplication::style();
        QStyle *const base = application ? QStyleFactory::create(application->name()) : nullptr;
        if (!base)
            return nullptr;
        style = new ScrollBarImageStyle(base);
        style->setParent(qApp);
    }
    return style;
}

void ScrollBarImageStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // A widget is polished again at each change of its style or palette: one connection serves them all.
    connect(widget, &QObject::destroyed, this, &ScrollBarImageStyle::forget, Qt::UniqueConnection);
}

void ScrollBarImageStyle::forget(QObject *bar)
{
    m_kept.remove(bar);
}

void ScrollBarImageStyle::unpolish(QWidget *widget)
{
    disconnect(widget, &QObject::destroyed, this, &ScrollBarImageStyle::forget);
    forget(widget);
    QProxyStyle::unpolish(widget);
}

void ScrollBarImageStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                             QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar || !widget || !painter || bar->rect.isEmpty()
        || !copiesLandOnWholePixels(*painter))
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    const qreal ratio = targetPixelRatio(*painter);
    Kept &kept = m_kept[widget];
    if (kept.ratio != ratio || !sameBar(kept.bar, *bar)) {
        kept.strips = paintStrips(*bar, *painter, widget, int(ratio));
        kept.bar = *bar;
        kept.ratio = ratio;
    }
    if (kept.strips.empty())
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    for (const auto &[strip, image] : kept.strips)
        painter->drawImage(strip.topLeft(), image);
}

ScrollBarImageStyle::Strips ScrollBarImageStyle::paintStrips(const QStyleOptionSlider &bar, const QPainter &painter,
                                                             const QWidget *widget, int ratio) const
{
    // A vertical bar is cut across its length; a horizontal one is no more lines high than a strip, and is painted
    // whole (cut along its length, the style's lines would end otherwise at the cuts).
    const QRect &whole = bar.rect;
    const int step = bar.orientation == Qt::Vertical ? std::max(1, kStripLines / std::max(1, ratio)) : whole.height();
    Strips strips;
    for (int top = whole.top(); top <= whole.bottom(); top += step) {
        const QRect strip(whole.left(), top, whole.width(), std::min(step, whole.bottom() - top + 1));
        QImage image(strip.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            // The style finds the painter as the widget's painter stood: the same pen, brush and font.
            QPainter onImage(&image);
            onImage.setRenderHints(painter.renderHints());
            onImage.setPen(painter.pen());
            onImage.setBrush(painter.brush());
            onImage.setFont(painter.font());
            onImage.setBackground(painter.background());
            onImage.setBackgroundMode(painter.backgroundMode());
            onImage.setLayoutDirection(painter.layoutDirection());
            onImage.translate(-strip.topLeft());
            onImage.setBrushOrigin(painter.brushOrigin());
            QProxyStyle::drawComplexControl(CC_ScrollBar, &bar, &onImage, widget);
        }
        if (!everyPixelOpaque(image))
            return {};
        // Whole pixels with nothing to blend: copied line by line where the device's format is the same.
        image.reinterpretAsFormat(QImage::Format_RGB32);
        strips.emplace_back(strip, std::move(image));
    }
    return strips;
}

} // namespace ui
