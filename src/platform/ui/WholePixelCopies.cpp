/*
 * Tells whether an image painted beforehand can be copied through a painter without changing a
 * pixel, and at what pixel ratio to paint it.
 */
#include "platform/ui/WholePixelCopies.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace ui {

qreal targetPixelRatio(const QPainter &painter)
{
    // The engine's device comes first because it can differ from the painter's own when painting
    // is redirected.
    const QPaintDevice *device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!device)
        device = painter.device();
    return device ? device->devicePixelRatio() : 1.0;
}

bool copiesLandOnWholePixels(const QPainter &painter)
{
    const QTransform &moved = painter.worldTransform();
    // Transform types are ordered by complexity, so anything above a translation scales, turns or
    // skews. A shift of 0.5 fails here, as does a target ratio of 1.25 below.
    if (moved.type() > QTransform::TxTranslate || moved.dx() != std::round(moved.dx())
        || moved.dy() != std::round(moved.dy()) || painter.opacity() != 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const qreal ratio = targetPixelRatio(painter);
    return ratio == std::round(ratio);
}

} // namespace ui
