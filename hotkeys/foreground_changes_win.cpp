#include "hotkeys/foreground_changes_win.h"

#include <utility>

namespace quirtle {

namespace {

ForegroundChanges* watching = nullptr;

unique_hwineventhook Hook(DWORD event, WINEVENTPROC procedure) {
    // Out of context: the events come to this thread's queue, and no code of ours is loaded into
    // other programs. The program's own windows (its overlay, its boxes) are left out.
    return unique_hwineventhook(SetWinEventHook(event, event, nullptr, procedure, 0, 0,
                                                WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS));
}

}  // namespace

ForegroundChanges::ForegroundChanges(std::function<void()> changed) : changed_(std::move(changed)) {
    watching = this;
    foreground_ = Hook(EVENT_SYSTEM_FOREGROUND, Changed);
    desktop_ = Hook(EVENT_SYSTEM_DESKTOPSWITCH, Changed);
}

ForegroundChanges::~ForegroundChanges() {
    foreground_.reset();
    desktop_.reset();
    if (watching == this)
        watching = nullptr;
}

void CALLBACK ForegroundChanges::Changed(HWINEVENTHOOK, DWORD event, HWND window, LONG, LONG, DWORD,
                                         DWORD) {
    if (!watching)
        return;
    if (event == EVENT_SYSTEM_FOREGROUND) {
        // Skipped already where the system honours the flag; checked again where it may not.
        DWORD process = 0;
        if (window && GetWindowThreadProcessId(window, &process) &&
            process == GetCurrentProcessId())
            return;
    }
    try {
        watching->changed_();
    } catch (...) {  // nothing crosses back into the system
    }
}

}  // namespace quirtle
