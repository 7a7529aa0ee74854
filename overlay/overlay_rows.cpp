/*
 * Copies the span out of the grab first and changes only the copy, so the same row can be made
 * again for a later paint.
 */
#include "overlay/overlay_rows.h"

#include <cstddef>
#include <cstring>

#include "overlay/brightness.h"
#include "overlay/crosshair.h"

namespace quirtle {

void OverlayRowSpan(const uint8_t* grabRow, int bytesPerPixel, int32_t y, int32_t left,
                    int32_t right, int32_t delta, const std::vector<ScreenPoint>& crosshairs,
                    uint8_t* out) {
    // A reversed span, such as 5 to 3, would turn -2 into a huge size_t below.
    if (right <= left)
        return;
    const size_t pixelBytes = static_cast<size_t>(bytesPerPixel);
    const size_t bytes = static_cast<size_t>(right - left) * pixelBytes;
    std::memcpy(out, grabRow + static_cast<size_t>(left) * pixelBytes, bytes);
    // The unused fourth byte is darkened too: nothing shows it, and one pass stays one pass.
    AddSaturated(out, bytes, delta);
    // Two crosshairs sharing a row invert its pixels twice, which restores them except at the two
    // crossings.
    for (const ScreenPoint& cross : crosshairs) {
        if (cross.y == y) {
            for (int32_t x = left; x < right; ++x) {
                if (x != cross.x)
                    InvertPixel(out + static_cast<size_t>(x - left) * pixelBytes);
            }
        } else if (cross.x >= left && cross.x < right) {
            InvertPixel(out + static_cast<size_t>(cross.x - left) * pixelBytes);
        }
    }
}

}  // namespace quirtle
