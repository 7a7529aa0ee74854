#include "grab/screen_capture_win.h"

#include <exception>
#include <utility>
#include <vector>

#include "grab/hdr_screens_win.h"
#include "grab/monitor_area.h"
#include "grab/screen_geometry.h"
#include "grab/window_frame_win.h"
#include "system/owners_win.h"
#include "system/win_check_win.h"

namespace quirtle {

namespace {

struct MonitorList {
    std::vector<ScreenRect> rects;
    std::exception_ptr failure;  // kept for after the enumeration: none may cross the callback
};

BOOL CALLBACK AddMonitorRect(HMONITOR, HDC, LPRECT monitor, LPARAM list) {
    auto& monitors = *reinterpret_cast<MonitorList*>(list);
    try {
        monitors.rects.push_back({monitor->left, monitor->top, monitor->right, monitor->bottom});
        return TRUE;
    } catch (...) {
        monitors.failure = std::current_exception();
        return FALSE;
    }
}

// The work area (the monitor less the taskbar and docked toolbars) of the monitor that shows the
// most of the window (the nearest when none does), where the system maximizes it.
RECT WorkAreaOfWindowsMonitor(HWND window) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info))
        return info.rcWork;
    RECT primaryWorkArea = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &primaryWorkArea, 0);
    return primaryWorkArea;
}

// The primary monitor, from the screen metrics read now.
ScreenRect PrimaryMonitorRect() {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// Every monitor's rectangle on the desktop as the system lists them now (negative origins for a
// monitor left of or above the primary one); the primary screen alone when it lists none.
std::vector<ScreenRect> MonitorRects() {
    MonitorList monitors;
    const BOOL listed =
        EnumDisplayMonitors(nullptr, nullptr, AddMonitorRect, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.failure)
        std::rethrow_exception(monitors.failure);
    if (!listed || monitors.rects.empty())
        return {PrimaryMonitorRect()};
    return monitors.rects;
}

// What the choice covers when a capture starts now.
ScreenRect ChosenCaptureArea(MonitorChoice choice) {
    POINT pointer = {};
    GetCursorPos(&pointer);
    return ChosenArea(choice, PrimaryMonitorRect(), MonitorRects(), {pointer.x, pointer.y});
}

}  // namespace

TBitmap GrabScreen() {
    return GrabScreen(HdrSource{});
}

TBitmap GrabScreen(const HdrSource& hdrSource) {
    const ScreenRect primary = PrimaryMonitorRect();
    if (HdrScreens hdr = HdrScreens::Now(hdrSource); hdr.Any()) {
        TBitmap picture = TBitmap::Unfilled(primary.right, primary.bottom);
        if (picture.Empty() || hdr.CopyPiece(picture, ScreenPiece{primary, {0, 0}}))
            return picture;
    }
    WindowDc screen(nullptr);
    ThrowLastErrorIf(!screen.get(), "GetDC");
    return TBitmap::FromDc(screen.get(), RECT{0, 0, primary.right, primary.bottom});
}

TBitmap GrabDesktopRect(const RECT& target, COLORREF offMonitors) {
    return GrabDesktopRect(target, offMonitors, HdrSource{});
}

TBitmap GrabDesktopRect(const RECT& target, COLORREF offMonitors, const HdrSource& hdrSource) {
    // Each pixel is written once: by a copy from its monitor or by the fill beside them.
    TBitmap picture = TBitmap::Unfilled(target.right - target.left, target.bottom - target.top);
    if (picture.Empty())
        return picture;
    WindowDc screen(nullptr);  // the whole virtual screen, in desktop coordinates
    ThrowLastErrorIf(!screen.get(), "GetDC");
    const ScreenRect wanted{target.left, target.top, target.right, target.bottom};
    const std::vector<ScreenRect> monitors = MonitorRects();
    const std::vector<ScreenPiece> pieces = PiecesOnMonitors(wanted, monitors);
    HdrScreens hdr = HdrScreens::Now(hdrSource);
    hdr.GrabFor(pieces);  // every HDR monitor of the picture at one instant
    for (const ScreenPiece& piece : pieces) {
        if (hdr.CopyPiece(picture, piece))
            continue;
        const RECT source{piece.source.left, piece.source.top, piece.source.right,
                          piece.source.bottom};
        picture.CopyFromDc(screen.get(), source, POINT{piece.destination.x, piece.destination.y});
    }
    for (const ScreenRect& off : PartsOffMonitors(wanted, monitors))
        picture.FillRect(RECT{off.left, off.top, off.right, off.bottom}, offMonitors);
    return picture;
}

AreaGrab GrabCaptureArea(MonitorChoice choice) {
    if (choice == MonitorChoice::Primary) {
        TBitmap screen = GrabScreen();
        const ScreenRect primary{0, 0, screen.Width(), screen.Height()};
        return {primary, std::move(screen), {primary}};
    }
    const ScreenRect area = ChosenCaptureArea(choice);
    return {area,
            GrabDesktopRect(RECT{area.left, area.top, area.right, area.bottom}, kBlackOffMonitors),
            MonitorRects()};
}

std::optional<RECT> ActiveWindowTarget(bool fullScreenAppOpen) {
    const HWND foreground = GetForegroundWindow();
    if (fullScreenAppOpen) {
        const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        return RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    }
    if (!foreground)
        return std::nullopt;
    if (IsZoomed(foreground))
        return WorkAreaOfWindowsMonitor(foreground);
    return VisibleWindowFrame(foreground);
}

}  // namespace quirtle
