#pragma once
// TForm4: the program's one long-lived window. Hidden; owns the tray icon and its menu, the
// global hotkeys and the appbar registration; shown only as the region overlay.
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hotkeys/capture_delay_win.h"
#include "hotkeys/hotkeys_win.h"
#include "finish/save_notice_win.h"
#include "grab/pointer_at_press_win.h"
#include "overlay/region_overlay_win.h"
#include "overlay/window_pick.h"
#include "save/picture_subject.h"
#include "pixels/bitmap_win.h"
#include "gui/form_win.h"
#include "system/owners_win.h"
#include "gui/popup_menu_win.h"
#include "gui/tray_icon_win.h"
#include "settings/app_settings.h"

namespace quirtle {

inline constexpr UINT kAppBarCallbackMessage = WM_USER + 16;  // 0x410

class TForm4 : public TForm {
  public:
    // Creates the window, loads its components (the tray icon is added) and runs FormCreate.
    static std::unique_ptr<TForm4> Create();
    ~TForm4() override;

    // Operations that the menu and the hotkeys start.
    void ReadIniInfo();
    void RegHotKey();
    void CaptureFullScreen();
    void CaptureActiveWindow();
    void CaptureRect();
    // Saves the rectangle of this run's last region capture again from the screen as it is now;
    // the overlay instead before any region capture or when that place lies on no monitor.
    void CaptureLastRegion();
    // Ends a capture (FinishCapture): saves (and copies) the picture, runs beforeCommand once
    // the file has its name, then starts the post-save command; SavedFileName is the file.
    // subject: the window the picture is of, for the name's pattern.
    void SavePicture(TBitmap picture, const std::function<void()>& beforeCommand = {},
                     const PictureSubject& subject = {});

    bool FullScreenAppOpen() const { return fullScreenAppOpen_; }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    TForm4();
    void FormCreate();
    void FormDestroy();
    void FormClose();
    void AppBarCallback(LPARAM lParam);
    void hotykey(WPARAM wParam, LPARAM lParam);
    void Capture(HotKeyCapture capture);  // the capture a hotkey press runs
    // Whether captures go through the countdown: a delay is set, or a countdown runs.
    bool Delayed() const;
    // A menu item's capture: true when it counts down instead of running now.
    bool CountsDown(HotKeyCapture capture);
    // The pointer as it is now when the settings put it into pictures; else nothing.
    std::optional<PointerAtPress> PointerForPicture();

    void fscapmenuClick();
    void awcapmenuClick();
    void rtcapmenuClick();
    void Options1Click();
    void About1Click();
    void mavomeClick();
    void Exit1Click();

    std::unique_ptr<TPopupMenu> PopupMenu1;
    unique_hicon TrayIconImage;
    std::unique_ptr<TRzTrayIcon> QuirtleTrayIcon;
    unique_hicon NoticeIconImage;             // the notice's larger image of the icon
    std::unique_ptr<SaveNotice> saveNotice_;  // follows AppSettings.Notify
    AppSettings AppSettings;
    std::unique_ptr<HotKeys> hotKeys_;            // from FormCreate to FormDestroy
    std::unique_ptr<CaptureDelay> captureDelay_;  // follows AppSettings.Delay
    APPBARDATA AppBarData = {};
    bool fullScreenAppOpen_ = false;
    std::string SavedFileName;               // the latest capture's file; empty before one is saved
    std::unique_ptr<RegionOverlay> Overlay;  // made at the first region capture
    std::optional<ScreenRect> lastRegion_;   // the last region saved in this run, on the desktop
    PointerReader pointerReader_;  // forgets its cursor when the system's cursors may change
    // The pointer at the start of the running region capture, for the region's picture.
    std::optional<PointerAtPress> regionPointer_;
    // The window in front when the region capture began (never the overlay), and the windows
    // it offered to pick: a region that is a picked window's frame is of that window.
    PictureSubject regionSubject_;
    WindowPick regionPick_;
    std::vector<std::uintptr_t> regionWindows_;
    // The window in front now, as a picture of this kind names it; none when that is this
    // window, which is the region overlay while one runs.
    PictureSubject FrontWindowSubject(const wchar_t* kind) const;
};

}  // namespace quirtle
