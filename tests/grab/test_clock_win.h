#pragma once
// GetTickCount64 as a test sets it, by an import hook, for waits that must be exact without
// taking any real time: the stand-ins pass the time a wait would have taken.
#include <windows.h>

#include "tests/system/import_hook_win.h"

namespace quirtle::fixture {

class TestClock {
  public:
    TestClock() : hook_("kernel32.dll", "GetTickCount64", reinterpret_cast<void*>(&Now)) {
        now_ = kStart;
    }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    bool Watching() const { return hook_.Watching(); }
    static void Pass(UINT milliseconds) { now_ += milliseconds; }
    // The time passed since this clock was set.
    static ULONGLONG Passed() { return now_ - kStart; }

  private:
    static constexpr ULONGLONG kStart = 5'000'000;
    static ULONGLONG WINAPI Now() { return now_; }
    static inline ULONGLONG now_ = 0;
    ImportHook hook_;
};

}  // namespace quirtle::fixture
