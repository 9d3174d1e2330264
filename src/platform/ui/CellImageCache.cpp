#include "platform/ui/CellImageCache.h"

#include "platform/ui/WholePixelCopies.h"

#include <QAbstractScrollArea>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

#include <memory>

namespace ui {

namespace {

// Hashes of cells seen once, forgotten all together past this many: a few screens of cells.
constexpr qsizetype kMostSeen = 4096;

// The format the cell's pixels end in: kept cells are drawn in it, so that text is blended as it would be there.
QImage::Format targetFormat(QPainter *painter)
{
    const QPaintDevice *device = painter->paintEngine() ? painter->paintEngine()->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Image)
        return static_cast<const QImage *>(device)->format();
    if (device && device->devType() == QInternal::Pixmap && !static_cast<const QPixmap *>(device)->hasAlphaChannel())
        return QImage::Format_RGB32;
    return QImage::Format_ARGB32_Premultiplied;
}

} // namespace

CellImageCache::CellImageCache(int maxBytes) : m_images(maxBytes)
{
}

bool CellImageCache::paint(QPainter *painter, const QStyleOptionViewItem &viewOption, const QStyleOptionViewItem &cell,
                           const QWidget *view)
{
    constexpr auto notAlone = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                              | QStyleOptionViewItem::WrapText;
    const auto *area = qobject_cast<const QAbstractScrollArea *>(view);
    if (!area || view->testAttribute(Qt::WA_StyleSheet) || (cell.features & notAlone)
        || cell.backgroundBrush.style() != Qt::NoBrush || (cell.state & QStyle::State_Editing) || cell.rect.isEmpty())
        return false;
    if (!copiesLandOnWholePixels(*painter))
        return false;
    const qreal ratio = targetPixelRatio(*painter);
    // What the view's viewport has under its cells: its own background, filled before the cells are painted.
    const QWidget *viewport = area->viewport();
    const QBrush &under = viewport->palette().brush(viewport->backgroundRole());
    if (!viewport->autoFillBackground() || under.style() != Qt::SolidPattern || under.color().alpha() != 255)
        return false;

    const QStyle *style = view->style();
    Key key{cell.text,
            cell.font,
            cell.rect.size(),
            cell.palette.cacheKey(),
            under.color().rgba(),
            ratio,
            int(viewOption.state),
            int(cell.state),
            int(cell.features),
            int(cell.displayAlignment),
            int(cell.textElideMode),
            int(cell.direction),
            int(cell.viewItemPosition),
            cell.showDecorationSelected,
            targetFormat(painter),
            style};
    if (const QImage *kept = m_images.object(key)) {
        painter->drawImage(cell.rect.topLeft(), *kept);
        return true;
    }

    const size_t hash = qHash(key);
    if (!m_seen.contains(hash)) {
        if (m_seen.size() >= kMostSeen)
            m_seen.clear();
        m_seen.insert(hash);
        return false;
    }
    m_seen.remove(hash);
    auto image = std::make_unique<QImage>(cell.rect.size() * ratio, key.format);
    image->setDevicePixelRatio(ratio);
    image->fill(under.color());
    {
        QPainter onImage(image.get());
        onImage.setRenderHints(painter->renderHints());
        onImage.translate(-cell.rect.topLeft());
        // The view paints the row's panel under each cell with the option it gives the delegate.
        style->drawPrimitive(QStyle::PE_PanelItemViewRow, &viewOption, &onImage, view);
        style->drawControl(QStyle::CE_ItemViewItem, &cell, &onImage, view);
    }
    painter->drawImage(cell.rect.topLeft(), *image);
    const qsizetype bytes = image->sizeInBytes();
    m_images.insert(key, image.release(), bytes); // the cache owns it, and drops it at once should it be too big
    return true;
}

size_t qHash(const CellImageCache::Key &key, size_t seed) noexcept
{
    return qHashMulti(seed, key.text, key.font, key.size.width(), key.size.height(), key.palette, key.background,
                      key.viewState, key.state, key.features, key.alignment);
}

} // namespace ui
