#pragma once
// Captures that count down first ([Capture] Delay): the countdown on the window's timer, its
// seconds in the tray icon's tooltip and picture, and Esc taken as a hotkey for as long as it
// runs, to cancel it. Nothing else shows, takes the focus or changes the pointer, so a menu, a
// tooltip or a hover state the user opens meanwhile stays open for the capture.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "gui/escape_hotkey_win.h"
#include "gui/tray_icon_win.h"
#include "hotkeys/capture_countdown.h"
#include "system/owners_win.h"

namespace quirtle {

class CaptureDelay {
  public:
    // The id of the countdown's timer on the window; its Esc is EscapeHotKey's, as the region
    // overlay's is: one key, so never both at once.
    static constexpr UINT_PTR kTimerId = 0x5154;

    using RunCaptures = std::function<void(const CaptureList&)>;
    using Clock = std::function<uint64_t()>;  // milliseconds of a steady clock

    // window: gets the timer and the Esc hotkey, whose messages its owner hands on here. tray:
    // shows the countdown; icon and hint: what it shows otherwise. run: carries out captures.
    CaptureDelay(HWND window, TRzTrayIcon& tray, HICON icon, std::wstring hint, RunCaptures run,
                 Clock clock = &GetTickCount64);
    // A countdown still running ends without its captures.
    ~CaptureDelay();
    CaptureDelay(const CaptureDelay&) = delete;
    CaptureDelay& operator=(const CaptureDelay&) = delete;

    // The captures of one hotkey press or menu item: counted down for delaySeconds first (0:
    // at once); during a countdown, at once, ending it (see CaptureCountdown).
    void Request(CaptureList captures, int32_t delaySeconds);
    // Ends a running countdown without its captures, as Esc does.
    void Cancel();
    bool Running() const { return countdown_.Running(); }
    // The countdown's timer, and Esc's hotkey while a countdown runs: handled (true), or not its
    // own (false: Esc's hotkey is the region overlay's then).
    bool HandleMessage(UINT message, WPARAM wParam);

  private:
    // Brings the timer, the Esc hotkey and the tray icon in line with the countdown, then runs
    // what is due: no countdown is left running by the time its captures do.
    void Follow(const CaptureList& due);

    HWND window_;
    TRzTrayIcon& tray_;
    HICON icon_;
    std::wstring hint_;
    RunCaptures run_;
    Clock clock_;
    CaptureCountdown countdown_;
    std::optional<EscapeHotKey> escape_;  // while a countdown runs
    int shownSeconds_ = 0;                // what the tray icon shows; 0: its own picture
    unique_hicon secondsIcon_;
};

}  // namespace quirtle
