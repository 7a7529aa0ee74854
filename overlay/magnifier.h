#pragma once
// The region overlay's magnifier: a square loupe beside the pointer with the pixels around it
// enlarged from the kept grab, the pointer's pixel marked, and that pixel's colour as #RRGGBB in
// a strip under the enlarged pixels.
#include <cstdint>
#include <string>

#include "grab/screen_geometry.h"
#include "pixels/pixel_view.h"

namespace quirtle {

struct MagnifierLayout {
    int32_t cells = 15;      // pixels across, the pointer's in the middle
    int32_t zoom = 8;        // screen pixels per enlarged pixel
    int32_t border = 1;      // frame around the loupe
    int32_t textHeight = 0;  // the colour strip under the enlarged pixels, frame excluded

    int32_t GridSize() const { return cells * zoom; }
    int32_t Width() const { return GridSize() + 2 * border; }
    int32_t Height() const { return GridSize() + textHeight + 2 * border; }
    // The enlarged pixels and the colour strip, in the loupe's own coordinates.
    ScreenRect Grid() const { return {border, border, border + GridSize(), border + GridSize()}; }
    ScreenRect TextArea() const {
        return {border, border + GridSize(), border + GridSize(), border + GridSize() + textHeight};
    }
};

// The loupe's place: beside the mouse cursor's rectangle, below or above the pointer's row and
// right or left of its column (so neither crosshair line crosses it, and never under the
// pointer), on the screen and clear of the cursor and of avoid where one of these allows.
ScreenRect PlaceMagnifier(ScreenPoint pointer, int32_t width, int32_t height,
                          const ScreenRect& screen, const ScreenRect& cursor,
                          const ScreenRect& avoid, int32_t gap);

// Writes the enlarged pixels around centre into out (GridSize() square, 4 bytes a pixel: blue,
// green, red, 0; rows outStride bytes apart, top row first). Pixels outside the grab show
// outside (blue, green, red). The centre pixel's cell gets a black frame with a white one inside
// it, one pixel each, when the cell is at least 5 pixels wide; its middle shows the pixel.
void RenderMagnifierGrid(const PixelView& grab, ScreenPoint centre, const MagnifierLayout& layout,
                         const uint8_t outside[3], uint8_t* out, int64_t outStride);

// "#RRGGBB" of the grab's pixel; empty outside the grab.
std::wstring PixelColourText(const PixelView& grab, ScreenPoint point);

}  // namespace quirtle
