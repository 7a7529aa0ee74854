#pragma once
// The size readout of the region overlay: a small label that tells the selection's size in
// physical pixels while dragging (the size of the picture a release saves), or the pointer's
// position while tracking, placed just outside the selection's corner nearest the pointer.
#include <string>

#include "overlay/region_selection.h"

namespace quirtle {

// "200 × 100" while dragging, "400, 300" while tracking; empty while hidden or before the first
// move or press.
std::wstring SizeReadoutText(const RegionSelection& model);

// The rectangle the readout shows in: the selection's or, while tracking, the pointer's empty
// rectangle. Empty when nothing is to be shown.
ScreenRect SizeReadoutAnchor(const RegionSelection& model);

// The label's place for a label of the given size: just outside the corner of anchor nearest the
// pointer (diagonally beyond it, or beyond one of its two edges there), on the screen, clear of
// the mouse cursor's rectangle where one of these places allows; moved inside the screen when
// none fits.
ScreenRect PlaceSizeReadout(const ScreenRect& anchor, ScreenPoint pointer, int32_t width,
                            int32_t height, const ScreenRect& screen, const ScreenRect& cursor,
                            int32_t gap);

}  // namespace quirtle
