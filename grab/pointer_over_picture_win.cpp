#include "grab/pointer_over_picture_win.h"

#include <algorithm>
#include <exception>

namespace quirtle {

void DrawPointerOver(TBitmap& picture, DesktopPixel origin, const PointerAtPress& pointer) {
    const PointerShape& shape = pointer.shape;
    if (shape.Empty() || picture.Empty())
        return;
    // The shape's rectangle in the picture, kept inside 32 bits: the picture lies within them.
    const auto inside = [](int64_t v) {
        return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    const int64_t left = int64_t{pointer.position.x} - origin.x - shape.hotspotX;
    const int64_t top = int64_t{pointer.position.y} - origin.y - shape.hotspotY;
    const RECT rect{inside(left), inside(top), inside(left + shape.width),
                    inside(top + shape.height)};
    try {
        picture.ChangePiece(rect, [&](const PixelRowsBgr& piece) {
            // The piece's top-left pixel is the first of the rectangle inside the picture.
            const DesktopPixel pieceOrigin{
                static_cast<int32_t>(origin.x + std::max<LONG>(rect.left, 0)),
                static_cast<int32_t>(origin.y + std::max<LONG>(rect.top, 0))};
            DrawPointer(shape, pointer.position, pieceOrigin, piece);
        });
    } catch (const std::exception&) {
        // The pointer is an addition to the capture: its failure costs only the pointer.
    }
}

}  // namespace quirtle
