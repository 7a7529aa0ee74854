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
