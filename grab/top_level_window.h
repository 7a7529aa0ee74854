#pragma once
// One top-level window as the window list reads it at the grab: what the region overlay's window
// pick needs to know of it.
#include <cstdint>

#include "grab/screen_geometry.h"

namespace quirtle {

struct TopLevelWindow {
    ScreenRect frame;           // its visible frame on the desktop
    bool visible = true;        // shown (WS_VISIBLE)
    bool minimized = false;     // iconic
    bool cloaked = false;       // kept off the screen by the compositor (a suspended store app)
    bool clickThrough = false;  // clicks pass through it: WS_EX_TRANSPARENT, or layered at alpha 0
    bool ours = false;          // a window of this program (the overlay itself among them)
    bool desktop = false;       // the shell's desktop window, which is no window to the user
    std::uintptr_t handle = 0;  // the window's handle, passed on to name a picture after it
};

}  // namespace quirtle
