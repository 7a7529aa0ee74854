#include "hotkeys/hotkey_retry.h"

#include <algorithm>

namespace quirtle {

void HotKeyRetry::Start(const std::vector<HotKeyAttempt>& round, uint32_t nowMs) {
    Stop();
    for (const HotKeyAttempt& attempt : round) {
        if (attempt.registered)
            held_.push_back(attempt);
    }
    for (const HotKeyAttempt& attempt : round) {
        if (!attempt.registered && !HeldByUs(attempt))
            pending_.push_back(attempt);
    }
    periodStartMs_ = nowMs;
}

void HotKeyRetry::Stop() {
    pending_.clear();
    held_.clear();
}

bool HotKeyRetry::HeldByUs(const HotKeyAttempt& attempt) const {
    return std::any_of(held_.begin(), held_.end(),
                       [&](const HotKeyAttempt& held) { return held.SamePair(attempt); });
}

bool HotKeyRetry::WantsTimer(uint32_t nowMs) const {
    // Unsigned subtraction keeps the elapsed time right across the tick counter's wrap.
    return !pending_.empty() && nowMs - periodStartMs_ < kPeriodMs;
}

}  // namespace quirtle
