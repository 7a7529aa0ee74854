// The region overlay's input on a real window: a drag hands the chosen picture to the owner and
// the overlay goes only through the step it hands with it; a failed save leaves it up; Esc, the
// right button, a close and a change of the monitors' layout end it without a picture.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "overlay/region_overlay_win.h"
#include "tests/pixels/bitmap_fixtures_win.h"

namespace quirtle {
namespace {

using fixture::Gradient;

constexpr int32_t kWidth = 64, kHeight = 48;

RegionOverlay* painted = nullptr;  // the overlay whose window the test window is

LRESULT CALLBACK OverlayWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (painted) {
        if (const std::optional<LRESULT> result = painted->HandleMessage(message, wParam, lParam))
            return *result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LPARAM At(int32_t x, int32_t y) {
    return MAKELPARAM(x, y);
}

class RegionOverlayInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = OverlayWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"QuirtleRegionOverlayInputTest";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(window_);
        overlay_ = std::make_unique<RegionOverlay>(
            window_,
            [this](TBitmap picture, const ScreenRect& place, const std::function<void()>& close) {
                chosen_.push_back({picture, place, overlay_->Running()});
                if (saveFails_)
                    throw std::runtime_error("the folder cannot be created");
                close();
            });
        painted = overlay_.get();
        overlay_->Begin(fixture::PatternPicture(kWidth, kHeight, Gradient));
    }
    void TearDown() override {
        overlay_->Cancel();
        painted = nullptr;
        overlay_.reset();
        DestroyWindow(window_);
    }

    void Send(UINT message, WPARAM wParam, LPARAM lParam) {
        EXPECT_TRUE(overlay_->HandleMessage(message, wParam, lParam)) << std::hex << message;
    }
    void Drag(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, At(x1, y1));
        Send(WM_MOUSEMOVE, MK_LBUTTON, At(x2, y2));
        Send(WM_LBUTTONUP, 0, At(x2, y2));
    }
    bool Up() const { return overlay_->Running() && IsWindowVisible(window_); }

    struct Chosen {
        TBitmap picture;
        ScreenRect place;
        bool overlayUp;  // when it was handed over
    };
    HWND window_ = nullptr;
    std::unique_ptr<RegionOverlay> overlay_;
    std::vector<Chosen> chosen_;
    bool saveFails_ = false;
};

TEST_F(RegionOverlayInputTest, ADragHandsOverItsRectangleAndTheOverlayGoesWhenTold) {
    ASSERT_TRUE(Up());
    Drag(30, 25, 10, 5);  // up and to the left: the rectangle is the same
    ASSERT_EQ(chosen_.size(), 1u);
    EXPECT_TRUE(chosen_[0].overlayUp) << "the overlay goes only once the picture is saved";
    EXPECT_TRUE(fixture::SamePixels(
        fixture::ReadPixels(chosen_[0].picture),
        fixture::Filled(20, 20, [](int32_t x, int32_t y) { return Gradient(x + 10, y + 5); })));
    EXPECT_FALSE(overlay_->Running());
    EXPECT_FALSE(IsWindowVisible(window_));
}

// A grab of monitors left of and above the primary one: the window covers the grab's place, and
// its client pixels are the grab's, wherever that lies.
TEST_F(RegionOverlayInputTest, AGrabAtANegativeOriginIsCoveredAndSavedFromItsOwnPixels) {
    for (const ScreenPoint origin : {ScreenPoint{-300, -200}, ScreenPoint{-kWidth, 0}}) {
        overlay_->Begin(fixture::PatternPicture(kWidth, kHeight, Gradient), {}, origin);
        RECT placed = {};
        GetWindowRect(window_, &placed);
        EXPECT_EQ(placed.left, origin.x);
        EXPECT_EQ(placed.top, origin.y);
        EXPECT_EQ(placed.right - placed.left, kWidth);
        EXPECT_EQ(placed.bottom - placed.top, kHeight);
        Drag(30, 25, 10, 5);
    }
    ASSERT_EQ(chosen_.size(), 2u);
    for (const Chosen& chosen : chosen_) {
        EXPECT_TRUE(fixture::SamePixels(
            fixture::ReadPixels(chosen.picture),
            fixture::Filled(20, 20, [](int32_t x, int32_t y) { return Gradient(x + 10, y + 5); })));
    }
    EXPECT_FALSE(Up());
}

TEST_F(RegionOverlayInputTest, AReleaseWithoutAMoveHandsOverAnEmptyPicture) {
    Send(WM_MBUTTONDOWN, MK_MBUTTON, At(12, 12));
    Send(WM_MBUTTONUP, 0, At(12, 12));
    ASSERT_EQ(chosen_.size(), 1u);
    EXPECT_TRUE(chosen_[0].picture.Empty());
    EXPECT_FALSE(overlay_->Running());
}

// The windows read with the grab: a click takes the upper one's frame from the grab, wherever the
// grab lies on the desktop, and a drag over the same windows still takes its own rectangle.
TEST_F(RegionOverlayInputTest, AClickOnAPickedWindowHandsOverItsFrameFromTheGrab) {
    const ScreenPoint origin{-20, 10};
    const std::vector<TopLevelWindow> windows = {
        {.frame = {-10, 15, 10, 30}},  // upper
        {.frame = {-15, 12, 30, 40}},  // lower
    };
    const ScreenRect area{origin.x, origin.y, origin.x + kWidth, origin.y + kHeight};
    overlay_->Begin(fixture::PatternPicture(kWidth, kHeight, Gradient), {}, origin,
                    WindowPick(windows, area));
    Send(WM_MOUSEMOVE, 0, At(15, 10));  // client pixels: the desktop's (-5, 20)
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(15, 10));
    Send(WM_LBUTTONUP, 0, At(15, 10));
    ASSERT_EQ(chosen_.size(), 1u);
    EXPECT_EQ(chosen_[0].place, windows[0].frame);
    EXPECT_TRUE(fixture::SamePixels(
        fixture::ReadPixels(chosen_[0].picture),
        fixture::Filled(20, 15, [](int32_t x, int32_t y) { return Gradient(x + 10, y + 5); })));
    EXPECT_FALSE(Up());

    overlay_->Begin(fixture::PatternPicture(kWidth, kHeight, Gradient), {}, origin,
                    WindowPick(windows, area));
    Drag(2, 3, 9, 7);
    ASSERT_EQ(chosen_.size(), 2u);
    EXPECT_EQ(chosen_[1].place, (ScreenRect{-18, 13, -11, 17}));
}

TEST_F(RegionOverlayInputTest, AFailedSaveLeavesTheOverlayUpForAnotherDrag) {
    saveFails_ = true;
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(1, 1));
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(5, 4));
    EXPECT_THROW(overlay_->HandleMessage(WM_LBUTTONUP, 0, At(5, 4)), std::runtime_error);
    EXPECT_TRUE(Up());
    saveFails_ = false;
    Drag(2, 3, 9, 7);
    ASSERT_EQ(chosen_.size(), 2u);
    EXPECT_EQ(chosen_[1].picture.Width(), 7);
    EXPECT_EQ(chosen_[1].picture.Height(), 4);
    EXPECT_FALSE(Up());
}

TEST_F(RegionOverlayInputTest, OnlyEscTheRightButtonAndACloseEndItWithoutAPicture) {
    const struct {
        const char* what;
        std::function<void()> event;
        bool ends;
    } cases[] = {
        {"Esc", [this] { Send(WM_CHAR, 27, 0); }, true},
        {"right button", [this] { Send(WM_RBUTTONDOWN, MK_RBUTTON, At(3, 3)); }, true},
        {"close", [this] { overlay_->Cancel(); }, true},
        // The grab no longer shows the desktop; the window hears of the change too.
        {"a change of the monitors' layout",
         [this] {
             EXPECT_FALSE(overlay_->HandleMessage(WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600)));
         },
         true},
        // U+041B cut down to a byte would be Esc.
        {"a character beyond ASCII", [this] { Send(WM_CHAR, 0x041B, 0); }, false},
        {"a letter", [this] { Send(WM_CHAR, 'q', 0); }, false},
        {"a release without a press", [this] { Send(WM_LBUTTONUP, 0, At(3, 3)); }, false},
    };
    for (const auto& c : cases) {
        overlay_->Begin(fixture::PatternPicture(kWidth, kHeight, Gradient));
        c.event();
        EXPECT_EQ(!Up(), c.ends) << c.what;
    }
    EXPECT_TRUE(chosen_.empty());
}

TEST_F(RegionOverlayInputTest, OtherMessagesAreLeftToTheWindow) {
    EXPECT_FALSE(overlay_->HandleMessage(WM_TIMER, 1, 0));
    EXPECT_FALSE(overlay_->HandleMessage(WM_HOTKEY, 0, 0));
    EXPECT_TRUE(Up());
}

}  // namespace
}  // namespace quirtle
