#include "grab/window_frame_win.h"

#include "system/dll_search_win.h"

namespace quirtle {

namespace {

constexpr DWORD kExtendedFrameBounds = 9;  // DWMWA_EXTENDED_FRAME_BOUNDS
constexpr DWORD kCloaked = 14;             // DWMWA_CLOAKED

// DwmGetWindowAttribute, looked up at run time: systems without the compositor's library start.
HRESULT WindowAttribute(HWND window, DWORD attribute, void* value, DWORD size) {
    using DwmGetWindowAttributeFunction = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
    static const auto dwmGetWindowAttribute = [] {
        HMODULE dwm = LoadSystemLibrary(L"dwmapi.dll");  // kept for the process's life
        return dwm ? reinterpret_cast<DwmGetWindowAttributeFunction>(
                         reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")))
                   : nullptr;
    }();
    return dwmGetWindowAttribute ? dwmGetWindowAttribute(window, attribute, value, size)
                                 : E_NOTIMPL;
}

}  // namespace

RECT VisibleWindowFrame(HWND window) {
    RECT rect = {};
    if (SUCCEEDED(WindowAttribute(window, kExtendedFrameBounds, &rect, sizeof rect)) &&
        rect.right > rect.left && rect.bottom > rect.top) {
        return rect;
    }
    GetWindowRect(window, &rect);
    return rect;
}

bool Cloaked(HWND window) {
    DWORD cloaked = 0;
    return SUCCEEDED(WindowAttribute(window, kCloaked, &cloaked, sizeof cloaked)) && cloaked != 0;
}

}  // namespace quirtle
