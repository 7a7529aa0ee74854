#include "app/main_window_win.h"

namespace quirtle {

void TForm4::SuspendHotKeys() {
    if (hotKeysSuspended_)
        return;
    UnregisterHotKey(Handle(), FullScreenHotKey.Id);
    UnregisterHotKey(Handle(), RectangleHotKey.Id);
    UnregisterHotKey(Handle(), ActiveWindowHotKey.Id);
    hotKeysSuspended_ = true;
}

void TForm4::ResumeHotKeys() {
    if (!hotKeysSuspended_)
        return;
    hotKeysSuspended_ = false;
    // The settings in force have not changed while the dialog is open: the same hotkeys come
    // back (with the usual warning for one the system now refuses).
    RegHotKey();
}

}  // namespace quirtle
