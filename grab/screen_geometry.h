#pragma once
// Points and rectangles in screen pixels (origin at the primary monitor's top-left corner, right
// and bottom exclusive), the few set operations the region overlay repaints with, and the pieces
// of the screen a picture of any rectangle of the desktop is made of.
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

// A piece of the screen and where it goes in a picture.
struct ScreenPiece {
    ScreenRect source;        // screen coordinates
    ScreenPoint destination;  // the picture's coordinates of the piece's top-left corner
    friend bool operator==(const ScreenPiece&, const ScreenPiece&) = default;
};

// The parts of target that some monitor shows, each with its place in a picture of target (whose
// top-left corner is target's). Disjoint, non-empty, in the monitors' order; a part two monitors
// share (mirrored outputs) comes once, from the first. What no monitor shows is in no piece: the
// desktop has no pixels there, whatever a copy of the screen would bring.
std::vector<ScreenPiece> PiecesOnMonitors(const ScreenRect& target,
                                          const std::vector<ScreenRect>& monitors);

// The parts of target that no monitor shows, in the coordinates of a picture of target (its
// top-left corner is (0, 0)): what such a picture gets no screen pixels for. Disjoint, non-empty.
std::vector<ScreenRect> PartsOffMonitors(const ScreenRect& target,
                                         const std::vector<ScreenRect>& monitors);

// Whether the two share a pixel.
bool Intersects(const ScreenRect& a, const ScreenRect& b);

// Whether every pixel of inner lies in outer.
bool Contains(const ScreenRect& outer, const ScreenRect& inner);

// The rectangle moved (not resized) by the least amount that puts it inside the screen; when it
// is larger than the screen, its top-left corner goes to the screen's.
ScreenRect MovedInside(const ScreenRect& rect, const ScreenRect& screen);

// Where to put a small picture that floats beside the pointer: the first candidate that lies on
// the screen and clear of every obstacle; else the first on the screen clear of the first
// obstacle (the more important one); else the first on the screen; else the first moved inside.
ScreenRect FirstFreePlace(const std::vector<ScreenRect>& candidates, const ScreenRect& screen,
                          const std::vector<ScreenRect>& obstacles);

}  // namespace quirtle
