#pragma once
// A top-level window owned by a C++ object. The window procedure finds the object through the
// pointer stored at WM_NCCREATE and sends every message to HandleMessage; no exception ever
// leaves the procedure: it ends in the application's default error box.
#include <windows.h>

#include <string>

#include "system/owners_win.h"

namespace quirtle {

struct FormStyle {
    const wchar_t* className;
    std::wstring caption;
    DWORD style = WS_POPUP;
    DWORD exStyle = 0;
    int left = 0, top = 0, width = 0, height = 0;
    HWND owner = nullptr;
};

class TForm {
  public:
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    HWND Handle() const { return window_.get(); }
    void Show();
    void Hide();
    bool Visible() const { return IsWindowVisible(window_.get()) != FALSE; }
    bool DoubleBuffered = false;

  protected:
    TForm() = default;
    // Creates the window; call from the derived constructor. Raises when the system refuses.
    void CreateHandle(const FormStyle& style);
    // Destroys the window (derived destructors call it while the derived part still lives).
    void DestroyHandle();
    // Messages not handled here go to DefWindowProc.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    unique_hwnd window_;
};

}  // namespace quirtle
