#include "grab/top_level_windows_win.h"

#include <windows.h>

#include <cstring>
#include <exception>

#include "grab/window_frame_win.h"

namespace quirtle {

namespace {

struct WindowList {
    std::vector<TopLevelWindow> windows;
    DWORD ownProcess = 0;
    HWND shell = nullptr;
    std::exception_ptr failure;  // kept for after the enumeration: none may cross the callback
};

// Layered and drawn at alpha 0 through SetLayeredWindowAttributes: nothing of it shows, and the
// system passes clicks through it. (A layered window drawn by UpdateLayeredWindow gives no
// attributes: it is taken as seen.)
bool FullyTransparent(HWND window, LONG_PTR exStyle) {
    if (!(exStyle & WS_EX_LAYERED))
        return false;
    COLORREF key = 0;
    BYTE alpha = 255;
    DWORD flags = 0;
    return GetLayeredWindowAttributes(window, &key, &alpha, &flags) && (flags & LWA_ALPHA) &&
           alpha == 0;
}

// The shell's desktop: its window, and the WorkerW windows it puts the wallpaper in.
bool IsDesktop(HWND window, HWND shell) {
    if (window == shell)
        return true;
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    return std::strcmp(name, "Progman") == 0 || std::strcmp(name, "WorkerW") == 0;
}

BOOL CALLBACK AddWindow(HWND window, LPARAM listAddress) {
    auto& list = *reinterpret_cast<WindowList*>(listAddress);
    try {
        TopLevelWindow entry;
        entry.handle = reinterpret_cast<std::uintptr_t>(window);
        entry.visible = IsWindowVisible(window) != FALSE;
        if (entry.visible) {  // the rest is read only where it can matter
            const RECT frame = VisibleWindowFrame(window);
            entry.frame = {frame.left, frame.top, frame.right, frame.bottom};
            entry.minimized = IsIconic(window) != FALSE;
            entry.cloaked = Cloaked(window);
            const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
            entry.clickThrough = (exStyle & WS_EX_TRANSPARENT) || FullyTransparent(window, exStyle);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            entry.ours = process == list.ownProcess;
            entry.desktop = IsDesktop(window, list.shell);
        }
        list.windows.push_back(entry);
        return TRUE;
    } catch (...) {
        list.failure = std::current_exception();
        return FALSE;
    }
}

}  // namespace

std::vector<TopLevelWindow> ReadTopLevelWindows() {
    WindowList list;
    list.ownProcess = GetCurrentProcessId();
    list.shell = GetShellWindow();
    list.windows.reserve(128);
    // EnumWindows gives the top-level windows in z-order, the topmost first.
    EnumWindows(AddWindow, reinterpret_cast<LPARAM>(&list));
    if (list.failure)
        std::rethrow_exception(list.failure);
    return list.windows;
}

}  // namespace quirtle
