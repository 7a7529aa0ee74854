#pragma once
// Pictures for the writer tests, built pixel by pixel in the test so the expected values are
// known independently of the code under test.
#include <cstdint>
#include <vector>

#include "pixels/pixel_view.h"

namespace quirtle::fixture {

// One raw value per pixel, top row first: a colour-table index for 1, 4 and 8 bits, the 16-bit
// word, B | G << 8 | R << 16 for 24 bits, and the four bytes (little-endian) for 32 bits.
struct PixelValues {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> values;

    PixelValues() = default;
    PixelValues(int32_t w, int32_t h) : width(w), height(h), values(size_t(w) * size_t(h)) {}
    uint32_t& At(int32_t x, int32_t y) { return values[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t At(int32_t x, int32_t y) const {
        return values[size_t(y) * size_t(width) + size_t(x)];
    }
};

struct Layout {
    bool bottomUp = true;
    int extraStride = 0;  // bytes after each padded row, as in a view of a larger bitmap
};

// Pixel memory laid out as a device-independent bitmap, and a view of it.
struct OwnedPicture {
    std::vector<uint8_t> bytes;
    PixelView view;

    OwnedPicture() = default;
    OwnedPicture(OwnedPicture&&) = default;  // a moved vector keeps its storage
    OwnedPicture& operator=(OwnedPicture&&) = default;
};

// Packs the values at the given depth: indexed pixels leftmost in the high bits, words and
// channels little-endian, rows padded to 4 bytes with zeros; extra stride bytes hold 0xEE.
OwnedPicture Pack(const PixelValues& values, int depth, Layout layout = {});

// Colour of a 24-bit value as (blue, green, red).
inline uint8_t Blue(uint32_t bgr) {
    return uint8_t(bgr);
}
inline uint8_t Green(uint32_t bgr) {
    return uint8_t(bgr >> 8);
}
inline uint8_t Red(uint32_t bgr) {
    return uint8_t(bgr >> 16);
}
inline uint32_t Bgr(uint8_t red, uint8_t green, uint8_t blue) {
    return uint32_t(blue) | uint32_t(green) << 8 | uint32_t(red) << 16;
}

// A screenshot-like 24-bit picture: a title bar, a side panel with icons, lines of small
// glyph-like strokes on white, and a smooth photo-like region.
PixelValues ScreenLike(int32_t width, int32_t height);

// A screenshot-like picture drawn with few colours, each exactly representable in 5-5-5 pixels,
// so the same picture can be given at every depth.
struct IndexedPicture {
    PixelValues indices;
    std::vector<ColourEntry> palette;
};
IndexedPicture ScreenLikeIndexed(int32_t width, int32_t height, int colours);

// The indexed picture's colours as 16-, 24- or 32-bit values (32 bits: the fourth byte is
// `filler`, which readers must ignore).
PixelValues Expand(const IndexedPicture& picture, int depth, uint8_t filler = 0);

// A picture of one colour at 24 bits.
PixelValues Flat(int32_t width, int32_t height, uint32_t bgr);

}  // namespace quirtle::fixture
