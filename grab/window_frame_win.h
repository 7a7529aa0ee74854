#pragma once
// What the desktop window manager knows of a top-level window, with what older systems (and
// Wine) give where it knows nothing.
#include <windows.h>

namespace quirtle {

// The window's visible frame. GetWindowRect also counts the invisible resize borders that newer
// systems draw around a window, which would put a strip of whatever lies behind it into a
// picture; the desktop window manager knows the visible frame. Where it does not, GetWindowRect
// is the frame.
RECT VisibleWindowFrame(HWND window);

// Whether the desktop window manager keeps the window off the screen although it is visible (a
// suspended store app, a window of another virtual desktop). False where it cannot say.
bool Cloaked(HWND window);

}  // namespace quirtle
