// What the hotkeys do about refused registrations: the notice when Windows keeps PrintScreen
// for itself or a program known to take it runs, and the silent retries that take a combination
// once it is free.
#include "hotkeys/hotkeys_win.h"

#include <shellapi.h>

#include "hotkeys/print_screen_holders.h"
#include "hotkeys/print_screen_setting_win.h"
#include "hotkeys/print_screen_snipping.h"
#include "hotkeys/running_programs_win.h"
#include "gui/application_win.h"
#include "language/ui_texts.h"

namespace quirtle {

namespace {
constexpr UINT_PTR kHotKeyRetryTimer = 0x5152;  // any id of this window's own
// The system's keyboard accessibility page, which holds the PrintScreen setting.
constexpr wchar_t kKeyboardSettingsPage[] = L"ms-settings:easeofaccess-keyboard";
}  // namespace

void HotKeys::StartHotKeyRetry() {
    hotKeyRetry_.Start(hotKeyRound_, GetTickCount());
    if (hotKeyRetry_.WantsTimer(GetTickCount()))
        SetTimer(window_, kHotKeyRetryTimer, HotKeyRetry::kIntervalMs, nullptr);
    else
        KillTimer(window_, kHotKeyRetryTimer);
}

void HotKeys::StopHotKeyRetry() {
    hotKeyRetry_.Stop();
    KillTimer(window_, kHotKeyRetryTimer);
}

void HotKeys::RetryRefusedHotKeys() {
    // While a hotkey editor has the focus Quirtle's hotkeys are released on purpose; they come
    // back, with a new round, when it loses the focus.
    if (hotKeysSuspended_ || hotKeyRetry_.Pending().empty())
        return;
    const bool goOn = hotKeyRetry_.Retry(
        [this](const HotKeyAttempt& attempt) { return TryRegisterHotKey(attempt); },
        GetTickCount());
    if (!goOn)
        KillTimer(window_, kHotKeyRetryTimer);
}

bool HotKeys::HandleHotKeyRetryMessage(UINT message, WPARAM wParam) {
    if (message == WM_TIMER && wParam == kHotKeyRetryTimer) {
        RetryRefusedHotKeys();
        return true;
    }
    // The tray menu opening (the main window owns it) is a moment the user may have just freed
    // the key; the menu itself opens as usual.
    if (message == WM_INITMENUPOPUP)
        RetryRefusedHotKeys();
    return false;
}

void HotKeys::ExplainRefusedPrintScreen() {
    if (!RefusesPrintScreen(hotKeyRetry_.Pending()))
        return;
    const UiTexts& texts = Texts();
    // While Windows keeps the key, nobody else can hold it: its own setting comes first.
    if (PrintScreenKeyOpensSnipping()) {
        const int answer =
            Application().MessageBox(texts.printScreenNoticeText, texts.printScreenNoticeCaption,
                                     MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST);
        if (answer == IDYES)
            ShellExecuteW(window_, L"open", kKeyboardSettingsPage, nullptr, nullptr, SW_SHOWNORMAL);
    } else if (const PrintScreenHolder* holder = FindPrintScreenHolder(RunningImageNames())) {
        Application().MessageBox(PrintScreenHolderNotice(texts, *holder),
                                 texts.printScreenNoticeCaption,
                                 MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
    } else {
        return;  // an unknown holder: the refusal's own box has said all there is
    }
    // The user has just read how to free the key: the retries run their full period from now.
    hotKeyRetry_.RenewPeriod(GetTickCount());
    if (hotKeyRetry_.WantsTimer(GetTickCount()))
        SetTimer(window_, kHotKeyRetryTimer, HotKeyRetry::kIntervalMs, nullptr);
}

}  // namespace quirtle
