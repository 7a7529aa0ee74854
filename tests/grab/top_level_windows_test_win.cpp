// The window list the pick reads at the grab, against real windows of this process: z-order top
// first, and what the system says of each (shown, minimized, click-through, the program's own,
// the shell's desktop). What only a compositor says (the visible frame, cloaking) comes from a
// stand-in for it, as Windows' would answer; Wine has none.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "grab/top_level_windows_win.h"
#include "grab/window_frame_win.h"
#include "tests/grab/dwm_stand_in_win.h"

namespace quirtle {

void PrintTo(const ScreenRect& r, std::ostream* out) {
    *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

using fixture::DwmAnswers;
using fixture::DwmStandIn;

// Before any test: the program keeps the function it looks up first.
const DwmStandIn dwm;

HWND MakeWindow(const wchar_t* className, DWORD exStyle, DWORD style, int x, int y, int width = 120,
                int height = 80, HWND parent = nullptr) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    if (!parent)
        exStyle |= WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    return CreateWindowExW(exStyle, className, L"", style, x, y, width, height, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

HWND MakeWindow(DWORD exStyle, DWORD style, int x, int y) {
    return MakeWindow(L"QuirtleTopLevelWindowsTest", exStyle, style, x, y);
}

// The listed window with this frame; none when no window has it. The list holds no handles: the
// test's windows are told apart by their places, all different.
const TopLevelWindow* Listed(const std::vector<TopLevelWindow>& windows, const ScreenRect& frame) {
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [&](const TopLevelWindow& w) { return w.frame == frame; });
    return found == windows.end() ? nullptr : &*found;
}

DwmAnswers Frame(RECT frame, HRESULT result = S_OK) {
    DwmAnswers answers;
    answers.frame = frame;
    answers.frameResult = result;
    return answers;
}

DwmAnswers Cloak(DWORD cloaked, HRESULT result = S_OK) {
    DwmAnswers answers;
    answers.cloaked = cloaked;
    answers.cloakedResult = result;
    return answers;
}

class TopLevelWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dwm.Watching()) << "the test program does not import GetProcAddress";
        DwmStandIn::Questions().clear();
    }
    void TearDown() override {
        for (HWND window : windows_) {
            DwmStandIn::Forget(window);
            DestroyWindow(window);
        }
    }
    HWND Keep(HWND window) {
        if (window)
            windows_.push_back(window);
        return window;
    }

    std::vector<HWND> windows_;
};

TEST_F(TopLevelWindowsTest, EachWindowIsListedInZOrderWithWhatThePickNeeds) {
    const HWND plain = Keep(MakeWindow(0, WS_POPUP | WS_VISIBLE, 11, 13));
    const HWND clickThrough =
        Keep(MakeWindow(WS_EX_LAYERED | WS_EX_TRANSPARENT, WS_POPUP | WS_VISIBLE, 31, 17));
    SetLayeredWindowAttributes(clickThrough, 0, 255, LWA_ALPHA);
    const HWND invisible = Keep(MakeWindow(WS_EX_LAYERED, WS_POPUP | WS_VISIBLE, 51, 19));
    SetLayeredWindowAttributes(invisible, 0, 0, LWA_ALPHA);
    const HWND faint = Keep(MakeWindow(WS_EX_LAYERED, WS_POPUP | WS_VISIBLE, 71, 23));
    SetLayeredWindowAttributes(faint, 0, 1, LWA_ALPHA);  // still seen, still clicked
    const HWND minimized = Keep(MakeWindow(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 91, 29));
    ShowWindow(minimized, SW_SHOWMINNOACTIVE);
    for (HWND w : {plain, clickThrough, invisible, faint, minimized})
        ASSERT_TRUE(w);
    // Where Windows parks a minimized window; Wine puts it elsewhere, so the compositor says it.
    DwmStandIn::Answer(minimized, Frame(RECT{-32000, -32000, -31840, -31972}));
    // plain on top of everything of ours.
    SetWindowPos(plain, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(faint, plain, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    const std::vector<TopLevelWindow> windows = ReadTopLevelWindows();
    const TopLevelWindow* listedPlain = Listed(windows, {11, 13, 131, 93});
    const TopLevelWindow* listedFaint = Listed(windows, {71, 23, 191, 103});
    ASSERT_TRUE(listedPlain && listedFaint);
    EXPECT_LT(listedPlain, listedFaint) << "the window on top comes first";
    EXPECT_TRUE(listedPlain->visible);
    EXPECT_FALSE(listedPlain->clickThrough);
    EXPECT_FALSE(listedPlain->minimized);
    EXPECT_FALSE(listedPlain->cloaked);
    EXPECT_TRUE(listedPlain->ours);
    EXPECT_FALSE(listedPlain->desktop);
    EXPECT_FALSE(listedFaint->clickThrough);
    ASSERT_TRUE(Listed(windows, {31, 17, 151, 97}));
    EXPECT_TRUE(Listed(windows, {31, 17, 151, 97})->clickThrough) << "WS_EX_TRANSPARENT";
    ASSERT_TRUE(Listed(windows, {51, 19, 171, 99}));
    EXPECT_TRUE(Listed(windows, {51, 19, 171, 99})->clickThrough) << "layered at alpha 0";
    ASSERT_TRUE(Listed(windows, {-32000, -32000, -31840, -31972}));
    EXPECT_TRUE(Listed(windows, {-32000, -32000, -31840, -31972})->minimized);

    // A hidden window is listed as not shown, with no frame to offer.
    ShowWindow(plain, SW_HIDE);
    EXPECT_EQ(Listed(ReadTopLevelWindows(), {11, 13, 131, 93}), nullptr);
}

// Newer systems draw invisible resize borders around a window, inside GetWindowRect: the frame
// is what the compositor says is seen, unless it has no good answer.
TEST_F(TopLevelWindowsTest, TheFrameIsTheCompositorsVisibleOneWhereItGivesOne) {
    constexpr HRESULT kCompositionDisabled = static_cast<HRESULT>(0x80263001);
    const struct {
        const char* what;
        DwmAnswers answers;
        RECT frame;
    } cases[] = {
        {"seven-pixel borders left, right and below",
         Frame(RECT{207, 150, 493, 343}),
         {207, 150, 493, 343}},
        {"a frame off by one from the window's",
         Frame(RECT{200, 151, 500, 350}),
         {200, 151, 500, 350}},
        {"composition off: whatever it wrote is no answer",
         Frame(RECT{207, 150, 493, 343}, kCompositionDisabled),
         {200, 150, 500, 350}},
        {"an empty frame", Frame(RECT{0, 0, 0, 0}), {200, 150, 500, 350}},
        {"no height", Frame(RECT{207, 150, 493, 150}), {200, 150, 500, 350}},
        {"turned over", Frame(RECT{493, 343, 207, 150}), {200, 150, 500, 350}},
    };
    const HWND window = Keep(MakeWindow(L"QuirtleTopLevelWindowsTest", WS_EX_TOPMOST,
                                        WS_POPUP | WS_VISIBLE, 200, 150, 300, 200));
    ASSERT_TRUE(window);
    for (const auto& c : cases) {
        DwmStandIn::Answer(window, c.answers);
        DwmStandIn::Questions().clear();
        const RECT frame = VisibleWindowFrame(window);
        EXPECT_EQ((ScreenRect{frame.left, frame.top, frame.right, frame.bottom}),
                  (ScreenRect{c.frame.left, c.frame.top, c.frame.right, c.frame.bottom}))
            << c.what;
        ASSERT_TRUE(DwmStandIn::HandedOut()) << "the compositor was never asked";
        ASSERT_FALSE(DwmStandIn::Questions().empty()) << c.what;
        EXPECT_EQ(DwmStandIn::Questions()[0].attribute, 9u) << c.what;
        EXPECT_EQ(DwmStandIn::Questions()[0].size, sizeof(RECT)) << c.what;

        const std::vector<TopLevelWindow> windows = ReadTopLevelWindows();
        EXPECT_TRUE(Listed(windows, {c.frame.left, c.frame.top, c.frame.right, c.frame.bottom}))
            << c.what << ": the list has the same frame";
    }
}

// A cloaked window is visible to the window manager yet kept off the screen (a suspended store
// app, a window on another virtual desktop, the shell's own hidden ones); any reason counts.
TEST_F(TopLevelWindowsTest, CloakedWindowsAreToldBySeenOnes) {
    const struct {
        const char* what;
        DWORD cloaked;
        HRESULT result;
        bool expected;
    } cases[] = {
        {"by its app", 1, S_OK, true},      // DWM_CLOAKED_APP
        {"by the shell", 2, S_OK, true},    // DWM_CLOAKED_SHELL
        {"with its owner", 4, S_OK, true},  // DWM_CLOAKED_INHERITED
        {"for two reasons", 3, S_OK, true},
        {"shown", 0, S_OK, false},
        {"an answer that failed", 2, E_INVALIDARG, false},
    };
    int x = 400;
    for (const auto& c : cases) {
        const HWND window = Keep(MakeWindow(0, WS_POPUP | WS_VISIBLE, x, 500));
        ASSERT_TRUE(window);
        DwmStandIn::Answer(window, Cloak(c.cloaked, c.result));
        DwmStandIn::Questions().clear();
        EXPECT_EQ(Cloaked(window), c.expected) << c.what;
        ASSERT_FALSE(DwmStandIn::Questions().empty()) << c.what;
        EXPECT_EQ(DwmStandIn::Questions()[0].attribute, 14u) << c.what;
        EXPECT_EQ(DwmStandIn::Questions()[0].size, sizeof(DWORD)) << c.what;

        const TopLevelWindow* listed = Listed(ReadTopLevelWindows(), {x, 500, x + 120, 580});
        ASSERT_TRUE(listed) << c.what;
        EXPECT_EQ(listed->cloaked, c.expected) << c.what;
        EXPECT_TRUE(listed->visible) << c.what;
        x += 130;
    }
}

// Explorer's desktop is top-level windows of its own: Progman, and WorkerW windows behind an
// animated or changing wallpaper, the icons' SHELLDLL_DefView in one of them. They cover the
// whole screen under every other window, and are no window to pick. A class that only starts
// like theirs is an ordinary window.
TEST_F(TopLevelWindowsTest, TheShellsDesktopWindowsAreTheDesktop) {
    const struct {
        const wchar_t* className;
        const wchar_t* child;
        bool desktop;
    } cases[] = {
        {L"Progman", L"SHELLDLL_DefView", true},
        {L"WorkerW", L"SHELLDLL_DefView", true},
        {L"WorkerW", nullptr, true},
        {L"Progman", nullptr, true},
        {L"WorkerWindow", nullptr, false},
        {L"ProgmanHelper", nullptr, false},
        {L"Worker", nullptr, false},
    };
    int y = 20;
    for (const auto& c : cases) {
        const HWND window = Keep(MakeWindow(c.className, 0, WS_POPUP | WS_VISIBLE, 700, y));
        ASSERT_TRUE(window);
        if (c.child) {
            ASSERT_TRUE(MakeWindow(c.child, 0, WS_CHILD | WS_VISIBLE, 0, 0, 120, 80, window));
        }
        // Explorer keeps its desktop at the bottom of the z-order.
        SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

        const std::vector<TopLevelWindow> windows = ReadTopLevelWindows();
        const ScreenRect frame{700, y, 820, y + 80};
        const TopLevelWindow* listed = Listed(windows, frame);
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->desktop, c.desktop) << c.className << (c.child ? " with icons" : "");
        EXPECT_TRUE(listed->visible);
        y += 90;
    }
}

}  // namespace
}  // namespace quirtle
