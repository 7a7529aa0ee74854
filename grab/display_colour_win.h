#pragma once
// Which monitors show HDR, read from the display configuration (user32 alone: nothing of
// DirectX is loaded to find out).
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quirtle {

// A monitor the system composes in HDR, named as GDI names it (MONITORINFOEX's "\\.\DISPLAY1").
struct HdrDisplay {
    std::wstring gdiName;
    uint32_t sdrWhiteLevel = 1000;  // DISPLAYCONFIG_SDR_WHITE_LEVEL: 1000 for 80 nits
};

// HDR on means advanced colour enabled for an HDR signal: advanced colour that the system
// enforces on an SDR monitor (its automatic colour management) composes SDR content for SDR,
// which the screen copy gives right.
bool ShowsHdr(const DISPLAYCONFIG_GET_ADVANCED_COLOR_INFO& info);

// Every active monitor in HDR now. Empty when none is, and when the system cannot tell (before
// Windows 10 1709 and under Wine the colour query fails): every monitor is then taken as SDR.
std::vector<HdrDisplay> HdrDisplaysNow();

}  // namespace quirtle
