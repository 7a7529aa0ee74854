// The window list the pick reads at the grab, against real windows of this process: z-order top
// first, and what the system says of each (shown, minimized, click-through, the program's own).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "grab/top_level_windows_win.h"
#include "grab/window_frame_win.h"

namespace quirtle {
namespace {

HWND MakeWindow(DWORD exStyle, DWORD style, int x, int y) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QuirtleTopLevelWindowsTest";
    RegisterClassW(&windowClass);
    return CreateWindowExW(exStyle | WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"", style, x, y,
                           120, 80, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// The listed window whose frame is the one this window has now; none when it is not listed.
const TopLevelWindow* Listed(const std::vector<TopLevelWindow>& windows, HWND window) {
    // The list holds no handles: windows are told apart by their places, all different here.
    const RECT frame = VisibleWindowFrame(window);
    const ScreenRect rect{frame.left, frame.top, frame.right, frame.bottom};
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [&](const TopLevelWindow& w) { return w.frame == rect; });
    return found == windows.end() ? nullptr : &*found;
}

TEST(TopLevelWindows, EachWindowIsListedInZOrderWithWhatThePickNeeds) {
    const HWND plain = MakeWindow(0, WS_POPUP | WS_VISIBLE, 11, 13);
    const HWND clickThrough =
        MakeWindow(WS_EX_LAYERED | WS_EX_TRANSPARENT, WS_POPUP | WS_VISIBLE, 31, 17);
    SetLayeredWindowAttributes(clickThrough, 0, 255, LWA_ALPHA);
    const HWND invisible = MakeWindow(WS_EX_LAYERED, WS_POPUP | WS_VISIBLE, 51, 19);
    SetLayeredWindowAttributes(invisible, 0, 0, LWA_ALPHA);
    const HWND faint = MakeWindow(WS_EX_LAYERED, WS_POPUP | WS_VISIBLE, 71, 23);
    SetLayeredWindowAttributes(faint, 0, 1, LWA_ALPHA);  // still seen, still clicked
    const HWND minimized = MakeWindow(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 91, 29);
    ShowWindow(minimized, SW_SHOWMINNOACTIVE);
    for (HWND w : {plain, clickThrough, invisible, faint, minimized})
        ASSERT_TRUE(w);
    // plain on top of everything of ours.
    SetWindowPos(plain, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(faint, plain, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    const std::vector<TopLevelWindow> windows = ReadTopLevelWindows();
    const TopLevelWindow* listedPlain = Listed(windows, plain);
    const TopLevelWindow* listedFaint = Listed(windows, faint);
    ASSERT_TRUE(listedPlain && listedFaint);
    EXPECT_LT(listedPlain, listedFaint) << "the window on top comes first";
    EXPECT_TRUE(listedPlain->visible);
    EXPECT_FALSE(listedPlain->clickThrough);
    EXPECT_FALSE(listedPlain->minimized);
    EXPECT_TRUE(listedPlain->ours);
    EXPECT_FALSE(listedPlain->desktop);
    EXPECT_FALSE(listedFaint->clickThrough);
    ASSERT_TRUE(Listed(windows, clickThrough));
    EXPECT_TRUE(Listed(windows, clickThrough)->clickThrough) << "WS_EX_TRANSPARENT";
    ASSERT_TRUE(Listed(windows, invisible));
    EXPECT_TRUE(Listed(windows, invisible)->clickThrough) << "layered at alpha 0";
    ASSERT_TRUE(Listed(windows, minimized));
    EXPECT_TRUE(Listed(windows, minimized)->minimized);

    // A hidden window is listed as not shown, with no frame to offer.
    ShowWindow(plain, SW_HIDE);
    EXPECT_EQ(Listed(ReadTopLevelWindows(), plain), nullptr);
    for (HWND w : {plain, clickThrough, invisible, faint, minimized})
        DestroyWindow(w);
}

}  // namespace
}  // namespace quirtle
