#pragma once
// The system's own hit test, asked from under the region overlay: which window a click at a point
// would reach if the overlay were not there. Only the system knows where a layered window drawn
// pixel by pixel lets clicks through.
#include <cstdint>

#include "grab/screen_geometry.h"

namespace quirtle {

// Whether the system's hit test gives the point to this top-level window (its handle). Windows of
// this thread that answer the system's WM_NCHITTEST with HTTRANSPARENT are passed over.
bool SystemHitTestTakes(std::uintptr_t window, ScreenPoint point);

// True while this thread asks through SystemHitTestTakes: the overlay then answers the system's
// WM_NCHITTEST with HTTRANSPARENT, so the system looks below it. Real mouse input never meets it.
bool AskingSystemHitTest();

}  // namespace quirtle
