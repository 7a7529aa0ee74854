#include "overlay/region_overlay_win.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "overlay/overlay_rows.h"

namespace quirtle {

namespace {

constexpr int32_t kDimming = -64;
// Rows of the dimmed picture made and put on screen at a time: a band of a 4K screen is 0.5 MB.
constexpr int32_t kBandRows = 32;
// Parts at most this wide are made in the tall strip (each paint call has a fixed cost, which a
// 1-pixel line cut into bands of kBandRows pays a hundred times at 4K).
constexpr int32_t kStripColumns = 16;
// The outline of the window under the pointer: a light blue that stands out on the dimmed screen.
constexpr COLORREF kOutlineColour = RGB(0, 160, 255);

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

void Blit(HDC target, const ScreenRect& r, HDC source) {
    BitBlt(target, r.left, r.top, r.Width(), r.Height(), source, r.left, r.top, SRCCOPY);
}

}  // namespace

// A top-down device-independent picture in the grab's format, for writing pixels directly,
// selected in a DC of its own; without memory for both, no band.
void RegionOverlay::MakeBand(Band& band, int32_t width, int32_t rows, int bitsPerPixel) {
    band.Release();
    // Top-down: row i of the band is row i in memory.
    band.picture = MakeSelectedDibSection(width, rows, bitsPerPixel, RowOrder::topDown);
    if (!band.picture)
        return;
    band.width = width;
    band.rows = rows;
}

void RegionOverlay::Begin(TBitmap grab, RegionExtras extras, ScreenPoint origin, WindowPick pick,
                          std::vector<ScreenRect> monitors) {
    // The previous grab goes now, not at the next capture.
    ScreenBitmap = std::move(grab);
    origin_ = origin;
    crosshairs_.clear();
    wide_.Release();
    tall_.Release();
    // Displays whose format the system keeps to itself give their pixels in 24 bits.
    if (ScreenBitmap.PixelsInPlace().Empty())
        ScreenBitmap.ConvertTo24Bit();
    const PixelView pixels = ScreenBitmap.PixelsInPlace();
    if (!pixels.Empty()) {
        MakeBand(wide_, pixels.width, kBandRows, pixels.bitsPerPixel);
        MakeBand(tall_, std::min(kStripColumns, pixels.width), pixels.height, pixels.bitsPerPixel);
    }
    extras_.Begin(extras, {origin.x, origin.y, origin.x + ScreenBitmap.Width(),
                           origin.y + ScreenBitmap.Height()});
    trail_.Clear();
    Apply(model_.Start(
        {origin.x, origin.y, origin.x + ScreenBitmap.Width(), origin.y + ScreenBitmap.Height()},
        std::move(pick), std::move(monitors)));
    ShowOnTop();
}

void RegionOverlay::ShowOnTop() {
    // A tool window gets no taskbar button. Topmost, so no window (the taskbar included) hides
    // part of the frozen screen; covering the grab's place exactly keeps the picture 1:1.
    const LONG_PTR exStyle = GetWindowLongPtrW(window_, GWL_EXSTYLE);
    if (!(exStyle & WS_EX_TOOLWINDOW))
        SetWindowLongPtrW(window_, GWL_EXSTYLE, exStyle | WS_EX_TOOLWINDOW);
    SetWindowPos(window_, HWND_TOPMOST, origin_.x, origin_.y, ScreenBitmap.Width(),
                 ScreenBitmap.Height(), SWP_SHOWWINDOW);
    BringToFront();
    escape_.reset();  // a running overlay's registration goes first: one id, one window
    escape_.emplace(window_);
    UpdateWindow(window_);  // on screen before the hotkey's handling ends
}

void RegionOverlay::BringToFront() {
    SetForegroundWindow(window_);
    SetFocus(window_);
}

void RegionOverlay::HideAndRelease() {
    escape_.reset();
    if (GetCapture() == window_)
        ReleaseCapture();
    ShowWindow(window_, SW_HIDE);
    SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    ScreenBitmap = TBitmap();
    crosshairs_.clear();
    extras_.End();
    wide_.Release();
    tall_.Release();
}

ScreenRect RegionOverlay::ToGrab(const ScreenRect& desktop) const {
    return {desktop.left - origin_.x, desktop.top - origin_.y, desktop.right - origin_.x,
            desktop.bottom - origin_.y};
}

void RegionOverlay::Apply(const RegionEffects& effects) {
    for (const ScreenPoint& at : effects.crosshairInversions) {
        const ScreenPoint point{at.x - origin_.x, at.y - origin_.y};
        const auto drawn = std::find(crosshairs_.begin(), crosshairs_.end(), point);
        if (drawn != crosshairs_.end())
            crosshairs_.erase(drawn);
        else
            crosshairs_.push_back(point);
    }
    std::vector<ScreenRect> invalidated = effects.invalidated;
    if (!effects.end)
        extras_.Update(model_, ScreenBitmap.PixelsInPlace(), invalidated);
    for (const ScreenRect& rect : invalidated) {
        const RECT r = ToRect(ToGrab(rect));
        InvalidateRect(window_, &r, FALSE);
    }
    if (effects.end)
        HideAndRelease();
}

void RegionOverlay::Paint() {
    const std::vector<ScreenRect> parts = UpdateRectangles(window_);
    PAINTSTRUCT paint;
    HDC target = BeginPaint(window_, &paint);
    if (target && !ScreenBitmap.Empty()) {
        const BitmapDc bright(ScreenBitmap.Handle());  // for the length of one paint
        const ScreenRect selection = ToGrab(model_.BrightSelection().value_or(ScreenRect{}));
        // Each pixel is put on the screen once, dimmed or bright, so nothing flickers.
        for (const ScreenRect& whole : parts) {
            for (const ScreenRect& part : extras_.PaintOver(target, whole, origin_)) {
                for (const ScreenRect& dim : Subtract(part, selection))
                    PaintDimmed(target, dim, bright.get());
                const ScreenRect lit = Intersection(part, selection);
                if (!lit.Empty())
                    Blit(target, lit, bright.get());
                PaintOutline(target, part);
            }
        }
    }
    EndPaint(window_, &paint);
}

void RegionOverlay::PaintDimmed(HDC target, const ScreenRect& rect, HDC bright) {
    const PixelView grab = ScreenBitmap.PixelsInPlace();
    const ScreenRect inside = Intersection(rect, {0, 0, grab.width, grab.height});
    if (inside.Empty())
        return;
    // A narrow part goes through the tall strip whole; a wider one in bands of whole rows.
    const Band& band = inside.Width() <= tall_.width ? tall_ : wide_;
    if (!band.picture) {
        Blit(target, inside, bright);  // no memory for the band: the screen undimmed, not garbage
        return;
    }
    const int bytesPerPixel = grab.bitsPerPixel / 8;
    for (int32_t top = inside.top; top < inside.bottom; top += band.rows) {
        const int32_t rows = std::min(band.rows, inside.bottom - top);
        for (int32_t i = 0; i < rows; ++i) {
            OverlayRowSpan(grab.Row(top + i), bytesPerPixel, top + i, inside.left, inside.right,
                           kDimming, crosshairs_,
                           band.picture.section.bits + i * band.picture.section.stride);
        }
        BitBlt(target, inside.left, top, inside.Width(), rows, band.picture.dc.get(), 0, 0,
               SRCCOPY);
    }
}

void RegionOverlay::PaintOutline(HDC target, const ScreenRect& part) const {
    const std::optional<ScreenRect> outline = model_.Outline();
    if (!outline)
        return;
    SetBkColor(target, kOutlineColour);
    for (const ScreenRect& strip : OutlineStrips(ToGrab(*outline))) {
        const ScreenRect over = Intersection(strip, part);
        if (over.Empty())
            continue;
        const RECT r = ToRect(over);
        ExtTextOutW(target, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);  // a solid fill, no brush
    }
}

TBitmap RegionOverlay::SelectionPicture(const ScreenRect& rect) const {
    TBitmap picture;
    picture.SetSize(rect.Width(), rect.Height());
    picture.CopyRect(0, 0, ScreenBitmap, ToRect(ToGrab(rect)));
    return picture;
}

}  // namespace quirtle
