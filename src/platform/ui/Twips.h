#pragma once

#include <cmath>

namespace ui {

// The windows are laid out in twips, the unit their sizes were designed in: 1440 to the inch, 15 to a pixel at the
// 96 dpi the design assumes. Conversions round to the nearest whole pixel, halves away from zero, so a control placed
// left of the window (a negative twips position) lands as far out as its mirror image would.
inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels.
constexpr int twips(int value)
{
    return value >= 0 ? (value + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-value + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

// Twips given as a fraction (column widths are single-precision twips) to pixels.
inline int twips(double value)
{
    return int(std::lround(value / kTwipsPerPixel));
}

// Pixels to twips.
constexpr int toTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

inline double toTwips(double pixels)
{
    return pixels * kTwipsPerPixel;
}

} // namespace ui
