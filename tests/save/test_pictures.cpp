/*
 * Builds repeatable test pictures by arithmetic and lays them out as bitmap memory. A picture
 * starts as one 32-bit value per pixel: ScreenLike and Flat produce colours, while
 * ScreenLikeIndexed produces palette indices that Expand can turn into 16, 24 or 32-bit values.
 * Pack then writes such values as rows of the requested depth. It converts no colours and keeps
 * only the low bits, so the values must already suit that depth.
 */
#include "tests/save/test_pictures.h"

#include <cmath>
#include <stdexcept>

namespace quirtle::fixture {

namespace {

// Depends on its arguments alone, so pictures are identical from run to run. Unsigned arithmetic
// lets the products wrap without undefined behaviour.
uint32_t Hash(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Limits before converting, since a double outside the range of uint8_t has no defined conversion.
// Fractions are cut off: 254.9 gives 254.
uint8_t Clamp(double v) {
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Whether (x, y) is ink inside a line of glyph-like shapes whose top row is `top`.
bool GlyphInk(int32_t x, int32_t y, int32_t top) {
    const int32_t row = y - top;
    if (row < 0 || row >= 9)
        return false;
    // Glyphs sit in cells six columns wide and nine rows high, with column 5 left as the gap. The
    // hash of cell and line top leaves about one cell in seven blank.
    const int32_t cell = x / 6;
    const int32_t cx = x % 6;
    if (cx == 5 || Hash(uint32_t(cell), uint32_t(top)) % 7 == 0)
        return false;  // gaps, spaces
    // Multiplying the cell by 31 gives a different hash from the one that picks spaces. Its low
    // five bits switch two stems and three bars on or off.
    const uint32_t shape = Hash(uint32_t(cell) * 31u, uint32_t(top));
    const bool stem = (cx == 0 && (shape & 1)) || (cx == 4 && (shape & 2));
    const bool bar = (cx < 5) && ((row == 0 && (shape & 4)) || (row == 4 && (shape & 8)) ||
                                  (row == 8 && (shape & 16)));
    return stem || bar;
}

// Repeats the top bits in the low ones, so 0 stays 0 and 31 becomes 255. Shifting right by 3 gives
// v back, so Expand loses nothing at 16 bits.
uint8_t Widen5(unsigned v) {
    return uint8_t((v << 3) | (v >> 2));
}

}  // namespace

OwnedPicture Pack(const PixelValues& values, int depth, Layout layout) {
    OwnedPicture picture;
    // Rows are rounded up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, and (120 + 31)
    // / 32 * 4 gives 16 bytes.
    const int64_t padded = ((int64_t(values.width) * depth + 31) / 32) * 4;
    const int64_t stride = padded + layout.extraStride;
    // The zero fill is needed because depths below 16 are combined into the bytes with OR.
    picture.bytes.assign(size_t(stride * values.height), 0);
    for (int32_t y = 0; y < values.height; ++y) {
        const int32_t memoryRow = layout.bottomUp ? values.height - 1 - y : y;
        uint8_t* row = picture.bytes.data() + memoryRow * stride;
        // Marks only the extra stride; the ordinary alignment padding stays zero.
        for (int64_t i = padded; i < stride; ++i)
            row[i] = 0xEE;
        for (int32_t x = 0; x < values.width; ++x) {
            const uint32_t v = values.At(x, y);
            switch (depth) {
                case 1:
                case 4:
                case 8: {
                    const int perByte = 8 / depth;
                    // The leftmost pixel takes the highest bits. At depth 4, x = 0 shifts by 4 and
                    // x = 1 by 0.
                    const int shift = 8 - depth * (x % perByte + 1);
                    row[x / perByte] |= uint8_t((v & ((1u << depth) - 1)) << shift);
                    break;
                }
                case 16:
                    row[2 * x] = uint8_t(v);
                    row[2 * x + 1] = uint8_t(v >> 8);
                    break;
                case 24:
                    for (int b = 0; b < 3; ++b)
                        row[3 * x + b] = uint8_t(v >> (8 * b));
                    break;
                case 32:
                    for (int b = 0; b < 4; ++b)
                        row[4 * x + b] = uint8_t(v >> (8 * b));
                    break;
                default:
                    throw std::invalid_argument("depth");
            }
        }
    }
    picture.view.width = values.width;
    picture.view.height = values.height;
    picture.view.bitsPerPixel = depth;
    picture.view.stride = stride;
    picture.view.bottomUp = layout.bottomUp;
    // Points at the start of the buffer in both row orders; bottomUp tells the reader which row
    // comes first. The view stays valid only as long as that buffer does.
    picture.view.pixels = picture.bytes.data();
    return picture;
}

PixelValues ScreenLike(int32_t width, int32_t height) {
    PixelValues p(width, height);
    const int32_t titleBottom = height / 10;
    const int32_t panelRight = width / 5;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint32_t c;
            if (y < titleBottom) {
                const bool title = x < width / 3 && GlyphInk(x - 8, y, titleBottom / 2 - 4);
                c = title ? Bgr(255, 255, 255) : Bgr(31, 78, 121);
            } else if (x < panelRight) {
                // Icons are 16 by 16 squares in a grid of 24 by 28. The varying channel stays
                // within 40 to 239, so it fits a byte.
                const bool icon = (x % 24) >= 4 && (x % 24) < 20 && (y % 28) >= 6 && (y % 28) < 22;
                c = icon ? Bgr(uint8_t(40 + (y / 28) * 37 % 200), 140, 200) : Bgr(243, 243, 243);
            } else if (x >= width / 2 && y >= height / 2) {
                // Photo-like: smooth shading with a little grain.
                const double fx = x, fy = y;
                // The grain runs from -4 to 4 and is the same for all three channels.
                const double grain = double(Hash(uint32_t(x), uint32_t(y)) % 9) - 4.0;
                c = Bgr(Clamp(120 + 90 * std::sin(fx / 37) * std::cos(fy / 53) + grain),
                        Clamp(110 + 70 * std::cos((fx + fy) / 61) + grain),
                        Clamp(90 + 60 * std::sin(fy / 29) + grain));
            } else {
                // Lines start every 15 rows. With titleBottom 20, y = 45 gives 26 + 19 / 15 * 15 =
                // 41, so it is row 4 of its line. Rows just under the title give a negative row
                // and no ink.
                const int32_t lineTop = titleBottom + 6 + ((y - titleBottom - 6) / 15) * 15;
                c = GlyphInk(x - panelRight - 10, y, lineTop) ? Bgr(32, 32, 32)
                                                              : Bgr(255, 255, 255);
            }
            p.At(x, y) = c;
        }
    }
    return p;
}

IndexedPicture ScreenLikeIndexed(int32_t width, int32_t height, int colours) {
    IndexedPicture picture;
    picture.indices = PixelValues(width, height);
    for (int i = 0; i < colours; ++i) {  // distinct colours, all of the form Widen5(v)
        const unsigned r = (i * 7 + 3) % 32, g = (i * 13 + 29) % 32, b = (i * 23 + 11) % 32;
        picture.palette.push_back(ColourEntry{Widen5(b), Widen5(g), Widen5(r), 0});
    }
    const int last = colours - 1;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint32_t index;
            if (y < height / 8) {
                index = 1 % colours;  // title bar
            } else if (x >= width / 2) {
                // x + 2 * y stays below width + 2 * height, so the index stays below colours. At
                // 100 by 50 with 16 colours, (60, 20) gives 100 * 16 / 200 = 8.
                index = uint32_t((x + 2 * y) * colours / (width + 2 * height)) % colours;
            } else {
                index = GlyphInk(x, y, (y / 13) * 13) ? uint32_t(last) : 0;
            }
            picture.indices.At(x, y) = index;
        }
    }
    return picture;
}

// Every index must lie within the palette. The 16-bit form holds five bits per channel with red
// highest and the top bit clear; filler matters only at 32 bits, where it becomes the fourth byte
// that Pack writes.
PixelValues Expand(const IndexedPicture& picture, int depth, uint8_t filler) {
    PixelValues out(picture.indices.width, picture.indices.height);
    for (size_t i = 0; i < out.values.size(); ++i) {
        const ColourEntry c = picture.palette[picture.indices.values[i]];
        switch (depth) {
            case 16:
                out.values[i] = uint32_t(c.red >> 3) << 10 | uint32_t(c.green >> 3) << 5 |
                                uint32_t(c.blue >> 3);
                break;
            case 24:
                out.values[i] = Bgr(c.red, c.green, c.blue);
                break;
            case 32:
                out.values[i] = Bgr(c.red, c.green, c.blue) | uint32_t(filler) << 24;
                break;
            default:
                throw std::invalid_argument("depth");
        }
    }
    return out;
}

PixelValues Flat(int32_t width, int32_t height, uint32_t bgr) {
    PixelValues p(width, height);
    for (auto& v : p.values)
        v = bgr;
    return p;
}

}  // namespace quirtle::fixture
