#pragma once
// The screen grab shared by every capture mode, and the target rectangle of the active-window
// capture.
#include <windows.h>

#include <optional>

#include "gui/bitmap_win.h"

namespace quirtle {

// A 1:1 copy of the primary screen, sized from the screen metrics read now.
TBitmap GrabScreen();

// The rectangle the active-window capture cuts out, chosen before the grab: the virtual desktop
// while a full-screen application is open; the primary work area for a maximized window; else
// the window's visible frame. Nothing when the system reports no foreground window.
std::optional<RECT> ActiveWindowTarget(bool fullScreenAppOpen);

}  // namespace quirtle
