#include "overlay/window_pick.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quirtle {
namespace {

const ScreenRect kArea{0, 0, 200, 100};

TopLevelWindow Window(const ScreenRect& frame) {
    TopLevelWindow window;
    window.frame = frame;
    return window;
}

TEST(WindowPick, TheTopmostWindowUnderThePointerWinsAndTheBareDesktopOffersNothing) {
    const std::vector<TopLevelWindow> windows = {Window({50, 20, 120, 70}),  // upper
                                                 Window({10, 10, 100, 60})};
    const WindowPick pick(windows, kArea);
    EXPECT_EQ(pick.At({60, 30}), (ScreenRect{50, 20, 120, 70}));  // where both lie
    EXPECT_EQ(pick.At({20, 15}), (ScreenRect{10, 10, 100, 60}));  // the lower one's part in view
    EXPECT_EQ(pick.At({150, 90}), std::nullopt);
    // Right and bottom are exclusive; left and top are in.
    EXPECT_EQ(pick.At({120, 30}), std::nullopt);
    EXPECT_EQ(pick.At({50, 69}), (ScreenRect{50, 20, 120, 70}));
}

// A frame's left and top columns and rows are the window's, its right and bottom ones the next
// pixels out: one pixel past either edge is the window below, never the one on top.
TEST(WindowPick, EachEdgeOfAFrameIsExactToThePixel) {
    const ScreenRect upper{50, 20, 120, 70};
    const ScreenRect lower{40, 10, 130, 90};
    const struct {
        ScreenPoint point;
        bool onUpper;  // else on the lower one only
    } cases[] = {
        {{50, 20}, true},  {{119, 69}, true},  {{50, 69}, true},  {{119, 20}, true},
        {{85, 20}, true},  {{85, 69}, true},   {{50, 45}, true},  {{119, 45}, true},
        {{85, 19}, false}, {{85, 70}, false},  {{49, 45}, false}, {{120, 45}, false},
        {{49, 19}, false}, {{120, 70}, false}, {{50, 70}, false}, {{119, 70}, false},
        {{49, 69}, false}, {{120, 20}, false},
    };
    const WindowPick stacked({Window(upper), Window(lower)}, kArea);
    const WindowPick alone({Window(upper)}, kArea);
    for (const auto& c : cases) {
        EXPECT_EQ(stacked.At(c.point), c.onUpper ? upper : lower) << c.point.x << "," << c.point.y;
        EXPECT_EQ(alone.At(c.point), c.onUpper ? std::optional(upper) : std::nullopt)
            << c.point.x << "," << c.point.y;
    }
    // The lower one's own edges, where it shows.
    EXPECT_EQ(stacked.At({40, 10}), lower);
    EXPECT_EQ(stacked.At({129, 89}), lower);
    EXPECT_EQ(stacked.At({130, 50}), std::nullopt);
    EXPECT_EQ(stacked.At({60, 90}), std::nullopt);
    EXPECT_EQ(stacked.At({39, 50}), std::nullopt);
    EXPECT_EQ(stacked.At({60, 9}), std::nullopt);
}

// Windows the user neither sees nor clicks never hide the ones below, however large and high
// in the z-order: an invisible full-screen veil, a cloaked store app, a minimized window parked
// on the screen, the program's own overlay, the shell's desktop.
TEST(WindowPick, WindowsNotSeenOrClickedAreSkipped) {
    const ScreenRect whole{-50, -50, 400, 300};
    const struct {
        const char* what;
        void (*make)(TopLevelWindow&);
    } cases[] = {
        {"hidden", [](TopLevelWindow& w) { w.visible = false; }},
        {"minimized", [](TopLevelWindow& w) { w.minimized = true; }},
        {"cloaked", [](TopLevelWindow& w) { w.cloaked = true; }},
        {"click-through", [](TopLevelWindow& w) { w.clickThrough = true; }},
        {"ours", [](TopLevelWindow& w) { w.ours = true; }},
        {"the desktop", [](TopLevelWindow& w) { w.desktop = true; }},
    };
    for (const auto& c : cases) {
        TopLevelWindow veil = Window(whole);
        c.make(veil);
        EXPECT_FALSE(Pickable(veil)) << c.what;
        const WindowPick pick({veil, Window({10, 10, 30, 30})}, kArea);
        EXPECT_EQ(pick.At({15, 15}), (ScreenRect{10, 10, 30, 30})) << c.what;
        EXPECT_EQ(pick.At({100, 50}), std::nullopt) << c.what;
    }
    EXPECT_TRUE(Pickable(Window(whole)));
    EXPECT_FALSE(Pickable(Window({10, 10, 10, 40}))) << "no pixels";
}

// A frame is clipped to what the overlay covers, which may lie left of and above the primary
// monitor; a window wholly elsewhere on the desktop is not offered, not even at its edge.
TEST(WindowPick, FramesAreClippedToTheCoveredArea) {
    const ScreenRect area{-1920, -200, 0, 880};
    const WindowPick pick({Window({-100, 500, 300, 700}), Window({10, 0, 50, 40})}, area);
    EXPECT_TRUE(pick.Offers());
    EXPECT_EQ(pick.At({-50, 600}), (ScreenRect{-100, 500, 0, 700}));
    EXPECT_EQ(pick.At({20, 20}), std::nullopt);
    EXPECT_FALSE(WindowPick({Window({10, 0, 50, 40})}, area).Offers());
    EXPECT_FALSE(WindowPick().Offers());
    EXPECT_EQ(WindowPick().At({0, 0}), std::nullopt);
}

// Every pixel of the frame within the outline's width of an edge, once; none inside or outside.
TEST(WindowPick, OutlineStripsCoverTheFramesEdgesOnce) {
    for (const ScreenRect& frame : {ScreenRect{-7, 3, 13, 11}, ScreenRect{0, 0, 3, 9},
                                    ScreenRect{5, 5, 6, 6}, ScreenRect{2, 2, 9, 4}}) {
        const std::vector<ScreenRect> strips = OutlineStrips(frame);
        for (int32_t y = frame.top - 2; y < frame.bottom + 2; ++y) {
            for (int32_t x = frame.left - 2; x < frame.right + 2; ++x) {
                int covered = 0;
                for (const ScreenRect& s : strips) {
                    EXPECT_FALSE(s.Empty());
                    covered += x >= s.left && x < s.right && y >= s.top && y < s.bottom;
                }
                const bool inFrame =
                    x >= frame.left && x < frame.right && y >= frame.top && y < frame.bottom;
                const bool nearEdge =
                    x < frame.left + kOutlineWidth || x >= frame.right - kOutlineWidth ||
                    y < frame.top + kOutlineWidth || y >= frame.bottom - kOutlineWidth;
                EXPECT_EQ(covered, inFrame && nearEdge ? 1 : 0)
                    << x << "," << y << " of " << frame.left << "," << frame.top;
            }
        }
    }
    EXPECT_TRUE(OutlineStrips({4, 4, 4, 9}).empty());
}

}  // namespace
}  // namespace quirtle
