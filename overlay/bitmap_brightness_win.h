#pragma once
// Brightness of a held picture: converted to 24 bits, given pixels of its own, then changed in
// place by the portable pass.
#include <cstdint>

#include "pixels/bitmap_win.h"

namespace quirtle {

// Adds delta to each channel of the rectangle (x1, y1)-(x2, y2), corners in any order, larger
// coordinates exclusive, columns outside the picture skipped. The picture becomes 24-bit even
// when nothing is changed. False on any failure (no resources for the conversion, a row outside
// the picture); nothing is thrown.
bool ChangeBitmapBrightness(TBitmap& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                            int32_t delta) noexcept;

}  // namespace quirtle
