#pragma once
// The notification-area icon: the application icon with a tooltip; the popup menu opens on the
// right-button release over the icon; added again when the taskbar is re-created; removed at
// the end of the logon and when the component goes.
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>

namespace quirtle {

class TPopupMenu;

class TRzTrayIcon {
  public:
    // owner: the form brought to the foreground before the menu opens.
    TRzTrayIcon(HWND owner, HICON icon, std::wstring hint, TPopupMenu& popupMenu);
    ~TRzTrayIcon();
    TRzTrayIcon(const TRzTrayIcon&) = delete;
    TRzTrayIcon& operator=(const TRzTrayIcon&) = delete;

    bool Enabled() const { return enabled_; }  // false when the shell refused the icon

  private:
    class IconWindow;
    // The icon's own messages; nothing for messages it leaves to the default processing.
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    NOTIFYICONDATAW IconData() const;
    void AddIcon();
    void DeleteIcon();
    void ShowMenu();

    HWND owner_;
    HICON icon_;
    std::wstring hint_;
    TPopupMenu& popupMenu_;
    UINT taskbarCreated_;
    std::unique_ptr<IconWindow> window_;
    bool added_ = false;
    bool enabled_ = true;
};

}  // namespace quirtle
