#pragma once
// The desktop's top-level windows as they are now, for the region overlay's window pick.
#include <vector>

#include "grab/top_level_window.h"

namespace quirtle {

// Every top-level window, top of the z-order first, with its visible frame and what tells
// whether the user can see and click it.
std::vector<TopLevelWindow> ReadTopLevelWindows();

}  // namespace quirtle
