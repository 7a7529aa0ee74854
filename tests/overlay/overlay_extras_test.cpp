// The size readout and the magnifier of the region overlay: their texts, their places beside the
// pointer and the loupe's enlarged pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "overlay/arrow_trail.h"
#include "overlay/magnifier.h"
#include "overlay/size_readout.h"

namespace quirtle {
namespace {

const ScreenRect kScreen{0, 0, 1280, 800};
constexpr int32_t kCursor = 32;  // the mouse cursor's square, its hot spot at the top-left

ScreenRect CursorAt(ScreenPoint p) {
    return {p.x, p.y, p.x + kCursor, p.y + kCursor};
}

TEST(ScreenGeometry, MovedInsideKeepsTheSizeAndMovesTheLeast) {
    EXPECT_EQ(MovedInside({10, 10, 50, 30}, kScreen), (ScreenRect{10, 10, 50, 30}));
    EXPECT_EQ(MovedInside({1260, 790, 1300, 810}, kScreen), (ScreenRect{1240, 780, 1280, 800}));
    EXPECT_EQ(MovedInside({-5, -7, 35, 13}, kScreen), (ScreenRect{0, 0, 40, 20}));
    EXPECT_EQ(MovedInside({-5, 0, 1400, 10}, kScreen), (ScreenRect{0, 0, 1405, 10}))
        << "wider than the screen: its left edge on the screen's";
}

TEST(ArrowTrail, LateAnswersToEarlierStepsAreIgnoredUntilTheMouseMovesByItself) {
    ArrowTrail trail;
    EXPECT_FALSE(trail.IsLateAnswer({400, 300})) << "no steps: every move is the user's";
    for (int32_t x = 401; x <= 405; ++x)
        trail.Stepped({x - 1, 300}, {x, 300});
    EXPECT_TRUE(trail.IsLateAnswer({400, 300})) << "where the first step started";
    EXPECT_TRUE(trail.IsLateAnswer({401, 300}));
    EXPECT_TRUE(trail.IsLateAnswer({404, 300}));
    EXPECT_FALSE(trail.IsLateAnswer({405, 300})) << "the last step: a move that changes nothing";
    EXPECT_TRUE(trail.IsLateAnswer({402, 300})) << "the trail is kept";
    EXPECT_FALSE(trail.IsLateAnswer({600, 100})) << "the user's own move";
    EXPECT_FALSE(trail.IsLateAnswer({401, 300})) << "after which the old trail means nothing";
    trail.Stepped({0, 1}, {1, 1});
    trail.Stepped({1, 1}, {2, 1});
    trail.Clear();
    EXPECT_FALSE(trail.IsLateAnswer({1, 1}));
}

TEST(SizeReadout, TextIsTheSelectionSizeWhileDraggingAndThePointWhileTracking) {
    RegionSelection model;
    EXPECT_EQ(SizeReadoutText(model), L"");
    model.Start(kScreen);
    EXPECT_EQ(SizeReadoutText(model), L"") << "no pointer yet";
    model.MouseMove({400, 300});
    EXPECT_EQ(SizeReadoutText(model), L"400, 300");
    EXPECT_EQ(SizeReadoutAnchor(model), (ScreenRect{400, 300, 400, 300}));
    model.MouseDown(TMouseButton::mbLeft, {300, 200});
    EXPECT_EQ(SizeReadoutText(model), L"0 \u00D7 0");
    model.MouseMove({100, 100});  // dragged up and left: the size of the picture a release saves
    EXPECT_EQ(SizeReadoutText(model), L"200 \u00D7 100");
    EXPECT_EQ(SizeReadoutAnchor(model), (ScreenRect{100, 100, 300, 200}));
    EXPECT_EQ(model.MouseUp().saveSelection, SizeReadoutAnchor(model)) << "what a release saves";
    model.SaveSucceeded();
    EXPECT_EQ(SizeReadoutText(model), L"");
    model.Start({-1024, 0, 0, 768});  // a monitor left of the primary one
    model.MouseMove({-1000, 100});
    EXPECT_EQ(SizeReadoutText(model), L"-1000, 100") << "desktop pixels, not the area's own";
}

TEST(SizeReadout, SitsOutsideTheCornerNearestThePointerClearOfTheCursor) {
    const ScreenRect selection{100, 100, 300, 200};
    const int32_t w = 60, h = 16, gap = 3;
    struct Case {
        const char* name;
        ScreenRect anchor;
        ScreenPoint pointer;
        ScreenRect expected;
    };
    const Case cases[] = {
        // The cursor hangs below and right of the pointer: below the edge, ending at the corner.
        {"bottom-right", selection, {300, 200}, {240, 203, 300, 219}},
        // Nothing of the cursor above and left of the top-left corner: diagonally beyond it.
        {"top-left", selection, {100, 100}, {37, 81, 97, 97}},
        // The cursor reaches into the space diagonally beyond a top-right corner only below it.
        {"top-right", selection, {300, 100}, {303, 81, 363, 97}},
        {"bottom-left", selection, {100, 200}, {37, 203, 97, 219}},
        // Tracking: the pointer's empty rectangle; below and left of the pointer, off the lines.
        {"tracking", {400, 300, 400, 300}, {400, 300}, {340, 303, 400, 319}},
        // At the screen's bottom-right corner every place is off the screen: moved inside.
        {"screen corner", {1100, 700, 1280, 800}, {1280, 800}, {1220, 784, 1280, 800}},
        // Near the top edge: above is off the screen, so beside the corner.
        {"top edge", {500, 5, 700, 100}, {500, 5}, {437, 5, 497, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenRect place =
            PlaceSizeReadout(c.anchor, c.pointer, w, h, kScreen, CursorAt(c.pointer), gap);
        EXPECT_EQ(place, c.expected);
        EXPECT_TRUE(Contains(kScreen, place));
        EXPECT_EQ(place.Width(), w);
        EXPECT_EQ(place.Height(), h);
    }
}

TEST(Magnifier, PlacedBesideThePointerNeverUnderItAndOnTheScreen) {
    const int32_t size = 122, gap = 4;
    struct Case {
        const char* name;
        ScreenPoint pointer;
        ScreenRect avoid;
        ScreenRect expected;
    };
    const Case cases[] = {
        {"right of the cursor, below the row", {400, 300}, {}, {436, 305, 558, 427}},
        {"near the right edge: left", {1250, 300}, {}, {1124, 305, 1246, 427}},
        {"near the bottom: above", {400, 780}, {}, {436, 654, 558, 776}},
        {"bottom-right corner: above left", {1279, 799}, {}, {1153, 673, 1275, 795}},
        {"keeps off the label", {400, 300}, {430, 300, 500, 320}, {274, 305, 396, 427}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenRect cursor = CursorAt(c.pointer);
        const ScreenRect place =
            PlaceMagnifier(c.pointer, size, size, kScreen, cursor, c.avoid, gap);
        EXPECT_EQ(place, c.expected);
        EXPECT_TRUE(Contains(kScreen, place));
        EXPECT_FALSE(Intersects(place, {c.pointer.x, 0, c.pointer.x + 1, 800})) << "column";
        EXPECT_FALSE(Intersects(place, {0, c.pointer.y, 1280, c.pointer.y + 1})) << "row";
        EXPECT_FALSE(Intersects(place, cursor));
    }
}

// A 24-bit bottom-up picture whose pixel (x, y) is blue x, green y, red x + y.
struct Grab {
    PixelBuffer buffer;
    Grab(int32_t width, int32_t height, int bits) : buffer(width, height, bits) {
        const int bytes = bits / 8;
        for (int32_t y = 0; y < height; ++y) {
            uint8_t* row = const_cast<uint8_t*>(buffer.view.Row(y));
            for (int32_t x = 0; x < width; ++x) {
                row[x * bytes] = static_cast<uint8_t>(x);
                row[x * bytes + 1] = static_cast<uint8_t>(y);
                row[x * bytes + 2] = static_cast<uint8_t>(x + y);
            }
        }
    }
};

TEST(Magnifier, GridIsEachPixelEnlargedWithTheCentreFramedAndOutsideInTheBackground) {
    const uint8_t outside[3] = {7, 8, 9};
    for (const int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        const Grab grab(20, 12, bits);
        MagnifierLayout layout;
        layout.cells = 5;
        layout.zoom = 6;
        const int32_t size = layout.GridSize();
        const int64_t stride = size * 4;
        std::vector<uint8_t> out(static_cast<size_t>(stride * size), 0xEE);
        const ScreenPoint centre{1, 10};  // two columns left and one row below leave the grab
        RenderMagnifierGrid(grab.buffer.view, centre, layout, outside, out.data(), stride);
        for (int32_t y = 0; y < size; ++y) {
            for (int32_t x = 0; x < size; ++x) {
                const int32_t cx = x / 6, cy = y / 6;
                const int32_t sx = centre.x - 2 + cx, sy = centre.y - 2 + cy;
                const bool inside = sx >= 0 && sy >= 0 && sx < 20 && sy < 12;
                uint8_t want[3] = {outside[0], outside[1], outside[2]};
                if (inside) {
                    want[0] = static_cast<uint8_t>(sx);
                    want[1] = static_cast<uint8_t>(sy);
                    want[2] = static_cast<uint8_t>(sx + sy);
                }
                if (cx == 2 && cy == 2) {
                    const int32_t ring = std::min({x - 12, y - 12, 17 - x, 17 - y});
                    if (ring == 0)
                        want[0] = want[1] = want[2] = 0;
                    else if (ring == 1)
                        want[0] = want[1] = want[2] = 255;
                }
                const uint8_t* got = out.data() + y * stride + x * 4;
                ASSERT_EQ(std::vector<uint8_t>(got, got + 4),
                          (std::vector<uint8_t>{want[0], want[1], want[2], 0}))
                    << "at " << x << "," << y;
            }
        }
        EXPECT_EQ(PixelColourText(grab.buffer.view, centre), L"#0B0A01");
        EXPECT_EQ(PixelColourText(grab.buffer.view, {19, 11}), L"#1E0B13");
        EXPECT_EQ(PixelColourText(grab.buffer.view, {20, 0}), L"");
        EXPECT_EQ(PixelColourText(grab.buffer.view, {0, -1}), L"");
    }
}

TEST(Magnifier, LayoutPutsTheColourStripUnderTheGridInsideTheFrame) {
    MagnifierLayout layout;
    layout.textHeight = 18;
    EXPECT_EQ(layout.GridSize(), 120);
    EXPECT_EQ(layout.Width(), 122);
    EXPECT_EQ(layout.Height(), 140);
    EXPECT_EQ(layout.Grid(), (ScreenRect{1, 1, 121, 121}));
    EXPECT_EQ(layout.TextArea(), (ScreenRect{1, 121, 121, 139}));
}

}  // namespace
}  // namespace quirtle
