#pragma once
// Tells when the keyboard may have gone where this program's raw input does not reach: a window
// of another program came to the front (Windows withholds raw input while a more privileged
// program's window is there), or the input desktop changed (a consent prompt, Ctrl+Alt+Del).
// Told through the message loop of the thread that made it; one at a time per process.
#include <windows.h>

#include <functional>

#include "system/owners_win.h"

namespace quirtle {

class ForegroundChanges {
  public:
    explicit ForegroundChanges(std::function<void()> changed);
    ~ForegroundChanges();
    ForegroundChanges(const ForegroundChanges&) = delete;
    ForegroundChanges& operator=(const ForegroundChanges&) = delete;

  private:
    static void CALLBACK Changed(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                 LONG child, DWORD thread, DWORD time);

    std::function<void()> changed_;
    unique_hwineventhook foreground_, desktop_;
};

}  // namespace quirtle
