#include "pixels/pointer_shape.h"

#include <algorithm>

namespace quirtle {

namespace {

// Whether the bitmap has pixels and exactly the bytes its size needs.
bool HoldsItsPixels(const PointerBitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > kLargestPointerSide ||
        bitmap.height > 2 * kLargestPointerSide)
        return false;
    return bitmap.pixels.size() == 4 * static_cast<size_t>(bitmap.width) * bitmap.height;
}

bool BitSet(const PointerBitmap& mask, int32_t x, int32_t y) {
    const uint8_t* pixel = &mask.pixels[4 * (static_cast<size_t>(y) * mask.width + x)];
    return (pixel[0] | pixel[1] | pixel[2]) != 0;
}

PointerShape ColourShape(const PointerBitmap& mask, const PointerBitmap& colour) {
    PointerShape shape;
    shape.width = colour.width;
    shape.height = colour.height;
    shape.colour = colour.pixels;
    bool anyAlpha = false;
    for (size_t i = 3; i < shape.colour.size() && !anyAlpha; i += 4)
        anyAlpha = shape.colour[i] != 0;
    if (anyAlpha) {
        shape.blend = PointerShape::Blend::alpha;
        return shape;
    }
    // A colour cursor without alpha is drawn as the system always drew it: through its mask.
    shape.blend = PointerShape::Blend::masks;
    shape.keep.resize(static_cast<size_t>(shape.width) * shape.height);
    for (int32_t y = 0; y < shape.height; ++y) {
        for (int32_t x = 0; x < shape.width; ++x) {
            const bool inMask = x < mask.width && y < mask.height;
            shape.keep[static_cast<size_t>(y) * shape.width + x] = !inMask || BitSet(mask, x, y);
        }
    }
    return shape;
}

PointerShape MonochromeShape(const PointerBitmap& masks) {
    PointerShape shape;
    shape.width = masks.width;
    shape.height = masks.height / 2;  // the AND mask above, the XOR mask below
    if (shape.Empty())
        return {};
    shape.blend = PointerShape::Blend::masks;
    shape.colour.resize(4 * static_cast<size_t>(shape.width) * shape.height);
    shape.keep.resize(static_cast<size_t>(shape.width) * shape.height);
    for (int32_t y = 0; y < shape.height; ++y) {
        for (int32_t x = 0; x < shape.width; ++x) {
            const size_t i = static_cast<size_t>(y) * shape.width + x;
            shape.keep[i] = BitSet(masks, x, y);
            const uint8_t flip = BitSet(masks, x, y + shape.height) ? 0xFF : 0x00;
            std::fill_n(&shape.colour[4 * i], 3, flip);
        }
    }
    return shape;
}

}  // namespace

PointerShape PointerShapeFromBitmaps(const PointerBitmap& mask, const PointerBitmap* colour,
                                     int32_t hotspotX, int32_t hotspotY) {
    if (!HoldsItsPixels(mask) || (colour && !HoldsItsPixels(*colour)))
        return {};
    if (colour && colour->height > kLargestPointerSide)
        return {};
    PointerShape shape = colour ? ColourShape(mask, *colour) : MonochromeShape(mask);
    shape.hotspotX = hotspotX;
    shape.hotspotY = hotspotY;
    return shape;
}

}  // namespace quirtle
