/*
 * Checks the packed 24-bit bitmap that WriteClipboardDib lays into a caller's buffer.
 * ClipboardDibSize comes first, since it tells how large that buffer must be, and a result of 0
 * means that the picture cannot be copied. The tests read the header and rows directly from the
 * bytes and expect the same result whatever the depth and row order of the source.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "save/clipboard_dib.h"

namespace quirtle {
namespace {

// The top byte is cast first because shifting a value of 128 or more left by 24 would overflow an
// int.
uint32_t Le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A 5 x 3 picture whose every pixel has its own colour: blue x*40, green y*80, red 7+x+y.
PixelBuffer Picture(int bits, bool bottomUp) {
    PixelBuffer picture(5, 3, bits, bottomUp);
    for (int y = 0; y < 3; ++y) {
        // Row y counts from the top for both row orders, so the same colours are expected from
        // either.
        uint8_t* row = picture.MutableRow(y);
        for (int x = 0; x < 5; ++x) {
            uint8_t* p = row + x * (bits / 8);
            p[0] = static_cast<uint8_t>(x * 40);
            p[1] = static_cast<uint8_t>(y * 80);
            p[2] = static_cast<uint8_t>(7 + x + y);
            if (bits == 32)
                p[3] = 0xEE;  // the unused byte must not leak into the copy
        }
    }
    return picture;
}

TEST(ClipboardDib, HeaderAndBottomUpRowsFromEveryLayout) {
    constexpr int64_t kStride = 16;  // 5 x 3 bytes padded to 4
    ASSERT_EQ(ClipboardDibSize(5, 3), kDibHeaderSize + 3 * kStride);
    for (int bits : {24, 32}) {
        for (bool bottomUp : {true, false}) {
            const PixelBuffer picture = Picture(bits, bottomUp);
            // The buffer starts out as 0xAB so that a header or padding byte the writer skips
            // fails the checks for zero.
            std::vector<uint8_t> dib(ClipboardDibSize(5, 3), 0xAB);
            WriteClipboardDib(picture.view, dib.data());
            SCOPED_TRACE(testing::Message() << bits << " bits, bottom-up " << bottomUp);
            EXPECT_EQ(Le32(&dib[0]), 40u);
            EXPECT_EQ(Le32(&dib[4]), 5u);
            EXPECT_EQ(Le32(&dib[8]), 3u);  // positive: the bottom row comes first
            EXPECT_EQ(dib[12] | (dib[13] << 8), 1);
            EXPECT_EQ(dib[14] | (dib[15] << 8), 24);
            EXPECT_EQ(Le32(&dib[16]), 0u);  // BI_RGB
            EXPECT_EQ(Le32(&dib[20]), 3u * kStride);
            for (size_t i = 24; i < 40; ++i)
                EXPECT_EQ(dib[i], 0) << i;
            for (int y = 0; y < 3; ++y) {
                // The top row is stored last: for y = 0 it starts 2 * 16 = 32 bytes after the
                // header.
                const uint8_t* row = dib.data() + kDibHeaderSize + (2 - y) * kStride;
                for (int x = 0; x < 5; ++x) {
                    EXPECT_EQ(row[3 * x], x * 40) << x << "," << y;
                    EXPECT_EQ(row[3 * x + 1], y * 80) << x << "," << y;
                    EXPECT_EQ(row[3 * x + 2], 7 + x + y) << x << "," << y;
                }
                EXPECT_EQ(row[15], 0) << "padding of row " << y;
            }
        }
    }
}

// The pixel is 0x7C1F, with blue in bits 0 to 4 and red in bits 10 to 14. Full intensity must
// become 255, whereas a plain shift by 3 would stop at 248.
TEST(ClipboardDib, SixteenBitPixelsAreWidened) {
    PixelBuffer picture(1, 1, 16);
    picture.MutableRow(0)[0] = 0x1F;  // 5-5-5: blue 31
    picture.MutableRow(0)[1] = 0x7C;  // red 31
    std::vector<uint8_t> dib(ClipboardDibSize(1, 1));
    WriteClipboardDib(picture.view, dib.data());
    EXPECT_EQ(dib[14], 24);
    EXPECT_EQ(dib[kDibHeaderSize + 0], 255);
    EXPECT_EQ(dib[kDibHeaderSize + 1], 0);
    EXPECT_EQ(dib[kDibHeaderSize + 2], 255);
}

// Empty and negative sides give 0 as well. In the last case a row takes 196608 bytes, and 32768
// rows make 6442450944, beyond the 4294967295 that 32 bits can hold.
TEST(ClipboardDib, SizesThatCannotBeHeldGiveZero) {
    EXPECT_EQ(ClipboardDibSize(0, 10), 0u);
    EXPECT_EQ(ClipboardDibSize(10, -1), 0u);
    // More than the header's 32-bit image size can state.
    EXPECT_EQ(ClipboardDibSize(65536, 32768), 0u);
}

}  // namespace
}  // namespace quirtle
