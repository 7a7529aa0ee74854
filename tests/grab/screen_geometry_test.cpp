/*
 * Checks the rectangle functions against brute force: rectangles are expanded into sets of pixels,
 * the expected answer is worked out with plain set operations, and the functions' results must
 * cover exactly those pixels. PixelsOf does the expanding, and UnionOfDisjoint joins a list of
 * parts while failing on overlaps and empty parts. Cases with realistic monitor sizes pin exact
 * coordinates, and sweeps over tiny rectangles try many placements against the pixel sets.
 */
#include "grab/screen_geometry.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace quirtle {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Right and bottom are excluded, so rectangles that share an edge share no pixel. One with no
// width or height gives an empty set.
PixelSet PixelsOf(const ScreenRect& r) {
    PixelSet pixels;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            pixels.insert({x, y});
    return pixels;
}

// The union of the parts, failing when two of them overlap or one is empty.
PixelSet UnionOfDisjoint(const std::vector<ScreenRect>& parts) {
    PixelSet all;
    for (const ScreenRect& part : parts) {
        // An empty part adds no pixels, so the overlap check below would never notice it.
        EXPECT_FALSE(part.Empty());
        for (const auto& p : PixelsOf(part))
            EXPECT_TRUE(all.insert(p).second) << "parts overlap at " << p.first << "," << p.second;
    }
    return all;
}

TEST(ScreenGeometry, RectBetweenTakesCornersInAnyOrder) {
    const ScreenRect expected{100, 100, 300, 200};
    EXPECT_EQ(RectBetween({100, 100}, {300, 200}), expected);
    EXPECT_EQ(RectBetween({300, 200}, {100, 100}), expected);
    EXPECT_EQ(RectBetween({100, 200}, {300, 100}), expected);
    // Equal x gives no width, so the result is empty although it spans four rows.
    EXPECT_TRUE(RectBetween({5, 5}, {5, 9}).Empty());
}

TEST(ScreenGeometry, SubtractAndSymmetricDifferenceAgreeWithPixelSets) {
    // Every placement of a 3x2 rectangle against a fixed one, in and around it, and empties.
    const ScreenRect fixed{2, 2, 6, 5};
    // The last one has no width but lies inside the fixed rectangle: subtracting it must still
    // leave all 12 pixels.
    std::vector<ScreenRect> others = {{}, {2, 2, 6, 5}, {0, 0, 8, 8}, {3, 3, 3, 4}};
    // At x = -1 the right edge is 2, touching the fixed rectangle's left edge without overlapping
    // it; at x = 7 the placement is clear of it on the right.
    for (int y = -1; y < 7; ++y)
        for (int x = -1; x < 8; ++x)
            others.push_back({x, y, x + 3, y + 2});
    for (const ScreenRect& other : others) {
        // Both orders, because Subtract depends on which rectangle comes first.
        for (const auto& [a, b] : {std::pair{fixed, other}, std::pair{other, fixed}}) {
            PixelSet onlyA, both, onlyB;
            const PixelSet pa = PixelsOf(a), pb = PixelsOf(b);
            // With fixed as a and {1, 1, 4, 3} as b, two pixels are in both, 10 only in a and 4
            // only in b, so the symmetric difference has 14.
            for (const auto& p : pa)
                (pb.count(p) ? both : onlyA).insert(p);
            for (const auto& p : pb)
                if (!pa.count(p))
                    onlyB.insert(p);
            // Comparing pixels leaves Subtract free to cut the remainder in any way and order, as
            // long as the parts are disjoint and not empty.
            EXPECT_EQ(UnionOfDisjoint(Subtract(a, b)), onlyA);
            EXPECT_EQ(PixelsOf(Intersection(a, b)), both);
            PixelSet changed = onlyA;
            changed.insert(onlyB.begin(), onlyB.end());
            EXPECT_EQ(UnionOfDisjoint(SymmetricDifference(a, b)), changed);
        }
    }
}

// Monitors as Windows places them: the primary at (0, 0), a 1024x768 second one beside it.
const ScreenRect kPrimary{0, 0, 1280, 800};
const ScreenRect kRightOf{1280, 0, 2304, 768};
// Ends at x = 0, where the primary begins, and is 32 rows shorter: rows 768 to 799 below it are on
// no monitor.
const ScreenRect kLeftOf{-1024, 0, 0, 768};
const ScreenRect kAbove{0, -768, 1024, 0};

// A piece's destination is its source corner less the target's corner. For the target {1100, 100,
// 1500, 400} the part on the right monitor starts at x = 1280, so it lands at 1280 - 1100 = 180.
// The vectors are compared in order, and pieces follow the monitor list, not their position: with
// the primary listed first, its piece comes first even when the other monitor is to its left.
TEST(ScreenGeometry, PiecesOnMonitorsPlaceEachMonitorsPartInThePicture) {
    struct Case {
        const char* what;
        ScreenRect target;
        std::vector<ScreenRect> monitors;
        std::vector<ScreenPiece> expected;
    };
    const Case cases[] = {
        {"on the primary: the window itself, as a single monitor gives it",
         {100, 80, 520, 380},
         {kPrimary, kRightOf},
         {{{100, 80, 520, 380}, {0, 0}}}},
        {"on a second monitor to the right",
         {1400, 100, 1820, 400},
         {kPrimary, kRightOf},
         {{{1400, 100, 1820, 400}, {0, 0}}}},
        {"on a second monitor to the left (negative x)",
         {-900, 100, -480, 400},
         {kPrimary, kLeftOf},
         {{{-900, 100, -480, 400}, {0, 0}}}},
        {"on a second monitor above (negative y)",
         {50, -600, 470, -300},
         {kPrimary, kAbove},
         {{{50, -600, 470, -300}, {0, 0}}}},
        {"straddling primary and right",
         {1100, 100, 1500, 400},
         {kPrimary, kRightOf},
         {{{1100, 100, 1280, 400}, {0, 0}}, {{1280, 100, 1500, 400}, {180, 0}}}},
        {"straddling left and primary",
         {-100, 50, 300, 250},
         {kPrimary, kLeftOf},
         {{{0, 50, 300, 250}, {100, 0}}, {{-100, 50, 0, 250}, {0, 0}}}},
        {"straddling above and primary",
         {200, -100, 600, 100},
         {kPrimary, kAbove},
         {{{200, 0, 600, 100}, {0, 100}}, {{200, -100, 600, 0}, {0, 0}}}},
        {"straddling below the shorter monitor: the corner no monitor shows is in no piece",
         {1100, 600, 1500, 850},
         {kPrimary, kRightOf},
         {{{1100, 600, 1280, 800}, {0, 0}}, {{1280, 600, 1500, 768}, {180, 0}}}},
        {"beyond the primary's left edge with no monitor there",
         {-100, 50, 300, 250},
         {kPrimary},
         {{{0, 50, 300, 250}, {100, 0}}}},
        {"maximized on the right monitor: its work area",
         {1280, 0, 2304, 740},
         {kPrimary, kRightOf},
         {{{1280, 0, 2304, 740}, {0, 0}}}},
        {"the virtual desktop over both",
         {-1024, 0, 1280, 800},
         {kPrimary, kLeftOf},
         {{{0, 0, 1280, 800}, {1024, 0}}, {{-1024, 0, 0, 768}, {0, 0}}}},
        {"outside every monitor", {1400, 770, 1500, 800}, {kPrimary, kRightOf}, {}},
        {"mirrored monitors: the part once",
         {10, 10, 50, 40},
         {kPrimary, kPrimary},
         {{{10, 10, 50, 40}, {0, 0}}}},
        {"empty target", {300, 300, 300, 400}, {kPrimary, kRightOf}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PiecesOnMonitors(c.target, c.monitors), c.expected) << c.what;
}

TEST(ScreenGeometry, PartsOffMonitorsOfTheVirtualScreenAreTheStripBesideTheShorterMonitor) {
    // In the picture's coordinates: the picture of the left layout starts at x = -1024.
    EXPECT_EQ(PartsOffMonitors({0, 0, 2304, 800}, {kPrimary, kRightOf}),
              (std::vector<ScreenRect>{{1280, 768, 2304, 800}}));
    // On the desktop this strip is {-1024, 768, 0, 800}; taking off the target's left of -1024
    // moves it to start at 0.
    EXPECT_EQ(PartsOffMonitors({-1024, 0, 1280, 800}, {kPrimary, kLeftOf}),
              (std::vector<ScreenRect>{{0, 768, 1024, 800}}));
    // A target covered completely has nothing off the monitors, and an empty target has nothing
    // even when there are no monitors.
    EXPECT_EQ(PartsOffMonitors(kPrimary, {kPrimary, kRightOf}), std::vector<ScreenRect>{});
    EXPECT_EQ(PartsOffMonitors({300, 300, 300, 400}, {}), std::vector<ScreenRect>{});
}

TEST(ScreenGeometry, PiecesOnMonitorsCoverWhatTheMonitorsShowOnce) {
    // Small monitors that touch, overlap or leave gaps, against targets in and around them: the
    // pieces are disjoint, cover exactly the target's pixels that some monitor shows, and each
    // lands at its offset from the target's corner; the parts off every monitor are the rest.
    const std::vector<std::vector<ScreenRect>> layouts = {
        {{0, 0, 4, 3}, {4, 0, 7, 2}},
        {{0, 0, 4, 3}, {-3, 1, 0, 4}},
        {{0, 0, 4, 3}, {2, 1, 6, 5}},
        {{0, 0, 4, 3}, {1, -2, 3, 0}, {0, 0, 4, 3}},
    };
    for (const auto& monitors : layouts) {
        // Being a set, it counts a pixel once however many monitors show it.
        PixelSet shown;
        for (const ScreenRect& monitor : monitors) {
            const PixelSet pixels = PixelsOf(monitor);
            shown.insert(pixels.begin(), pixels.end());
        }
        // The range reaches far enough that the first and last targets miss every monitor in each
        // layout.
        for (int y = -4; y < 6; ++y) {
            for (int x = -5; x < 8; ++x) {
                const ScreenRect target{x, y, x + 3, y + 2};
                // In the picture's coordinates. In the first layout the target {3, 1, 6, 3} has
                // (0, 0) and (0, 1) from the left monitor and (1, 0) and (2, 0) from the right
                // one; (1, 1) and (2, 1) are left for the rest.
                PixelSet expected;
                for (const auto& p : PixelsOf(target))
                    if (shown.count(p))
                        expected.insert({p.first - target.left, p.second - target.top});
                PixelSet placed;
                // Kept apart from placed, which as a set would hide a pixel delivered by two
                // pieces.
                std::vector<ScreenRect> sources;
                for (const ScreenPiece& piece : PiecesOnMonitors(target, monitors)) {
                    sources.push_back(piece.source);
                    EXPECT_EQ(piece.destination.x, piece.source.left - target.left);
                    EXPECT_EQ(piece.destination.y, piece.source.top - target.top);
                    for (const auto& p : PixelsOf(piece.source))
                        placed.insert({p.first - target.left, p.second - target.top});
                }
                // Called for the checks inside it; the union itself is not needed.
                UnionOfDisjoint(sources);
                EXPECT_EQ(placed, expected) << "target at " << x << "," << y;
                // The rest of the picture, and only the rest, is off every monitor.
                PixelSet rest;
                // The target's own size moved to (0, 0), to match the coordinates expected is in.
                for (const auto& p : PixelsOf({0, 0, target.Width(), target.Height()}))
                    if (!expected.count(p))
                        rest.insert(p);
                EXPECT_EQ(UnionOfDisjoint(PartsOffMonitors(target, monitors)), rest)
                    << "target at " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace quirtle
