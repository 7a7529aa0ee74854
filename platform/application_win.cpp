#include "platform/application_win.h"

#include "platform/exception.h"
#include "platform/form_win.h"
#include "platform/wide_text_win.h"

namespace quirtle {

namespace {

constexpr wchar_t kApplicationClass[] = L"QuirtleApplication";

LRESULT CALLBACK ApplicationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateApplicationWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = ApplicationWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kApplicationClass;
    RegisterClassW(&windowClass);
    // Zero-sized and never shown: it only owns message boxes and carries the title.
    return CreateWindowExW(0, kApplicationClass, L"",
                           WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0,
                           0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

TApplication::TApplication() : window_(CreateApplicationWindow()) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {}

void TApplication::SetTitle(const std::wstring& title) {
    title_ = title;
    SetWindowTextW(window_.get(), title.c_str());
}

void TApplication::SetMainForm(std::unique_ptr<TForm> form) {
    if (!mainForm_)
        mainForm_ = std::move(form);
}

void TApplication::Run() {
    if (!mainForm_)
        return;
    if (ShowMainForm)
        mainForm_->Show();
    MSG message;
    while (!terminated_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1)
            break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    terminated_ = true;
    mainForm_.reset();  // the main form's destruction handler runs here
}

void TApplication::Terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}

int TApplication::MessageBox(const std::wstring& text, const std::wstring& caption, UINT flags) {
    return MessageBoxW(window_.get(), text.c_str(), caption.c_str(), flags);
}

void TApplication::ShowException(const std::exception& error) {
    MessageBox(AnsiToWide(ErrorBoxText(error.what())), title_, MB_OK | MB_ICONERROR);
}

void TApplication::HandleException() noexcept {
    try {
        throw;
    } catch (const std::exception& error) {
        try {
            ShowException(error);
        } catch (...) {
        }
    } catch (...) {
    }
}

TApplication& Application() {
    static TApplication application;
    return application;
}

}  // namespace quirtle
