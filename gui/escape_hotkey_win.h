#pragma once
// Esc as a hotkey of a window, for as long as this owner lives: while something runs that Esc
// ends (the region overlay, say), Esc reaches it wherever the keyboard focus is. A window that
// was shown a moment ago may not have the focus yet, and another program can take the focus from
// it meanwhile; a key pressed then would go to that other window and be lost.
// Without the registration (another program holds plain Esc) the owner holds nothing, and the
// window still gets Esc while it has the focus.
#include <windows.h>

namespace quirtle {

class EscapeHotKey {
  public:
    // The id its WM_HOTKEY carries: the top of the range allowed to programs, below the ids of
    // the capture hotkeys' atoms (which the system gives from 0xC000, less 0xC000).
    static constexpr int kId = 0xBFFF;

    explicit EscapeHotKey(HWND window);
    ~EscapeHotKey();
    EscapeHotKey(const EscapeHotKey&) = delete;
    EscapeHotKey& operator=(const EscapeHotKey&) = delete;

    bool Registered() const { return registered_; }

  private:
    HWND window_;
    bool registered_;
};

}  // namespace quirtle
