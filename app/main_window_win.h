#pragma once
// TForm4: the program's one long-lived window. Hidden; owns the tray icon and its menu, the
// global hotkeys and the appbar registration; shown only as the region overlay.
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foreground_changes_win.h"
#include "app/hotkey_binding.h"
#include "app/hotkey_presses.h"
#include "app/hotkey_retry.h"
#include "capture/region_overlay_win.h"
#include "pixels/bitmap_win.h"
#include "gui/form_win.h"
#include "system/owners_win.h"
#include "gui/popup_menu_win.h"
#include "gui/raw_keyboard_win.h"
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
    // WM_INPUT: a key's down or up, which tells a held hotkey's repeats from new presses.
    void KeyboardInput(LPARAM input);
    void AddHotKeyAtoms();
    // Registers one binding with the given pair; shows the warning when the system refuses,
    // unless the refusal is to pass in silence.
    void RegisterBinding(HotKeyBinding& binding, uint16_t modifiers, uint16_t key,
                         const wchar_t* failureText, bool reportRefusal);
    void RegisterHotKeys(bool reportRefusals);

    // The region overlay's mouse and key handlers; coordinates are screen pixels.
    void Image1MouseDown(TMouseButton Button, int32_t X, int32_t Y);
    void Image1MouseMove(int32_t X, int32_t Y);
    void Image1MouseUp();
    void FormKeyPress(wchar_t Key);
    // Arrow keys move the pointer by a pixel (ten with Shift) while the overlay is up.
    void FormKeyDown(uint16_t Key, bool Shift);
    // Region capture messages; false for any other message.
    bool HandleRegionMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void fscapmenuClick();
    void awcapmenuClick();
    void rtcapmenuClick();
    void Options1Click();
    void About1Click();
    void mavomeClick();
    void Exit1Click();
    // Quirtle's own hotkeys are released while a hotkey editor of the settings dialog has the
    // focus, and registered again from the settings in force afterwards.
    void SuspendHotKeys();
    void ResumeHotKeys();
    // Refused registrations: the notice when Windows keeps PrintScreen, and silent retries.
    bool TryRegisterHotKey(const HotKeyAttempt& attempt);
    void StartHotKeyRetry();
    void StopHotKeyRetry();
    void RetryRefusedHotKeys();
    bool HandleHotKeyRetryMessage(UINT message, WPARAM wParam);
    void ExplainRefusedPrintScreen();
    std::wstring ClipboardFailureText(ClipboardResult result) const;

    std::unique_ptr<TPopupMenu> PopupMenu1;
    unique_hicon TrayIconImage;
    std::unique_ptr<TRzTrayIcon> QuirtleTrayIcon;
    AppSettings AppSettings;
    HotKeyBinding FullScreenHotKey, RectangleHotKey, ActiveWindowHotKey;
    // The atoms this copy added; only these are deleted when it ends.
    unique_global_atom FullScreenAtom, RectangleAtom, ActiveWindowAtom;
    HotKeyPresses hotKeyPresses_;
    std::unique_ptr<RawKeyboard> rawKeyboard_;  // the keys' downs and ups for hotKeyPresses_
    // Another program in front: a key's release may not reach rawKeyboard_ any more.
    std::unique_ptr<ForegroundChanges> foregroundChanges_;
    APPBARDATA AppBarData = {};
    bool fullScreenAppOpen_ = false;
    std::string SavedFileName;
    std::unique_ptr<RegionOverlay> Overlay;  // made at the first region capture
    bool hotKeysSuspended_ = false;
    std::vector<HotKeyAttempt> hotKeyRound_;  // the registrations of the latest RegHotKey
    HotKeyRetry hotKeyRetry_;
};

}  // namespace quirtle
