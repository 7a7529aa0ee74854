#include "grab/pointer_at_press_win.h"

#include "system/owners_win.h"

namespace quirtle {

namespace {

// The bitmap's pixels as 32-bit rows from the top (a monochrome one gives black and white);
// nothing when the system cannot give them.
std::optional<PointerBitmap> ReadBits(HBITMAP bitmap) {
    BITMAP description = {};
    if (!GetObjectW(bitmap, sizeof description, &description))
        return std::nullopt;
    const int32_t width = description.bmWidth;
    const int32_t height = description.bmHeight;
    // A monochrome cursor's mask holds two masks, one above the other.
    if (width <= 0 || height <= 0 || width > kLargestPointerSide ||
        height > 2 * kLargestPointerSide)
        return std::nullopt;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    PointerBitmap bits{width, height, std::vector<uint8_t>(4 * size_t(width) * size_t(height))};
    const unique_memory_dc dc(CreateCompatibleDC(nullptr));
    if (!dc || GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(height), bits.pixels.data(), &info,
                         DIB_RGB_COLORS) != height)
        return std::nullopt;
    return bits;
}

PointerShape StandardArrow() {
    // A shared cursor of the system's: never destroyed.
    return CursorShape(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));  // IDC_ARROW
}

}  // namespace

PointerShape CursorShape(HCURSOR cursor) {
    ICONINFO info = {};
    if (!cursor || !GetIconInfo(cursor, &info))
        return {};
    // Copies made for the caller, who gives them back.
    const unique_hbitmap mask(info.hbmMask);
    const unique_hbitmap colour(info.hbmColor);
    const std::optional<PointerBitmap> maskBits = mask ? ReadBits(mask.get()) : std::nullopt;
    if (!maskBits)
        return {};
    std::optional<PointerBitmap> colourBits;
    if (colour) {
        colourBits = ReadBits(colour.get());
        if (!colourBits)
            return {};
    }
    return PointerShapeFromBitmaps(*maskBits, colourBits ? &*colourBits : nullptr,
                                   static_cast<int32_t>(info.xHotspot),
                                   static_cast<int32_t>(info.yHotspot));
}

std::optional<PointerAtPress> PointerReader::Read() {
    CURSORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetCursorInfo(&info) || !(info.flags & CURSOR_SHOWING) || !info.hCursor)
        return std::nullopt;
    if (info.hCursor != cursor_) {
        shape_ = CursorShape(info.hCursor);
        if (shape_.Empty())
            shape_ = StandardArrow();
        cursor_ = info.hCursor;
    }
    if (shape_.Empty())
        return std::nullopt;  // not even the arrow: the picture goes without a pointer
    return PointerAtPress{shape_, {info.ptScreenPos.x, info.ptScreenPos.y}};
}

void PointerReader::Forget() {
    cursor_ = nullptr;
    shape_ = {};
}

}  // namespace quirtle
