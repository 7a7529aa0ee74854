#pragma once
// TForm4: the program's one long-lived window. Hidden; owns the tray icon and its menu, the
// global hotkeys and the appbar registration; shown only as the region overlay.
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/hotkeys_win.h"
#include "capture/region_overlay_win.h"
#include "gui/bitmap_win.h"
#include "gui/form_win.h"
#include "system/owners_win.h"
#include "gui/popup_menu_win.h"
#include "gui/tray_icon_win.h"
#include "save/clipboard_copy_win.h"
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
    // Saves the picture at its final name and, when the settings ask, puts it on the clipboard;
    // says whether the copy was made (the file is saved all the same).
    ClipboardResult SaveAndCopyPicture(TBitmap picture);
    // The box about a copy that failed, naming the saved file; it waits behind any box or
    // dialog that is up, and a run of the same failure is one box.
    void ReportClipboardFailure(ClipboardResult result);
    // Saves (and copies) the picture, runs beforeCommand once the file has its name, then starts
    // the post-save command. A failed save raises before beforeCommand runs.
    void SavePicture(TBitmap picture, const std::function<void()>& beforeCommand = {});
    // Adds Delta to each channel of the rectangle (X1, Y1)-(X2, Y2) of the picture, converted to
    // 24 bits first; false on any failure, which goes no further.
    bool ChangeBrightness(TBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                          int32_t Delta) noexcept;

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

    void fscapmenuClick();
    void awcapmenuClick();
    void rtcapmenuClick();
    void Options1Click();
    void About1Click();
    void mavomeClick();
    void Exit1Click();
    std::wstring ClipboardFailureText(ClipboardResult result) const;

    std::unique_ptr<TPopupMenu> PopupMenu1;
    unique_hicon TrayIconImage;
    std::unique_ptr<TRzTrayIcon> QuirtleTrayIcon;
    AppSettings AppSettings;
    std::unique_ptr<HotKeys> hotKeys_;  // from FormCreate to FormDestroy
    APPBARDATA AppBarData = {};
    bool fullScreenAppOpen_ = false;
    std::string SavedFileName;
    std::unique_ptr<RegionOverlay> Overlay;  // made at the first region capture
};

}  // namespace quirtle
