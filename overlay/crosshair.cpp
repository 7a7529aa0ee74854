/*
 * Inverts the crosshair's pixels in a picture and, separately, works out the screen strips it
 * covers; each line is clipped by itself, so a point beside the picture can still give one line.
 */
#include "overlay/crosshair.h"

#include <cstddef>

namespace quirtle {

void InvertCrosshair(const PixelRows24& picture, ScreenPoint point) {
    const bool columnInside = point.x >= 0 && point.x < picture.width;
    const bool rowInside = point.y >= 0 && point.y < picture.height;
    if (columnInside) {
        for (int32_t y = 0; y < picture.height; ++y) {
            // Both loops skip the crossing pixel, which has the same effect as inverting it twice.
            if (y != point.y || !rowInside)
                InvertPixel(picture.Row(y) + static_cast<size_t>(point.x) * 3);
        }
    }
    if (rowInside) {
        uint8_t* row = picture.Row(point.y);
        for (int32_t x = 0; x < picture.width; ++x) {
            if (x != point.x)
                InvertPixel(row + static_cast<size_t>(x) * 3);
        }
    }
}

std::array<ScreenRect, 2> CrosshairLines(ScreenPoint point, const ScreenRect& area) {
    return {Intersection({point.x, area.top, point.x + 1, area.bottom}, area),
            Intersection({area.left, point.y, area.right, point.y + 1}, area)};
}

}  // namespace quirtle
