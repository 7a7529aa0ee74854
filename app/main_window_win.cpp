#include "app/main_window_win.h"

#include "app/about_text_win.h"
#include "app/shell_texts.h"
#include "platform/application_win.h"
#include "platform/working_set_win.h"

namespace quirtle {

namespace {
constexpr wchar_t kMainWindowClass[] = L"TForm4";
}

std::unique_ptr<TForm4> TForm4::Create() {
    std::unique_ptr<TForm4> form(new TForm4());
    form->FormCreate();
    return form;
}

TForm4::TForm4() {
    FormStyle style{kMainWindowClass, kMainFormCaption};
    style.style = WS_POPUP;  // no border
    CreateHandle(style);

    PopupMenu1 = std::make_unique<TPopupMenu>(std::vector<TMenuItem>{
        {L"全屏截图", [this] { fscapmenuClick(); }},
        {L"活动窗口", [this] { awcapmenuClick(); }},
        {L"区域截图", [this] { rtcapmenuClick(); }},
        {L"-", nullptr},
        {L"选项(&O)", [this] { Options1Click(); }},
        {L"关于(&A)", [this] { About1Click(); }},
        {L"Ver 0.5", nullptr},
        {L"@Durnavel", [this] { mavomeClick(); }},
        {L"-", nullptr},
        {L"退出(&E)", [this] { Exit1Click(); }},
    });
    // HideOnStartup: the application window stays hidden and the main form is not shown by Run.
    Application().ShowMainForm = false;
    ShowWindow(Application().Handle(), SW_HIDE);
    QuirtleTrayIcon = std::make_unique<TRzTrayIcon>(
        Handle(), LoadIconW(nullptr, MAKEINTRESOURCEW(32512)), kTrayHint, *PopupMenu1);
}

TForm4::~TForm4() {
    FormDestroy();
    QuirtleTrayIcon.reset();  // removes the icon
    DestroyHandle();
}

void TForm4::FormCreate() {
    DoubleBuffered = true;
    ReadIniInfo();
    // Hotkey ids come from global atoms; added here, in the order full screen, region, window.
    RegHotKey();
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

void TForm4::FormDestroy() {}

void TForm4::FormClose() { Hide(); }

void TForm4::AppBarCallback(LPARAM lParam) { fullScreenAppOpen_ = lParam != 0; }

void TForm4::ReadIniInfo() { TrimWorkingSet(); }

void TForm4::RegHotKey() { TrimWorkingSet(); }

void TForm4::hotykey(WPARAM, LPARAM) { TrimWorkingSet(); }

void TForm4::CaptureFullScreen() {}

void TForm4::CaptureActiveWindow() {}

void TForm4::CaptureRect() {}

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

void TForm4::Options1Click() { TrimWorkingSet(); }

void TForm4::About1Click() {
    Application().MessageBox(AboutText(), kAboutCaption, MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
    TrimWorkingSet();
}

void TForm4::mavomeClick() {
    const std::string address = std::string(kMakerSite) + kHomePageQuery;
    ShellExecuteA(Handle(), "open", address.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

void TForm4::Exit1Click() { Application().Terminate(); }

LRESULT TForm4::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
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
