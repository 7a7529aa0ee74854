#pragma once
// A clock of the test's own while it lives: the program's GetTickCount reads it, and its window
// timers (SetTimer, KillTimer) run on it instead of the system's. Nothing fires until the test
// moves the clock on; then each timer due is delivered in order, and repeats as a window timer
// does, until it is killed. So a test says "two seconds later" and means exactly that, however
// busy the machine is.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "tests/system/import_hook_win.h"

namespace quirtle::fixture {

struct TimerCall {
    HWND window;
    UINT_PTR id;
    UINT elapseMs;
};

class FakeClock {
  public:
    // How a due timer reaches its handler; WM_TIMER sent to its window unless the test says
    // otherwise (a window whose owner hands the message on by hand).
    using Deliver = std::function<void(HWND, UINT_PTR)>;

    explicit FakeClock(DWORD startTick)
        : setTimer_("user32.dll", "SetTimer", reinterpret_cast<void*>(&Set)),
          killTimer_("user32.dll", "KillTimer", reinterpret_cast<void*>(&Kill)),
          tickCount_("kernel32.dll", "GetTickCount", reinterpret_cast<void*>(&Tick)) {
        now_ = 0;
        start_ = startTick;
        running_.clear();
        sets_.clear();
    }
    ~FakeClock() { running_.clear(); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // False when the test program does not call one of the three (nothing to stand in for).
    bool Watching() const {
        return setTimer_.Watching() && killTimer_.Watching() && tickCount_.Watching();
    }

    // Every SetTimer call so far.
    static const std::vector<TimerCall>& Sets() { return sets_; }
    // The timers of a window that run now, with their periods.
    static std::vector<TimerCall> Running(HWND window) {
        std::vector<TimerCall> timers;
        for (const auto& [key, timer] : running_)
            if (key.first == window)
                timers.push_back({key.first, key.second, timer.elapseMs});
        return timers;
    }

    // Moves the clock on by ms, delivering every timer that falls due on the way, at its time.
    static void Advance(uint64_t ms, const Deliver& deliver = {}) {
        const uint64_t end = now_ + ms;
        for (;;) {
            auto next = running_.end();
            for (auto it = running_.begin(); it != running_.end(); ++it)
                if (it->second.dueMs <= end &&
                    (next == running_.end() || it->second.dueMs < next->second.dueMs))
                    next = it;
            if (next == running_.end())
                break;
            const auto [window, id] = next->first;
            now_ = next->second.dueMs;
            next->second.dueMs += next->second.elapseMs;  // a window timer repeats
            if (deliver)
                deliver(window, id);
            else
                SendMessageW(window, WM_TIMER, id, 0);
        }
        now_ = end;
    }

  private:
    struct Timer {
        UINT elapseMs;
        uint64_t dueMs;
    };

    static UINT_PTR WINAPI Set(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC) {
        sets_.push_back({window, id, elapseMs});
        // As the system does: at least USER_TIMER_MINIMUM, and setting a running timer again
        // starts its period anew.
        const UINT period = elapseMs < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : elapseMs;
        running_[{window, id}] = {period, now_ + period};
        return id;
    }
    static BOOL WINAPI Kill(HWND window, UINT_PTR id) { return running_.erase({window, id}) > 0; }
    static DWORD WINAPI Tick() { return static_cast<DWORD>(start_ + now_); }

    static inline uint64_t now_ = 0;  // ms since the clock started
    static inline DWORD start_ = 0;
    static inline std::map<std::pair<HWND, UINT_PTR>, Timer> running_;
    static inline std::vector<TimerCall> sets_;
    ImportHook setTimer_;
    ImportHook killTimer_;
    ImportHook tickCount_;
};

}  // namespace quirtle::fixture
