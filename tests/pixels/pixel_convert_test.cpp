/*
 * Checks the conversion of captured pixels to 24-bit blue-green-red rows, and the packing of
 * 32-bit rows down to 24 bits. The conversion tests write known colours into a source buffer by
 * hand, in the bit layout of each depth, then read the converted picture back pixel by pixel. The
 * packing test builds its expected bytes with a plain loop and compares them for a range of
 * widths.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pixels/pixel_convert.h"

namespace quirtle {
namespace {

struct Bgr {
    uint8_t b, g, r;
    friend bool operator==(const Bgr&, const Bgr&) = default;
};

Bgr PixelAt(const PixelBuffer& image, int x, int y) {
    const uint8_t* p = image.view.Row(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

TEST(ConvertTo24Bit, EveryDepthGivesTheSameColours) {
    // Two rows of three pixels: the top row red, green, blue; the bottom row white, black, grey.
    const Bgr expected[2][3] = {{{0, 0, 255}, {0, 255, 0}, {255, 0, 0}},
                                {{255, 255, 255}, {0, 0, 0}, {132, 132, 132}}};
    // Entries are blue, green, red and a fourth byte, in the reading order of the picture, so the
    // pixel at x, y has index y * 3 + x. Only the 4-bit and 8-bit cases write indexes.
    const std::vector<ColourEntry> table = {{0, 0, 255, 0},     {0, 255, 0, 0}, {255, 0, 0, 0},
                                            {255, 255, 255, 0}, {0, 0, 0, 0},   {132, 132, 132, 0}};
    for (int bits : {4, 8, 16, 24, 32}) {
        for (bool bottomUp : {true, false}) {
            PixelBuffer source(3, 2, bits, bottomUp);
            source.view.colourTable = table;
            for (int y = 0; y < 2; ++y) {
                uint8_t* row = source.MutableRow(y);
                for (int x = 0; x < 3; ++x) {
                    const Bgr c = expected[y][x];
                    const int index = y * 3 + x;
                    switch (bits) {
                        case 4:
                            // The left pixel of a pair takes the high four bits: indexes 3, 4, 5
                            // of the bottom row become 0x34, 0x50. The |= relies on the buffer
                            // starting out zeroed.
                            row[x / 2] |= static_cast<uint8_t>(index << (x % 2 ? 0 : 4));
                            break;
                        case 8:
                            row[x] = static_cast<uint8_t>(index);
                            break;
                        case 16: {
                            // Five bits per colour with red on top and the highest bit unused,
                            // stored low byte first: pure red is 0x7C00, written as 0x00, 0x7C.
                            const unsigned w = ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
                            row[2 * x] = w & 0xFF;
                            row[2 * x + 1] = w >> 8;
                            break;
                        }
                        default:
                            row[x * bits / 8] = c.b;
                            row[x * bits / 8 + 1] = c.g;
                            row[x * bits / 8 + 2] = c.r;
                    }
                }
            }
            const PixelBuffer converted = ConvertTo24Bit(source.view);
            ASSERT_EQ(converted.view.bitsPerPixel, 24);
            // Three pixels take 9 bytes, and rows are padded to a multiple of four, hence 12.
            ASSERT_EQ(converted.view.stride, 12);
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < 3; ++x) {
                    // 132 is not exact in 5 bits: 132 >> 3 = 16, widened to 132 again (16<<3 |
                    // 16>>2).
                    EXPECT_EQ(PixelAt(converted, x, y), expected[y][x])
                        << bits << " bits, bottomUp " << bottomUp << ", x " << x << ", y " << y;
                }
            }
        }
    }
}

TEST(ConvertTo24Bit, OneBitRowsTakeTheLeftmostPixelFromTheHighBit) {
    PixelBuffer source(10, 1, 1);
    source.view.colourTable = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    // Bits 7 and 0 of the first byte are pixels 0 and 7; bit 6 of the second byte is pixel 9.
    source.MutableRow(0)[0] = 0b10000001;
    source.MutableRow(0)[1] = 0b01000000;
    const PixelBuffer converted = ConvertTo24Bit(source.view);
    const int white[] = {0, 7, 9};
    for (int x = 0; x < 10; ++x) {
        const bool isWhite = x == white[0] || x == white[1] || x == white[2];
        EXPECT_EQ(PixelAt(converted, x, 0).g, isWhite ? 255 : 0) << x;
    }
}

// Packing drops every fourth byte, into a separate row or over the row itself (as a frame is
// packed in place), for every width: the four-pixel blocks and the pixels after them.
TEST(PackBgrx32RowTo24, KeepsBlueGreenRedOfEveryPixelApartOrInPlace) {
    for (int32_t width = 0; width <= 41; ++width) {
        std::vector<uint8_t> row(size_t(width) * 4);
        for (size_t i = 0; i < row.size(); ++i) {
            // 37 is odd, so values repeat only after 256 bytes; the widest row has 164, so no two
            // of its bytes are equal and a misplaced one shows.
            row[i] = static_cast<uint8_t>(i * 37 + width);
        }
        std::vector<uint8_t> expected;
        for (int32_t x = 0; x < width; ++x) {
            expected.insert(expected.end(), {row[4 * x], row[4 * x + 1], row[4 * x + 2]});
        }
        std::vector<uint8_t> apart(expected.size() + 1, 0x5A);  // a guard byte after the row
        PackBgrx32RowTo24(row.data(), width, apart.data());
        EXPECT_EQ(std::vector<uint8_t>(apart.begin(), apart.end() - 1), expected) << width;
        EXPECT_EQ(apart.back(), 0x5A) << width;

        // This call comes last because it overwrites its own source. Pixel x moves from 4 * x to 3
        // * x, so going forward no unread pixel is lost.
        PackBgrx32RowTo24(row.data(), width, row.data());
        EXPECT_EQ(std::vector<uint8_t>(row.begin(), row.begin() + expected.size()), expected)
            << width;
    }
}

}  // namespace
}  // namespace quirtle
