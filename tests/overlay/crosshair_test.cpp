/*
 * Tests the crosshair in two forms: as pixels inverted in a picture, and as the two one-pixel-wide
 * rectangles it covers within an area. Inverting twice must restore the picture, so the same call
 * both draws and removes the lines. Both tests include points outside, where one line or both
 * disappear.
 */
#include "overlay/crosshair.h"

#include <gtest/gtest.h>

#include <vector>

#include "pixels/pixel_view.h"

namespace quirtle {
namespace {

struct Picture {
    int32_t width, height;
    int64_t stride = DibRowStride(width, 24);
    std::vector<uint8_t> bytes = Numbered(stride * height);

    static std::vector<uint8_t> Numbered(int64_t size) {
        std::vector<uint8_t> v(static_cast<size_t>(size));
        // 37 is odd, so 256 bytes in a row all differ. The 9 by 5 picture takes 140 bytes, so a
        // byte read from the wrong place cannot match by chance.
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<uint8_t>(i * 37 + 11);
        return v;
    }
    PixelRows24 Rows() { return {bytes.data() + (height - 1) * stride, -stride, width, height}; }
    const uint8_t* Pixel(int32_t x, int32_t y) { return Rows().Row(y) + x * 3; }
};

TEST(InvertCrosshair, InvertsColumnAndRowButNotTheCrossing) {
    // Inside, at two corners, beyond one edge, and beyond two. At {-1, 2} there is no column to
    // draw, so row 2 is inverted in full.
    const ScreenPoint points[] = {{3, 2}, {0, 0}, {8, 4}, {-1, 2}, {3, -1}, {-1, -1}, {9, 5}};
    for (const ScreenPoint point : points) {
        Picture picture{9, 5};
        const Picture original = picture;
        InvertCrosshair(picture.Rows(), point);
        // Pixel and Rows are not const, so reading the old values needs a second copy that can be
        // modified.
        Picture before = original;
        for (int32_t y = 0; y < 5; ++y) {
            for (int32_t x = 0; x < 9; ++x) {
                // True on exactly one of the two lines. At the crossing both comparisons hold, so
                // the pixel is expected to keep its value.
                const bool onLine = (x == point.x) != (y == point.y);
                for (int c = 0; c < 3; ++c) {
                    const uint8_t was = before.Pixel(x, y)[c];
                    EXPECT_EQ(picture.Pixel(x, y)[c], onLine ? uint8_t(~was) : was)
                        << point.x << "," << point.y << " at " << x << "," << y;
                }
            }
            const int64_t rowEnd = 9 * 3;  // padding untouched
            EXPECT_TRUE(std::equal(picture.Rows().Row(y) + rowEnd,
                                   picture.Rows().Row(y) + picture.stride,
                                   before.Rows().Row(y) + rowEnd));
        }
        InvertCrosshair(picture.Rows(), point);
        EXPECT_EQ(picture.bytes, original.bytes) << "a second inversion removes the lines";
    }
}

TEST(CrosshairLines, ColumnAndRowClippedToTheArea) {
    const ScreenRect primary{0, 0, 1280, 800};
    const ScreenRect leftAndAbove{-1024, -300, 0, 468};  // a monitor beside the primary's corner
    struct Case {
        ScreenRect area;
        ScreenPoint point;
        ScreenRect column, row;
    };
    // Right and bottom edges are exclusive: x = 1280 is already off the primary, so its column is
    // empty while its row remains. On the other monitor, whose right edge is 0, x = -1 is the last
    // column and gives -1 to 0.
    const Case cases[] = {
        {primary, {100, 50}, {100, 0, 101, 800}, {0, 50, 1280, 51}},
        {primary, {0, 799}, {0, 0, 1, 800}, {0, 799, 1280, 800}},
        {primary, {-1, -1}, {}, {}},
        {primary, {1280, 30}, {}, {0, 30, 1280, 31}},
        {leftAndAbove, {-1, -1}, {-1, -300, 0, 468}, {-1024, -1, 0, 0}},
        {leftAndAbove, {-1024, -300}, {-1024, -300, -1023, 468}, {-1024, -300, 0, -299}},
        {leftAndAbove, {-1025, -301}, {}, {}},
        {leftAndAbove, {100, 50}, {}, {-1024, 50, 0, 51}},
    };
    for (const Case& c : cases) {
        const auto lines = CrosshairLines(c.point, c.area);
        EXPECT_EQ(lines[0], c.column) << c.point.x << "," << c.point.y;
        EXPECT_EQ(lines[1], c.row) << c.point.x << "," << c.point.y;
    }
}

}  // namespace
}  // namespace quirtle
