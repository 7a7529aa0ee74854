// The region capture in the Windows build, run under wine64 (no Google Benchmark there: plain
// timings, medians of alternating runs so load from other work hits both sides alike).
//   region_bench_win brightness   the dimming pass and the 24-bit conversion at 1920x1080 and
//                                 3840x2160, against a plain clamp loop and a memcpy
//   region_bench_win moves        per mouse move while tracking and while dragging, the handler
//                                 plus the paint it causes, against a full-screen repaint, the
//                                 plain overlay and then with the size readout and magnifier on
//                                 (run on a desktop of the size to measure, e.g. 3840x2160)
//   region_bench_win moves-each   the same with only the readout, then only the magnifier
//   region_bench_win moves-pick   per tracking move with 50 windows to outline, against a
//                                 full-screen repaint
//   region_bench_win hotkey       grab, dim and show against a bare grab (on a 1920x1080 desktop)
//   region_bench_win windows      reading the window list for the pick with 50 more top-level
//                                 windows on the desktop, against the grab and show it goes with
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "overlay/bitmap_brightness_win.h"
#include "overlay/brightness.h"
#include "overlay/region_overlay_win.h"
#include "bench/wall_clock.h"
#include "grab/screen_capture_win.h"
#include "grab/top_level_windows_win.h"

namespace {

using namespace quirtle;
using bench::Median;
using bench::Milliseconds;

__attribute__((optimize("no-tree-vectorize"))) void PlainClamp(uint8_t* bytes, size_t count,
                                                               int delta) {
    for (size_t i = 0; i < count; ++i) {
        const int v = bytes[i] + delta;
        bytes[i] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
}

// A screen-sized device picture with varied pixels, as a grab of a busy screen would be.
TBitmap BusyPicture(int32_t width, int32_t height) {
    TBitmap picture;
    picture.SetSize(width, height);
    TBitmap rows = picture;
    const PixelRows24 p = rows.MutableRows();
    uint32_t state = 99;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width * 3; ++x)
            p.Row(y)[x] = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 16);
    picture.SetSize(width, height);
    picture.CopyRect(0, 0, rows, RECT{0, 0, width, height});  // back to the display's format
    return picture;
}

void Brightness() {
    for (const auto [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
        TBitmap grab = BusyPicture(width, height);
        TBitmap picture = grab;
        std::vector<double> conversion, ours, plain, copy;
        for (int run = 0; run < 15; ++run) {
            TBitmap fresh = grab;
            conversion.push_back(Milliseconds([&] { fresh.ConvertTo24Bit(); }));
        }
        picture.ConvertTo24Bit();
        const PixelRows24 rows = picture.MutableRows();
        const size_t bytes = static_cast<size_t>(-rows.step) * height;
        uint8_t* first = rows.Row(height - 1);  // lowest address of a bottom-up picture
        std::vector<uint8_t> target(bytes);
        int delta = -64;
        for (int run = 0; run < 31; ++run) {
            ours.push_back(
                Milliseconds([&] { quirtle::ChangeBrightness(rows, 0, 0, width, height, delta); }));
            plain.push_back(Milliseconds([&] { PlainClamp(first, bytes, delta); }));
            copy.push_back(Milliseconds([&] { std::memcpy(target.data(), first, bytes); }));
            delta = -delta;
        }
        const double o = Median(ours), p = Median(plain), c = Median(copy);
        std::printf(
            "brightness %dx%d 24-bit pass: ours %.2f ms, plain loop %.2f ms, memcpy %.2f ms; "
            "ours/plain %.3f, ours/memcpy %.2f; 32-bit device -> 24-bit conversion %.2f ms\n",
            width, height, o, p, c, o / p, o / c, Median(conversion));
    }
}

RegionOverlay* benchOverlay = nullptr;

LRESULT CALLBACK OverlayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT && benchOverlay) {
        benchOverlay->Paint();
        return 0;
    }
    if (message == WM_ERASEBKGND)
        return 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

// The LParam of a mouse message at this point of the overlay.
LPARAM At(ScreenPoint p) {
    return MAKELPARAM(p.x, p.y);
}

HWND OverlayWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = OverlayProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"RegionBenchOverlay";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"RegionBenchOverlay", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// The handler's work and the paint it causes, painted at once as a waiting message loop would.
double Step(HWND window, const std::function<void()>& event) {
    const double ms = Milliseconds([&] {
        event();
        UpdateWindow(window);
        GdiFlush();
    });
    Pump();
    return ms;
}

// 50 overlapping windows over the screen, ten across and five down, each a little larger than its
// cell, top of the z-order first.
WindowPick FiftyWindows(int width, int height) {
    std::vector<TopLevelWindow> windows;
    for (int i = 0; i < 50; ++i) {
        const int32_t left = (i % 10) * width / 10, top = (i / 10) * height / 5;
        windows.push_back({.frame = {left, top, left + width / 8, top + height / 4}});
    }
    return WindowPick(windows, {0, 0, width, height});
}

// pick: 50 windows to outline; hop: each tracking move goes to another window's part, so every
// move moves the outline too.
void Moves(RegionExtras extras, const char* what, bool pick = false, bool hop = false) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    HWND window = OverlayWindow();
    RegionOverlay overlay(window, [](TBitmap, const ScreenRect&, const std::function<void()>&) {});
    benchOverlay = &overlay;
    overlay.Begin(BusyPicture(width, height), extras, {},
                  pick ? FiftyWindows(width, height) : WindowPick());
    Pump();
    std::vector<double> tracking, dragging, full;
    const int moves = 101;
    // Each kind in a run of its own: the window system finishes part of a paint (the upload to
    // the screen) at the next one, so a step right after a full repaint would pay for it.
    for (int i = 0; i < moves; ++i) {
        const ScreenPoint p =
            hop ? ScreenPoint{(i % 10) * width / 10 + 20 + i, ((i / 10) % 5) * height / 5 + 20}
                : ScreenPoint{200 + i * 7, 150 + i * 5};
        tracking.push_back(Step(window, [&] { overlay.HandleMessage(WM_MOUSEMOVE, 0, At(p)); }));
    }
    for (int i = 0; i < moves; ++i) {
        full.push_back(Step(window, [&] { InvalidateRect(window, nullptr, FALSE); }));
    }
    Step(window, [&] { overlay.HandleMessage(WM_LBUTTONDOWN, MK_LBUTTON, At({100, 100})); });
    for (int i = 0; i < moves; ++i) {
        const ScreenPoint p{width / 2 + i * 7, height / 2 + i * 5};
        dragging.push_back(Step(window, [&] { overlay.HandleMessage(WM_MOUSEMOVE, 0, At(p)); }));
    }
    const double t = Median(tracking), d = Median(dragging), f = Median(full);
    std::printf(
        "moves %dx%d, %s: tracking %.3f ms, dragging %.3f ms, full repaint %.3f ms; "
        "tracking/full %.3f, dragging/full %.3f\n",
        width, height, what, t, d, f, t / f, d / f);
    overlay.Cancel();
    benchOverlay = nullptr;
    DestroyWindow(window);
}

void Hotkey() {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    HWND window = OverlayWindow();
    RegionOverlay overlay(window, [](TBitmap, const ScreenRect&, const std::function<void()>&) {});
    benchOverlay = &overlay;
    std::vector<double> bare, whole, grabPart, showPart;
    for (int run = 0; run < 15; ++run) {
        bare.push_back(Milliseconds([] { TBitmap grab = GrabScreen(); }));
        double g = 0, s = 0;
        whole.push_back(Milliseconds([&] {
            TBitmap grab;
            g = Milliseconds([&] { grab = GrabScreen(); });
            s = Milliseconds([&] {
                overlay.Begin(std::move(grab));
                GdiFlush();
            });
        }));
        grabPart.push_back(g);
        showPart.push_back(s);
        overlay.Cancel();
        Pump();
    }
    // The same with the overlay already up (a second Ctrl+Alt+X): the window system keeps the
    // window's surface, so this shows the paint without the cost of a fresh full-screen surface.
    std::vector<double> againWhole, againShow;
    overlay.Begin(GrabScreen());
    Pump();
    for (int run = 0; run < 15; ++run) {
        double s = 0;
        againWhole.push_back(Milliseconds([&] {
            TBitmap grab = GrabScreen();
            s = Milliseconds([&] {
                overlay.Begin(std::move(grab));
                GdiFlush();
            });
        }));
        againShow.push_back(s);
        Pump();
    }
    overlay.Cancel();
    Pump();
    // The window system's share of showing: the same window shown and hidden with nothing to
    // paint (the overlay has no pictures now).
    std::vector<double> showOnly;
    for (int run = 0; run < 15; ++run) {
        showOnly.push_back(Milliseconds([&] {
            SetWindowPos(window, HWND_TOPMOST, 0, 0, width, height, SWP_SHOWWINDOW);
            SetForegroundWindow(window);
            UpdateWindow(window);
            GdiFlush();
        }));
        ShowWindow(window, SW_HIDE);
        Pump();
    }
    const double b = Median(bare), w = Median(whole);
    std::printf(
        "hotkey %dx%d: bare grab %.1f ms, grab+dim+show %.1f ms, ratio %.3f; "
        "split: grab %.1f, show and paint (dimming as it paints) %.1f ms "
        "(showing a window with nothing to paint alone %.1f ms); with the overlay already up: "
        "%.1f ms, ratio %.3f, of which paint %.1f ms\n",
        width, height, b, w, w / b, Median(grabPart), Median(showPart), Median(showOnly),
        Median(againWhole), Median(againWhole) / b, Median(againShow));
    benchOverlay = nullptr;
    DestroyWindow(window);
}

// The window list as the region capture reads it, with 50 more top-level windows shown, against
// the grab and show it is added to.
void Windows() {
    HWND window = OverlayWindow();
    std::vector<HWND> shown;
    for (int i = 0; i < 50; ++i) {
        shown.push_back(CreateWindowExW(0, L"RegionBenchOverlay", L"", WS_POPUP | WS_VISIBLE,
                                        i * 20, i * 10, 300, 200, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
    }
    Pump();
    RegionOverlay overlay(window, [](TBitmap, const ScreenRect&, const std::function<void()>&) {});
    benchOverlay = &overlay;
    std::vector<double> list, show;
    size_t count = 0;
    for (int run = 0; run < 31; ++run) {
        show.push_back(Milliseconds([&] {
            overlay.Begin(GrabScreen());
            GdiFlush();
        }));
        overlay.Cancel();
        Pump();
        list.push_back(Milliseconds([&] {
            const std::vector<TopLevelWindow> windows = ReadTopLevelWindows();
            count = windows.size();
            const WindowPick pick(
                windows, {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
        }));
    }
    std::printf(
        "windows: reading %zu top-level windows for the pick %.3f ms; grab+dim+show %.1f "
        "ms; the list adds %.1f%%\n",
        count, Median(list), Median(show), 100 * Median(list) / Median(show));
    benchOverlay = nullptr;
    for (HWND w : shown)
        DestroyWindow(w);
    DestroyWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "brightness")
        Brightness();
    else if (what == "moves") {
        Moves({}, "plain overlay");
        Moves({true, true}, "size readout and magnifier");
    } else if (what == "moves-each") {
        Moves({true, false}, "size readout");
        Moves({false, true}, "magnifier");
    } else if (what == "moves-pick") {
        Moves({}, "50 windows to outline", true);
        Moves({}, "50 windows, another outlined at every move", true, true);
    } else if (what == "hotkey") {
        Hotkey();
    } else if (what == "windows") {
        Windows();
    } else
        return 2;
    return 0;
}
