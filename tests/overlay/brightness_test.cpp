/*
 * Tests the brightness arithmetic on plain memory, with no bitmap object involved. AddSaturated is
 * checked on runs of bytes and ChangeBrightness on rectangles of a small picture, both against
 * Clamped, a simple version of the same rule. ChangedPixels turns a before and after pair into a
 * map, which the rectangle tests compare with the area they expect. The random fills use fixed
 * seeds, so a failure repeats on the next run.
 */
#include "overlay/brightness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "pixels/pixel_view.h"

namespace quirtle {
namespace {

// The rule, one byte at a time, as the reference for every case below.
uint8_t Clamped(uint8_t v, int32_t delta) {
    // The sum is taken in 64 bits because 255 + INT_MAX does not fit in 32.
    const int64_t sum = int64_t{v} + delta;
    return static_cast<uint8_t>(std::clamp<int64_t>(sum, 0, 255));
}

// A bottom-up 24-bit picture with padded rows, as Windows keeps one.
struct Picture {
    // The order of the members matters: stride is computed from width, and bytes from stride and
    // height, so they must be declared after what they use. Picture{13, 23} has 39 pixel bytes in
    // a row and a stride of 40.
    int32_t width, height;
    int64_t stride = DibRowStride(width, 24);
    std::vector<uint8_t> bytes = Filled(stride * height);

    static std::vector<uint8_t> Filled(int64_t size) {
        std::vector<uint8_t> v(static_cast<size_t>(size));
        std::mt19937 random(7);
        for (auto& b : v)
            b = static_cast<uint8_t>(random());
        return v;
    }
    // The top row is last in memory, so the view starts there and steps back by a negative stride.
    // With 5 rows of 20 bytes, row 0 starts at byte 80 and row 4 at byte 0. The view points into
    // bytes, so it must not outlive the picture or a reallocation of the vector.
    PixelRows24 Rows() { return {bytes.data() + (height - 1) * stride, -stride, width, height}; }
    uint8_t* Pixel(int32_t x, int32_t y) { return Rows().Row(y) + x * 3; }
};

TEST(AddSaturated, MatchesTheClampOnEveryLengthAndAmount) {
    // Lengths around the 16-byte blocks, so the vector loop and the tail both run.
    const int32_t deltas[] = {0,    -1,  1,    -64, 64,      -200,    200,
                              -255, 255, -256, 256, INT_MIN, INT_MAX, -1000};
    std::mt19937 random(1);
    for (size_t length = 0; length < 70; ++length) {
        // The spare bytes keep index length valid for the check after the run, and make the write
        // to original[0] valid even when length is 0.
        std::vector<uint8_t> original(length + 2);
        for (auto& b : original)
            b = static_cast<uint8_t>(random());
        original[0] = 0;  // the extremes are in every run longer than a few bytes
        if (length > 1)
            original[1] = 255;
        // Each amount starts from a fresh copy, since saturation loses information and cannot be
        // undone by a later amount.
        for (int32_t delta : deltas) {
            std::vector<uint8_t> bytes = original;
            AddSaturated(bytes.data(), length, delta);
            for (size_t i = 0; i < length; ++i)
                ASSERT_EQ(bytes[i], Clamped(original[i], delta))
                    << length << " " << delta << " " << i;
            EXPECT_EQ(bytes[length], original[length]) << "the byte after the run is not touched";
        }
    }
}

TEST(ChangeBrightness, KnownPixels) {
    struct Case {
        uint8_t before[3];
        int32_t delta;
        uint8_t after[3];
    };
    // In the first case 30 - 64 stops at 0, while 100 and 200 become 36 and 136. In the second 200
    // + 64 and 250 + 64 stop at 255, and 10 becomes 74.
    const Case cases[] = {
        {{30, 100, 200}, -64, {0, 36, 136}},      {{200, 250, 10}, 64, {255, 255, 74}},
        {{17, 0, 255}, 0, {17, 0, 255}},          {{17, 0, 255}, INT_MIN, {0, 0, 0}},
        {{17, 0, 255}, INT_MAX, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        Picture picture{1, 1};
        std::copy(c.before, c.before + 3, picture.Pixel(0, 0));
        EXPECT_TRUE(ChangeBrightness(picture.Rows(), 0, 0, 1, 1, c.delta));
        EXPECT_TRUE(std::equal(c.after, c.after + 3, picture.Pixel(0, 0))) << c.delta;
    }
}

// Which pixels changed: a map of the picture, 1 where the pixel took the delta, 0 where it
// kept its value; any other change fails the test.
std::vector<std::vector<int>> ChangedPixels(Picture& picture, const std::vector<uint8_t>& before,
                                            int32_t delta) {
    std::vector<std::vector<int>> changed(picture.height, std::vector<int>(picture.width));
    // Copied for its size and stride; with the old bytes put in, Pixel and Rows find the old value
    // at the same coordinates.
    Picture original = picture;
    original.bytes = before;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint8_t* now = picture.Pixel(x, y);
            const uint8_t* was = original.Pixel(x, y);
            const bool same = std::equal(now, now + 3, was);
            const bool adjusted = now[0] == Clamped(was[0], delta) &&
                                  now[1] == Clamped(was[1], delta) &&
                                  now[2] == Clamped(was[2], delta);
            EXPECT_TRUE(same || adjusted) << x << "," << y;
            // A pixel the delta cannot alter, such as white with +255, counts as unchanged.
            // Callers therefore need a delta that visibly changes their fill.
            changed[y][x] = same ? 0 : 1;
        }
        // The padding after each row is never touched.
        const int64_t rowEnd = int64_t{picture.width} * 3;
        EXPECT_TRUE(std::equal(picture.Rows().Row(y) + rowEnd,
                               picture.Rows().Row(y) + picture.stride,
                               original.Rows().Row(y) + rowEnd))
            << "padding of row " << y;
    }
    return changed;
}

TEST(ChangeBrightness, CoversTheRectangleInAnyCornerOrderLargerCoordinatesExclusive) {
    // The same rectangle, columns 4 to 9 and rows 8 to 19, given from each of its four corners.
    const int32_t corners[][4] = {{4, 8, 10, 20}, {10, 20, 4, 8}, {4, 20, 10, 8}, {10, 8, 4, 20}};
    for (const auto& c : corners) {
        Picture picture{13, 23};  // odd width: rows carry padding
        const std::vector<uint8_t> before = picture.bytes;
        // +255 changes every pixel that is not already white, and the random fill has none.
        ASSERT_TRUE(ChangeBrightness(picture.Rows(), c[0], c[1], c[2], c[3], 255));
        const auto changed = ChangedPixels(picture, before, 255);
        for (int32_t y = 0; y < picture.height; ++y)
            for (int32_t x = 0; x < picture.width; ++x)
                EXPECT_EQ(changed[y][x], x >= 4 && x < 10 && y >= 8 && y < 20) << x << "," << y;
    }
}

TEST(ChangeBrightness, EmptyRectangleChangesNothingAndSucceeds) {
    // No width, no height, and neither.
    const int32_t rects[][4] = {{3, 2, 3, 9}, {0, 5, 10, 5}, {7, 7, 7, 7}};
    for (const auto& r : rects) {
        Picture picture{10, 10};
        const std::vector<uint8_t> before = picture.bytes;
        EXPECT_TRUE(ChangeBrightness(picture.Rows(), r[0], r[1], r[2], r[3], -64));
        EXPECT_EQ(picture.bytes, before);
    }
}

TEST(ChangeBrightness, RowsOutsideEndWithFalseAfterTheRowsInside) {
    Picture picture{6, 5};
    std::vector<uint8_t> before = picture.bytes;
    EXPECT_FALSE(ChangeBrightness(picture.Rows(), 0, 3, 6, 9, 255));  // rows 3, 4 inside
    auto changed = ChangedPixels(picture, before, 255);
    // One column is enough here, because the rectangle spans the full width.
    for (int32_t y = 0; y < 5; ++y)
        EXPECT_EQ(changed[y][0], y >= 3) << y;

    picture.bytes = before;
    // Rows 0 and 1 are inside but stay as they were, unlike the call above, which kept the rows it
    // had done before leaving the picture.
    EXPECT_FALSE(ChangeBrightness(picture.Rows(), 0, -1, 6, 2, 255));  // the first row is outside
    EXPECT_EQ(picture.bytes, before);
}

TEST(ChangeBrightness, ColumnsOutsideThePictureAreClipped) {
    Picture picture{7, 4};
    const std::vector<uint8_t> before = picture.bytes;
    // Columns -5 to 2 are cut to 0 to 2, and the next call's 5 to 99 to 5 and 6, so columns 3 and
    // 4 remain. Unlike rows, columns outside do not make the result false.
    EXPECT_TRUE(ChangeBrightness(picture.Rows(), -5, 0, 3, 4, 255));
    EXPECT_TRUE(ChangeBrightness(picture.Rows(), 5, 0, 100, 4, 255));
    const auto changed = ChangedPixels(picture, before, 255);
    for (int32_t x = 0; x < 7; ++x)
        EXPECT_EQ(changed[2][x], x < 3 || x >= 5) << x;

    picture.bytes = before;
    EXPECT_TRUE(ChangeBrightness(picture.Rows(), 7, 0, 50, 4, 255));  // wholly beyond the right
    // The right edge 0 is exclusive, so nothing is covered; INT_MIN as the left edge would
    // overflow a width computed in 32 bits.
    EXPECT_TRUE(ChangeBrightness(picture.Rows(), INT_MIN, 0, 0, 4, 255));
    EXPECT_EQ(picture.bytes, before);
}

}  // namespace
}  // namespace quirtle
