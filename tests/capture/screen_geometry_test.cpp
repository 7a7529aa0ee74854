#include "capture/screen_geometry.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace quirtle {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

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
    EXPECT_TRUE(RectBetween({5, 5}, {5, 9}).Empty());
}

TEST(ScreenGeometry, SubtractAndSymmetricDifferenceAgreeWithPixelSets) {
    // Every placement of a 3x2 rectangle against a fixed one, in and around it, and empties.
    const ScreenRect fixed{2, 2, 6, 5};
    std::vector<ScreenRect> others = {{}, {2, 2, 6, 5}, {0, 0, 8, 8}, {3, 3, 3, 4}};
    for (int y = -1; y < 7; ++y)
        for (int x = -1; x < 8; ++x)
            others.push_back({x, y, x + 3, y + 2});
    for (const ScreenRect& other : others) {
        for (const auto& [a, b] : {std::pair{fixed, other}, std::pair{other, fixed}}) {
            PixelSet onlyA, both, onlyB;
            const PixelSet pa = PixelsOf(a), pb = PixelsOf(b);
            for (const auto& p : pa)
                (pb.count(p) ? both : onlyA).insert(p);
            for (const auto& p : pb)
                if (!pa.count(p))
                    onlyB.insert(p);
            EXPECT_EQ(UnionOfDisjoint(Subtract(a, b)), onlyA);
            EXPECT_EQ(PixelsOf(Intersection(a, b)), both);
            PixelSet changed = onlyA;
            changed.insert(onlyB.begin(), onlyB.end());
            EXPECT_EQ(UnionOfDisjoint(SymmetricDifference(a, b)), changed);
        }
    }
}

}  // namespace
}  // namespace quirtle
