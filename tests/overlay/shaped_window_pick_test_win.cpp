// Picking windows under a layered window drawn pixel by pixel (UpdateLayeredWindow) over the
// whole screen, as annotation and screen-recording tools draw: where its pixels are fully
// transparent, clicks reach the windows below it, and the pick follows the system there. Wine's
// hit test ignores the pixels' alpha, so WindowFromPoint is a stand-in that answers as Windows'
// does: it passes the call on (the overlay of this thread is passed over for real) and, where the
// system named the layered window at a pixel of alpha 0, names the window below it instead.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "grab/top_level_windows_win.h"
#include "overlay/region_overlay_win.h"
#include "overlay/shaped_hit_test_win.h"
#include "pixels/dib_section_win.h"
#include "tests/pixels/bitmap_fixtures_win.h"
#include "tests/system/import_hook_win.h"

namespace quirtle {
namespace {

// The overlay covers this part of the desktop; the layered window covers it too.
constexpr ScreenRect kArea{40, 30, 280, 150};
constexpr int32_t kTransparentColumns = 120;    // the layered window's left half: alpha 0
constexpr ScreenRect kBelow{60, 50, 260, 130};  // a plain window under the layered one

RegionOverlay* overlay = nullptr;
HWND overlayWindow = nullptr;

LRESULT CALLBACK OverlayWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (overlay) {
        if (const std::optional<LRESULT> result = overlay->HandleMessage(message, wParam, lParam))
            return *result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow(const wchar_t* className, WNDPROC procedure, DWORD exStyle, const ScreenRect& r) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    return CreateWindowExW(exStyle | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, className, L"", WS_POPUP,
                           r.left, r.top, r.Width(), r.Height(), nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Windows' WindowFromPoint for the test's layered window: its pixels of alpha 0 let the point
// through to the next visible window below that holds it.
struct WindowFromPointStandIn {
    static inline HWND layered = nullptr;
    static inline const SelectedDibSection* pixels = nullptr;  // what the layered window shows
    static inline HWND(WINAPI* original)(POINT) = nullptr;
    // What the overlay answered the system's WM_NCHITTEST while the program asked.
    static inline std::vector<LRESULT> overlayAnswers;

    static bool Transparent(POINT at) {
        RECT r = {};
        GetWindowRect(layered, &r);
        const uint8_t* pixel =
            pixels->section.bits + (at.y - r.top) * pixels->section.stride + (at.x - r.left) * 4;
        return pixel[3] == 0;
    }
    static HWND WINAPI Answer(POINT at) {
        overlayAnswers.push_back(
            SendMessageW(overlayWindow, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)));
        const HWND found = original(at);
        if (GetAncestor(found, GA_ROOT) != layered || !Transparent(at))
            return found;
        for (HWND next = GetWindow(layered, GW_HWNDNEXT); next;
             next = GetWindow(next, GW_HWNDNEXT)) {
            RECT r = {};
            if (IsWindowVisible(next) && GetWindowRect(next, &r) && PtInRect(&r, at))
                return next;
        }
        return GetDesktopWindow();
    }
};

class ShapedWindowPickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(hook_.Watching()) << "the test program does not import WindowFromPoint";
        WindowFromPointStandIn::original = reinterpret_cast<HWND(WINAPI*)(POINT)>(hook_.Original());
        below_ = MakeWindow(L"QuirtleShapedPickBelow", DefWindowProcW, 0, kBelow);
        layered_ = MakeWindow(L"QuirtleShapedPickLayered", DefWindowProcW,
                              WS_EX_LAYERED | WS_EX_TOPMOST, kArea);
        overlayWindow = MakeWindow(L"QuirtleShapedPickOverlay", OverlayWindowProc, 0, {0, 0, 1, 1});
        ASSERT_TRUE(below_ && layered_ && overlayWindow);
        ShowWindow(below_, SW_SHOWNOACTIVATE);
        DrawLayered();
        overlay_ = std::make_unique<RegionOverlay>(
            overlayWindow,
            [this](TBitmap, const ScreenRect& place, const std::function<void()>& close) {
                chosen_.push_back(place);
                close();
            });
        overlay = overlay_.get();
        WindowFromPointStandIn::layered = layered_;
        WindowFromPointStandIn::pixels = &pixels_;
        WindowFromPointStandIn::overlayAnswers.clear();
    }
    void TearDown() override {
        if (overlay_)
            overlay_->Cancel();
        overlay = nullptr;
        overlay_.reset();
        for (HWND window : {overlayWindow, layered_, below_}) {
            if (window)
                DestroyWindow(window);
        }
        overlayWindow = nullptr;
    }

    // Left columns fully transparent, the rest an opaque grey, drawn by UpdateLayeredWindow.
    void DrawLayered() {
        pixels_ = MakeSelectedDibSection(kArea.Width(), kArea.Height(), 32, RowOrder::topDown);
        ASSERT_TRUE(pixels_);
        for (int32_t y = 0; y < kArea.Height(); ++y) {
            uint8_t* row = pixels_.section.bits + y * pixels_.section.stride;
            for (int32_t x = 0; x < kArea.Width(); ++x) {
                const uint8_t grey = x < kTransparentColumns ? 0 : 0x80;  // premultiplied
                const uint8_t alpha = x < kTransparentColumns ? 0 : 0xFF;
                uint8_t* pixel = row + x * 4;
                pixel[0] = pixel[1] = pixel[2] = grey;
                pixel[3] = alpha;
            }
        }
        POINT place = {kArea.left, kArea.top};
        SIZE size = {kArea.Width(), kArea.Height()};
        POINT from = {0, 0};
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ASSERT_TRUE(UpdateLayeredWindow(layered_, nullptr, &place, &size, pixels_.dc.get(), &from,
                                        0, &blend, ULW_ALPHA));
        ShowWindow(layered_, SW_SHOWNOACTIVATE);
    }

    // The windows as the grab reads them; the test's own stand for another program's.
    std::vector<TopLevelWindow> Listed() const {
        std::vector<TopLevelWindow> windows = ReadTopLevelWindows();
        for (TopLevelWindow& window : windows) {
            const auto handle = reinterpret_cast<HWND>(window.handle);
            if (handle == layered_ || handle == below_)
                window.ours = false;
        }
        return windows;
    }
    const TopLevelWindow* Entry(const std::vector<TopLevelWindow>& windows, HWND handle) const {
        for (const TopLevelWindow& window : windows) {
            if (reinterpret_cast<HWND>(window.handle) == handle)
                return &window;
        }
        return nullptr;
    }

    // A click at the point on a new overlay over the area, with the windows listed now.
    std::optional<ScreenRect> ClickAt(ScreenPoint point) {
        chosen_.clear();
        overlay_->Begin(fixture::PatternPicture(kArea.Width(), kArea.Height(), fixture::Gradient),
                        {}, {kArea.left, kArea.top},
                        WindowPick(Listed(), kArea, {}, SystemHitTestTakes));
        const LPARAM at = MAKELPARAM(point.x - kArea.left, point.y - kArea.top);
        overlay_->HandleMessage(WM_MOUSEMOVE, 0, at);
        overlay_->HandleMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        overlay_->HandleMessage(WM_LBUTTONUP, 0, at);
        if (chosen_.size() != 1 || chosen_[0].Empty())
            return std::nullopt;
        return chosen_[0];
    }

    fixture::ImportHook hook_{"user32.dll", "WindowFromPoint",
                              reinterpret_cast<void*>(&WindowFromPointStandIn::Answer)};
    HWND below_ = nullptr;
    HWND layered_ = nullptr;
    SelectedDibSection pixels_;
    std::unique_ptr<RegionOverlay> overlay_;
    std::vector<ScreenRect> chosen_;
};

// The list marks the window the system alone can hit-test; it is no click-through window.
TEST_F(ShapedWindowPickTest, TheWindowListMarksALayeredWindowDrawnPixelByPixel) {
    const std::vector<TopLevelWindow> windows = Listed();
    const TopLevelWindow* layered = Entry(windows, layered_);
    const TopLevelWindow* below = Entry(windows, below_);
    ASSERT_TRUE(layered && below);
    EXPECT_TRUE(layered->shapedHits);
    EXPECT_FALSE(layered->clickThrough) << "its opaque pixels are seen and clicked";
    EXPECT_TRUE(Pickable(*layered));
    EXPECT_FALSE(below->shapedHits);
}

// Over its transparent half a click takes what lies below it (a window, the bare desktop); over
// its opaque half the layered window itself, which covers the whole area.
TEST_F(ShapedWindowPickTest, AClickPassesOverTheTransparentPixelsAndTakesTheOpaqueOnes) {
    const struct {
        const char* what;
        ScreenPoint point;
        std::optional<ScreenRect> taken;
    } cases[] = {
        {"transparent, over the window below", {100, 90}, kBelow},
        {"transparent, at the window below's corner", {60, 50}, kBelow},
        {"transparent, over the bare desktop", {50, 140}, std::nullopt},
        {"opaque, over the window below", {200, 90}, kArea},
        {"opaque, the first opaque column", {160, 140}, kArea},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClickAt(c.point), c.taken) << c.what;
}

// The overlay is transparent to the system's hit test only while the program itself asks: a
// real click or move still reaches it.
TEST_F(ShapedWindowPickTest, TheOverlayIsTransparentOnlyToTheProgramsOwnQuestion) {
    ClickAt({200, 90});
    ASSERT_FALSE(WindowFromPointStandIn::overlayAnswers.empty()) << "the system was never asked";
    for (const LRESULT answer : WindowFromPointStandIn::overlayAnswers)
        EXPECT_EQ(answer, HTTRANSPARENT);
    overlay_->Begin(fixture::PatternPicture(kArea.Width(), kArea.Height(), fixture::Gradient), {},
                    {kArea.left, kArea.top});
    EXPECT_FALSE(AskingSystemHitTest());
    EXPECT_EQ(SendMessageW(overlayWindow, WM_NCHITTEST, 0, MAKELPARAM(100, 90)), HTCLIENT);
    EXPECT_EQ(overlay_->HandleMessage(WM_NCHITTEST, 0, MAKELPARAM(100, 90)), std::nullopt);
    // The system's own answer, the overlay unhidden: the overlay is what a click there reaches.
    EXPECT_EQ(WindowFromPointStandIn::original(POINT{100, 90}), overlayWindow);
}

}  // namespace
}  // namespace quirtle
