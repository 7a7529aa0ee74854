#include "app/main_window_win.h"

#include <utility>

#include "app/shell_texts.h"
#include "grab/pointer_over_picture_win.h"
#include "grab/screen_capture_win.h"
#include "grab/window_subject_win.h"
#include "finish/finish_capture_win.h"
#include "gui/application_win.h"
#include "gui/modal_scope_win.h"
#include "language/ui_texts.h"
#include "settings/settings_dialog_win.h"
#include "system/working_set_win.h"

namespace quirtle {

namespace {

constexpr wchar_t kMainWindowClass[] = L"TForm4";

}  // namespace

std::unique_ptr<TForm4> TForm4::Create() {
    std::unique_ptr<TForm4> form(new TForm4());
    form->FormCreate();
    return form;
}

TForm4::TForm4() {
    FormStyle style{kMainWindowClass, kMainFormCaption};
    style.style = WS_POPUP;  // no border
    CreateHandle(style);

    const UiTexts& texts = Texts();
    PopupMenu1 = std::make_unique<TPopupMenu>(std::vector<TMenuItem>{
        {texts.menuFullScreen, [this] { fscapmenuClick(); }},
        {texts.menuActiveWindow, [this] { awcapmenuClick(); }},
        {texts.menuRegion, [this] { rtcapmenuClick(); }},
        {L"-", nullptr},
        {texts.menuOptions, [this] { Options1Click(); }},
        {texts.menuAbout, [this] { About1Click(); }},
        {texts.menuVersion, nullptr},
        {texts.menuMaker, [this] { mavomeClick(); }},
        {L"-", nullptr},
        {texts.menuExit, [this] { Exit1Click(); }},
    });
    // HideOnStartup: the application window stays hidden and the main form is not shown by Run.
    Application().ShowMainForm = false;
    ShowWindow(Application().Handle(), SW_HIDE);
    // The notification area shows small icons: take the icon's own small image, not a scaled one.
    TrayIconImage.reset(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR)));
    QuirtleTrayIcon =
        std::make_unique<TRzTrayIcon>(Handle(), TrayIconImage.get(), texts.trayHint, *PopupMenu1);
    NoticeIconImage.reset(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                   GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR)));
    saveNotice_ = std::make_unique<SaveNotice>(Handle(), *QuirtleTrayIcon, NoticeIconImage.get());
    captureDelay_ =
        std::make_unique<CaptureDelay>(Handle(), *QuirtleTrayIcon, TrayIconImage.get(),
                                       texts.trayHint, [this](const CaptureList& captures) {
                                           for (const HotKeyCapture capture : captures)
                                               Capture(capture);
                                       });
}

TForm4::~TForm4() {
    FormDestroy();
    captureDelay_.reset();
    saveNotice_.reset();
    QuirtleTrayIcon.reset();  // removes the icon
    DestroyHandle();
}

void TForm4::FormCreate() {
    DoubleBuffered = true;
    ReadIniInfo();
    saveNotice_->Use(AppSettings.Notify);
    hotKeys_ = std::make_unique<HotKeys>(Handle(), AppSettings);
    RegHotKey();
    hotKeys_->ExplainRefusedPrintScreen();
    SavedFileName.clear();
    fullScreenAppOpen_ = false;
    AppBarData = {};
    AppBarData.cbSize = sizeof AppBarData;
    AppBarData.hWnd = Handle();
    AppBarData.uCallbackMessage = kAppBarCallbackMessage;
    SHAppBarMessage(ABM_NEW, &AppBarData);
    Hide();
    TrimWorkingSet();
}

void TForm4::FormDestroy() {
    hotKeys_.reset();
}

void TForm4::FormClose() {
    // A running region capture ends as Esc ends it, so its grab goes at once.
    if (Overlay)
        Overlay->Cancel();
    Hide();
}

void TForm4::AppBarCallback(LPARAM lParam) {
    fullScreenAppOpen_ = lParam != 0;
}

// Both callers register the hotkeys next, which trims the working set.
void TForm4::ReadIniInfo() {
    AppSettings = quirtle::ReadIniInfo();
}

void TForm4::RegHotKey() {
    hotKeys_->Register();
}

void TForm4::hotykey(WPARAM, LPARAM lParam) {
    if (!Delayed()) {
        hotKeys_->Pressed(lParam, [this](HotKeyCapture capture) { Capture(capture); });
        return;
    }
    // The captures of one press count down together.
    CaptureList captures;
    hotKeys_->Pressed(lParam, [&](HotKeyCapture capture) { captures.push_back(capture); });
    if (!captures.empty())
        captureDelay_->Request(std::move(captures), AppSettings.Delay);
}

bool TForm4::Delayed() const {
    return AppSettings.Delay > 0 || captureDelay_->Running();
}

// A menu item counts down as a hotkey does; during a countdown it ends the countdown and
// captures at once, after the item's pause like any capture from the menu.
bool TForm4::CountsDown(HotKeyCapture capture) {
    if (captureDelay_->Running()) {
        captureDelay_->Cancel();
        return false;
    }
    if (!Delayed())
        return false;
    captureDelay_->Request({capture}, AppSettings.Delay);
    return true;
}

void TForm4::Capture(HotKeyCapture capture) {
    switch (capture) {
        case HotKeyCapture::fullScreen:
            CaptureFullScreen();
            break;
        case HotKeyCapture::activeWindow:
            CaptureActiveWindow();
            break;
        case HotKeyCapture::region:
            CaptureRect();
            break;
        case HotKeyCapture::lastRegion:
            CaptureLastRegion();
            break;
    }
}

void TForm4::SavePicture(TBitmap picture, const std::function<void()>& beforeCommand,
                         const PictureSubject& subject) {
    SavedFileName.clear();  // a failed save leaves no name behind
    bool copied = false;
    SavedFileName =
        FinishCapture(std::move(picture), AppSettings, Handle(), beforeCommand, &copied, subject)
            .value_or(std::string());
    if (!SavedFileName.empty())
        saveNotice_->Saved(SavedFileName, copied);
}

PictureSubject TForm4::FrontWindowSubject(const wchar_t* kind) const {
    const HWND front = GetForegroundWindow();
    return front == Handle() ? NoWindowSubject(kind) : WindowSubject(front, kind);
}

std::optional<PointerAtPress> TForm4::PointerForPicture() {
    return AppSettings.Pointer ? pointerReader_.Read() : std::nullopt;
}

void TForm4::CaptureFullScreen() {
    // The pointer and the window in front as the key went down, before anything of the capture
    // can change them.
    const std::optional<PointerAtPress> pointer = PointerForPicture();
    const PictureSubject subject = FrontWindowSubject(Texts().kindFullScreen);
    saveNotice_->BeforeGrab();
    AreaGrab grab = GrabCaptureArea(AppSettings.Monitors);
    if (pointer)
        DrawPointerOver(grab.picture, {grab.area.left, grab.area.top}, *pointer);
    SavePicture(std::move(grab.picture), {}, subject);
}

void TForm4::CaptureActiveWindow() {
    const std::optional<PointerAtPress> pointer = PointerForPicture();
    const PictureSubject subject = FrontWindowSubject(Texts().kindWindow);
    saveNotice_->BeforeGrab();
    const std::optional<RECT> target = ActiveWindowTarget(fullScreenAppOpen_);
    if (!target)
        return;  // no foreground window: nothing to capture
    TBitmap picture = GrabDesktopRect(*target, kWhiteOffMonitors);
    if (pointer)
        DrawPointerOver(picture, {target->left, target->top}, *pointer);
    SavePicture(std::move(picture), {}, subject);
}

void TForm4::fscapmenuClick() {
    if (CountsDown(HotKeyCapture::fullScreen))
        return;
    Sleep(300);
    CaptureFullScreen();
}

void TForm4::awcapmenuClick() {
    if (CountsDown(HotKeyCapture::activeWindow))
        return;
    Sleep(500);
    CaptureActiveWindow();
}

void TForm4::rtcapmenuClick() {
    if (CountsDown(HotKeyCapture::region))
        return;
    Sleep(500);
    CaptureRect();
}

// While a box or the settings dialog is up, its modal loop still delivers tray clicks: the
// About and Options items then bring the open one to the front instead of opening a second.
void TForm4::Options1Click() {
    if (Application().InModal()) {
        Application().BringModalToFront();
        return;
    }
    auto dialog = std::make_unique<TForm2>(
        Handle(),
        HotKeyEditorFocus{[this] { hotKeys_->Suspend(); }, [this] { hotKeys_->Resume(); }});
    const int result = dialog->ShowModal();
    if (result == mrOk) {
        ReadIniInfo();
        saveNotice_->Use(AppSettings.Notify);
        RegHotKey();  // the new hotkeys replace whatever was released
        hotKeys_->ExplainRefusedPrintScreen();
    } else {
        hotKeys_->Resume();
    }
    dialog.reset();
    TrimWorkingSet();
}

void TForm4::About1Click() {
    if (Application().InModal()) {
        Application().BringModalToFront();
        return;
    }
    Application().MessageBox(AboutText(Texts(), kMakerSiteWide), Texts().aboutCaption,
                             MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
    TrimWorkingSet();
}

void TForm4::mavomeClick() {
    const std::string address = std::string(kMakerSite) + kHomePageQuery;
    ShellExecuteA(Handle(), "open", address.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

void TForm4::Exit1Click() {
    Application().Terminate();
}

LRESULT TForm4::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Another pointer scheme or size, or another DPI, changes the system's own cursors.
    if ((message == WM_SETTINGCHANGE && wParam == SPI_SETCURSORS) || message == WM_DISPLAYCHANGE ||
        message == WM_DPICHANGED)
        pointerReader_.Forget();
    if (saveNotice_ && saveNotice_->HandleMessage(message, wParam))
        return 0;
    // Esc's hotkey is the countdown's while one runs, else the region overlay's.
    if (captureDelay_ && captureDelay_->HandleMessage(message, wParam))
        return 0;
    if (Overlay) {
        if (const std::optional<LRESULT> result = Overlay->HandleMessage(message, wParam, lParam))
            return *result;
    }
    if (hotKeys_ && hotKeys_->HandleMessage(message, wParam, lParam))
        return 0;
    switch (message) {
        case WM_HOTKEY:
            hotykey(wParam, lParam);
            return 0;
        case kAppBarCallbackMessage:
            AppBarCallback(lParam);
            return 0;
        case WM_CLOSE:
            FormClose();  // the close action is "none": the window is only hidden
            return 0;
        default:
            return DefaultHandler(message, wParam, lParam);
    }
}

}  // namespace quirtle
