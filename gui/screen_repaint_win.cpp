#include "gui/screen_repaint_win.h"

#include <windows.h>

#include <memory>
#include <thread>

#include "system/dll_search_win.h"
#include "system/owners_win.h"

namespace quirtle {

namespace {

// How long a grab waits for other programs to paint: a program that does not answer (hung)
// must not hold the capture up.
constexpr DWORD kPaintWaitMs = 250;

// DwmFlush, looked up at run time: systems without the compositor's library start.
void WaitForCompositorFrame() {
    using DwmFlushFunction = HRESULT(WINAPI*)();
    static const auto dwmFlush = [] {
        HMODULE dwm = LoadSystemLibrary(L"dwmapi.dll");  // kept for the process's life
        return dwm ? reinterpret_cast<DwmFlushFunction>(
                         reinterpret_cast<void*>(GetProcAddress(dwm, "DwmFlush")))
                   : nullptr;
    }();
    if (dwmFlush)
        dwmFlush();  // fails without composition: then the screen shows what was painted
}

}  // namespace

void WaitForScreenRepaint() {
    // RDW_UPDATENOW has every window with a part to paint paint it before it returns; the
    // windows of other programs do that on their threads while this one waits, so it runs on a
    // thread of its own, which a hung program may keep as long as it hangs.
    auto painted = std::make_shared<unique_handle>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (*painted) {
        std::thread([painted] {
            RedrawWindow(nullptr, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            SetEvent(painted->get());
        }).detach();
        WaitForSingleObject(painted->get(), kPaintWaitMs);
    }
    WaitForCompositorFrame();
}

}  // namespace quirtle
