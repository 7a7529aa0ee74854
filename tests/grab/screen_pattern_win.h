#pragma once
// Known colours at known places of the real screen, for grabs that copy from it: a borderless
// topmost window of this process over a rectangle of the desktop, one colour everywhere but at
// the pixels listed.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "system/owners_win.h"
#include "tests/pixels/bitmap_fixtures_win.h"

namespace quirtle::fixture {

struct ScreenPixel {
    POINT at;  // desktop coordinates
    Colour colour;
};

class ScreenPattern {
  public:
    ScreenPattern(const RECT& place, Colour background, std::vector<ScreenPixel> pixels);
    ScreenPattern(const ScreenPattern&) = delete;  // the window keeps its address
    ScreenPattern& operator=(const ScreenPattern&) = delete;
    // True once the screen shows the window's colours (waits a few seconds at most).
    bool Shown() const;

  private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
    void Paint(HDC dc) const;

    RECT place_;
    Colour background_;
    std::vector<ScreenPixel> pixels_;
    unique_hwnd window_;
};

}  // namespace quirtle::fixture
