#pragma once
// Drawing a mouse pointer over a picture of part of the desktop, as the system draws it on the
// screen.
#include <cstdint>

#include "pixels/pixel_rows.h"
#include "pixels/pointer_shape.h"

namespace quirtle {

struct DesktopPixel {  // a point in physical pixels of the desktop, negative left of the primary
    int32_t x = 0;
    int32_t y = 0;
};

// Draws the shape with its hotspot on `position` over a picture whose top-left pixel shows the
// desktop's `origin`. What falls outside the picture is left out.
void DrawPointer(const PointerShape& shape, DesktopPixel position, DesktopPixel origin,
                 const PixelRowsBgr& picture);

}  // namespace quirtle
