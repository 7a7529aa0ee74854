// The dpi of a desktop rectangle is the one of the monitor that shows most of it, read from that
// monitor before any window is over it. Wine gives every monitor one dpi: the monitors and their
// dpi come from stand-ins (the layout by import hooks, GetDpiForMonitor as GetProcAddress hands
// it out, which is how the program finds it).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <map>

#include "gui/dpi_win.h"
#include "tests/grab/monitor_layout_stand_in_win.h"
#include "tests/system/import_hook_win.h"

namespace quirtle {
namespace {

// A 100% monitor on the left, a 200% one right of it, as on a laptop with a desk monitor.
const RECT kLeft{0, 0, 640, 800};
const RECT kRight{640, 0, 1280, 800};

class MonitorDpiStandIn {
  public:
    MonitorDpiStandIn()
        : lookUp_("kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(&LookUp)) {
        original_ = reinterpret_cast<decltype(original_)>(lookUp_.Original());
    }
    bool Watching() const { return lookUp_.Watching(); }
    // The dpi each monitor handle answers; others fail as an unknown monitor does.
    static inline std::map<HMONITOR, UINT> dpi;

  private:
    static FARPROC WINAPI LookUp(HMODULE module, LPCSTR name) {
        if (reinterpret_cast<ULONG_PTR>(name) > 0xFFFF &&
            std::strcmp(name, "GetDpiForMonitor") == 0)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&DpiForMonitor));
        return original_(module, name);
    }
    static HRESULT WINAPI DpiForMonitor(HMONITOR monitor, int type, UINT* x, UINT* y) {
        const auto found = dpi.find(monitor);
        if (type != 0 || found == dpi.end())  // MDT_EFFECTIVE_DPI only
            return E_INVALIDARG;
        *x = *y = found->second;
        return S_OK;
    }
    static inline FARPROC(WINAPI* original_)(HMODULE, LPCSTR) = nullptr;
    fixture::ImportHook lookUp_;
};

struct FoundMonitor {
    size_t wanted;
    size_t seen = 0;
    HMONITOR monitor = nullptr;
};

BOOL CALLBACK KeepWanted(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& found = *reinterpret_cast<FoundMonitor*>(data);
    if (found.seen++ == found.wanted)
        found.monitor = monitor;
    return TRUE;
}

// The handles the layout stand-in gives its monitors, in their order.
HMONITOR MonitorHandle(size_t index) {
    FoundMonitor found{index};
    EnumDisplayMonitors(nullptr, nullptr, KeepWanted, reinterpret_cast<LPARAM>(&found));
    return found.monitor;
}

TEST(DpiOfArea, IsTheDpiOfTheMonitorShowingMostOfIt) {
    MonitorDpiStandIn dpiStandIn;  // before the first look-up: the program keeps what it found
    fixture::MonitorLayoutStandIn layout(
        {{L"\\\\.\\DISPLAY1", kLeft}, {L"\\\\.\\DISPLAY2", kRight}});
    ASSERT_TRUE(dpiStandIn.Watching());
    // Two monitors listed: the layout's stand-in answers (Wine's desktop is one monitor).
    ASSERT_NE(MonitorHandle(1), nullptr);
    MonitorDpiStandIn::dpi = {{MonitorHandle(0), 96}, {MonitorHandle(1), 192}};
    const struct {
        RECT area;
        UINT dpi;
    } cases[] = {
        {kLeft, 96},
        {kRight, 192},
        {{600, 100, 700, 200}, 192},  // more of it on the right one
        {{560, 100, 660, 200}, 96},   // more on the left
        {{0, 0, 1280, 800}, 96},      // every monitor: the first of the equal parts
        {{700, 700, 800, 900}, 192},  // reaching below every monitor
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DpiOfArea(c.area), c.dpi)
            << c.area.left << "," << c.area.top << "-" << c.area.right << "," << c.area.bottom;
    }
    // A monitor the system cannot answer for: the screen's own dpi.
    MonitorDpiStandIn::dpi.erase(MonitorHandle(1));
    HDC screen = GetDC(nullptr);
    const UINT screenDpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(DpiOfArea(kRight), screenDpi);
}

}  // namespace
}  // namespace quirtle
