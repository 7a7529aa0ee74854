#include "hotkeys/hotkeys_win.h"

namespace quirtle {

void HotKeys::Suspend() {
    if (hotKeysSuspended_)
        return;
    UnregisterAll();
    hotKeysSuspended_ = true;
}

void HotKeys::Resume() {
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
