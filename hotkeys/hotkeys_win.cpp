#include "hotkeys/hotkeys_win.h"

#include <optional>

#include "gui/application_win.h"
#include "language/ui_texts.h"
#include "settings/shortcut_codec.h"

namespace quirtle {

namespace {

constexpr char kFullScreenAtom[] = "MAVO_Quirtle_FULL";
constexpr char kRectangleAtom[] = "MAVO_Quirtle_RECT";
constexpr char kActiveWindowAtom[] = "MAVO_Quirtle_Active";
constexpr char kLastRegionAtom[] = "MAVO_Quirtle_LAST";

// Hotkey ids are string atoms (0xC000 and up) less 0xC000, inside the range allowed to programs.
int32_t HotKeyIdFromAtom(ATOM atom) {
    return static_cast<int32_t>(static_cast<uint16_t>(atom)) - 0xC000;
}
// MOD_NOREPEAT: one WM_HOTKEY per press where the system honours it. Systems older than
// Windows 7 refuse the flag, and then the combination is registered without it.
BOOL RegisterHotKeyOnce(HWND window, int id, UINT modifiers, UINT key) {
    if (RegisterHotKey(window, id, modifiers | MOD_NOREPEAT, key))
        return TRUE;
    if (GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED)
        return FALSE;
    return RegisterHotKey(window, id, modifiers, key);
}

void ShowRefusal(const wchar_t* failureText) {
    Application().MessageBox(failureText, Texts().hotKeyFailureCaption,
                             MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

}  // namespace

inline void HotKeys::AddHotKeyAtoms() {
    // A refused atom (0) still gives an id; the registration then succeeds or not as the
    // system decides. Only atoms that were added are deleted at the end.
    FullScreenAtom.reset(GlobalAddAtomA(kFullScreenAtom));
    FullScreenHotKey.Id = HotKeyIdFromAtom(FullScreenAtom.get());
    RectangleAtom.reset(GlobalAddAtomA(kRectangleAtom));
    RectangleHotKey.Id = HotKeyIdFromAtom(RectangleAtom.get());
    ActiveWindowAtom.reset(GlobalAddAtomA(kActiveWindowAtom));
    ActiveWindowHotKey.Id = HotKeyIdFromAtom(ActiveWindowAtom.get());
}

HotKeys::HotKeys(HWND window, const AppSettings& settings)
    : window_(window),
      settings_(settings),
      rawKeyboard_(window),
      foregroundChanges_([this] { hotKeyPresses_.Forget(); }) {
    AddHotKeyAtoms();
}

HotKeys::~HotKeys() {
    StopHotKeyRetry();
    UnregisterAll();
    FullScreenAtom.reset();
    RectangleAtom.reset();
    ActiveWindowAtom.reset();
    LastRegionAtom.reset();
}

void HotKeys::UnregisterAll() {
    // Ids that are not registered are refused by the system and change nothing.
    UnregisterHotKey(window_, FullScreenHotKey.Id);
    UnregisterHotKey(window_, RectangleHotKey.Id);
    UnregisterHotKey(window_, ActiveWindowHotKey.Id);
    if (lastRegionBound_)
        UnregisterHotKey(window_, LastRegionHotKey.Id);
}

void HotKeys::Register() {
    hotKeysSuspended_ = false;  // the new hotkeys replace whatever was released
    RegisterHotKeys(true);
}

void HotKeys::RegisterBinding(HotKeyBinding& binding, uint16_t modifiers, uint16_t key,
                              const wchar_t* failureText, bool reportRefusal) {
    const bool registered = TryRegisterHotKey({binding.Id, modifiers, key});
    hotKeyRound_.push_back({binding.Id, modifiers, key, registered});
    if (!registered && reportRefusal)
        ShowRefusal(failureText);
    binding.Modifiers = modifiers;
    binding.VirtualKey = key;
}

bool HotKeys::TryRegisterHotKey(const HotKeyAttempt& attempt) {
    return RegisterHotKeyOnce(window_, attempt.id, attempt.modifiers, attempt.virtualKey);
}

void HotKeys::RegisterHotKeys(bool reportRefusals) {
    StopHotKeyRetry();  // this round's refusals replace the earlier ones
    hotKeyRound_.clear();
    UnregisterAll();
    const auto registerText = [&](HotKeyBinding& binding, const std::string& text,
                                  const wchar_t* failureText) {
        // A text that does not parse gives key 0 without modifiers, attempted all the same.
        const SplitKey split = SplitShortCut(ParseShortCut(text));
        RegisterBinding(binding, ShiftToHotKeyModifiers(split.shift), split.key, failureText,
                        reportRefusals);
    };
    const UiTexts& texts = Texts();
    if (settings_.isDefaultHotKey) {
        RegisterBinding(FullScreenHotKey, 0, VK_SNAPSHOT, texts.fullScreenHotKeyFailure,
                        reportRefusals);
        RegisterBinding(ActiveWindowHotKey, MOD_ALT, VK_SNAPSHOT, texts.activeWindowHotKeyFailure,
                        reportRefusals);
    } else {
        registerText(FullScreenHotKey, settings_.FullScreen, texts.fullScreenHotKeyFailure);
        registerText(ActiveWindowHotKey, settings_.ActiveWindow, texts.activeWindowHotKeyFailure);
    }
    registerText(RectangleHotKey, settings_.Rectangle, texts.rectangleHotKeyFailure);
    lastRegionBound_ = !settings_.LastRegion.empty();
    if (lastRegionBound_) {
        if (!LastRegionAtom) {
            LastRegionAtom.reset(GlobalAddAtomA(kLastRegionAtom));
            LastRegionHotKey.Id = HotKeyIdFromAtom(LastRegionAtom.get());
        }
        const SplitKey split = SplitShortCut(ParseShortCut(settings_.LastRegion));
        const uint16_t modifiers = ShiftToHotKeyModifiers(split.shift);
        // The same keys as a capture hotkey would run both captures at every press, and can
        // never be registered a second time: refused, and nothing is bound to them.
        if (FullScreenHotKey.Matches(modifiers, split.key) ||
            ActiveWindowHotKey.Matches(modifiers, split.key) ||
            RectangleHotKey.Matches(modifiers, split.key)) {
            lastRegionBound_ = false;
            if (reportRefusals)
                ShowRefusal(texts.lastRegionHotKeyFailure);
        } else {
            RegisterBinding(LastRegionHotKey, modifiers, split.key, texts.lastRegionHotKeyFailure,
                            reportRefusals);
        }
    }
    StartHotKeyRetry();
}

inline void HotKeys::KeyboardInput(LPARAM input) {
    const std::optional<RawKeyEvent> event = ReadRawKeyEvent(input);
    if (!event)
        return;
    if (event->down)
        hotKeyPresses_.KeyDown(event->virtualKey);
    else
        hotKeyPresses_.KeyUp(event->virtualKey);
}

bool HotKeys::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INPUT) {
        KeyboardInput(lParam);
        return false;
    }
    return HandleHotKeyRetryMessage(message, wParam);
}

}  // namespace quirtle
