// A capture-sized frame takes the path that compresses pieces side by side: libpng must read
// every pixel back, whether the image copies the frame or filters inside it, and whether the
// pieces are the default ones or many small ones.
#include <gtest/gtest.h>

#include <utility>

#include "png/deflate_pieces.h"
#include "png/png_object.h"
#include "tests/png/png_test_support.h"

namespace quirtle {
namespace {

using testing::DecodeWithLibpng;
using testing::ExpectedColour;
using testing::MakePicture;
using testing::SaveToBytes;

TEST(PiecePath, AFrameOfSeveralPiecesDecodesToItsPixels) {
    constexpr int32_t kWidth = 1280, kHeight = 1024;  // a 32-bit frame of 5 MiB
    const PixelBuffer original = MakePicture(kWidth, kHeight, 32, true, 5);
    ASSERT_GE(original.bytes.size(), size_t{4} << 20);
    const struct {
        const char* name;
        bool consumed;
        size_t pieceBytes;
    } cases[] = {
        {"copied, default pieces", false, kDeflatePieceBytes},
        {"filtered in the frame, default pieces", true, kDeflatePieceBytes},
        {"copied, 300 small pieces", false, 13107},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t scanlineBytes = size_t{kHeight} * (1 + 3 * kWidth);
        ASSERT_GE(DeflatePieceCount(scanlineBytes, c.pieceBytes), 7u);
        TPNGObject image;
        image.SetDeflatePieceBytes(c.pieceBytes);
        if (c.consumed) {
            image.AssignBitmap(MakePicture(kWidth, kHeight, 32, true, 5));
            image.SetPixelsConsumedByWrite(true);
        } else {
            image.AssignBitmap(original.view);
        }
        const auto decoded = DecodeWithLibpng(SaveToBytes(image));
        ASSERT_EQ(decoded.error, "");
        ASSERT_EQ(decoded.width, uint32_t{kWidth});
        ASSERT_EQ(decoded.height, uint32_t{kHeight});
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                ASSERT_EQ(decoded.ColourAt(x, y), ExpectedColour(original.view, x, y))
                    << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace quirtle
