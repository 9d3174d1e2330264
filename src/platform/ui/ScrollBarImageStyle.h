#pragma once

#include <QHash>
#include <QImage>
#include <QProxyStyle>
#include <QRect>
#include <QStyleOptionSlider>

#include <utility>
#include <vector>

namespace ui {

// Paints a grid's scroll bars through images. A list that changes length (each keystroke of a search) paints both
// bars again whole: the one whose range changed, and the other too, which the view stacks anew over its rows. The
// raster engine splits a fill of more than about a hundred spans (the lines of a fill across a bar, the pixels of a
// line along it) between worker threads and waits for them, which cost more than the pixels. So each bar is painted
// into an image, a vertical one in strips of a few dozen lines each, so that every fill stays on the painting thread,
// and the last image of each bar is kept: a bar painted again as it stood is copied.
//
// The pixels are the base style's own: each image holds the style's painting of the whole bar, moved up to it, and is
// used only where the style covered every pixel of it; a bar the style leaves to show through anywhere, a painter that
// would not lay the copies on whole pixels, and every other control are painted by the base style directly.
class ScrollBarImageStyle : public QProxyStyle
{
public:
    // base: the style whose pixels are copied; owned by this style.
    explicit ScrollBarImageStyle(QStyle *base);

    // One for the process, over a style of the application's own kind and owned by the application; null where the
    // application's style cannot be made again by its name (the bars then keep the application's style).
    static QStyle *shared();

    // The most device lines a strip of a vertical bar holds: fills of fewer spans stay on the painting thread.
    static constexpr int kStripLines = 64;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

private:
    using Strips = std::vector<std::pair<QRect, QImage>>;
    struct Kept
    {
        QStyleOptionSlider bar;
        qreal ratio = 0;
        Strips strips; // none: the bar as it stands shows through, and is painted directly
    };
    // The bar's pixels in strips, or nothing where the style left any pixel to show through.
    Strips paintStrips(const QStyleOptionSlider &bar, const QPainter &painter, const QWidget *widget, int ratio) const;
    void forget(QObject *bar);

    // By the bar, as a plain object: a bar's images go when it is destroyed, past being a widget.
    mutable QHash<const QObject *, Kept> m_kept;
};

} // namespace ui
