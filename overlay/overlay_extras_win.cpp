/*
 * Keeps the size readout and the magnifier as two ready-made pictures floating over the region
 * overlay. Begin prepares the font, the measuring DC and the sizes for the area's DPI, and has to
 * come before Update. Update places both for the current pointer, redraws what changed and adds
 * the old and new places to the list of rectangles to repaint. PaintOver then copies the pictures
 * to the target and returns the parts they leave uncovered. End drops everything, and Begin calls
 * it first, so a new session never starts with an old picture.
 */
#include "overlay/overlay_extras_win.h"

#include <algorithm>

#include "overlay/size_readout.h"

namespace quirtle {

namespace {

// Light text on a dark ground inside a light frame: legible over any screen, dimmed or not.
constexpr COLORREF kBackground = RGB(31, 31, 31);
constexpr COLORREF kFrame = RGB(224, 224, 224);
constexpr COLORREF kText = RGB(255, 255, 255);
constexpr int32_t kFrameWidth = 1;

// MulDiv rounds to the nearest whole number: 8 at 144 DPI gives 12. The lower bound of 1 keeps a
// gap or zoom from vanishing.
int32_t Scaled(int32_t at96, UINT dpi) {
    return std::max(1, MulDiv(at96, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI));
}

void AddVisible(std::vector<ScreenRect>& rects, const ScreenRect& rect, const ScreenRect& screen) {
    const ScreenRect visible = Intersection(rect, screen);
    if (!visible.Empty())
        rects.push_back(visible);
}

void Fill(HDC dc, const ScreenRect& r, COLORREF colour) {
    const RECT rect{r.left, r.top, r.right, r.bottom};
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);  // a solid fill, no brush
}

// Emptying the place matters as much as freeing the picture: Update reports the old place for
// repainting, and a stale one would be reported again. Read the place before calling this.
void Release(auto& floating) {
    floating.picture = {};
    floating.place = {};
    floating.drawnText.reset();
}

}  // namespace

void OverlayExtras::Begin(RegionExtras extras, const ScreenRect& area) {
    End();
    extras_ = extras;
    if (!extras.showSize && !extras.magnifier)
        return;
    const UINT dpi = DpiOfArea(RECT{area.left, area.top, area.right, area.bottom});
    font_ = MessageFontForDpi(dpi);
    measure_.reset(CreateCompatibleDC(nullptr));
    if (measure_)
        SelectObject(measure_.get(), font_.get());  // for as long as the DC lives
    gap_ = Scaled(4, dpi);
    padding_ = Scaled(3, dpi);
    // The hot spot is the cursor's top-left corner for the arrow the overlay shows.
    cursor_ = {GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR)};
    layout_ = MagnifierLayout{};
    layout_.zoom = Scaled(8, dpi);
    layout_.border = kFrameWidth;
    // Any colour text has seven characters, so this sample stands for their height; the padding is
    // added above and below.
    layout_.textHeight = TextExtent(L"#000000").cy + 2 * padding_;
}

void OverlayExtras::End() {
    Release(readout_);
    Release(loupe_);
    readoutText_.clear();
    measure_.reset();  // the DCs go before the font selected in them
    font_.reset();
}

SIZE OverlayExtras::TextExtent(const std::wstring& text) const {
    SIZE extent = {0, 0};
    if (measure_) {
        const SelectionGuard font(measure_.get(), font_.get());
        GetTextExtentPoint32W(measure_.get(), text.c_str(), static_cast<int>(text.size()), &extent);
    }
    return extent;
}

// Moves the picture to place and makes a new bitmap only when the size differs, so a plain move
// keeps the drawn contents. The old place is needed for that comparison and is overwritten last.
// After a failure the place is empty and the next call tries again.
bool OverlayExtras::MakePicture(Floating& floating, const ScreenRect& place) {
    if (!floating.picture || floating.place.Width() != place.Width() ||
        floating.place.Height() != place.Height()) {
        floating.picture =
            MakeSelectedDibSection(place.Width(), place.Height(), 32, RowOrder::topDown);
        if (floating.picture) {
            const HDC dc = floating.picture.dc.get();
            SelectObject(dc, font_.get());  // for as long as the DC lives
            // Fill leaves its own colour as the DC's background colour; in transparent mode the
            // text draws only its glyphs, whatever that colour is.
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, kText);
        }
        floating.drawnText.reset();
    }
    // Without memory for it the picture is not shown: the overlay is painted there instead.
    const bool made = static_cast<bool>(floating.picture);
    floating.place = made ? place : ScreenRect{};
    return made;
}

void OverlayExtras::DrawText(const Floating& floating, const ScreenRect& box,
                             const std::wstring& text) const {
    const HDC dc = floating.picture.dc.get();
    Fill(dc, box, kBackground);
    const SIZE extent = TextExtent(text);
    const RECT clip{box.left, box.top, box.right, box.bottom};
    // Centred: a text 50 wide in a box of 120 starts 35 from the left. A text wider than the box
    // starts at its left edge and is clipped on the right.
    const int x = box.left + std::max(0, (box.Width() - static_cast<int32_t>(extent.cx)) / 2);
    ExtTextOutW(dc, x, box.top + padding_, ETO_CLIPPED, &clip, text.c_str(),
                static_cast<UINT>(text.size()), nullptr);
}

void OverlayExtras::RenderReadout() {
    if (readout_.drawnText == readoutText_)
        return;  // only moved: the picture is as it was
    const ScreenRect whole{0, 0, readout_.place.Width(), readout_.place.Height()};
    Fill(readout_.picture.dc.get(), whole, kFrame);
    DrawText(readout_,
             {kFrameWidth, kFrameWidth, whole.right - kFrameWidth, whole.bottom - kFrameWidth},
             readoutText_);
    readout_.drawnText = readoutText_;
    GdiFlush();
}

void OverlayExtras::RenderLoupe(const PixelView& grab, ScreenPoint grabOrigin) {
    const ScreenRect whole{0, 0, loupe_.place.Width(), loupe_.place.Height()};
    const ScreenPoint centre{loupeCentre_.x - grabOrigin.x, loupeCentre_.y - grabOrigin.y};
    const std::wstring colour = PixelColourText(grab, centre);
    // A new bitmap has no drawnText, which differs even from the empty colour text of a point
    // outside the grab, so its frame is always drawn. The fill also wipes the grid, which is
    // rewritten below in any case.
    if (loupe_.drawnText != colour) {  // the frame and colour strip, when they change
        Fill(loupe_.picture.dc.get(), whole, kFrame);
        DrawText(loupe_, layout_.TextArea(), colour);
        loupe_.drawnText = colour;
    }
    GdiFlush();  // GDI is done with the bits before they are written directly
    // Rows of 4-byte pixels need no padding. At 96 DPI the loupe is 122 wide, so a row takes 488
    // bytes and the grid, one pixel in and one down, starts at byte 492.
    const int64_t stride = int64_t{whole.right} * 4;
    const uint8_t outside[3] = {GetBValue(kBackground), GetGValue(kBackground),
                                GetRValue(kBackground)};
    const ScreenRect grid = layout_.Grid();
    RenderMagnifierGrid(grab, centre, layout_, outside,
                        loupe_.picture.section.bits + grid.top * stride + int64_t{grid.left} * 4,
                        stride);
}

void OverlayExtras::Update(const RegionSelection& model, const PixelView& grab,
                           std::vector<ScreenRect>& invalidated) {
    const std::optional<ScreenPoint> pointer = model.Pointer();
    const bool shown = model.State() != RegionState::hidden && pointer.has_value();
    // Both stay on the monitor under the pointer, never where the area shows no monitor; what
    // they leave is repainted wherever it was on the area.
    const ScreenRect area = model.Area();
    const ScreenPoint at = pointer.value_or(ScreenPoint{});
    const ScreenRect screen = model.ScreenAt(at);
    const ScreenRect cursor{at.x, at.y, at.x + cursor_.cx, at.y + cursor_.cy};
    const auto moved = [&](Floating& floating, const ScreenRect& place) {
        // The old place has to be added first, because MakePicture overwrites it.
        AddVisible(invalidated, floating.place, area);
        AddVisible(invalidated, place, area);
        return MakePicture(floating, place);
    };
    const auto hide = [&](Floating& floating) {
        AddVisible(invalidated, floating.place, area);
        Release(floating);
    };

    // Stays empty when no readout is shown. The readout is placed first because the magnifier has
    // to keep clear of it.
    ScreenRect readoutPlace;
    if (extras_.showSize && shown) {
        const std::wstring text = SizeReadoutText(model);
        const SIZE extent = TextExtent(text);
        // At 96 DPI this is 2 * (1 + 3) = 8, so a text of 60 by 15 gets a picture of 68 by 23.
        const int32_t frame = 2 * (kFrameWidth + padding_);
        readoutPlace = PlaceSizeReadout(SizeReadoutAnchor(model), at, extent.cx + frame,
                                        extent.cy + frame, screen, cursor, gap_);
        if (text != readoutText_ || readoutPlace != readout_.place || !readout_.Shown()) {
            readoutText_ = text;
            if (moved(readout_, readoutPlace))
                RenderReadout();
        }
    } else if (readout_.picture) {
        hide(readout_);
        readoutText_.clear();
    }

    if (extras_.magnifier && shown) {
        const ScreenRect place = PlaceMagnifier(at, layout_.Width(), layout_.Height(), screen,
                                                cursor, readoutPlace, gap_);
        // The pointer is compared as well as the place, since the enlarged pixels change with it
        // even where the loupe stays put.
        if (place != loupe_.place || at != loupeCentre_ || !loupe_.Shown()) {
            loupeCentre_ = at;
            if (moved(loupe_, place))
                RenderLoupe(grab, {area.left, area.top});
        }
    } else if (loupe_.picture) {
        hide(loupe_);
    }
}

// Both part and the returned rectangles are in target's pixels, while the pictures' places are in
// screen coordinates; origin is the screen point at target's (0, 0). The caller still has to paint
// what is returned.
std::vector<ScreenRect> OverlayExtras::PaintOver(HDC target, const ScreenRect& part,
                                                 ScreenPoint origin) const {
    std::vector<ScreenRect> rest{part};
    // The magnifier lies over the readout where the two meet.
    for (const Floating* floating : {&loupe_, &readout_}) {
        if (!floating->Shown())
            continue;
        // Its place in target's pixels.
        const ScreenRect place{floating->place.left - origin.x, floating->place.top - origin.y,
                               floating->place.right - origin.x, floating->place.bottom - origin.y};
        std::vector<ScreenRect> outside;
        // Only pieces left over by the picture before are tried, so the readout cannot paint over
        // the magnifier and no pixel is copied twice.
        for (const ScreenRect& piece : rest) {
            const ScreenRect over = Intersection(piece, place);
            if (over.Empty()) {
                outside.push_back(piece);
                continue;
            }
            BitBlt(target, over.left, over.top, over.Width(), over.Height(),
                   floating->picture.dc.get(), over.left - place.left, over.top - place.top,
                   SRCCOPY);
            const std::vector<ScreenRect> around = Subtract(piece, place);
            outside.insert(outside.end(), around.begin(), around.end());
        }
        rest = std::move(outside);
    }
    return rest;
}

}  // namespace quirtle
