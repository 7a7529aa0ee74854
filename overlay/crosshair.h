#pragma once
// The overlay's crosshair: a full-height column and a full-width row through a point, each
// pixel replaced by its bitwise inverse. The crossing pixel is inverted twice and keeps its
// colour. Inverting again at the same point removes the lines, so nothing needs saving.
#include <array>
#include <cstdint>

#include "pixels/pixel_rows.h"
#include "grab/screen_geometry.h"

namespace quirtle {

// Replaces the pixel's blue, green and red bytes by their bitwise inverse.
inline void InvertPixel(uint8_t* pixel) {
    pixel[0] = static_cast<uint8_t>(~pixel[0]);
    pixel[1] = static_cast<uint8_t>(~pixel[1]);
    pixel[2] = static_cast<uint8_t>(~pixel[2]);
}

// Inverts the lines through point in the picture; lines outside the picture are not drawn.
void InvertCrosshair(const PixelRows24& picture, ScreenPoint point);

// The two screen rectangles the lines through point cover on the area: the column, then the
// row. Either is empty when its line lies outside the area.
std::array<ScreenRect, 2> CrosshairLines(ScreenPoint point, const ScreenRect& area);

}  // namespace quirtle
