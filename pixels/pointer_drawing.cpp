#include "pixels/pointer_drawing.h"

#include <algorithm>

namespace quirtle {

namespace {

// Whether the shape's pixels are all there for its blend, so none is read beyond them.
bool Complete(const PointerShape& shape) {
    const size_t count = static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height);
    return shape.colour.size() == 4 * count &&
           (shape.blend == PointerShape::Blend::alpha || shape.keep.size() == count);
}

}  // namespace

void DrawPointer(const PointerShape& shape, DesktopPixel position, DesktopPixel origin,
                 const PixelRowsBgr& picture) {
    if (shape.Empty() || picture.width <= 0 || picture.height <= 0 || !Complete(shape))
        return;
    // The shape's top-left corner in the picture; 64 bits, as positions far apart may not fit 32.
    const int64_t left = int64_t{position.x} - origin.x - shape.hotspotX;
    const int64_t top = int64_t{position.y} - origin.y - shape.hotspotY;
    const int64_t firstX = std::max<int64_t>(left, 0);
    const int64_t endX = std::min<int64_t>(left + shape.width, picture.width);
    const int64_t firstY = std::max<int64_t>(top, 0);
    const int64_t endY = std::min<int64_t>(top + shape.height, picture.height);
    const bool alpha = shape.blend == PointerShape::Blend::alpha;
    for (int64_t y = firstY; y < endY; ++y) {
        uint8_t* row = picture.Row(static_cast<int32_t>(y));
        const size_t shapeRow = static_cast<size_t>(y - top) * static_cast<size_t>(shape.width);
        for (int64_t x = firstX; x < endX; ++x) {
            const size_t i = shapeRow + static_cast<size_t>(x - left);
            const uint8_t* colour = &shape.colour[4 * i];
            uint8_t* pixel = row + x * picture.bytesPerPixel;
            if (alpha) {
                const unsigned a = colour[3];
                for (int c = 0; c < 3; ++c)
                    pixel[c] =
                        static_cast<uint8_t>((colour[c] * a + pixel[c] * (255 - a) + 127) / 255);
            } else {
                const uint8_t kept = shape.keep[i] ? 0xFF : 0x00;
                for (int c = 0; c < 3; ++c)
                    pixel[c] = static_cast<uint8_t>((pixel[c] & kept) ^ colour[c]);
            }
        }
    }
}

}  // namespace quirtle
