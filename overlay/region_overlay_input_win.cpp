// The region overlay's mouse and key input: each message goes to RegionSelection, and what it
// decides is carried out on the window; a chosen region goes to the owner with its picture.
#include "overlay/region_overlay_win.h"

#include <windowsx.h>

#include "system/working_set_win.h"

namespace quirtle {

void RegionOverlay::Cancel() {
    Apply(model_.Cancel());
}

inline void RegionOverlay::Image1MouseDown(TMouseButton Button, int32_t X, int32_t Y) {
    const RegionEffects effects = model_.MouseDown(Button, {X, Y});
    Apply(effects);
    if (effects.end)
        TrimWorkingSet();
}

inline void RegionOverlay::Image1MouseMove(int32_t X, int32_t Y) {
    Apply(model_.MouseMove({X, Y}));
}

inline void RegionOverlay::Image1MouseUp() {
    const RegionEffects effects = model_.MouseUp();
    Apply(effects);
    if (!effects.saveSelection)
        return;
    // A failed save raises from here to the default error box, which the overlay owns: the
    // overlay stays up, tracking, with the crosshair back, and has the keyboard again when the
    // box closes.
    // The file, then the overlay goes, then the post-save command starts: the command finds the
    // picture complete and the screen without the overlay.
    chosen_(SelectionPicture(*effects.saveSelection), *effects.saveSelection,
            [this] { Apply(model_.SaveSucceeded()); });
}

bool RegionOverlay::ChooseRegion(const ScreenRect& rect) {
    if (!Running())
        return false;
    TBitmap picture = TBitmap::Unfilled(rect.Width(), rect.Height());
    picture.FillRect(RECT{0, 0, rect.Width(), rect.Height()}, RGB(0, 0, 0));
    picture.CopyRect(0, 0, ScreenBitmap,
                     RECT{rect.left - origin_.x, rect.top - origin_.y, rect.right - origin_.x,
                          rect.bottom - origin_.y});
    chosen_(std::move(picture), rect, [this] { Apply(model_.SaveSucceeded()); });
    return true;
}

inline void RegionOverlay::FormKeyPress(wchar_t Key) {
    // Only Esc acts. A character beyond ASCII is never cut down to one byte: Л (U+041B) or ě
    // (U+011B) would become Esc.
    if (Key < 0x80)
        Apply(model_.KeyPress(static_cast<char>(Key)));
    TrimWorkingSet();
}

inline void RegionOverlay::FormKeyDown(uint16_t Key, bool Shift) {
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
    if (!Running())
        return;
    // From where the last move put the pointer (in queue order with the keys); before the first
    // move, from where the pointer is.
    POINT cursor = {};
    GetCursorPos(&cursor);
    const ScreenPoint from = model_.Pointer().value_or(ScreenPoint{cursor.x, cursor.y});
    const ScreenPoint to = model_.PointerAfterArrow(from, arrow, Shift);
    // The real pointer moves, so the next mouse move or release continues from there; the move
    // is handled at once, as the system's own move message for it may come later or not at all.
    // When it comes, it finds the pointer already there and changes nothing.
    trail_.Stepped(from, to);
    SetCursorPos(to.x, to.y);
    Image1MouseMove(to.x, to.y);
}

bool RegionOverlay::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const int32_t x = origin_.x + GET_X_LPARAM(lParam);
    const int32_t y = origin_.y + GET_Y_LPARAM(lParam);
    switch (message) {
        case WM_DISPLAYCHANGE:
            if (Running()) {
                Apply(model_.Cancel());
                TrimWorkingSet();
            }
            return false;
        case WM_PAINT:
            Paint();
            return true;
        case WM_ERASEBKGND:
            return true;  // the paint covers every pixel: no erasing, no flash
        case WM_LBUTTONDOWN:
            SetCapture(window_);  // moves and the release still come when outside the window
            Image1MouseDown(TMouseButton::mbLeft, x, y);
            return true;
        case WM_MBUTTONDOWN:
            SetCapture(window_);  // the middle button drags as the left one does
            Image1MouseDown(TMouseButton::mbMiddle, x, y);
            return true;
        case WM_RBUTTONDOWN:
            Image1MouseDown(TMouseButton::mbRight, x, y);
            return true;
        case WM_LBUTTONUP:
            if (GetCapture() == window_)
                ReleaseCapture();
            Image1MouseUp();
            return true;
        case WM_MBUTTONUP:
            if (GetCapture() == window_)
                ReleaseCapture();
            Image1MouseUp();
            return true;
        case WM_RBUTTONUP:
            Image1MouseUp();
            return true;
        case WM_MOUSEMOVE:
            if (!trail_.IsLateAnswer({x, y}))
                Image1MouseMove(x, y);
            return true;
        case WM_KEYDOWN:
            FormKeyDown(static_cast<uint16_t>(wParam), GetKeyState(VK_SHIFT) < 0);
            return true;
        case WM_CHAR:
            FormKeyPress(static_cast<wchar_t>(wParam));  // a UTF-16 unit: the window is Unicode
            return true;
        case WM_ENABLE:
            // A box of ours over the overlay disables it while it is up: Esc is the box's then,
            // as before the overlay took it.
            if (!wParam)
                escape_.reset();
            else if (Running() && !escape_)
                escape_.emplace(window_);
            return false;
        case WM_HOTKEY:
            if (wParam != EscapeHotKey::kId)
                return false;       // a capture hotkey: the main window's
            FormKeyPress(L'\x1b');  // Esc, pressed while the overlay may not have the keyboard
            return true;
        default:
            return false;
    }
}

}  // namespace quirtle
