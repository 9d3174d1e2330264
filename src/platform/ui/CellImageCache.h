#pragma once

#include <QCache>
#include <QFont>
#include <QImage>
#include <QSet>
#include <QStyleOptionViewItem>

class QPainter;
class QWidget;

namespace ui {

// Keeps what the style painted into a grid's text cells, so that a cell painted again with the same text, size,
// state and colours is copied rather than laid out, elided and drawn again: a grid repaints every visible cell at
// each refresh of its list, mostly with what it showed before.
//
// Only cells the style paints whole and alone are kept: text without icon or check box, on a plain background, with
// a painter that only moves. A kept cell is the style's own pixels over the background the view paints beneath it, so
// it looks exactly as the style would paint it now; anything else is painted by the style as it comes. A cell is
// kept the second time it comes, so that a list passed through once (each keystroke of a search shows other rows)
// costs no copy of each of its cells.
class CellImageCache
{
public:
    explicit CellImageCache(int maxBytes = 4 << 20);

    // `viewOption` is what the view gave the delegate, `cell` the same once the delegate filled it from the model.
    // Returns false where the cell is not one to keep, or comes for the first time: the caller paints it itself.
    bool paint(QPainter *painter, const QStyleOptionViewItem &viewOption, const QStyleOptionViewItem &cell,
               const QWidget *view);

    struct Key
    {
        QString text;
        QFont font;
        QSize size;
        qint64 palette = 0;
        QRgb background = 0;
        qreal pixelRatio = 1;
        int viewState = 0;
        int state = 0;
        int features = 0;
        int alignment = 0;
        int elide = 0;
        int direction = 0;
        int position = 0;
        bool decorationSelected = false;
        QImage::Format format = QImage::Format_Invalid;
        const QStyle *style = nullptr;

        bool operator==(const Key &other) const = default;
    };

private:
    QCache<Key, QImage> m_images;
    QSet<size_t> m_seen; // the hashes of the keys of cells that came once and were not kept
};

size_t qHash(const CellImageCache::Key &key, size_t seed = 0) noexcept;

} // namespace ui
