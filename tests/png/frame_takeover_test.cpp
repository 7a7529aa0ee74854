// An image given a captured frame by value takes its buffer over instead of copying it: the
// file must be exactly the one a copy gives, for every row padding and both capture depths.
#include <gtest/gtest.h>

#include <utility>

#include "png/chunk_ihdr.h"
#include "png/png_error.h"
#include "png/png_object.h"
#include "tests/png/png_test_support.h"

namespace quirtle {
namespace {

using testing::DecodeWithLibpng;
using testing::ExpectedColour;
using testing::MakePicture;
using testing::SaveToBytes;

TEST(FrameTakeover, GivesTheFileACopyGivesAndUsesTheFramesOwnBuffer) {
    for (const int bits : {32, 24, 16, 8}) {
        for (const bool bottomUp : {true, false}) {
            for (const int32_t width : {1, 2, 3, 5, 17, 64}) {
                SCOPED_TRACE(::testing::Message() << bits << " bits, width " << width
                                                  << (bottomUp ? " bottom-up" : " top-down"));
                const auto original = MakePicture(width, 7, bits, bottomUp, 9);
                TPNGObject copied;
                copied.AssignBitmap(original.view);
                const auto expected = SaveToBytes(copied);

                auto frame = MakePicture(width, 7, bits, bottomUp, 9);
                const uint8_t* frameBytes = frame.bytes.data();
                TPNGObject taken;
                taken.AssignBitmap(std::move(frame));
                const bool takesOver = bits == 24 || bits == 32;
                EXPECT_EQ(taken.HeaderChunk().PixelRows() == frameBytes, takesOver);
                const auto file = SaveToBytes(taken);
                EXPECT_EQ(file, expected);

                const auto decoded = DecodeWithLibpng(file);
                ASSERT_EQ(decoded.error, "");
                for (int32_t y = 0; y < 7; ++y) {
                    for (int32_t x = 0; x < width; ++x) {
                        ASSERT_EQ(decoded.ColourAt(x, y), ExpectedColour(original.view, x, y))
                            << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(FrameTakeover, AFrameWithoutPixelsIsRefusedAndLeavesTheImageAsItWas) {
    TPNGObject image;
    image.AssignBitmap(MakePicture(4, 4, 32, true, 1).view);
    const auto before = SaveToBytes(image);
    EXPECT_THROW(image.AssignBitmap(PixelBuffer(0, 0, 32)), EPngError);
    EXPECT_EQ(SaveToBytes(image), before);
}

TEST(ConsumingWrite, GivesTheSameFileAndLeavesNoPixels) {
    // Widths 4 to 7 give rows with 0 to 3 padding bytes; the 32-bit frames leave room for the
    // scanlines in their buffer, the 24-bit copies do not, Adam7 and other filters never use it.
    // Top-down frames are filtered in place without turning their rows over.
    const struct {
        int bits;
        uint8_t interlace;
        PngFilterSet filters;
        bool bottomUp;
    } cases[] = {{32, 0, {PngFilter::Sub}, true},
                 {32, 0, {PngFilter::Sub}, false},
                 {24, 0, {PngFilter::Sub}, true},
                 {24, 0, {PngFilter::Sub}, false},
                 {32, 1, {PngFilter::Sub}, true},
                 {32, 1, {PngFilter::Sub}, false},
                 {32, 0, {PngFilter::Up, PngFilter::Paeth}, true},
                 {32, 0, {PngFilter::Up, PngFilter::Paeth}, false}};
    for (const auto& c : cases) {
        for (const int32_t width : {1, 2, 3, 4, 5, 6, 7, 64, 131}) {
            SCOPED_TRACE(::testing::Message()
                         << c.bits << " bits, width " << width << ", interlace " << int{c.interlace}
                         << (c.bottomUp ? ", bottom-up" : ", top-down"));
            // The reference is always a copy of the bottom-up picture: both orders must give it.
            const auto original = MakePicture(width, 9, c.bits, true, 11);
            TPNGObject reference;
            reference.SetInterlaceChoice(c.interlace);
            reference.SetFilterChoice(c.filters);
            reference.AssignBitmap(original.view);
            const auto expected = SaveToBytes(reference);

            TPNGObject consumed;
            consumed.SetInterlaceChoice(c.interlace);
            consumed.SetFilterChoice(c.filters);
            consumed.AssignBitmap(MakePicture(width, 9, c.bits, c.bottomUp, 11));
            consumed.SetPixelsConsumedByWrite(true);
            EXPECT_EQ(SaveToBytes(consumed), expected);
            EXPECT_FALSE(consumed.HeaderChunk().HasPixelStorage());
            EXPECT_THROW(SaveToBytes(consumed), EPngError);
        }
    }
}

}  // namespace
}  // namespace quirtle
