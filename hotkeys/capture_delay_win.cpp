#include "hotkeys/capture_delay_win.h"

#include <utility>

#include "gui/number_icon_win.h"
#include "language/ui_texts.h"

namespace quirtle {

CaptureDelay::CaptureDelay(HWND window, TRzTrayIcon& tray, HICON icon, std::wstring hint,
                           RunCaptures run, Clock clock)
    : window_(window),
      tray_(tray),
      icon_(icon),
      hint_(std::move(hint)),
      run_(std::move(run)),
      clock_(std::move(clock)) {}

CaptureDelay::~CaptureDelay() {
    countdown_.Cancel();
    KillTimer(window_, kTimerId);
    escape_.reset();
    if (shownSeconds_) {
        tray_.SetIcon(icon_);
        tray_.SetHint(hint_);
    }
}

void CaptureDelay::Request(CaptureList captures, int32_t delaySeconds) {
    Follow(countdown_.Request(std::move(captures), delaySeconds, clock_()));
}

void CaptureDelay::Cancel() {
    countdown_.Cancel();
    Follow({});
}

bool CaptureDelay::HandleMessage(UINT message, WPARAM wParam) {
    if (message == WM_TIMER && wParam == kTimerId) {
        Follow(countdown_.Tick(clock_()));
        return true;
    }
    if (message == WM_HOTKEY && static_cast<int>(wParam) == EscapeHotKey::kId && Running()) {
        Cancel();
        return true;
    }
    return false;
}

void CaptureDelay::Follow(const CaptureList& due) {
    const uint64_t now = clock_();
    if (countdown_.Running()) {
        // Taken only now, so Esc reaches every other program while no countdown runs. Held by
        // another program (or the region overlay), it is asked for again at the next second.
        if (!escape_ || !escape_->Registered()) {
            escape_.reset();
            escape_.emplace(window_);
        }
        SetTimer(window_, kTimerId, countdown_.MsToNextChange(now), nullptr);
        const int seconds = countdown_.SecondsLeft(now);
        if (seconds != shownSeconds_) {
            unique_hicon picture = NumberIcon(seconds, GetSystemMetrics(SM_CXSMICON));
            tray_.SetIcon(picture ? picture.get() : icon_);
            secondsIcon_ = std::move(picture);  // the one shown before goes once replaced
            tray_.SetHint(CountdownHint(Texts(), seconds));
            shownSeconds_ = seconds;
        }
    } else {
        KillTimer(window_, kTimerId);
        escape_.reset();
        if (shownSeconds_) {
            tray_.SetIcon(icon_);
            tray_.SetHint(hint_);
            secondsIcon_.reset();
            shownSeconds_ = 0;
        }
    }
    if (!due.empty())
        run_(due);
}

}  // namespace quirtle
