#include "gui/application_win.h"

#include "system/exception.h"
#include "gui/form_win.h"
#include "gui/modal_scope_win.h"
#include "text/wide_text_win.h"

namespace quirtle {

namespace {

constexpr wchar_t kApplicationClass[] = L"QuirtleApplication";
// Posted to the application window when a box or dialog closes while errors wait.
constexpr UINT kShowWaitingError = WM_APP + 1;

LRESULT CALLBACK ApplicationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kShowWaitingError) {
        try {
            Application().ShowWaitingError();
        } catch (...) {
        }
        return 0;
    }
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

namespace {

bool IsOwnVisibleWindow(HWND window) {
    return window && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId() &&
           IsWindowVisible(window) && IsWindowEnabled(window);
}

BOOL CALLBACK TakeVisibleMessageBox(HWND window, LPARAM result) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, static_cast<int>(std::size(className)));
    if (IsWindowVisible(window) && lstrcmpW(className, L"#32770") == 0) {
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
    }
    return TRUE;
}

// The newest visible message box of this thread (windows are listed from the top).
HWND FindThreadMessageBox() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeVisibleMessageBox,
                      reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

int TApplication::MessageBox(const std::wstring& text, const std::wstring& caption, UINT flags) {
    const HWND foreground = GetForegroundWindow();
    const HWND owner = IsOwnVisibleWindow(foreground) ? foreground : window_.get();
    ModalScope scope;
    return MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
}

void TApplication::ShowException(const std::exception& error, HWND source) {
    ReportFailure(AnsiToWide(ErrorBoxText(error.what())), MB_ICONERROR, source);
}

void TApplication::ReportFailure(std::wstring text, UINT icon, HWND source) {
    // A dialog's own failure (its OK writing the settings, say) is shown over it at once; any
    // other waits for the boxes and dialogs in front.
    const bool mayShowNow = !MessageBoxUp() && (!InModal() || FromNewestModal(source));
    QueuedBox box{std::move(text), icon};
    if (errorBoxes_.Report(box, mayShowNow))
        ShowErrorBox(box);
}

void TApplication::ShowWaitingError() {
    if (InModal())
        return;  // another box came first: its end asks again
    if (const std::optional<QueuedBox> box = errorBoxes_.Next())
        ShowErrorBox(*box);
}

void TApplication::ShowErrorBox(const QueuedBox& box) {
    struct ClosedAtEnd {
        ErrorBoxQueue& queue;
        ~ClosedAtEnd() { queue.Closed(); }
    } closed{errorBoxes_};
    MessageBox(box.text, title_, MB_OK | box.icon);
}

bool TApplication::FromNewestModal(HWND source) const {
    const HWND modal = modalWindows_.empty() ? nullptr : modalWindows_.back();
    return modal && source && (source == modal || IsChild(modal, source));
}

void TApplication::ModalEnded() {
    // Shown from the message loop, once the code that ran the box or dialog has gone on.
    if (!InModal() && errorBoxes_.AnyWaiting())
        PostMessageW(window_.get(), kShowWaitingError, 0, 0);
}

void TApplication::BringModalToFront() const {
    if (modalWindows_.empty())
        return;
    HWND window = modalWindows_.back();
    if (!window)
        window = FindThreadMessageBox();
    if (window)
        SetForegroundWindow(window);
}

ModalScope::ModalScope(HWND window) : window_(window) {
    TApplication& application = Application();
    application.modalWindows_.push_back(window);
    if (!window)
        ++application.messageBoxes_;
}

ModalScope::~ModalScope() {
    TApplication& application = Application();
    // Scopes end in reverse order of their start (they live on the stack of nested loops).
    if (!application.modalWindows_.empty())
        application.modalWindows_.pop_back();
    if (!window_)
        --application.messageBoxes_;
    application.ModalEnded();
}

void TApplication::HandleException(HWND source) noexcept {
    try {
        throw;
    } catch (const std::exception& error) {
        try {
            ShowException(error, source);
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
