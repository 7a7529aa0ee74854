// The notice after saves as the shell gets it: one notice for the last picture of a burst, the
// tooltip at each save, and nothing at all while the settings do not ask for it.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "finish/save_notice_win.h"
#include "gui/popup_menu_win.h"
#include "gui/tray_icon_win.h"
#include "language/ui_texts.h"
#include "system/owners_win.h"
#include "tests/gui/shell_notify_stand_in_win.h"
#include "tests/system/fake_clock_win.h"

namespace quirtle {
namespace {

using fixture::NotifyCall;
using ShellStandIn = fixture::ShellNotifyStandIn;

// The owner's window: hands its timer messages to the notice, as the main window does.
SaveNotice* timerTarget = nullptr;

LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (timerTarget && timerTarget->HandleMessage(message, wParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Runs the thread's messages for the given time (long past the notice's pause).
void RunMessagesFor(DWORD ms) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
}

std::vector<std::wstring> NoticeTexts() {
    std::vector<std::wstring> texts;
    for (const NotifyCall& call : ShellStandIn::Calls())
        if ((call.data.uFlags & NIF_INFO) && call.data.szInfo[0])
            texts.emplace_back(call.data.szInfo);
    return texts;
}

std::vector<std::wstring> Tooltips() {
    std::vector<std::wstring> tips;
    for (const NotifyCall& call : ShellStandIn::Calls())
        if (!(call.data.uFlags & NIF_INFO))
            tips.emplace_back(call.data.szTip);
    return tips;
}

class SaveNoticeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(shell_.Watching());
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = OwnerProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"SaveNoticeTestOwner";
        RegisterClassW(&windowClass);
        owner_.reset(CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                     nullptr, windowClass.hInstance, nullptr));
        ASSERT_TRUE(owner_);
        tray_ = std::make_unique<TRzTrayIcon>(owner_.get(), nullptr, L"Quirtle", menu_);
        notice_ = std::make_unique<SaveNotice>(owner_.get(), *tray_, nullptr);
        timerTarget = notice_.get();
        ShellStandIn::Calls().clear();
    }
    void TearDown() override {
        timerTarget = nullptr;
        notice_.reset();
        tray_.reset();
    }

    ShellStandIn shell_;
    unique_hwnd owner_;
    TPopupMenu menu_{std::vector<TMenuItem>{{L"Item", nullptr}}};
    std::unique_ptr<TRzTrayIcon> tray_;
    std::unique_ptr<SaveNotice> notice_;
};

TEST_F(SaveNoticeTest, ABurstGivesOneNoticeForTheLastPictureAndTheTooltipFollowsEach) {
    notice_->Use(true);
    notice_->Saved("D:\\shots\\Quirtle_1.png", false);
    notice_->Saved("D:\\shots\\Quirtle_2.png", false);
    RunMessagesFor(100);  // a burst's next press comes well within the pause
    notice_->Saved("D:\\shots\\Quirtle_3.png", true);
    EXPECT_TRUE(NoticeTexts().empty()) << "a notice came during the burst";
    RunMessagesFor(1000);
    EXPECT_EQ(NoticeTexts(),
              std::vector<std::wstring>{L"Quirtle_3.png\n位于：D:\\shots\n也已复制到剪贴板。"});
    EXPECT_EQ(Tooltips(),
              (std::vector<std::wstring>{L"Quirtle\nQuirtle_1.png", L"Quirtle\nQuirtle_2.png",
                                         L"Quirtle\nQuirtle_3.png"}));
    // A later save is a notice of its own.
    ShellStandIn::Calls().clear();
    notice_->Saved("D:\\shots\\Quirtle_4.png", false);
    RunMessagesFor(1000);
    EXPECT_EQ(NoticeTexts(), std::vector<std::wstring>{L"Quirtle_4.png\n位于：D:\\shots"});
}

// The same on a clock of the test's own, so that "a burst" is exact: twenty saves 100 ms apart
// over two seconds ask the shell for no notice while they come and for exactly one once they have
// paused, for the last picture; however long it stays quiet after, nothing more. (Wine's shell
// replaces a pending notice with the next, so this is seen only here, where Quirtle asks.)
class SaveNoticeOnAFakeClock : public SaveNoticeTest {
  protected:
    // Each request that shows a notice: NIF_INFO with a text (an empty one takes a notice down).
    static std::vector<std::wstring> NoticesAsked() {
        std::vector<std::wstring> texts;
        for (const NotifyCall& call : ShellStandIn::Calls()) {
            if ((call.data.uFlags & NIF_INFO) && call.data.szInfo[0]) {
                EXPECT_EQ(call.message, static_cast<DWORD>(NIM_MODIFY));
                texts.emplace_back(call.data.szInfo);
            }
        }
        return texts;
    }

    fixture::FakeClock clock_{1000};
};

// (A timer the clock missed would never fire here: no notice at all.)
TEST_F(SaveNoticeOnAFakeClock, ABurstOfSavesAsksTheShellForOneNotice) {
    notice_->Use(true);
    for (int i = 1; i <= 20; ++i) {
        notice_->Saved("D:\\shots\\Quirtle_" + std::to_string(i) + ".png", false);
        fixture::FakeClock::Advance(100);
    }
    EXPECT_EQ(NoticesAsked(), std::vector<std::wstring>{}) << "notices during the burst";
    EXPECT_EQ(Tooltips().size(), 20u) << "the tooltip follows each save";
    fixture::FakeClock::Advance(60000);
    EXPECT_EQ(NoticesAsked(), std::vector<std::wstring>{L"Quirtle_20.png\n位于：D:\\shots"});

    // The next burst, a minute later, is one notice of its own.
    ShellStandIn::Calls().clear();
    for (int i = 21; i <= 23; ++i) {
        notice_->Saved("D:\\shots\\Quirtle_" + std::to_string(i) + ".png", true);
        fixture::FakeClock::Advance(100);
    }
    fixture::FakeClock::Advance(60000);
    EXPECT_EQ(NoticesAsked(),
              std::vector<std::wstring>{L"Quirtle_23.png\n位于：D:\\shots\n也已复制到剪贴板。"});
}

TEST_F(SaveNoticeTest, OffNothingReachesTheShellAndSwitchingOffRestoresTheTooltip) {
    notice_->Saved("D:\\shots\\Quirtle_1.png", false);
    RunMessagesFor(1000);
    EXPECT_TRUE(ShellStandIn::Calls().empty());

    notice_->Use(true);
    notice_->Saved("D:\\shots\\Quirtle_2.png", false);
    notice_->Use(false);  // before the pause is over: the pending notice goes too
    RunMessagesFor(1000);
    EXPECT_TRUE(NoticeTexts().empty());
    EXPECT_EQ(Tooltips(), (std::vector<std::wstring>{L"Quirtle\nQuirtle_2.png", L"Quirtle"}));
}

}  // namespace
}  // namespace quirtle
