#pragma once
// The quiet notice after each saved picture ([Save] Notify=1): a notice from the tray icon that
// names the picture, the tooltip with its name, and the way from both to the picture in its
// folder. A burst of captures gives one notice, for the last picture: the notice waits until
// the captures have paused for a moment.
#include <windows.h>

#include <string>

#include "gui/tray_icon_win.h"

namespace quirtle {

class SaveNotice {
  public:
    // window: receives the notice's timer, which its owner hands on to HandleMessage. icon: shown
    // in the notice; the tray icon and the icon stay the owner's and outlive this.
    SaveNotice(HWND window, TRzTrayIcon& tray, HICON icon);
    ~SaveNotice();
    SaveNotice(const SaveNotice&) = delete;
    SaveNotice& operator=(const SaveNotice&) = delete;

    // Whether the settings ask for the notice; switched off, the tooltip is the usual one again
    // and the icon does nothing on clicks.
    void Use(bool on);
    // A picture was saved at path (ANSI); copied: its copy is on the clipboard.
    void Saved(const std::string& path, bool copied);
    // A capture is about to read the screen: a notice still up is taken down first, and the
    // screen under it repainted, so that it is not in the picture (nor over the region overlay,
    // taking its clicks). Costs nothing when no notice was shown since the last capture.
    void BeforeGrab();
    // The timer (true: handled).
    bool HandleMessage(UINT message, WPARAM wParam);

  private:
    void ShowNotice();
    void ShowPicture();

    HWND window_;
    TRzTrayIcon& tray_;
    HICON icon_;
    bool on_ = false;
    std::string lastPath_;  // empty until a picture is saved
    bool lastCopied_ = false;
    bool noticeShown_ = false;  // shown since the last capture, and may still be up
};

}  // namespace quirtle
