#pragma once
// Dots per inch of a window and the system's message font for a dpi. The per-monitor functions
// are looked up at run time: Windows 7 has none of them and falls back to the system dpi.
#include <windows.h>

#include "system/owners_win.h"

namespace quirtle {

// The dpi the window is shown at: GetDpiForWindow where the system has it, else the screen's
// LOGPIXELSY.
UINT DpiOfWindow(HWND window);

// The dpi of the monitor that shows the largest part of a desktop rectangle: the one a window over
// it takes its dpi from, read before any window is there (GetDpiForMonitor where the system has
// it, else the screen's LOGPIXELSY).
UINT DpiOfArea(const RECT& area);

// The system's message font as given for the dpi (SystemParametersInfoForDpi where present),
// with its character height set to the given 96-dpi height scaled to the dpi.
unique_hfont MessageFontForDpi(UINT dpi, int heightAt96);
// The system's message font at its own size for the dpi.
unique_hfont MessageFontForDpi(UINT dpi);

// The window rectangle around a client rectangle, with the frame sizes of the dpi.
RECT WindowRectForClient(const RECT& client, DWORD style, DWORD exStyle, UINT dpi);

}  // namespace quirtle
