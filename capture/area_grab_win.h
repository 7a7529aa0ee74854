#pragma once
// The frozen picture the region overlay shows over several monitors.
#include "capture/screen_geometry.h"
#include "pixels/bitmap_win.h"

namespace quirtle {

// A 1:1 copy of the area of the desktop (screen pixels) from every monitor that shows a part of
// it, black where none does: the desktop has no pixels there, and black stays black when the
// overlay dims it, so the gaps of the monitors' arrangement read as nothing.
TBitmap GrabAreaBlackOutside(const ScreenRect& area);

}  // namespace quirtle
