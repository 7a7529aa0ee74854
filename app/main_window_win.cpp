#include "app/main_window_win.h"

#include <utility>

#include "app/shell_texts.h"
#include "capture/screen_capture_win.h"
#include "finish/finish_capture_win.h"
#include "gui/application_win.h"
#include "gui/modal_scope_win.h"
#include "language/ui_texts.h"
#include "settings/settings_dialog_win.h"
#include "settings/shortcut_codec.h"
#include "system/working_set_win.h"

namespace quirtle {

namespace {

constexpr wchar_t kMainWindowClass[] = L"TForm4";
constexpr char kFullScreenAtom[] = "MAVO_Quirtle_FULL";
constexpr char kRectangleAtom[] = "MAVO_Quirtle_RECT";
constexpr char kActiveWindowAtom[] = "MAVO_Quirtle_Active";

// Hotkey ids are string atoms (0xC000 and up) less 0xC000, inside the range allowed to programs.
int32_t HotKeyIdFromAtom(ATOM atom) {
    return static_cast<int32_t>(static_cast<uint16_t>(atom)) - 0xC000;
}
// MOD_NOREPEAT: one WM_HOTKEY per press where the system honours it. Systems older than
// Windows 7 refuse the flag, and then the combination is registered without it.
BOOL RegisterHotKeyOnce(HWND window, int id, UINT modifiers, UINT key) {
    if (RegisterHotKey(window, id, modifiers | MOD_NOREPEAT, key))
        return TRUE;
    if (GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED)
        return FALSE;
    return RegisterHotKey(window, id, modifiers, key);
}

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
}

TForm4::~TForm4() {
    FormDestroy();
    QuirtleTrayIcon.reset();  // removes the icon
    DestroyHandle();
}

void TForm4::FormCreate() {
    DoubleBuffered = true;
    ReadIniInfo();
    AddHotKeyAtoms();
    // Refused (a system without raw input): every hotkey message counts as a press, and
    // MOD_NOREPEAT alone keeps a held key to one capture where the system honours it.
    rawKeyboard_ = std::make_unique<RawKeyboard>(Handle());
    foregroundChanges_ = std::make_unique<ForegroundChanges>([this] { hotKeyPresses_.Forget(); });
    RegHotKey();
    ExplainRefusedPrintScreen();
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

void TForm4::AddHotKeyAtoms() {
    // A refused atom (0) still gives an id; the registration then succeeds or not as the
    // system decides. Only atoms that were added are deleted at the end.
    FullScreenAtom.reset(GlobalAddAtomA(kFullScreenAtom));
    FullScreenHotKey.Id = HotKeyIdFromAtom(FullScreenAtom.get());
    RectangleAtom.reset(GlobalAddAtomA(kRectangleAtom));
    RectangleHotKey.Id = HotKeyIdFromAtom(RectangleAtom.get());
    ActiveWindowAtom.reset(GlobalAddAtomA(kActiveWindowAtom));
    ActiveWindowHotKey.Id = HotKeyIdFromAtom(ActiveWindowAtom.get());
}

void TForm4::FormDestroy() {
    foregroundChanges_.reset();
    rawKeyboard_.reset();
    UnregisterHotKey(Handle(), FullScreenHotKey.Id);
    UnregisterHotKey(Handle(), RectangleHotKey.Id);
    UnregisterHotKey(Handle(), ActiveWindowHotKey.Id);
    FullScreenAtom.reset();
    RectangleAtom.reset();
    ActiveWindowAtom.reset();
}

void TForm4::FormClose() {
    // A running region capture ends as Esc ends it, so its grab goes at once.
    if (Overlay)
        Overlay->Apply(Overlay->Model().Cancel());
    Hide();
}

void TForm4::AppBarCallback(LPARAM lParam) {
    fullScreenAppOpen_ = lParam != 0;
}

// Both callers register the hotkeys next, which trims the working set.
void TForm4::ReadIniInfo() {
    AppSettings = quirtle::ReadIniInfo();
}

void TForm4::RegisterBinding(HotKeyBinding& binding, uint16_t modifiers, uint16_t key,
                             const wchar_t* failureText, bool reportRefusal) {
    const bool registered = TryRegisterHotKey({binding.Id, modifiers, key});
    hotKeyRound_.push_back({binding.Id, modifiers, key, registered});
    if (!registered && reportRefusal) {
        Application().MessageBox(failureText, Texts().hotKeyFailureCaption,
                                 MB_OK | MB_ICONWARNING | MB_TOPMOST);
    }
    binding.Modifiers = modifiers;
    binding.VirtualKey = key;
}

bool TForm4::TryRegisterHotKey(const HotKeyAttempt& attempt) {
    return RegisterHotKeyOnce(Handle(), attempt.id, attempt.modifiers, attempt.virtualKey);
}

void TForm4::RegHotKey() {
    RegisterHotKeys(true);
}

void TForm4::RegisterHotKeys(bool reportRefusals) {
    StopHotKeyRetry();  // this round's refusals replace the earlier ones
    hotKeyRound_.clear();
    UnregisterHotKey(Handle(), FullScreenHotKey.Id);
    UnregisterHotKey(Handle(), RectangleHotKey.Id);
    UnregisterHotKey(Handle(), ActiveWindowHotKey.Id);
    const auto registerText = [&](HotKeyBinding& binding, const std::string& text,
                                  const wchar_t* failureText) {
        // A text that does not parse gives key 0 without modifiers, attempted all the same.
        const SplitKey split = SplitShortCut(ParseShortCut(text));
        RegisterBinding(binding, ShiftToHotKeyModifiers(split.shift), split.key, failureText,
                        reportRefusals);
    };
    const UiTexts& texts = Texts();
    if (AppSettings.isDefaultHotKey) {
        RegisterBinding(FullScreenHotKey, 0, VK_SNAPSHOT, texts.fullScreenHotKeyFailure,
                        reportRefusals);
        RegisterBinding(ActiveWindowHotKey, MOD_ALT, VK_SNAPSHOT, texts.activeWindowHotKeyFailure,
                        reportRefusals);
    } else {
        registerText(FullScreenHotKey, AppSettings.FullScreen, texts.fullScreenHotKeyFailure);
        registerText(ActiveWindowHotKey, AppSettings.ActiveWindow, texts.activeWindowHotKeyFailure);
    }
    registerText(RectangleHotKey, AppSettings.Rectangle, texts.rectangleHotKeyFailure);
    StartHotKeyRetry();
    TrimWorkingSet();
}

void TForm4::hotykey(WPARAM, LPARAM lParam) {
    // The press is recognised by its modifiers and key, not by the id: one press runs every
    // capture bound to it, in this order.
    const auto modifiers = static_cast<uint16_t>(LOWORD(lParam) & ~MOD_NOREPEAT);
    const auto key = static_cast<uint16_t>(HIWORD(lParam));
    // A held hotkey starts one capture, not one per auto-repeat.
    if (!hotKeyPresses_.Press(key))
        return;
    if (FullScreenHotKey.Matches(modifiers, key))
        CaptureFullScreen();
    if (ActiveWindowHotKey.Matches(modifiers, key))
        CaptureActiveWindow();
    if (RectangleHotKey.Matches(modifiers, key))
        CaptureRect();
    TrimWorkingSet();
}

void TForm4::KeyboardInput(LPARAM input) {
    const std::optional<RawKeyEvent> event = ReadRawKeyEvent(input);
    if (!event)
        return;
    if (event->down)
        hotKeyPresses_.KeyDown(event->virtualKey);
    else
        hotKeyPresses_.KeyUp(event->virtualKey);
}

void TForm4::SavePicture(TBitmap picture, const std::function<void()>& beforeCommand) {
    SavedFileName.clear();  // a failed save leaves no name behind
    SavedFileName = FinishCapture(std::move(picture), AppSettings, Handle(), beforeCommand)
                        .value_or(std::string());
}

void TForm4::CaptureFullScreen() {
    SavePicture(GrabScreen());
}

void TForm4::CaptureActiveWindow() {
    const std::optional<RECT> target = ActiveWindowTarget(fullScreenAppOpen_);
    if (!target)
        return;  // no foreground window: nothing to capture
    SavePicture(GrabDesktopRect(*target));
}

void TForm4::fscapmenuClick() {
    Sleep(300);
    CaptureFullScreen();
}

void TForm4::awcapmenuClick() {
    Sleep(500);
    CaptureActiveWindow();
}

void TForm4::rtcapmenuClick() {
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
        Handle(), HotKeyEditorFocus{[this] { SuspendHotKeys(); }, [this] { ResumeHotKeys(); }});
    const int result = dialog->ShowModal();
    if (result == mrOk) {
        hotKeysSuspended_ = false;  // the new hotkeys replace whatever was released
        ReadIniInfo();
        RegHotKey();
        ExplainRefusedPrintScreen();
    } else {
        ResumeHotKeys();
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
    if (HandleRegionMessage(message, wParam, lParam))
        return 0;
    if (HandleHotKeyRetryMessage(message, wParam))
        return 0;
    switch (message) {
        case WM_HOTKEY:
            hotykey(wParam, lParam);
            return 0;
        case WM_INPUT:
            KeyboardInput(lParam);
            return DefaultHandler(message, wParam, lParam);  // frees the input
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
