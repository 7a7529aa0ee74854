#pragma once
// Silent second tries of refused hotkey registrations. A combination another program holds
// (PrintScreen while Windows uses it for its own screen capture, say) is often freed a little
// later; the main window then takes it without a restart and without another box. The retries
// run every IntervalMs for PeriodMs after the refusals were reported, and once more whenever the
// caller asks (the tray menu opening). Only refused registrations are tried again, each with
// the id, modifiers and key it was refused with, so a binding that works is never touched and
// no id is ever registered twice.
#include <cstdint>
#include <utility>
#include <vector>

namespace quirtle {

// One registration of a round (the start-up or a confirmed settings dialog).
struct HotKeyAttempt {
    int32_t id = 0;
    uint16_t modifiers = 0;
    uint16_t virtualKey = 0;
    bool registered = false;

    bool SamePair(const HotKeyAttempt& other) const {
        return modifiers == other.modifiers && virtualKey == other.virtualKey;
    }
};

class HotKeyRetry {
  public:
    static constexpr uint32_t kIntervalMs = 2000;
    static constexpr uint32_t kPeriodMs = 10 * 60 * 1000;

    // Replaces whatever was pending with the refusals of a new round, tried in the round's order.
    // A refusal of a pair that another binding of the round holds is not kept: only that
    // binding's release could free it. nowMs: a millisecond tick that wraps like GetTickCount.
    void Start(const std::vector<HotKeyAttempt>& round, uint32_t nowMs);
    // Counts the period from now (the user has just read about the refusal).
    void RenewPeriod(uint32_t nowMs) { periodStartMs_ = nowMs; }
    void Stop();

    // Tries each pending registration once through tryRegister, which registers the attempt's
    // id, modifiers and key and says whether the system accepted; the accepted ones leave the
    // list. Returns whether the periodic retries should go on: something is still pending and
    // the period is not over.
    template <typename TryRegister>
    bool Retry(TryRegister&& tryRegister, uint32_t nowMs) {
        std::vector<HotKeyAttempt> stillRefused;
        for (HotKeyAttempt& attempt : pending_) {
            // Two bindings refused the same pair: once the first has it, the second cannot.
            if (HeldByUs(attempt))
                continue;
            if (tryRegister(static_cast<const HotKeyAttempt&>(attempt))) {
                attempt.registered = true;
                held_.push_back(attempt);
            } else {
                stillRefused.push_back(attempt);
            }
        }
        pending_ = std::move(stillRefused);
        return WantsTimer(nowMs);
    }

    bool WantsTimer(uint32_t nowMs) const;
    const std::vector<HotKeyAttempt>& Pending() const { return pending_; }

  private:
    bool HeldByUs(const HotKeyAttempt& attempt) const;

    std::vector<HotKeyAttempt> pending_;
    std::vector<HotKeyAttempt> held_;  // registered pairs of the current round
    uint32_t periodStartMs_ = 0;
};

}  // namespace quirtle
