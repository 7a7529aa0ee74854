#include "capture/region_overlay_win.h"

#include <vector>

#include "capture/crosshair.h"
#include "platform/owners_win.h"

namespace quirtle {

namespace {

RECT ToRect(const ScreenRect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

// The rectangles of the window's update region; call before BeginPaint validates it.
std::vector<ScreenRect> UpdateRectangles(HWND window) {
    unique_hrgn region(CreateRectRgn(0, 0, 0, 0));
    std::vector<ScreenRect> rects;
    if (!region || GetUpdateRgn(window, region.get(), FALSE) == ERROR)
        return rects;
    const DWORD size = GetRegionData(region.get(), 0, nullptr);
    if (size == 0)
        return rects;
    std::vector<unsigned char> bytes(size);
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    if (GetRegionData(region.get(), size, data) == 0)
        return rects;
    const auto* parts = reinterpret_cast<const RECT*>(data->Buffer);
    for (DWORD i = 0; i < data->rdh.nCount; ++i)
        rects.push_back({parts[i].left, parts[i].top, parts[i].right, parts[i].bottom});
    return rects;
}

// A memory DC with a picture selected, for the length of one paint.
class PictureDc {
  public:
    explicit PictureDc(const TBitmap& picture)
        : dc_(CreateCompatibleDC(nullptr)), selection_(dc_.get(), picture.Handle()) {}
    HDC get() const { return dc_.get(); }

  private:
    unique_memory_dc dc_;
    SelectionGuard selection_;
};

void Blit(HDC target, const ScreenRect& r, HDC source) {
    BitBlt(target, r.left, r.top, r.Width(), r.Height(), source, r.left, r.top, SRCCOPY);
}

}  // namespace

void RegionOverlay::Begin(TBitmap grab, TBitmap dimmed) {
    // The previous grab goes now, not at the next capture.
    ScreenBitmap = std::move(grab);
    Image1Picture = std::move(dimmed);
    Apply(model_.Start(ScreenBitmap.Width(), ScreenBitmap.Height()));
    ShowOnTop();
}

void RegionOverlay::ShowOnTop() {
    // A tool window gets no taskbar button. Topmost, so no window (the taskbar included) hides
    // part of the frozen screen; covering the monitor exactly keeps the picture 1:1.
    const LONG_PTR exStyle = GetWindowLongPtrW(window_, GWL_EXSTYLE);
    if (!(exStyle & WS_EX_TOOLWINDOW))
        SetWindowLongPtrW(window_, GWL_EXSTYLE, exStyle | WS_EX_TOOLWINDOW);
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, ScreenBitmap.Width(), ScreenBitmap.Height(),
                 SWP_SHOWWINDOW);
    BringToFront();
    UpdateWindow(window_);  // on screen before the hotkey's handling ends
}

void RegionOverlay::BringToFront() {
    SetForegroundWindow(window_);
    SetFocus(window_);
}

void RegionOverlay::HideAndRelease() {
    if (GetCapture() == window_)
        ReleaseCapture();
    ShowWindow(window_, SW_HIDE);
    SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    ScreenBitmap = TBitmap();
    Image1Picture = TBitmap();
}

void RegionOverlay::Apply(const RegionEffects& effects) {
    if (!effects.crosshairInversions.empty()) {
        const PixelRows24 rows = Image1Picture.MutableRows();
        for (const ScreenPoint& point : effects.crosshairInversions)
            InvertCrosshair(rows, point);
    }
    for (const ScreenRect& rect : effects.invalidated) {
        const RECT r = ToRect(rect);
        InvalidateRect(window_, &r, FALSE);
    }
    if (effects.end)
        HideAndRelease();
}

void RegionOverlay::Paint() {
    const std::vector<ScreenRect> parts = UpdateRectangles(window_);
    PAINTSTRUCT paint;
    HDC target = BeginPaint(window_, &paint);
    if (target && !Image1Picture.Empty()) {
        const PictureDc dimmed(Image1Picture);
        const PictureDc bright(ScreenBitmap);
        const ScreenRect selection = model_.BrightSelection().value_or(ScreenRect{});
        // Each pixel is put on the screen once, dimmed or bright, so nothing flickers.
        for (const ScreenRect& part : parts) {
            for (const ScreenRect& dim : Subtract(part, selection))
                Blit(target, dim, dimmed.get());
            const ScreenRect lit = Intersection(part, selection);
            if (!lit.Empty())
                Blit(target, lit, bright.get());
        }
    }
    EndPaint(window_, &paint);
}

TBitmap RegionOverlay::SelectionPicture(const ScreenRect& rect) const {
    TBitmap picture;
    picture.SetSize(rect.Width(), rect.Height());
    picture.CopyRect(0, 0, ScreenBitmap, ToRect(rect));
    return picture;
}

}  // namespace quirtle
