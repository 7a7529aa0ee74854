#pragma once
// The program's global hotkeys in one place: the three registrations (four when the settings
// name a hotkey for the last region) and the atoms that give their ids, their release while a
// hotkey editor of the settings dialog has the focus, the silent retries of refused ones with the
// notice about PrintScreen, and the telling of a new press from a held key's repeats (raw keyboard
// input, forgotten when another program comes to the front). A press tells the owner which captures
// to run.
#include <windows.h>

#include <vector>

#include "hotkeys/foreground_changes_win.h"
#include "hotkeys/hotkey_binding.h"
#include "hotkeys/hotkey_capture.h"
#include "hotkeys/hotkey_presses.h"
#include "hotkeys/hotkey_retry.h"
#include "gui/raw_keyboard_win.h"
#include "settings/app_settings.h"
#include "system/owners_win.h"

namespace quirtle {

class HotKeys {
  public:
    // window: receives the hotkey, raw input and timer messages, which its owner hands on here.
    // settings: the settings in force, kept by the owner for as long as this lives; each
    // registration takes the hotkeys from them as they are then. Adds the atoms and asks for the
    // keyboard's raw input; registers nothing yet.
    HotKeys(HWND window, const AppSettings& settings);
    // Releases every registration and deletes the atoms this copy added.
    ~HotKeys();
    HotKeys(const HotKeys&) = delete;
    HotKeys& operator=(const HotKeys&) = delete;

    // Registers the hotkeys of the settings in place of the current ones, also while they are
    // released for an editor (the new ones replace whatever was released). Each refusal shows
    // its warning; the refused ones are then retried in silence.
    void Register();
    // While a hotkey editor has the focus the hotkeys are released; Resume registers them again
    // from the settings, passing any refusal in silence.
    void Suspend();
    void Resume();
    // When a PrintScreen combination is refused and Windows keeps the key for its own screen
    // capture, or a program known to take it runs: the box that says how to free it, and the
    // retries run their full period from then. Another holder: no box.
    void ExplainRefusedPrintScreen();

    // WM_HOTKEY (its LParam): runCapture(HotKeyCapture) runs each capture bound to the pair,
    // unless the message is a held key's repeat. The press is recognised by its modifiers and
    // key, not by the id; each binding is looked at when its turn comes, as it is then.
    template <typename RunCapture>
    void Pressed(LPARAM lParam, RunCapture&& runCapture) {
        const auto modifiers = static_cast<uint16_t>(LOWORD(lParam) & ~MOD_NOREPEAT);
        const auto key = static_cast<uint16_t>(HIWORD(lParam));
        // A held hotkey starts one capture, not one per auto-repeat.
        if (!hotKeyPresses_.Press(key))
            return;
        if (FullScreenHotKey.Matches(modifiers, key))
            runCapture(HotKeyCapture::fullScreen);
        if (ActiveWindowHotKey.Matches(modifiers, key))
            runCapture(HotKeyCapture::activeWindow);
        if (RectangleHotKey.Matches(modifiers, key))
            runCapture(HotKeyCapture::region);
        if (lastRegionBound_ && LastRegionHotKey.Matches(modifiers, key))
            runCapture(HotKeyCapture::lastRegion);
    }
    // The messages this room acts on besides WM_HOTKEY: the retry timer (handled: true), the
    // tray menu opening and raw keyboard input (false: the window goes on with them as usual,
    // which frees the raw input).
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    void AddHotKeyAtoms();
    void RegisterHotKeys(bool reportRefusals);
    // Registers one binding with the given pair; shows the warning when the system refuses,
    // unless the refusal is to pass in silence.
    void RegisterBinding(HotKeyBinding& binding, uint16_t modifiers, uint16_t key,
                         const wchar_t* failureText, bool reportRefusal);
    void UnregisterAll();
    // WM_INPUT: a key's down or up, which tells a held hotkey's repeats from new presses.
    void KeyboardInput(LPARAM input);
    // Refused registrations: silent retries on a timer and when the tray menu opens.
    bool TryRegisterHotKey(const HotKeyAttempt& attempt);
    void StartHotKeyRetry();
    void StopHotKeyRetry();
    void RetryRefusedHotKeys();
    bool HandleHotKeyRetryMessage(UINT message, WPARAM wParam);

    HWND window_;
    const AppSettings& settings_;
    HotKeyBinding FullScreenHotKey, RectangleHotKey, ActiveWindowHotKey;
    // The hotkey that repeats the last region, only while the settings give it a text; its atom
    // is added the first time they do.
    HotKeyBinding LastRegionHotKey;
    bool lastRegionBound_ = false;
    // The atoms this copy added; only these are deleted when it ends.
    unique_global_atom FullScreenAtom, RectangleAtom, ActiveWindowAtom, LastRegionAtom;
    HotKeyPresses hotKeyPresses_;
    // Refused (a system without raw input): every hotkey message counts as a press, and
    // MOD_NOREPEAT alone keeps a held key to one capture where the system honours it.
    RawKeyboard rawKeyboard_;  // the keys' downs and ups for hotKeyPresses_
    // Another program in front: a key's release may not reach rawKeyboard_ any more.
    ForegroundChanges foregroundChanges_;
    bool hotKeysSuspended_ = false;
    std::vector<HotKeyAttempt> hotKeyRound_;  // the registrations of the latest round
    HotKeyRetry hotKeyRetry_;
};

}  // namespace quirtle
