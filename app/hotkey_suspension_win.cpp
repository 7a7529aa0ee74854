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
    // back. A refusal passes in silence: this runs while the focus moves between the dialog's
    // controls (or as the dialog is cancelled), where a box would take the focus in the middle
    // of the move; OK in the dialog reports refusals of the new settings.
    RegisterHotKeys(false);
}

}  // namespace quirtle
