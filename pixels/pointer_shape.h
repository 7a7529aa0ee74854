#pragma once
// A mouse pointer's picture as the system draws it, and how it is made from the bitmaps the
// system gives for a cursor.
#include <cstdint>
#include <vector>

namespace quirtle {

// The largest side of a pointer this code reads; the system's largest pointers are 256 pixels.
inline constexpr int32_t kLargestPointerSide = 1024;

struct PointerShape {
    // How a pixel of the shape lands on the picture under it.
    enum class Blend {
        alpha,  // colour over the picture by the colour's alpha
        masks,  // the picture AND the mask, then XOR the colour: black, white, see-through, inverse
    };
    int32_t width = 0;
    int32_t height = 0;
    int32_t hotspotX = 0;  // the pixel of the shape that stands on the pointer's position
    int32_t hotspotY = 0;
    Blend blend = Blend::masks;
    // Four bytes a pixel, rows from the top: blue, green, red and alpha (straight, not multiplied
    // into the colour; unused with masks).
    std::vector<uint8_t> colour;
    // With masks, one byte a pixel, rows from the top: non-zero keeps the picture's pixel under
    // the XOR, zero makes it black first (the AND mask's bit).
    std::vector<uint8_t> keep;

    bool Empty() const { return width <= 0 || height <= 0; }
};

// A cursor's bitmap as read from the system: 32-bit pixels (blue, green, red, alpha), rows from
// the top.
struct PointerBitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // 4 x width x height bytes
};

// The shape of a cursor from its bitmaps. With a colour bitmap: its pixels, blended by their
// alpha when any pixel has some, else XOR-ed over the picture through the AND mask (the mask's
// pixels beyond its size keep the picture). Without one, the mask is monochrome and twice the
// cursor's height: the AND mask above the XOR mask. A mask pixel's bit is set when any of its
// colour bytes is. An empty shape when the bitmaps do not hold what they claim or are larger than
// kLargestPointerSide.
PointerShape PointerShapeFromBitmaps(const PointerBitmap& mask, const PointerBitmap* colour,
                                     int32_t hotspotX, int32_t hotspotY);

}  // namespace quirtle
