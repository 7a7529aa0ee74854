#include "capture/screen_capture_win.h"

#include "system/dll_search_win.h"
#include "system/owners_win.h"
#include "system/win_check.h"

namespace quirtle {

namespace {

// The window's visible frame. GetWindowRect also counts the invisible resize borders that newer
// systems draw around a window, which would put a strip of whatever lies behind it into the
// picture; the desktop window manager knows the visible frame. Older systems (and Wine) lack
// it, and there GetWindowRect is the frame.
RECT VisibleWindowFrame(HWND window) {
    RECT rect = {};
    using DwmGetWindowAttributeFunction = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
    static const auto dwmGetWindowAttribute = [] {
        HMODULE dwm = LoadSystemLibrary(L"dwmapi.dll");  // kept for the process's life
        return dwm ? reinterpret_cast<DwmGetWindowAttributeFunction>(
                         reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")))
                   : nullptr;
    }();
    constexpr DWORD kExtendedFrameBounds = 9;  // DWMWA_EXTENDED_FRAME_BOUNDS
    if (dwmGetWindowAttribute &&
        SUCCEEDED(dwmGetWindowAttribute(window, kExtendedFrameBounds, &rect, sizeof rect)) &&
        rect.right > rect.left && rect.bottom > rect.top) {
        return rect;
    }
    GetWindowRect(window, &rect);
    return rect;
}

}  // namespace

TBitmap GrabScreen() {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    WindowDc screen(nullptr);
    ThrowLastErrorIf(!screen.get(), "GetDC");
    return TBitmap::FromDc(screen.get(), RECT{0, 0, width, height});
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
    if (IsZoomed(foreground)) {
        RECT workArea = {};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
        return workArea;
    }
    return VisibleWindowFrame(foreground);
}

}  // namespace quirtle
