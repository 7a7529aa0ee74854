// The countdown on a window of the test: what the tray icon is asked to show (seen through a
// stand-in for the shell), when Esc is taken, and when the captures run, on a clock the test
// moves.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/popup_menu_win.h"
#include "gui/tray_icon_win.h"
#include "hotkeys/capture_delay_win.h"
#include "language/ui_texts.h"
#include "tests/gui/shell_notify_stand_in_win.h"

namespace quirtle {
namespace {

using ShellStandIn = fixture::ShellNotifyStandIn;

HWND MakeWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QuirtleCaptureDelayTest";
    RegisterClassW(&windowClass);
    return CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

class CaptureDelayTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(shell_.Watching());
        ASSERT_TRUE(window_ && other_);
        tray_ = std::make_unique<TRzTrayIcon>(window_.get(), icon_, L"Quirtle", menu_);
        delay_ = std::make_unique<CaptureDelay>(
            window_.get(), *tray_, icon_, L"Quirtle",
            [this](const CaptureList& captures) {
                ran_.push_back(captures);
                // Nothing of the countdown is left by the time its captures run.
                EXPECT_FALSE(delay_->Running());
                EXPECT_FALSE(EscapeTaken());
                EXPECT_EQ(Tip(), L"Quirtle");
            },
            [this] { return now_; });
        ShellStandIn::Calls().clear();
    }
    void TearDown() override {
        delay_.reset();
        tray_.reset();
    }

    void Timer() { EXPECT_TRUE(delay_->HandleMessage(WM_TIMER, CaptureDelay::kTimerId)); }
    void Escape() { EXPECT_TRUE(delay_->HandleMessage(WM_HOTKEY, EscapeHotKey::kId)); }
    // Whether Esc is held as a hotkey: then no other window can register it.
    bool EscapeTaken() const {
        if (RegisterHotKey(other_.get(), 1, 0, VK_ESCAPE)) {
            UnregisterHotKey(other_.get(), 1);
            return false;
        }
        return GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED;
    }
    // The tooltip and the picture the shell was last asked to show.
    std::wstring Tip() const {
        const auto& calls = ShellStandIn::Calls();
        return calls.empty() ? L"Quirtle" : calls.back().data.szTip;
    }
    HICON Icon() const {
        const auto& calls = ShellStandIn::Calls();
        return calls.empty() ? icon_ : calls.back().data.hIcon;
    }
    // The countdown's timer is set on the window (killing it tells; it is set again).
    bool TimerSet() {
        if (!KillTimer(window_.get(), CaptureDelay::kTimerId))
            return false;
        SetTimer(window_.get(), CaptureDelay::kTimerId, 1000, nullptr);
        return true;
    }
    void ExpectAtRest() {
        EXPECT_FALSE(delay_->Running());
        EXPECT_FALSE(EscapeTaken());
        EXPECT_FALSE(TimerSet());
        EXPECT_EQ(Tip(), L"Quirtle");
        EXPECT_EQ(Icon(), icon_);
    }

    ShellStandIn shell_;
    unique_hwnd window_{MakeWindow()};
    unique_hwnd other_{MakeWindow()};
    HICON icon_ = LoadIcon(nullptr, IDI_APPLICATION);
    TPopupMenu menu_{std::vector<TMenuItem>{{L"Item", nullptr}}};
    std::unique_ptr<TRzTrayIcon> tray_;
    std::unique_ptr<CaptureDelay> delay_;
    uint64_t now_ = 50000;
    std::vector<CaptureList> ran_;
};

TEST_F(CaptureDelayTest, CountsTheSecondsDownInTheTrayIconAndCapturesAtTheEnd) {
    EXPECT_FALSE(EscapeTaken()) << "Esc is free before a countdown";
    delay_->Request({HotKeyCapture::fullScreen}, 2);
    EXPECT_TRUE(ran_.empty());
    EXPECT_TRUE(delay_->Running());
    EXPECT_TRUE(EscapeTaken());
    EXPECT_TRUE(TimerSet());
    EXPECT_EQ(Tip(), CountdownHint(Texts(), 2));
    const HICON two = Icon();
    EXPECT_NE(two, icon_);

    now_ += 999;
    Timer();
    EXPECT_TRUE(ran_.empty());
    EXPECT_EQ(Tip(), CountdownHint(Texts(), 2));
    now_ += 1;
    Timer();
    EXPECT_EQ(Tip(), CountdownHint(Texts(), 1));
    EXPECT_NE(Icon(), icon_);
    EXPECT_NE(Icon(), two);
    EXPECT_TRUE(ran_.empty());

    now_ += 1000;
    Timer();
    EXPECT_EQ(ran_, std::vector<CaptureList>{{HotKeyCapture::fullScreen}});
    ExpectAtRest();
    now_ += 5000;
    Timer();  // a late tick of the timer runs nothing more
    EXPECT_EQ(ran_.size(), 1u);
}

TEST_F(CaptureDelayTest, EscEndsTheCountdownWithoutACapture) {
    delay_->Request({HotKeyCapture::region}, 5);
    ASSERT_TRUE(EscapeTaken());
    Escape();
    EXPECT_TRUE(ran_.empty());
    ExpectAtRest();
    now_ += 10000;
    Timer();
    EXPECT_TRUE(ran_.empty());
}

TEST_F(CaptureDelayTest, APressDuringTheCountdownCapturesAtOnceAndOnlyOnce) {
    delay_->Request({HotKeyCapture::fullScreen}, 3);
    now_ += 1200;
    delay_->Request({HotKeyCapture::fullScreen}, 3);
    EXPECT_EQ(ran_, std::vector<CaptureList>{{HotKeyCapture::fullScreen}});
    ExpectAtRest();

    ran_.clear();
    delay_->Request({HotKeyCapture::fullScreen}, 3);
    delay_->Request({HotKeyCapture::activeWindow}, 3);
    EXPECT_EQ(ran_, std::vector<CaptureList>{{HotKeyCapture::activeWindow}});
    ExpectAtRest();
    now_ += 5000;
    Timer();
    EXPECT_EQ(ran_.size(), 1u);
}

TEST_F(CaptureDelayTest, WithoutADelayCapturesAtOnceAndLeavesTheTrayAlone) {
    delay_->Request({HotKeyCapture::lastRegion}, 0);
    EXPECT_EQ(ran_, std::vector<CaptureList>{{HotKeyCapture::lastRegion}});
    EXPECT_TRUE(ShellStandIn::Calls().empty());
    ExpectAtRest();
}

// The program ends during a countdown: nothing is captured, and the tray icon and Esc are as
// they were.
// Esc held elsewhere when the countdown starts (by the region overlay, say) is taken at the next
// second once it is free.
TEST_F(CaptureDelayTest, EscHeldElsewhereIsTakenOnceFree) {
    ASSERT_TRUE(RegisterHotKey(other_.get(), 1, 0, VK_ESCAPE));
    delay_->Request({HotKeyCapture::fullScreen}, 3);
    UnregisterHotKey(other_.get(), 1);
    EXPECT_FALSE(EscapeTaken()) << "not taken while it was held";
    now_ += 1000;
    Timer();
    EXPECT_TRUE(EscapeTaken());
    Escape();
    EXPECT_TRUE(ran_.empty());
    ExpectAtRest();
}

TEST_F(CaptureDelayTest, GoingDuringACountdownCapturesNothingAndGivesBackWhatItTook) {
    delay_->Request({HotKeyCapture::region}, 4);
    ASSERT_TRUE(EscapeTaken());
    delay_.reset();
    EXPECT_TRUE(ran_.empty());
    EXPECT_FALSE(EscapeTaken());
    EXPECT_FALSE(TimerSet());
    EXPECT_EQ(Tip(), L"Quirtle");
    EXPECT_EQ(Icon(), icon_);
}

TEST_F(CaptureDelayTest, OtherTimersAndHotkeysAreNotItsOwn) {
    // Without a countdown Esc's hotkey is the region overlay's.
    EXPECT_FALSE(delay_->HandleMessage(WM_HOTKEY, EscapeHotKey::kId));
    delay_->Request({HotKeyCapture::fullScreen}, 2);
    EXPECT_FALSE(delay_->HandleMessage(WM_TIMER, CaptureDelay::kTimerId + 1));
    EXPECT_FALSE(delay_->HandleMessage(WM_HOTKEY, 0x1234));
    EXPECT_TRUE(delay_->Running());
}

}  // namespace
}  // namespace quirtle
