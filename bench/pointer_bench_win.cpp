// The pointer's own cost in a capture, in the Windows build under wine64 (plain timings, medians
// of alternating runs): reading it at the press and drawing it into a picture of the screen's
// size, against the screen grab it goes with. Run on a desktop of the size to measure, with the
// pointer over another program's window (Wine then gives the standard arrow) or, with "own",
// over a window of this program holding a cursor of its own (the shape is read).
//   pointer_bench_win [own] [rounds]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "grab/pointer_at_press_win.h"
#include "grab/pointer_over_picture_win.h"
#include "bench/wall_clock.h"
#include "grab/screen_capture_win.h"

namespace {

using namespace quirtle;
using bench::Median;
using bench::Milliseconds;

// A window of this program in front under the pointer, showing its class cursor (an I-beam),
// so the pointer's shape is this program's own and can be read.
HWND OwnWindowUnderThePointer() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QuirtlePointerBench";
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32513));  // IDC_IBEAM
    RegisterClassW(&windowClass);
    POINT at = {};
    GetCursorPos(&at);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"",
                                  WS_POPUP | WS_VISIBLE, at.x - 50, at.y - 50, 100, 100, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(window);
    SetCursor(windowClass.hCursor);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    const bool own = argc > 1 && std::strcmp(argv[1], "own") == 0;
    const int rounds = std::max(1, std::atoi(argc > (own ? 2 : 1) ? argv[own ? 2 : 1] : "31"));
    if (own)
        OwnWindowUnderThePointer();
    const std::optional<PointerAtPress> first = PointerReader().Read();
    if (!first) {
        std::puts("no pointer is shown: move it over a window first");
        return 1;
    }
    std::printf("pointer %dx%d at (%d, %d), %s\n", first->shape.width, first->shape.height,
                first->position.x, first->position.y,
                first->shape.blend == PointerShape::Blend::alpha ? "colour with alpha" : "masks");
    // Each capture reads the pointer: the shape anew (a new reader) or kept from the capture
    // before (the program's reader, while the same cursor is shown).
    std::vector<double> grab, readNew, readKept, draw;
    PointerReader kept;
    kept.Read();
    for (int i = 0; i < rounds; ++i) {
        TBitmap picture;
        std::optional<PointerAtPress> pointer;
        grab.push_back(Milliseconds([&] { picture = GrabScreen(); }));
        readNew.push_back(Milliseconds([&] { pointer = PointerReader().Read(); }));
        readKept.push_back(Milliseconds([&] { pointer = kept.Read(); }));
        draw.push_back(Milliseconds([&] { DrawPointerOver(picture, {0, 0}, *pointer); }));
    }
    std::printf(
        "%dx%d screen, medians of %d rounds: grab %.3f ms; pointer read anew %.3f ms, "
        "kept %.3f ms; drawn %.3f ms (kept and drawn: %.2f%% of the grab)\n",
        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), rounds, Median(grab),
        Median(readNew), Median(readKept), Median(draw),
        100 * (Median(readKept) + Median(draw)) / Median(grab));
    return 0;
}
