#pragma once
// The screen grab shared by every capture mode, and the target rectangle of the active-window
// capture.
#include <windows.h>

#include <optional>
#include <vector>

#include "capture/screen_geometry.h"
#include "pixels/bitmap_win.h"
#include "settings/monitor_choice.h"

namespace quirtle {

// Every monitor's rectangle on the desktop as the system lists them now (negative origins for a
// monitor left of or above the primary one); the primary screen alone when it lists none.
std::vector<ScreenRect> MonitorRects();

// The primary monitor, from the screen metrics read now.
ScreenRect PrimaryMonitorRect();

// What a full-screen capture or the region overlay covers when it starts now: the primary
// monitor, every monitor's bounding rectangle, or the monitor under the pointer.
ScreenRect ChosenCaptureArea(MonitorChoice choice);

// A 1:1 copy of the primary screen, sized from the screen metrics read now.
TBitmap GrabScreen();

// A 1:1 copy of a rectangle of the whole desktop, from every monitor that shows a part of it, at
// the picture's own size; what no monitor shows stays white.
TBitmap GrabDesktopRect(const RECT& target);

// The rectangle the active-window capture takes, chosen before the grab: the virtual desktop
// while a full-screen application is open; the work area of the window's monitor for a
// maximized window; else the window's visible frame. Nothing when the system reports no
// foreground window.
std::optional<RECT> ActiveWindowTarget(bool fullScreenAppOpen);

}  // namespace quirtle
