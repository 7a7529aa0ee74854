#include "pixels/dib_section_win.h"

#include <utility>

#include "pixels/pixel_view.h"

namespace quirtle {

DibSection MakeDibSection(int32_t width, int32_t height, int bitsPerPixel, RowOrder order) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height is the system's sign for the top row first.
    info.bmiHeader.biHeight = order == RowOrder::topDown ? -height : height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    DibSection section;
    section.bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (section.bitmap) {
        section.bits = static_cast<uint8_t*>(bits);
        section.stride = DibRowStride(width, bitsPerPixel);
    }
    return section;
}

BitmapDc::BitmapDc(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)) {
    if (!dc_)
        return;
    const HGDIOBJ previous = SelectObject(dc_.get(), bitmap);
    if (previous != HGDI_ERROR)
        previous_ = previous;
}

BitmapDc::~BitmapDc() {
    Restore();
}

BitmapDc::BitmapDc(BitmapDc&& other) noexcept
    : dc_(std::move(other.dc_)), previous_(std::exchange(other.previous_, nullptr)) {}

BitmapDc& BitmapDc::operator=(BitmapDc&& other) noexcept {
    if (this != &other) {
        Restore();
        dc_ = std::move(other.dc_);
        previous_ = std::exchange(other.previous_, nullptr);
    }
    return *this;
}

void BitmapDc::Restore() {
    if (previous_)
        SelectObject(dc_.get(), std::exchange(previous_, nullptr));
}

SelectedDibSection MakeSelectedDibSection(int32_t width, int32_t height, int bitsPerPixel,
                                          RowOrder order) {
    SelectedDibSection made;
    made.section = MakeDibSection(width, height, bitsPerPixel, order);
    if (made.section.bitmap)
        made.dc = BitmapDc(made.section.bitmap.get());
    if (!made)
        return {};
    return made;
}

}  // namespace quirtle
