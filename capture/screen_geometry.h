#pragma once
// Points and rectangles in screen pixels (origin at the primary monitor's top-left corner, right
// and bottom exclusive), and the few set operations the region overlay repaints with.
#include <cstdint>
#include <vector>

namespace quirtle {

struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The rectangle spanned by two corners given in any order.
ScreenRect RectBetween(ScreenPoint a, ScreenPoint b);

// The common part; empty when there is none.
ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b);

// The part of a outside b, as at most four disjoint non-empty rectangles.
std::vector<ScreenRect> Subtract(const ScreenRect& a, const ScreenRect& b);

// What lies in exactly one of the two: the pixels that change when a shown rectangle moves from
// a to b. Disjoint, non-empty rectangles.
std::vector<ScreenRect> SymmetricDifference(const ScreenRect& a, const ScreenRect& b);

}  // namespace quirtle
