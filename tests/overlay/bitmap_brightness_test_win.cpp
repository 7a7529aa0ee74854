/*
 * Tests the brightness change on whole bitmaps, where the pixel format and pixel sharing between
 * copies matter as well as the arithmetic. Pictures are filled from a pattern function, changed,
 * read back and compared with the same pattern run through Darkened.
 */
#include "overlay/bitmap_brightness_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "tests/pixels/bitmap_fixtures_win.h"

namespace quirtle {
namespace {

using namespace fixture;

// Lowers the three low bytes separately, stopping at 0, and leaves the top byte 0. With amount 64,
// a byte of 0x90 becomes 0x50 and one of 0x30 becomes 0.
Colour Darkened(Colour c, int amount) {
    const auto channel = [&](int shift) {
        return static_cast<Colour>(std::max(0, static_cast<int>((c >> shift) & 0xFF) - amount))
               << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

TEST(ChangeBitmapBrightness, DimsASharedScreenPictureAloneAtTwentyFourBits) {
    const TBitmap kept = PatternPicture(37, 21, Scrambled);  // device format, like a grab
    TBitmap dimmed = kept;
    // Without real sharing at this point, the check that the kept picture survives would prove
    // nothing.
    ASSERT_TRUE(dimmed.SharesPixelsWith(kept));
    EXPECT_TRUE(ChangeBitmapBrightness(dimmed, 0, 0, 37, 21, -64));
    EXPECT_EQ(dimmed.BitsPerPixel(), 24);
    EXPECT_TRUE(SamePixels(ReadPixels(dimmed), Filled(37, 21, [](int x, int y) {
                               return Darkened(Scrambled(x, y), 64);
                           })));
    EXPECT_NE(kept.BitsPerPixel(), 24);
    EXPECT_TRUE(SamePixels(ReadPixels(kept), Filled(37, 21, Scrambled))) << "the kept grab";
}

TEST(ChangeBitmapBrightness, SharedTwentyFourBitPictureGetsItsOwnPixelsBeforeAChange) {
    TBitmap first = PatternPicture(9, 6, Gradient);
    // Converting before the copy means the change has no format conversion to do, so the separate
    // pixels cannot be a by-product of one.
    first.ConvertTo24Bit();
    TBitmap second = first;
    EXPECT_TRUE(ChangeBitmapBrightness(second, 9, 6, 0, 0, -64));  // corners swapped
    EXPECT_TRUE(SamePixels(ReadPixels(first), Filled(9, 6, Gradient)));
    EXPECT_TRUE(SamePixels(ReadPixels(second), Filled(9, 6, [](int x, int y) {
                               return Darkened(Gradient(x, y), 64);
                           })));
}

TEST(ChangeBitmapBrightness, EmptyRectangleStillConvertsAndSucceeds) {
    for (const int32_t delta : {0, -64}) {
        TBitmap picture = PatternPicture(5, 4, Gradient);
        // Left and right are both 2, so no column is covered. The next call covers the whole
        // picture with a change of 0, which must leave the pixels alone too.
        EXPECT_TRUE(ChangeBitmapBrightness(picture, 2, 0, 2, 4, delta));
        EXPECT_TRUE(ChangeBitmapBrightness(picture, 0, 0, 5, 4, 0));
        EXPECT_EQ(picture.BitsPerPixel(), 24);
        EXPECT_TRUE(SamePixels(ReadPixels(picture), Filled(5, 4, Gradient)));
    }
}

TEST(ChangeBitmapBrightness, RowsBeyondThePictureEndWithFalseAfterTheRowsInside) {
    TBitmap picture = PatternPicture(6, 5, Gradient);
    // Asks for rows 3 to 6 of a picture that ends at row 4: rows 3 and 4 stay darkened although
    // the result is false.
    EXPECT_FALSE(ChangeBitmapBrightness(picture, 0, 3, 6, 7, -64));
    EXPECT_TRUE(SamePixels(ReadPixels(picture), Filled(6, 5, [](int x, int y) {
                               return y >= 3 ? Darkened(Gradient(x, y), 64) : Gradient(x, y);
                           })));
}

TEST(ChangeBitmapBrightness, PictureWithoutPixelsFailsForAnyRows) {
    TBitmap none;
    EXPECT_FALSE(ChangeBitmapBrightness(none, 0, 0, 1, 1, -64));
    TBitmap zeroWide;
    zeroWide.SetSize(0, 3);
    // INT_MIN is the one amount that cannot be negated in 32 bits.
    EXPECT_FALSE(ChangeBitmapBrightness(zeroWide, 0, 0, 1, 1, INT_MIN));
}

}  // namespace
}  // namespace quirtle
