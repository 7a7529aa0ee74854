#pragma once
// The screen grab shared by every capture mode, and the target rectangle of the active-window
// capture.
#include <windows.h>

#include <optional>
#include <vector>

#include "grab/screen_geometry.h"
#include "pixels/bitmap_win.h"
#include "settings/monitor_choice.h"

namespace quirtle {

struct HdrSource;  // grab/hdr_screens_win.h; the grabs without one take the system's

// A 1:1 copy of the primary screen, sized from the screen metrics read now.
TBitmap GrabScreen();
TBitmap GrabScreen(const HdrSource& hdr);

// What a picture of the desktop shows where no monitor does: white beside a window, as a new
// picture is; black in a picture of the whole virtual screen, as no monitor lights it.
inline constexpr COLORREF kWhiteOffMonitors = RGB(255, 255, 255);
inline constexpr COLORREF kBlackOffMonitors = RGB(0, 0, 0);

// A 1:1 copy of a rectangle of the whole desktop at the picture's own size: only what some
// monitor shows is copied, from that monitor (in the layout read now); the rest is the colour.
TBitmap GrabDesktopRect(const RECT& target, COLORREF offMonitors);
TBitmap GrabDesktopRect(const RECT& target, COLORREF offMonitors, const HdrSource& hdr);

// The part of the desktop a full-screen capture or the region overlay covers, and its pixels.
struct AreaGrab {
    ScreenRect area;
    TBitmap picture;
    std::vector<ScreenRect> monitors;  // the monitors' rectangles as the grab read them
};

// The grab for the monitor choice, the layout and the pointer read now: the primary screen as
// GrabScreen copies it, or the area the choice covers (every monitor's bounding rectangle, or the
// monitor under the pointer) from every monitor with black where none shows (the desktop has no
// pixels there, and black stays black when the overlay dims it).
AreaGrab GrabCaptureArea(MonitorChoice choice);

// The rectangle the active-window capture takes, chosen before the grab: the virtual desktop
// while a full-screen application is open; the work area of the window's monitor for a
// maximized window; else the window's visible frame. Nothing when the system reports no
// foreground window.
std::optional<RECT> ActiveWindowTarget(bool fullScreenAppOpen);

}  // namespace quirtle
