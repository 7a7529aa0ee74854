// What a cursor's bitmaps make: the edges of the rule the drawing tests do not reach.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pixels/pointer_shape.h"
#include "tests/case_name.h"

namespace quirtle {
namespace {

PointerBitmap Filled(int32_t width, int32_t height, std::vector<uint8_t> pixel) {
    PointerBitmap bitmap{width, height, {}};
    for (int64_t i = 0; i < int64_t{width} * height; ++i)
        bitmap.pixels.insert(bitmap.pixels.end(), pixel.begin(), pixel.end());
    return bitmap;
}

struct RefusedCase {
    std::string name;
    PointerBitmap mask;
    std::function<std::vector<PointerBitmap>()> colour;  // none, or one colour bitmap
};

class RefusedBitmapsTest : public testing::TestWithParam<RefusedCase> {};

// Bitmaps that do not hold what they claim make no shape: the caller then draws another pointer.
TEST_P(RefusedBitmapsTest, MakeAnEmptyShape) {
    const RefusedCase& c = GetParam();
    const std::vector<PointerBitmap> colour = c.colour();
    const PointerShape shape =
        PointerShapeFromBitmaps(c.mask, colour.empty() ? nullptr : &colour[0], 0, 0);
    EXPECT_TRUE(shape.Empty());
    EXPECT_TRUE(shape.colour.empty());
}

const std::vector<uint8_t> kWhite{255, 255, 255, 0};
const std::vector<uint8_t> kRed{0, 0, 255, 255};

INSTANTIATE_TEST_SUITE_P(
    Cursors, RefusedBitmapsTest,
    testing::Values(RefusedCase{"monochrome mask of one row", Filled(32, 1, kWhite),
                                [] { return std::vector<PointerBitmap>{}; }},
                    RefusedCase{"mask without pixels", Filled(0, 64, kWhite),
                                [] { return std::vector<PointerBitmap>{}; }},
                    RefusedCase{"mask short of its bytes",
                                [] {
                                    PointerBitmap m = Filled(32, 64, kWhite);
                                    m.pixels.pop_back();
                                    return m;
                                }(),
                                [] { return std::vector<PointerBitmap>{}; }},
                    RefusedCase{"colour short of its bytes", Filled(32, 32, kWhite),
                                [] {
                                    PointerBitmap c = Filled(32, 32, kRed);
                                    c.pixels.resize(c.pixels.size() - 4);
                                    return std::vector<PointerBitmap>{c};
                                }},
                    RefusedCase{"colour without pixels", Filled(32, 32, kWhite),
                                [] { return std::vector<PointerBitmap>{Filled(32, 0, kRed)}; }},
                    RefusedCase{"colour larger than any pointer", Filled(32, 32, kWhite),
                                [] {
                                    return std::vector<PointerBitmap>{
                                        Filled(8, kLargestPointerSide + 1, kRed)};
                                }},
                    RefusedCase{"monochrome larger than any pointer",
                                Filled(kLargestPointerSide + 1, 2, kWhite),
                                [] { return std::vector<PointerBitmap>{}; }}),
    CaseName());

TEST(PointerShapeFromBitmaps, TheLargestPointersAreRead) {
    const PointerBitmap masks = Filled(kLargestPointerSide, 2 * kLargestPointerSide, kWhite);
    const PointerShape shape = PointerShapeFromBitmaps(masks, nullptr, 3, 4);
    EXPECT_EQ(shape.width, kLargestPointerSide);
    EXPECT_EQ(shape.height, kLargestPointerSide);
}

// A mask read through a colour table need not be black and white: any colour is a set bit.
TEST(PointerShapeFromBitmaps, AnyColourInTheMaskIsASetBit) {
    PointerBitmap masks = Filled(3, 2, {0, 0, 0, 0});
    masks.pixels[4 * 0 + 1] = 1;    // AND (0, 0): green only
    masks.pixels[4 * 1 + 3] = 255;  // AND (1, 0): the fourth byte alone is no bit
    masks.pixels[4 * 5 + 0] = 128;  // XOR (2, 0): blue only
    const PointerShape shape = PointerShapeFromBitmaps(masks, nullptr, 0, 0);
    ASSERT_EQ(shape.height, 1);
    EXPECT_EQ(shape.blend, PointerShape::Blend::masks);
    EXPECT_EQ(shape.keep, (std::vector<uint8_t>{1, 0, 0}));
    EXPECT_EQ(shape.colour, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0}));
}

// A colour cursor's mask smaller than its colour keeps the picture beyond the mask, as no bit
// there clears it.
TEST(PointerShapeFromBitmaps, AColourPixelBeyondTheMaskIsXoredOverThePicture) {
    const PointerBitmap mask = Filled(2, 1, {0, 0, 0, 0});
    const PointerBitmap colour = Filled(3, 2, {10, 20, 30, 0});
    const PointerShape shape = PointerShapeFromBitmaps(mask, &colour, 1, 1);
    ASSERT_EQ(shape.blend, PointerShape::Blend::masks);
    EXPECT_EQ(shape.keep, (std::vector<uint8_t>{0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(shape.colour, colour.pixels);
}

// One pixel with the least alpha makes the whole colour cursor an alpha one.
TEST(PointerShapeFromBitmaps, OneAlphaPixelBlendsTheWholeCursor) {
    PointerBitmap colour = Filled(4, 4, {10, 20, 30, 0});
    const PointerBitmap mask = Filled(4, 4, {0, 0, 0, 0});
    EXPECT_EQ(PointerShapeFromBitmaps(mask, &colour, 0, 0).blend, PointerShape::Blend::masks);
    colour.pixels[4 * 15 + 3] = 1;
    EXPECT_EQ(PointerShapeFromBitmaps(mask, &colour, 0, 0).blend, PointerShape::Blend::alpha);
}

}  // namespace
}  // namespace quirtle
