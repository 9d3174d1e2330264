#pragma once

#include <QtGlobal>

class QPainter;

namespace ui {

// The pixel ratio of what the painter's pixels end in: a widget rendered into an image of twice the pixels paints
// through a painter whose widget says one.
qreal targetPixelRatio(const QPainter &painter);

// True where pixels painted into an image at the target's pixel ratio and copied through the painter land exactly as
// painting them there directly would: the painter only moves, by whole pixels, lays pixels on as they are (full
// opacity, source over), and its target has a whole pixel ratio.
bool copiesLandOnWholePixels(const QPainter &painter);

} // namespace ui
