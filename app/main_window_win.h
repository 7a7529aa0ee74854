#pragma once
// TForm4: the program's one long-lived window. Hidden; owns the tray icon and its menu, the
// global hotkeys and the appbar registration; shown only as the region overlay.
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>

#include "platform/form_win.h"
#include "platform/popup_menu_win.h"
#include "platform/tray_icon_win.h"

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

    void fscapmenuClick();
    void awcapmenuClick();
    void rtcapmenuClick();
    void Options1Click();
    void About1Click();
    void mavomeClick();
    void Exit1Click();

    std::unique_ptr<TPopupMenu> PopupMenu1;
    std::unique_ptr<TRzTrayIcon> QuirtleTrayIcon;
    APPBARDATA AppBarData = {};
    bool fullScreenAppOpen_ = false;
    std::string SavedFileName;
};

}  // namespace quirtle
