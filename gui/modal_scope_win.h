#pragma once
// Marks that a modal message box or dialog of the program is up, for as long as the scope lives.
// A modal loop still delivers hotkeys and tray clicks to the program's windows; the application
// uses these marks so that such messages never stack box on box or open a second dialog, and
// shows the errors that waited meanwhile once the last of them has ended.
#include <windows.h>

namespace quirtle {

class ModalScope {
  public:
    // window: the dialog that is up; null for a message box (found by its class when needed).
    explicit ModalScope(HWND window = nullptr);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

  private:
    HWND window_;
};

}  // namespace quirtle
