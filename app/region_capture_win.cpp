// TForm4's region capture: the frozen, dimmed screen on which a rectangle is dragged and saved.
#include <windowsx.h>

#include "app/main_window_win.h"
#include "capture/screen_capture_win.h"
#include "system/working_set_win.h"

namespace quirtle {

void TForm4::CaptureRect() {
    // The grab comes before the window shows: the screen without the new overlay (or a running
    // overlay as it looks), never an overlay half drawn by the compositor. The overlay shows it
    // darkened by 64 as ChangeBrightness darkens a picture, made band by band as it is painted:
    // no second copy of the screen is made, and the overlay is up sooner.
    TBitmap grab = GrabScreen();
    if (!Overlay)
        Overlay = std::make_unique<RegionOverlay>(Handle());
    Overlay->Begin(std::move(grab), RegionExtras{AppSettings.ShowSize, AppSettings.Magnifier});
}

void TForm4::Image1MouseDown(TMouseButton Button, int32_t X, int32_t Y) {
    const RegionEffects effects = Overlay->Model().MouseDown(Button, {X, Y});
    Overlay->Apply(effects);
    if (effects.end)
        TrimWorkingSet();
}

void TForm4::Image1MouseMove(int32_t X, int32_t Y) {
    Overlay->Apply(Overlay->Model().MouseMove({X, Y}));
}

void TForm4::Image1MouseUp() {
    const RegionEffects effects = Overlay->Model().MouseUp();
    Overlay->Apply(effects);
    if (!effects.saveSelection)
        return;
    // A failed save raises from here to the default error box, which the overlay owns: the
    // overlay stays up, tracking, with the crosshair back, and has the keyboard again when the
    // box closes.
    // The file, then the overlay goes, then the post-save command starts: the command finds the
    // picture complete and the screen without the overlay.
    SavePicture(Overlay->SelectionPicture(*effects.saveSelection),
                [this] { Overlay->Apply(Overlay->Model().SaveSucceeded()); });
}

void TForm4::FormKeyPress(wchar_t Key) {
    // Only Esc acts. A character beyond ASCII is never cut down to one byte: Л (U+041B) or ě
    // (U+011B) would become Esc.
    if (Key < 0x80)
        Overlay->Apply(Overlay->Model().KeyPress(static_cast<char>(Key)));
    TrimWorkingSet();
}

void TForm4::FormKeyDown(uint16_t Key, bool Shift) {
    ArrowKey arrow;
    switch (Key) {
        case VK_LEFT:
            arrow = ArrowKey::left;
            break;
        case VK_UP:
            arrow = ArrowKey::up;
            break;
        case VK_RIGHT:
            arrow = ArrowKey::right;
            break;
        case VK_DOWN:
            arrow = ArrowKey::down;
            break;
        default:
            return;
    }
    if (!Overlay->Running())
        return;
    // From where the last move put the pointer (in queue order with the keys); before the first
    // move, from where the pointer is.
    POINT cursor = {};
    GetCursorPos(&cursor);
    const ScreenPoint from = Overlay->Model().Pointer().value_or(ScreenPoint{cursor.x, cursor.y});
    const ScreenPoint to = Overlay->Model().PointerAfterArrow(from, arrow, Shift);
    // The real pointer moves, so the next mouse move or release continues from there; the move
    // is handled at once, as the system's own move message for it may come later or not at all.
    // When it comes, it finds the pointer already there and changes nothing.
    Overlay->Trail().Stepped(from, to);
    SetCursorPos(to.x, to.y);
    Image1MouseMove(to.x, to.y);
}

bool TForm4::HandleRegionMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Overlay)
        return false;
    const int32_t x = GET_X_LPARAM(lParam);
    const int32_t y = GET_Y_LPARAM(lParam);
    switch (message) {
        case WM_PAINT:
            Overlay->Paint();
            return true;
        case WM_ERASEBKGND:
            return true;  // the paint covers every pixel: no erasing, no flash
        case WM_LBUTTONDOWN:
            SetCapture(Handle());  // moves and the release still come when outside the window
            Image1MouseDown(TMouseButton::mbLeft, x, y);
            return true;
        case WM_MBUTTONDOWN:
            Image1MouseDown(TMouseButton::mbMiddle, x, y);
            return true;
        case WM_RBUTTONDOWN:
            Image1MouseDown(TMouseButton::mbRight, x, y);
            return true;
        case WM_LBUTTONUP:
            if (GetCapture() == Handle())
                ReleaseCapture();
            Image1MouseUp();
            return true;
        case WM_MBUTTONUP:
        case WM_RBUTTONUP:
            Image1MouseUp();
            return true;
        case WM_MOUSEMOVE:
            if (!Overlay->Trail().IsLateAnswer({x, y}))
                Image1MouseMove(x, y);
            return true;
        case WM_KEYDOWN:
            FormKeyDown(static_cast<uint16_t>(wParam), GetKeyState(VK_SHIFT) < 0);
            return true;
        case WM_CHAR:
            FormKeyPress(static_cast<wchar_t>(wParam));  // a UTF-16 unit: the window is Unicode
            return true;
        default:
            return false;
    }
}

}  // namespace quirtle
