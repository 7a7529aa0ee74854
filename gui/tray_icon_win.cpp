#include "gui/tray_icon_win.h"

#include <shellapi.h>

#include "gui/form_win.h"
#include "gui/popup_menu_win.h"

namespace quirtle {

namespace {
constexpr wchar_t kTrayWindowClass[] = L"QuirtleTrayIcon";
constexpr UINT kTrayCallback = WM_APP + 1;
constexpr UINT kIconId = 1;
// The user asked to open: handled from the queue, never inside a message the shell sent, so the
// shell calls of the handler (COM among them) are free to go out.
constexpr UINT kOpenRequest = WM_APP + 2;
}  // namespace

// A hidden top-level window (not message-only, so the "TaskbarCreated" broadcast reaches it)
// that receives the icon's callbacks through the common window procedure.
class TRzTrayIcon::IconWindow : public TForm {
  public:
    explicit IconWindow(TRzTrayIcon& tray) : tray_(tray) {
        FormStyle style{kTrayWindowClass, L""};
        style.exStyle = WS_EX_TOOLWINDOW;
        CreateHandle(style);
    }
    ~IconWindow() override { DestroyHandle(); }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (const auto result = tray_.HandleMessage(message, wParam, lParam))
            return *result;
        return DefaultHandler(message, wParam, lParam);
    }

  private:
    TRzTrayIcon& tray_;
};

TRzTrayIcon::TRzTrayIcon(HWND owner, HICON icon, std::wstring hint, TPopupMenu& popupMenu)
    : owner_(owner),
      icon_(icon),
      hint_(std::move(hint)),
      popupMenu_(popupMenu),
      taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")),
      window_(std::make_unique<IconWindow>(*this)) {
    AddIcon();
}

TRzTrayIcon::~TRzTrayIcon() {
    DeleteIcon();
}

NOTIFYICONDATAW TRzTrayIcon::IconData() const {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = window_->Handle();
    data.uID = kIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayCallback;
    data.hIcon = icon_;
    lstrcpynW(data.szTip, hint_.c_str(), static_cast<int>(std::size(data.szTip)));
    return data;
}

void TRzTrayIcon::AddIcon() {
    NOTIFYICONDATAW data = IconData();
    added_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    // A shell that kept the icon (the taskbar came back without losing it) refuses a second
    // add; the icon is there all the same.
    if (!added_)
        added_ = Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
    enabled_ = added_;
}

void TRzTrayIcon::DeleteIcon() {
    if (!added_)
        return;
    NOTIFYICONDATAW data = IconData();
    Shell_NotifyIconW(NIM_DELETE, &data);
    added_ = false;
}

void TRzTrayIcon::SetHint(std::wstring hint) {
    hint_ = std::move(hint);
    if (!added_)
        return;
    NOTIFYICONDATAW data = IconData();
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TRzTrayIcon::SetIcon(HICON icon) {
    icon_ = icon;
    if (!added_)
        return;
    NOTIFYICONDATAW data = IconData();
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TRzTrayIcon::ShowNotice(const std::wstring& title, const std::wstring& text, HICON icon) {
    if (!added_)
        return;
    // The notice still up goes, so the new one replaces it instead of waiting behind it.
    TakeDownNotice();
    NOTIFYICONDATAW data = IconData();
    data.uFlags |= NIF_INFO;
    lstrcpynW(data.szInfoTitle, title.c_str(), static_cast<int>(std::size(data.szInfoTitle)));
    lstrcpynW(data.szInfo, text.c_str(), static_cast<int>(std::size(data.szInfo)));
    data.dwInfoFlags = NIIF_USER | NIIF_NOSOUND | (icon ? NIIF_LARGE_ICON : 0);
    data.hBalloonIcon = icon;
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TRzTrayIcon::TakeDownNotice() {
    if (!added_)
        return;
    NOTIFYICONDATAW data = IconData();
    data.uFlags |= NIF_INFO;  // with an empty text
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TRzTrayIcon::ShowMenu() {
    POINT cursor = {};
    GetCursorPos(&cursor);
    SetForegroundWindow(owner_);
    popupMenu_.Popup(owner_, cursor.x, cursor.y);
    // Lets the menu close properly when the user clicks elsewhere.
    PostMessageW(owner_, WM_NULL, 0, 0);
}

std::optional<LRESULT> TRzTrayIcon::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTrayCallback) {
        const UINT event = static_cast<UINT>(lParam);
        if (event == WM_RBUTTONUP)
            ShowMenu();
        else if ((event == NIN_BALLOONUSERCLICK || event == WM_LBUTTONDBLCLK) && open_)
            PostMessageW(window_->Handle(), kOpenRequest, 0, 0);
        return 0;
    }
    if (message == kOpenRequest) {
        if (open_)
            open_();
        return 0;
    }
    if (message == taskbarCreated_) {
        added_ = false;
        AddIcon();
        return 0;
    }
    if (message == WM_ENDSESSION) {
        if (wParam)
            DeleteIcon();
        return 0;
    }
    return std::nullopt;
}

}  // namespace quirtle
