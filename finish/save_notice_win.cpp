#include "finish/save_notice_win.h"

#include "finish/save_notice_text.h"
#include "finish/show_in_folder_win.h"
#include "gui/application_win.h"
#include "gui/screen_repaint_win.h"
#include "language/ui_texts.h"
#include "text/wide_text_win.h"

namespace quirtle {

namespace {
constexpr UINT_PTR kNoticeTimer = 0x5153;  // any id of the window's own
// Long enough for the next press of a burst to come in, short enough to feel immediate.
constexpr UINT kBurstPauseMs = 400;
// NOTIFYICONDATAW's text fields, less their terminating zeros.
constexpr size_t kNoticeTextLimit = std::size(NOTIFYICONDATAW{}.szInfo) - 1;
constexpr size_t kHintLimit = std::size(NOTIFYICONDATAW{}.szTip) - 1;
}  // namespace

SaveNotice::SaveNotice(HWND window, TRzTrayIcon& tray, HICON icon)
    : window_(window), tray_(tray), icon_(icon) {}

SaveNotice::~SaveNotice() {
    KillTimer(window_, kNoticeTimer);
}

void SaveNotice::Use(bool on) {
    if (on == on_)
        return;
    on_ = on;
    if (on) {
        tray_.OnOpen([this] { ShowPicture(); });
        if (!lastPath_.empty())
            tray_.SetHint(TrayHintWithPicture(Texts(), AnsiToWide(lastPath_), kHintLimit));
    } else {
        KillTimer(window_, kNoticeTimer);
        tray_.OnOpen(nullptr);
        tray_.SetHint(Texts().trayHint);
    }
}

void SaveNotice::Saved(const std::string& path, bool copied) {
    if (!on_)
        return;
    lastPath_ = path;
    lastCopied_ = copied;
    tray_.SetHint(TrayHintWithPicture(Texts(), AnsiToWide(path), kHintLimit));
    SetTimer(window_, kNoticeTimer, kBurstPauseMs, nullptr);  // a pending notice waits anew
}

bool SaveNotice::HandleMessage(UINT message, WPARAM wParam) {
    if (message != WM_TIMER || wParam != kNoticeTimer)
        return false;
    KillTimer(window_, kNoticeTimer);
    ShowNotice();
    return true;
}

void SaveNotice::ShowNotice() {
    if (!on_ || lastPath_.empty())
        return;
    const SaveNoticeText notice =
        ComposeSaveNotice(Texts(), AnsiToWide(lastPath_), lastCopied_, kNoticeTextLimit);
    tray_.ShowNotice(notice.title, notice.text, icon_);
    noticeShown_ = true;
}

void SaveNotice::BeforeGrab() {
    if (!noticeShown_)
        return;
    noticeShown_ = false;
    tray_.TakeDownNotice();  // the shell takes it down as it handles the request
    WaitForScreenRepaint();
}

void SaveNotice::ShowPicture() {
    if (lastPath_.empty())
        return;  // nothing saved yet: there is no picture to show
    if (ShowInFolder(lastPath_) == ShownInFolder::folderGone) {
        const std::wstring folder(FolderOf(AnsiToWide(lastPath_)));
        Application().ReportFailure(Texts().savedFolderGone + folder, MB_ICONWARNING);
    }
}

}  // namespace quirtle
