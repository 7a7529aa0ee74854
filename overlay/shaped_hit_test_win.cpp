#include "overlay/shaped_hit_test_win.h"

#include <windows.h>

namespace quirtle {

namespace {

// WindowFromPoint sends WM_NCHITTEST to this thread's windows from within the call: the flag is
// the thread's own.
thread_local bool asking = false;

class Asking {
  public:
    Asking() : before_(asking) { asking = true; }
    ~Asking() { asking = before_; }
    Asking(const Asking&) = delete;
    Asking& operator=(const Asking&) = delete;

  private:
    bool before_;
};

}  // namespace

bool SystemHitTestTakes(std::uintptr_t window, ScreenPoint point) {
    HWND found = nullptr;
    {
        const Asking during;
        found = WindowFromPoint(POINT{point.x, point.y});
    }
    // The point may lie on one of the window's children: the window is their root.
    return found && GetAncestor(found, GA_ROOT) == reinterpret_cast<HWND>(window);
}

bool AskingSystemHitTest() {
    return asking;
}

}  // namespace quirtle
