#include "gui/form_win.h"

#include "gui/application_win.h"
#include "system/win_check_win.h"

namespace quirtle {

TForm::~TForm() {
    DestroyHandle();
}

void TForm::CreateHandle(const FormStyle& style) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = style.className;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    // The class stays registered for the process; a second window of it finds it there.
    if (!RegisterClassW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        ThrowLastError("RegisterClass");
    ThrowLastErrorIfNull(
        CreateWindowExW(style.exStyle, style.className, style.caption.c_str(), style.style,
                        style.left, style.top, style.width, style.height, style.owner, nullptr,
                        GetModuleHandleW(nullptr), this),
        "CreateWindowEx");
}

void TForm::DestroyHandle() {
    if (window_) {
        SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
        window_.reset();
    }
}

void TForm::Show() {
    ShowWindow(window_.get(), SW_SHOW);
}

void TForm::Hide() {
    ShowWindow(window_.get(), SW_HIDE);
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultHandler(message, wParam, lParam);
}

LRESULT TForm::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window_.get(), message, wParam, lParam);
}

LRESULT CALLBACK TForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_.reset(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The system destroys the window (its owner went, say): the object lets go of it, and
        // the system's own processing of the last message still runs.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_.release();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        return form->HandleMessage(message, wParam, lParam);
    } catch (...) {
        Application().HandleException(window);
        return 0;
    }
}

}  // namespace quirtle
