// The pointer over a picture: every kind of cursor the system gives, built from the bitmaps it
// gives for them, placed by its hotspot on pictures of any part of the desktop. The expected
// pixels are worked out here from the cursor's own bitmaps by the drawing rule, picture pixel by
// picture pixel, and the whole picture is compared (row padding and fourth bytes included).
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "pixels/pixel_view.h"
#include "pixels/pointer_drawing.h"
#include "pixels/pointer_shape.h"
#include "tests/case_name.h"

namespace quirtle {
namespace {

using Bgra = std::array<uint8_t, 4>;

// A cursor as a program makes one: its kind, size, hotspot and what each pixel is.
struct Cursor {
    enum class Kind {
        alphaColour,   // a 32-bit colour bitmap with alpha (the AND mask is not used)
        maskedColour,  // a colour bitmap without alpha over an AND mask
        monochrome,    // an AND mask above an XOR mask, no colour bitmap
    };
    Kind kind;
    int32_t width, height, hotspotX, hotspotY;
    std::function<Bgra(int32_t x, int32_t y)> colour;  // alpha colours, or the XOR colour
    std::function<bool(int32_t x, int32_t y)> andBit;
    std::function<bool(int32_t x, int32_t y)> xorBit;  // monochrome only

    // The bitmaps the system gives for it, read as 32-bit pixels: a set mask bit is white.
    PointerBitmap Mask() const {
        const int32_t rows = kind == Kind::monochrome ? 2 * height : height;
        PointerBitmap mask{width, rows, std::vector<uint8_t>(4 * size_t(width) * rows)};
        for (int32_t y = 0; y < rows; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const bool bit = y < height ? andBit(x, y) : xorBit(x, y - height);
                uint8_t* p = &mask.pixels[4 * (size_t(y) * width + x)];
                p[0] = p[1] = p[2] = bit ? 0xFF : 0x00;
            }
        }
        return mask;
    }
    PointerBitmap Colour() const {
        PointerBitmap colourBitmap{width, height, std::vector<uint8_t>(4 * size_t(width) * height)};
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                Bgra c = colour(x, y);
                if (kind == Kind::maskedColour)
                    c[3] = 0;
                std::copy(c.begin(), c.end(), &colourBitmap.pixels[4 * (size_t(y) * width + x)]);
            }
        }
        return colourBitmap;
    }
    PointerShape Shape() const {
        const PointerBitmap mask = Mask();
        if (kind == Kind::monochrome)
            return PointerShapeFromBitmaps(mask, nullptr, hotspotX, hotspotY);
        const PointerBitmap colourBitmap = Colour();
        return PointerShapeFromBitmaps(mask, &colourBitmap, hotspotX, hotspotY);
    }

    // Channel c of the pixel that was `under`, once the cursor's pixel (x, y) is drawn on it.
    uint8_t Drawn(int32_t x, int32_t y, int c, uint8_t under) const {
        switch (kind) {
            case Kind::alphaColour: {
                const Bgra s = colour(x, y);
                const double mixed = (s[c] * s[3] + under * (255.0 - s[3])) / 255.0;
                return static_cast<uint8_t>(std::lround(mixed));
            }
            case Kind::maskedColour: {
                const uint8_t anded = andBit(x, y) ? under : 0;
                return static_cast<uint8_t>(anded ^ colour(x, y)[c]);
            }
            case Kind::monochrome: {
                const uint8_t anded = andBit(x, y) ? under : 0;
                return static_cast<uint8_t>(anded ^ (xorBit(x, y) ? 0xFF : 0x00));
            }
        }
        return under;
    }
};

// Colours and alphas that change from pixel to pixel, every alpha from 0 to 255 among them.
Bgra Varied(int32_t x, int32_t y) {
    return {uint8_t(x * 29 + y * 3), uint8_t(200 - x * 7), uint8_t(y * 41 + 9),
            uint8_t((x * 37 + y * 101) % 256)};
}

const Cursor kAlphaArrow{Cursor::Kind::alphaColour,
                         12,
                         10,
                         0,
                         0,
                         Varied,
                         [](int32_t x, int32_t) { return x % 2 == 0; },
                         {}};

// The I-beam as Windows has it: inverting strokes (AND 1, XOR 1) and see-through elsewhere, its
// hotspot on the middle of the stroke.
bool OnIBeam(int32_t x, int32_t y) {
    const bool stem = (x == 15 || x == 16) && y >= 8 && y <= 24;
    const bool serifs = (y == 7 || y == 25) && x >= 12 && x <= 19 && x != 15 && x != 16;
    return stem || serifs;
}
const Cursor kIBeam{
    Cursor::Kind::monochrome, 32, 32, 15, 16, {}, [](int32_t, int32_t) { return true; }, OnIBeam};

// Black (AND 0, XOR 0), white (0, 1), see-through (1, 0) and inverse (1, 1) side by side.
const Cursor kFourWays{Cursor::Kind::monochrome,
                       8,
                       6,
                       2,
                       1,
                       {},
                       [](int32_t x, int32_t) { return (x / 2) % 2 == 1; },
                       [](int32_t x, int32_t y) { return ((x + y) % 4) >= 2; }};

const Cursor kHotspotInside{
    Cursor::Kind::alphaColour, 16, 16, 11, 6, Varied, [](int32_t, int32_t) { return true; }, {}};

const Cursor kLarge{Cursor::Kind::alphaColour,
                    64,
                    64,
                    20,
                    3,
                    [](int32_t x, int32_t y) {
                        Bgra c = Varied(x, y);
                        c[3] = (x + y) % 3 == 0 ? 0 : c[3];  // see-through holes
                        return c;
                    },
                    [](int32_t, int32_t) { return false; },
                    {}};

const Cursor kMaskedColour{Cursor::Kind::maskedColour,
                           9,
                           7,
                           4,
                           3,
                           Varied,
                           [](int32_t x, int32_t y) { return (x * y) % 3 == 1; },
                           {}};

// A picture with every byte numbered, padding after each row and all.
struct Picture {
    int32_t width, height;
    int bytesPerPixel;
    bool bottomUp;
    int64_t stride = DibRowStride(width, 8 * bytesPerPixel) + 4;
    std::vector<uint8_t> bytes = Numbered(stride * height);

    static std::vector<uint8_t> Numbered(int64_t size) {
        std::vector<uint8_t> v(static_cast<size_t>(size));
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<uint8_t>(i * 53 + 17);
        return v;
    }
    PixelRowsBgr Rows() {
        uint8_t* first = bottomUp ? bytes.data() + (height - 1) * stride : bytes.data();
        return {first, bottomUp ? -stride : stride, width, height, bytesPerPixel};
    }
    uint8_t* At(int32_t x, int32_t y) { return Rows().Row(y) + int64_t{x} * bytesPerPixel; }
};

// The picture with the cursor drawn, worked out from each picture pixel's place on the desktop.
Picture Expected(Picture picture, const Cursor& cursor, DesktopPixel position,
                 DesktopPixel origin) {
    for (int32_t py = 0; py < picture.height; ++py) {
        for (int32_t px = 0; px < picture.width; ++px) {
            const int64_t cx = int64_t{origin.x} + px - position.x + cursor.hotspotX;
            const int64_t cy = int64_t{origin.y} + py - position.y + cursor.hotspotY;
            if (cx < 0 || cy < 0 || cx >= cursor.width || cy >= cursor.height)
                continue;
            uint8_t* pixel = picture.At(px, py);
            for (int c = 0; c < 3; ++c)
                pixel[c] = cursor.Drawn(int32_t(cx), int32_t(cy), c, pixel[c]);
        }
    }
    return picture;
}

// Where the two pictures first differ, or "" when they do not.
std::string FirstDifference(Picture& actual, Picture& expected) {
    for (int32_t y = 0; y < actual.height; ++y) {
        const uint8_t* a = actual.Rows().Row(y);
        const uint8_t* e = expected.Rows().Row(y);
        for (int64_t i = 0; i < actual.stride; ++i) {
            if (a[i] != e[i]) {
                return "row " + std::to_string(y) + ", byte " + std::to_string(i) + " (pixel " +
                       std::to_string(i / actual.bytesPerPixel) + "): " + std::to_string(a[i]) +
                       " instead of " + std::to_string(e[i]);
            }
        }
    }
    return "";
}

struct DrawCase {
    std::string name;
    const Cursor* cursor;
    int32_t width, height;  // the picture's
    int bytesPerPixel;
    bool bottomUp;
    DesktopPixel position;  // the pointer's, on the desktop
    DesktopPixel origin;    // the desktop pixel that the picture's top-left pixel shows
    int drawnPixels;        // how many of the cursor's pixels land on the picture
};

class DrawPointerTest : public testing::TestWithParam<DrawCase> {};

TEST_P(DrawPointerTest, GivesTheCursorsPixelsByTheRuleAndLeavesTheRest) {
    const DrawCase& c = GetParam();
    Picture picture{c.width, c.height, c.bytesPerPixel, c.bottomUp};
    Picture expected = Expected(picture, *c.cursor, c.position, c.origin);

    const PointerShape shape = c.cursor->Shape();
    ASSERT_EQ(shape.width, c.cursor->width);
    ASSERT_EQ(shape.height, c.cursor->height);
    DrawPointer(shape, c.position, c.origin, picture.Rows());

    EXPECT_EQ(FirstDifference(picture, expected), "");
    // The case lands where it says: a case meant to clip does clip.
    int inside = 0;
    for (int32_t y = 0; y < c.cursor->height; ++y) {
        for (int32_t x = 0; x < c.cursor->width; ++x) {
            const int64_t px = int64_t{c.position.x} - c.cursor->hotspotX + x - c.origin.x;
            const int64_t py = int64_t{c.position.y} - c.cursor->hotspotY + y - c.origin.y;
            inside += px >= 0 && py >= 0 && px < c.width && py < c.height;
        }
    }
    EXPECT_EQ(inside, c.drawnPixels);
}

const DesktopPixel kPrimary{0, 0};

INSTANTIATE_TEST_SUITE_P(
    Cursors, DrawPointerTest,
    testing::Values(
        DrawCase{"alpha colour", &kAlphaArrow, 40, 30, 4, true, {7, 5}, kPrimary, 120},
        DrawCase{"alpha colour on 24 bits", &kAlphaArrow, 40, 30, 3, false, {7, 5}, kPrimary, 120},
        DrawCase{"inverting I-beam", &kIBeam, 50, 40, 4, true, {25, 20}, kPrimary, 1024},
        DrawCase{"inverting I-beam on 24 bits", &kIBeam, 50, 40, 3, true, {25, 20}, kPrimary, 1024},
        DrawCase{
            "black white see-through inverse", &kFourWays, 20, 12, 4, false, {6, 4}, kPrimary, 48},
        DrawCase{
            "hotspot inside the cursor", &kHotspotInside, 40, 30, 4, true, {20, 15}, kPrimary, 256},
        DrawCase{"64 pixels", &kLarge, 96, 80, 4, true, {30, 10}, kPrimary, 4096},
        DrawCase{"colour without alpha through its mask",
                 &kMaskedColour,
                 20,
                 12,
                 3,
                 true,
                 {8, 5},
                 kPrimary,
                 63}),
    CaseName());

// The 16 x 16 cursor with its hotspot at (11, 6) on a 30 x 20 picture of the desktop, placed so
// that each edge and each corner cuts it, or it misses the picture.
INSTANTIATE_TEST_SUITE_P(
    Clipping, DrawPointerTest,
    testing::Values(
        DrawCase{"left edge", &kHotspotInside, 30, 20, 4, true, {5, 10}, kPrimary, 16 * 10},
        DrawCase{"right edge", &kHotspotInside, 30, 20, 4, true, {27, 10}, kPrimary, 16 * 14},
        DrawCase{"top edge", &kHotspotInside, 30, 20, 4, true, {15, 2}, kPrimary, 16 * 12},
        DrawCase{"bottom edge", &kHotspotInside, 30, 20, 4, true, {15, 17}, kPrimary, 16 * 9},
        DrawCase{"top left corner", &kHotspotInside, 30, 20, 3, true, {1, 1}, kPrimary, 6 * 11},
        DrawCase{
            "bottom right corner", &kHotspotInside, 30, 20, 3, false, {29, 19}, kPrimary, 12 * 7},
        DrawCase{"hotspot on the last column",
                 &kHotspotInside,
                 30,
                 20,
                 4,
                 true,
                 {29, 10},
                 kPrimary,
                 16 * 12},
        DrawCase{
            "just left of the picture", &kHotspotInside, 30, 20, 4, true, {-5, 10}, kPrimary, 0},
        DrawCase{
            "just right of the picture", &kHotspotInside, 30, 20, 4, true, {41, 10}, kPrimary, 0},
        DrawCase{
            "just above the picture", &kHotspotInside, 30, 20, 4, true, {15, -10}, kPrimary, 0},
        DrawCase{"just below the picture", &kHotspotInside, 30, 20, 4, true, {15, 26}, kPrimary, 0},
        DrawCase{"larger than the picture", &kLarge, 10, 8, 4, true, {15, 2}, kPrimary, 80},
        DrawCase{"far right beyond 32 bits",
                 &kHotspotInside,
                 30,
                 20,
                 4,
                 true,
                 {INT32_MAX, INT32_MAX},
                 {INT32_MIN, INT32_MIN},
                 0},
        DrawCase{"far left beyond 32 bits",
                 &kHotspotInside,
                 30,
                 20,
                 4,
                 true,
                 {INT32_MIN, INT32_MIN},
                 {INT32_MAX, INT32_MAX},
                 0}),
    CaseName());

// Pictures of monitors left of and above the primary one, and windows reaching onto them.
INSTANTIATE_TEST_SUITE_P(
    NegativeOrigins, DrawPointerTest,
    testing::Values(
        DrawCase{
            "monitor left of the primary", &kAlphaArrow, 64, 48, 4, true, {-40, 20}, {-64, 0}, 120},
        DrawCase{"monitor above and left", &kIBeam, 64, 48, 4, true, {-30, -25}, {-64, -48}, 1024},
        DrawCase{"pointer on the primary, picture's edge at zero",
                 &kHotspotInside,
                 64,
                 48,
                 4,
                 true,
                 {3, 10},
                 {-64, 0},
                 16 * 8},
        DrawCase{"window across the monitors' edge",
                 &kLarge,
                 80,
                 70,
                 3,
                 true,
                 {-5, 2},
                 {-30, -4},
                 64 * 64}),
    CaseName());

struct BrokenShapeCase {
    std::string name;
    std::function<void(PointerShape&)> breakIt;
};

class BrokenShapeTest : public testing::TestWithParam<BrokenShapeCase> {};

// A shape whose pixels are not all there is drawn not at all, rather than read beyond its end.
TEST_P(BrokenShapeTest, LeavesThePictureAsItWas) {
    Picture picture{40, 30, 4, true};
    const std::vector<uint8_t> before = picture.bytes;
    for (const Cursor* cursor : {&kAlphaArrow, &kMaskedColour}) {
        PointerShape shape = cursor->Shape();
        GetParam().breakIt(shape);
        DrawPointer(shape, {10, 10}, kPrimary, picture.Rows());
        EXPECT_EQ(picture.bytes, before) << cursor->width;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BrokenShapeTest,
    testing::Values(BrokenShapeCase{"colour short by a pixel",
                                    [](PointerShape& s) { s.colour.resize(s.colour.size() - 4); }},
                    BrokenShapeCase{"taller than its pixels",
                                    [](PointerShape& s) { s.height += 1; }},
                    BrokenShapeCase{"mask short by a pixel",
                                    [](PointerShape& s) {
                                        s.blend = PointerShape::Blend::masks;
                                        s.keep.assign(size_t(s.width) * s.height - 1, 1);
                                    }},
                    BrokenShapeCase{"no width", [](PointerShape& s) { s.width = 0; }},
                    BrokenShapeCase{"negative height", [](PointerShape& s) { s.height = -3; }}),
    CaseName());

}  // namespace
}  // namespace quirtle
