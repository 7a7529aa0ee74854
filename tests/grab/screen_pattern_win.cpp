/*
 * Puts a window of known colours on the real screen and reports when they can be read back from
 * it. The constructor creates and shows the window, the window procedure finds its pattern through
 * the window's user data and has it painted, and Shown dispatches messages while it polls the
 * screen.
 */
#include "tests/grab/screen_pattern_win.h"

#include <utility>

namespace quirtle::fixture {

namespace {

constexpr wchar_t kClassName[] = L"QuirtleScreenPattern";

// Colour has red in its high byte and COLORREF in its low one: 0x112233 becomes 0x332211.
COLORREF AsColorref(Colour c) {
    return RGB(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF);
}

}  // namespace

ScreenPattern::ScreenPattern(const RECT& place, Colour background, std::vector<ScreenPixel> pixels)
    : place_(place), background_(background), pixels_(std::move(pixels)) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);  // already there for a second pattern: fine
    // Messages arrive during this call, before window_ is set, so the object travels as the
    // creation parameter.
    window_.reset(CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName,
                                  L"", WS_POPUP, place.left, place.top, place.right - place.left,
                                  place.bottom - place.top, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), this));
    if (window_) {
        ShowWindow(window_.get(), SW_SHOWNOACTIVATE);
        UpdateWindow(window_.get());
    }
}

LRESULT CALLBACK ScreenPattern::WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(
            window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
    }
    // Null for a message that comes before WM_NCCREATE, hence the check below.
    const auto* pattern =
        reinterpret_cast<const ScreenPattern*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_PAINT && pattern) {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, &paint);
        pattern->Paint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_ERASEBKGND)
        return 1;  // the paint covers everything
    return DefWindowProcW(window, message, w, l);
}

void ScreenPattern::Paint(HDC dc) const {
    const RECT all{0, 0, place_.right - place_.left, place_.bottom - place_.top};
    {
        const UniqueOwner<HBRUSH, GdiObjectTraits<HBRUSH>> brush(
            CreateSolidBrush(AsColorref(background_)));
        FillRect(dc, &all, brush.get());
    }
    // After the fill, which would cover them. Pixels are listed in desktop coordinates, so the
    // window's corner is taken off.
    for (const ScreenPixel& pixel : pixels_)
        SetPixelV(dc, pixel.at.x - place_.left, pixel.at.y - place_.top, AsColorref(pixel.colour));
}

bool ScreenPattern::Shown() const {
    if (!window_)
        return false;
    const WindowDc screen(nullptr);
    // 250 tries with 20 ms between them, about five seconds.
    for (int attempt = 0; attempt < 250; ++attempt) {
        MSG message;
        // Lets pending paints reach the window procedure; only messages of the calling thread are
        // fetched, so call this on the thread that made the pattern.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        // The top left corner stands for the whole background, so a listed pixel there must not
        // have another colour.
        bool all = GetPixel(screen.get(), place_.left, place_.top) == AsColorref(background_);
        for (const ScreenPixel& pixel : pixels_)
            all = all && GetPixel(screen.get(), pixel.at.x, pixel.at.y) == AsColorref(pixel.colour);
        if (all)
            return true;
        Sleep(20);
    }
    return false;
}

}  // namespace quirtle::fixture
