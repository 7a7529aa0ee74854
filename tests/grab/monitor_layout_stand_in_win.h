#pragma once
// Monitors as a test lays them out: EnumDisplayMonitors and GetMonitorInfoW answered from a list
// while this lives, by import hooks (a Wine virtual desktop is one monitor). Pixels a grab copies
// from the screen still come from the one real screen, at the same desktop coordinates.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "tests/system/import_hook_win.h"

namespace quirtle::fixture {

struct StandInMonitor {
    const wchar_t* gdiName;
    RECT rect;
};

class MonitorLayoutStandIn {
  public:
    explicit MonitorLayoutStandIn(std::vector<StandInMonitor> monitors)
        : monitors_(std::move(monitors)),
          enumerate_("user32.dll", "EnumDisplayMonitors", reinterpret_cast<void*>(&Enumerate)),
          info_("user32.dll", "GetMonitorInfoW", reinterpret_cast<void*>(&Info)) {
        current_ = this;
        originalInfo_ = reinterpret_cast<decltype(originalInfo_)>(info_.Original());
    }
    ~MonitorLayoutStandIn() { current_ = nullptr; }
    MonitorLayoutStandIn(const MonitorLayoutStandIn&) = delete;
    MonitorLayoutStandIn& operator=(const MonitorLayoutStandIn&) = delete;

    bool Watching() const { return enumerate_.Watching() && info_.Watching(); }

  private:
    static constexpr uintptr_t kFirstHandle = 0x5EA70001;

    // The whole desktop only, as the capture asks; the first monitor is the primary one.
    static BOOL WINAPI Enumerate(HDC dc, LPCRECT clip, MONITORENUMPROC callback, LPARAM data) {
        if (dc || clip)
            return FALSE;
        for (size_t i = 0; i < current_->monitors_.size(); ++i) {
            RECT rect = current_->monitors_[i].rect;
            if (!callback(reinterpret_cast<HMONITOR>(kFirstHandle + i), nullptr, &rect, data))
                break;
        }
        return TRUE;
    }

    static BOOL WINAPI Info(HMONITOR monitor, LPMONITORINFO info) {
        const uintptr_t index = reinterpret_cast<uintptr_t>(monitor) - kFirstHandle;
        if (index >= current_->monitors_.size())
            return originalInfo_(monitor, info);
        if (!info ||
            (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW)))
            return FALSE;
        const StandInMonitor& shown = current_->monitors_[index];
        info->rcMonitor = shown.rect;
        info->rcWork = shown.rect;
        info->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
        if (info->cbSize == sizeof(MONITORINFOEXW)) {
            auto* named = reinterpret_cast<MONITORINFOEXW*>(info);
            lstrcpynW(named->szDevice, shown.gdiName, CCHDEVICENAME);
        }
        return TRUE;
    }

    static inline MonitorLayoutStandIn* current_ = nullptr;
    static inline BOOL(WINAPI* originalInfo_)(HMONITOR, LPMONITORINFO) = nullptr;
    std::vector<StandInMonitor> monitors_;
    ImportHook enumerate_;
    ImportHook info_;
};

}  // namespace quirtle::fixture
