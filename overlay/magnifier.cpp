/*
 * Chooses where the loupe goes, enlarges the grab's pixels into a caller's 32-bit buffer and
 * spells out a pixel's colour. The drawing and the colour text read the grab through the same
 * bounds-checked lookup, so a point outside gives the filler colour in one and an empty string in
 * the other. Nothing is kept between calls.
 */
#include "overlay/magnifier.h"

#include <cstdio>
#include <algorithm>

namespace quirtle {

namespace {

// Blue, green, red of a 24- or 32-bit grab's pixel; null outside the grab or in other formats.
const uint8_t* GrabPixel(const PixelView& grab, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= grab.width || y >= grab.height ||
        (grab.bitsPerPixel != 24 && grab.bitsPerPixel != 32))
        return nullptr;
    return grab.Row(y) + static_cast<size_t>(x) * static_cast<size_t>(grab.bitsPerPixel / 8);
}

// Nothing is checked here: x and y must lie inside the caller's buffer.
void Put(uint8_t* out, int64_t stride, int32_t x, int32_t y, const uint8_t bgr[3]) {
    uint8_t* pixel = out + y * stride + static_cast<int64_t>(x) * 4;
    pixel[0] = bgr[0];
    pixel[1] = bgr[1];
    pixel[2] = bgr[2];
    pixel[3] = 0;
}

}  // namespace

ScreenRect PlaceMagnifier(ScreenPoint pointer, int32_t width, int32_t height,
                          const ScreenRect& screen, const ScreenRect& cursor,
                          const ScreenRect& avoid, int32_t gap) {
    // With the pointer at x 500, a cursor ending at 532, gap 4 and width 122, the right place
    // starts at 536 and the left one at 374, ending before 496.
    const int32_t rightX = std::max(cursor.right, pointer.x + 1) + gap;
    const int32_t leftX = pointer.x - gap - width;
    const int32_t belowY = pointer.y + 1 + gap;
    const int32_t aboveY = pointer.y - gap - height;
    const auto at = [&](int32_t x, int32_t y) { return ScreenRect{x, y, x + width, y + height}; };
    return FirstFreePlace(
        {at(rightX, belowY), at(leftX, belowY), at(rightX, aboveY), at(leftX, aboveY)}, screen,
        {cursor, avoid});
}

void RenderMagnifierGrid(const PixelView& grab, ScreenPoint centre, const MagnifierLayout& layout,
                         const uint8_t outside[3], uint8_t* out, int64_t outStride) {
    const int32_t half = layout.cells / 2;
    const int32_t zoom = layout.zoom;
    for (int32_t cy = 0; cy < layout.cells; ++cy) {
        for (int32_t cx = 0; cx < layout.cells; ++cx) {
            // With 15 cells half is 7, so a centre at x 100 shows columns 93 to 107.
            const uint8_t* source = GrabPixel(grab, centre.x - half + cx, centre.y - half + cy);
            const uint8_t* colour = source ? source : outside;
            for (int32_t y = 0; y < zoom; ++y)
                for (int32_t x = 0; x < zoom; ++x)
                    Put(out, outStride, cx * zoom + x, cy * zoom + y, colour);
        }
    }
    // Two rings take four pixels of a cell's width, so 5 is the least that leaves a middle pixel.
    if (zoom < 5)
        return;
    static constexpr uint8_t kRings[2][3] = {{0, 0, 0}, {255, 255, 255}};
    const int32_t origin = half * zoom;
    for (int ring = 0; ring < 2; ++ring) {
        const int32_t first = origin + ring;
        const int32_t last = origin + zoom - 1 - ring;
        for (int32_t i = first; i <= last; ++i) {
            Put(out, outStride, i, first, kRings[ring]);
            Put(out, outStride, i, last, kRings[ring]);
            Put(out, outStride, first, i, kRings[ring]);
            Put(out, outStride, last, i, kRings[ring]);
        }
    }
}

std::wstring PixelColourText(const PixelView& grab, ScreenPoint point) {
    const uint8_t* pixel = GrabPixel(grab, point.x, point.y);
    if (!pixel)
        return {};
    // Seven characters and the terminating null; the bytes are stored blue first, hence the
    // reversed indexes.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", pixel[2], pixel[1], pixel[0]);
    return std::wstring(text, text + 7);
}

}  // namespace quirtle
