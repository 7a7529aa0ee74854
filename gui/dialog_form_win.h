#pragma once
// A form shown modally: while it is up, the thread's other visible windows take no input, Tab
// and Shift+Tab move between its controls, Enter presses its default button and the mnemonics
// of its controls work (IsDialogMessage). The loop ends when ModalResult is set.
#include <windows.h>

#include "gui/form_win.h"

namespace quirtle {

inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

class TDialogForm : public TForm {
  public:
    // Shows the form, runs the modal loop and hides it again; returns the modal result. A quit
    // message ends the loop with mrCancel and is passed on to the outer loop.
    int ShowModal();
    int ModalResult = mrNone;

  protected:
    TDialogForm() = default;
    // The control Enter presses; 0 for none.
    virtual int DefaultButtonId() const { return 0; }
    // Called when the loop has ended, before the form is hidden.
    virtual void ModalLoopEnded() {}
    // WM_CLOSE (the close box) ends the loop with mrCancel; background, default button and the
    // keyboard focus are kept as a dialog keeps them.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    HWND lastFocus_ = nullptr;
};

}  // namespace quirtle
