#include "gui/dpi_win.h"

#include <cstdint>

#include "system/dll_search_win.h"
#include "system/win_check_win.h"

namespace quirtle {
namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <typename Function>
Function User32Function(const char* name) {
    // user32 is always loaded in a program with windows; the handle needs no release.
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
               : nullptr;
}

UINT ScreenDpi() {
    WindowDc screen(nullptr);
    const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

UINT DpiOfWindow(HWND window) {
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        if (const UINT dpi = getDpiForWindow(window))
            return dpi;
    }
    return ScreenDpi();
}

namespace {

struct LargestPart {
    RECT area;
    HMONITOR monitor = nullptr;
    int64_t pixels = 0;
};

BOOL CALLBACK KeepLargestPart(HMONITOR monitor, HDC, LPRECT rect, LPARAM data) {
    auto& largest = *reinterpret_cast<LargestPart*>(data);
    RECT part = {};
    if (IntersectRect(&part, rect, &largest.area)) {
        const int64_t pixels = int64_t{part.right - part.left} * (part.bottom - part.top);
        if (pixels > largest.pixels) {
            largest.pixels = pixels;
            largest.monitor = monitor;
        }
    }
    return TRUE;
}

}  // namespace

UINT DpiOfArea(const RECT& area) {
    // GetDpiForMonitor (MDT_EFFECTIVE_DPI, 0) lives in shcore.dll from Windows 8.1 on.
    using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto getDpiForMonitor = [] {
        HMODULE shcore = LoadSystemLibrary(L"shcore.dll");  // kept for the process's life
        return shcore ? reinterpret_cast<GetDpiForMonitorFunction>(
                            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    LargestPart largest{area};
    EnumDisplayMonitors(nullptr, nullptr, KeepLargestPart, reinterpret_cast<LPARAM>(&largest));
    const HMONITOR monitor =
        largest.monitor ? largest.monitor : MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST);
    UINT dpiX = 0, dpiY = 0;
    if (getDpiForMonitor && monitor && SUCCEEDED(getDpiForMonitor(monitor, 0, &dpiX, &dpiY)) &&
        dpiY > 0)
        return dpiY;
    return ScreenDpi();
}

namespace {

// The message font as the system gives it for the dpi; height 0 when the system gives none.
LOGFONTW MessageLogFont(UINT dpi) {
    static const auto parametersForDpi =
        User32Function<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (parametersForDpi) {
        if (parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
            return metrics.lfMessageFont;
    } else if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        // Given for the system dpi, which a system without the per-dpi call shows every
        // monitor at.
        LOGFONTW font = metrics.lfMessageFont;
        WindowDc screen(nullptr);
        const int systemDpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
        if (systemDpi > 0)
            font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), systemDpi);
        return font;
    }
    LOGFONTW font = {};
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    return font;
}

unique_hfont CreateFont(const LOGFONTW& font) {
    return unique_hfont(ThrowLastErrorIfNull(CreateFontIndirectW(&font), "CreateFontIndirect"));
}

}  // namespace

unique_hfont MessageFontForDpi(UINT dpi, int heightAt96) {
    LOGFONTW font = MessageLogFont(dpi);
    font.lfHeight = MulDiv(heightAt96, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
    font.lfWidth = 0;
    return CreateFont(font);
}

unique_hfont MessageFontForDpi(UINT dpi) {
    LOGFONTW font = MessageLogFont(dpi);
    if (font.lfHeight == 0)
        font.lfHeight = -MulDiv(9, static_cast<int>(dpi), 72);  // 9 points, the usual size
    return CreateFont(font);
}

RECT WindowRectForClient(const RECT& client, DWORD style, DWORD exStyle, UINT dpi) {
    static const auto adjustForDpi =
        User32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    RECT rect = client;
    if (!(adjustForDpi && adjustForDpi(&rect, style, FALSE, exStyle, dpi))) {
        rect = client;
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    }
    return rect;
}

}  // namespace quirtle
