// The tray icon as the shell sees it: what each request hands to Shell_NotifyIconW (seen through
// a stand-in that records and accepts instead of the shell), and what the icon does with the
// shell's callbacks.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "gui/popup_menu_win.h"
#include "gui/tray_icon_win.h"
#include "tests/gui/shell_notify_stand_in_win.h"

namespace quirtle {
namespace {

using fixture::NotifyCall;
using ShellStandIn = fixture::ShellNotifyStandIn;

constexpr UINT kTrayCallback = WM_APP + 1;  // the callback message the icon registers

void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

class TrayIconTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(shell_.Watching()) << "the test program does not import Shell_NotifyIconW";
        tray_ = std::make_unique<TRzTrayIcon>(nullptr, icon_, L"Quirtle", menu_);
        ASSERT_EQ(ShellStandIn::Calls().size(), 1u);
        ASSERT_EQ(ShellStandIn::Calls()[0].message, static_cast<DWORD>(NIM_ADD));
        iconWindow_ = ShellStandIn::Calls()[0].data.hWnd;
        ShellStandIn::Calls().clear();
    }
    // The shell's callback for a mouse event or notice event over the icon.
    void Callback(UINT event) {
        SendMessageW(iconWindow_, kTrayCallback, 1, event);
        PumpMessages();
    }

    ShellStandIn shell_;
    HICON icon_ = LoadIcon(nullptr, IDI_APPLICATION);
    HICON noticeIcon_ = LoadIcon(nullptr, IDI_INFORMATION);
    TPopupMenu menu_{std::vector<TMenuItem>{{L"Item", nullptr}}};
    std::unique_ptr<TRzTrayIcon> tray_;
    HWND iconWindow_ = nullptr;
};

TEST_F(TrayIconTest, TheNoticeIsQuietReplacesTheOneUpAndKeepsTheIconAndTooltip) {
    tray_->ShowNotice(L"Saved", L"Quirtle_1.png\nIn: C:\\shots", noticeIcon_);
    const std::vector<NotifyCall>& calls = ShellStandIn::Calls();
    ASSERT_EQ(calls.size(), 2u);
    // First the notice still up goes (an empty text), then the new one comes.
    for (const NotifyCall& call : calls) {
        EXPECT_EQ(call.message, static_cast<DWORD>(NIM_MODIFY));
        EXPECT_EQ(call.data.cbSize, sizeof(NOTIFYICONDATAW));
        EXPECT_EQ(call.data.hWnd, iconWindow_);
        EXPECT_EQ(call.data.uID, 1u);
        EXPECT_EQ(call.data.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO));
        EXPECT_EQ(call.data.hIcon, icon_);
        EXPECT_STREQ(call.data.szTip, L"Quirtle");
    }
    EXPECT_STREQ(calls[0].data.szInfo, L"");
    const NOTIFYICONDATAW& shown = calls[1].data;
    EXPECT_STREQ(shown.szInfo, L"Quirtle_1.png\nIn: C:\\shots");
    EXPECT_STREQ(shown.szInfoTitle, L"Saved");
    // The program's own icon, large, and never a sound.
    EXPECT_EQ(shown.dwInfoFlags, static_cast<DWORD>(NIIF_USER | NIIF_NOSOUND | NIIF_LARGE_ICON));
    EXPECT_EQ(shown.hBalloonIcon, noticeIcon_);
}

TEST_F(TrayIconTest, LongTextsAreCutToTheShellsFields) {
    const std::wstring title(100, L't');
    const std::wstring text(400, L'x');
    tray_->ShowNotice(title, text, nullptr);
    ASSERT_EQ(ShellStandIn::Calls().size(), 2u);
    const NOTIFYICONDATAW& shown = ShellStandIn::Calls()[1].data;
    EXPECT_EQ(std::wstring(shown.szInfoTitle), title.substr(0, std::size(shown.szInfoTitle) - 1));
    EXPECT_EQ(std::wstring(shown.szInfo), text.substr(0, std::size(shown.szInfo) - 1));
    // Without an icon of its own the notice shows the tray icon's (NIIF_USER), at its size.
    EXPECT_EQ(shown.dwInfoFlags, static_cast<DWORD>(NIIF_USER | NIIF_NOSOUND));
}

TEST_F(TrayIconTest, ANewTooltipIsSentAndKeptWhenTheTaskbarComesBack) {
    tray_->SetHint(L"Quirtle\nQuirtle_1.png");
    ASSERT_EQ(ShellStandIn::Calls().size(), 1u);
    EXPECT_EQ(ShellStandIn::Calls()[0].message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_STREQ(ShellStandIn::Calls()[0].data.szTip, L"Quirtle\nQuirtle_1.png");
    EXPECT_EQ(ShellStandIn::Calls()[0].data.uFlags & NIF_INFO, 0u);  // no notice with it
    ShellStandIn::Calls().clear();
    SendMessageW(iconWindow_, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    ASSERT_EQ(ShellStandIn::Calls().size(), 1u);
    EXPECT_EQ(ShellStandIn::Calls()[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_STREQ(ShellStandIn::Calls()[0].data.szTip, L"Quirtle\nQuirtle_1.png");
}

TEST_F(TrayIconTest, ANewPictureIsSentAndKeptWhenTheTaskbarComesBack) {
    tray_->SetIcon(noticeIcon_);
    ASSERT_EQ(ShellStandIn::Calls().size(), 1u);
    EXPECT_EQ(ShellStandIn::Calls()[0].message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(ShellStandIn::Calls()[0].data.hIcon, noticeIcon_);
    EXPECT_STREQ(ShellStandIn::Calls()[0].data.szTip, L"Quirtle");
    ShellStandIn::Calls().clear();
    SendMessageW(iconWindow_, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    ASSERT_EQ(ShellStandIn::Calls().size(), 1u);
    EXPECT_EQ(ShellStandIn::Calls()[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(ShellStandIn::Calls()[0].data.hIcon, noticeIcon_);
}

TEST_F(TrayIconTest, AClickOnTheNoticeAndADoubleClickOnTheIconOpenOtherEventsDoNot) {
    // Without a handler nothing happens on either.
    Callback(NIN_BALLOONUSERCLICK);
    Callback(WM_LBUTTONDBLCLK);
    int opened = 0;
    tray_->OnOpen([&] { ++opened; });
    const struct {
        UINT event;
        int opens;
    } cases[] = {{NIN_BALLOONUSERCLICK, 1}, {WM_LBUTTONDBLCLK, 1},   {WM_LBUTTONUP, 0},
                 {WM_LBUTTONDOWN, 0},       {NIN_BALLOONTIMEOUT, 0}, {NIN_BALLOONHIDE, 0},
                 {WM_RBUTTONDBLCLK, 0}};
    for (const auto& c : cases) {
        opened = 0;
        Callback(c.event);
        EXPECT_EQ(opened, c.opens) << std::hex << c.event;
    }
    tray_->OnOpen(nullptr);
    opened = 0;
    Callback(WM_LBUTTONDBLCLK);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(ShellStandIn::Calls().empty());  // none of these asks anything of the shell
}

}  // namespace
}  // namespace quirtle
