#pragma once
// Captures that wait a delay first. The captures of one request (a hotkey press, a menu item)
// count down the delay's seconds and run when it is over, taking the screen as it is then. While
// a countdown runs, a request ends it and runs at once: the same captures again (the user will
// not wait), or others in place of those that waited (what was asked last is what is meant).
// Esc ends it with nothing run. So a countdown never queues a second capture, and none runs on
// after its captures. Times are milliseconds of a steady clock.
#include <cstdint>
#include <vector>

#include "hotkeys/hotkey_capture.h"

namespace quirtle {

using CaptureList = std::vector<HotKeyCapture>;

class CaptureCountdown {
  public:
    // A request: the captures to run now. With a delay (1 second or more, as the settings
    // allow) and no countdown running, none: a countdown of the request starts.
    CaptureList Request(CaptureList captures, int32_t delaySeconds, uint64_t nowMs);
    // The clock moved on: the captures to run when the countdown is over, which ends it.
    CaptureList Tick(uint64_t nowMs);
    // Esc: the countdown ends, nothing runs.
    void Cancel() { waiting_.clear(); }
    bool Running() const { return !waiting_.empty(); }
    // The seconds to show, counted up (3 from 2.001 s left to 3 s); 0 when none runs.
    int32_t SecondsLeft(uint64_t nowMs) const;
    // Milliseconds from now until the seconds shown change or the countdown is over, at least 1.
    uint32_t MsToNextChange(uint64_t nowMs) const;

  private:
    CaptureList waiting_;  // empty: no countdown
    uint64_t endMs_ = 0;
};

}  // namespace quirtle
