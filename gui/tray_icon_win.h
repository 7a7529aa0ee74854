#pragma once
// The notification-area icon: the application icon with a tooltip; the popup menu opens on the
// right-button release over the icon; added again when the taskbar is re-created; removed at
// the end of the logon and when the component goes. On request it changes its tooltip and its
// picture, shows a quiet notice (a balloon, a toast on newer systems) and tells when the user
// clicks the notice or double-clicks the icon.
#include <windows.h>
#include <shellapi.h>

#include <functional>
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

    // The tooltip from now on, also when the icon is added again.
    void SetHint(std::wstring hint);
    // The picture from now on, also when the icon is added again; the caller keeps it alive
    // while it is shown.
    void SetIcon(HICON icon);
    // The notice in place of any the icon still shows: no sound, and icon (the program's own)
    // beside the texts, which the shell cuts to its limits.
    void ShowNotice(const std::wstring& title, const std::wstring& text, HICON icon);
    // Takes down the notice the icon still shows (the shell's documented way: an empty text).
    void TakeDownNotice();
    // Run when the user clicks the notice or double-clicks the icon; nothing happens on those
    // without it.
    void OnOpen(std::function<void()> open) { open_ = std::move(open); }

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
    std::function<void()> open_;
    std::unique_ptr<IconWindow> window_;
    bool added_ = false;
    bool enabled_ = true;
};

}  // namespace quirtle
