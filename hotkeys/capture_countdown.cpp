#include "hotkeys/capture_countdown.h"

#include <utility>

namespace quirtle {

CaptureList CaptureCountdown::Request(CaptureList captures, int32_t delaySeconds, uint64_t nowMs) {
    if (Running()) {
        waiting_.clear();
        return captures;
    }
    if (delaySeconds < 1 || captures.empty())
        return captures;
    waiting_ = std::move(captures);
    endMs_ = nowMs + static_cast<uint64_t>(delaySeconds) * 1000;
    return {};
}

CaptureList CaptureCountdown::Tick(uint64_t nowMs) {
    if (!Running() || nowMs < endMs_)
        return {};
    return std::exchange(waiting_, {});
}

int32_t CaptureCountdown::SecondsLeft(uint64_t nowMs) const {
    if (!Running())
        return 0;
    const uint64_t left = nowMs < endMs_ ? endMs_ - nowMs : 0;
    return static_cast<int32_t>((left + 999) / 1000);
}

uint32_t CaptureCountdown::MsToNextChange(uint64_t nowMs) const {
    const uint64_t left = nowMs < endMs_ ? endMs_ - nowMs : 0;
    const uint64_t toNextSecond = left % 1000;  // the shown seconds drop when a whole one is left
    const uint64_t wait = toNextSecond ? toNextSecond : (left ? 1000 : 1);
    return static_cast<uint32_t>(wait);
}

}  // namespace quirtle
