#include "gui/dialog_form_win.h"

#include <commctrl.h>

#include <vector>

#include "gui/modal_scope_win.h"

namespace quirtle {
namespace {

struct ThreadWindows {
    HWND except;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectEnabledVisible(HWND window, LPARAM param) {
    auto* collected = reinterpret_cast<ThreadWindows*>(param);
    if (window != collected->except && IsWindowVisible(window) && IsWindowEnabled(window))
        collected->windows.push_back(window);
    return TRUE;
}

// Disables the thread's other visible, enabled top-level windows and enables them again when it
// goes. Hidden windows stay as they are: the hidden main window keeps receiving its messages and
// can still show itself (as the region overlay) and take input.
class DisabledTaskWindows {
  public:
    explicit DisabledTaskWindows(HWND modal) {
        ThreadWindows collected{modal, {}};
        EnumThreadWindows(GetCurrentThreadId(), CollectEnabledVisible,
                          reinterpret_cast<LPARAM>(&collected));
        windows_ = std::move(collected.windows);
        for (HWND window : windows_)
            EnableWindow(window, FALSE);
    }
    ~DisabledTaskWindows() {
        for (HWND window : windows_) {
            if (IsWindow(window))
                EnableWindow(window, TRUE);
        }
    }
    DisabledTaskWindows(const DisabledTaskWindows&) = delete;
    DisabledTaskWindows& operator=(const DisabledTaskWindows&) = delete;

  private:
    std::vector<HWND> windows_;
};

bool IsHotKeyControl(HWND window) {
    wchar_t name[32] = {};
    return window && GetClassNameW(window, name, static_cast<int>(std::size(name))) &&
           lstrcmpiW(name, HOTKEY_CLASSW) == 0;
}

}  // namespace

int TDialogForm::ShowModal() {
    ModalResult = mrNone;
    {
        ModalScope modal(Handle());
        DisabledTaskWindows disabled(Handle());
        ShowWindow(Handle(), SW_SHOW);
        SetForegroundWindow(Handle());
        MSG message;
        while (ModalResult == mrNone && Handle()) {
            const BOOL got = GetMessageW(&message, nullptr, 0, 0);
            if (got == 0) {
                PostQuitMessage(static_cast<int>(message.wParam));
                ModalResult = mrCancel;
                break;
            }
            if (got == -1) {
                ModalResult = mrCancel;
                break;
            }
            // A hotkey editor takes every combination, Alt+letter included: such a press is
            // no mnemonic of another control while it has the focus.
            const bool keyForHotKeyEditor =
                (message.message == WM_SYSCHAR || message.message == WM_SYSKEYDOWN) &&
                IsHotKeyControl(message.hwnd);
            if (keyForHotKeyEditor || !IsDialogMessageW(Handle(), &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        ModalLoopEnded();
    }  // the other windows are enabled before this one hides, so one of them is activated
    if (Handle())
        ShowWindow(Handle(), SW_HIDE);
    return ModalResult;
}

LRESULT TDialogForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            ModalResult = mrCancel;
            return 0;
        case DM_GETDEFID:
            return DefaultButtonId() ? MAKELRESULT(DefaultButtonId(), DC_HASDEFID) : 0;
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(Handle(), &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        case WM_ACTIVATE:
            // As a dialog does: the control that had the focus gets it back on activation.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus && IsChild(Handle(), focus))
                    lastFocus_ = focus;
            } else {
                SetFocus(lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_) &&
                                 IsWindowEnabled(lastFocus_)
                             ? lastFocus_
                             : GetNextDlgTabItem(Handle(), nullptr, FALSE));
            }
            return 0;
        default:
            return DefaultHandler(message, wParam, lParam);
    }
}

}  // namespace quirtle
