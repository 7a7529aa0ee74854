#pragma once
// Lightening or darkening a rectangle of a 24-bit picture in place, saturating at 0 and 255.
#include <cstddef>
#include <cstdint>

#include "pixels/pixel_rows.h"

namespace quirtle {

// Adds delta to every byte, clamped to 0..255. One pass; SSE2 where the compiler targets it.
void AddSaturated(uint8_t* bytes, size_t count, int32_t delta);

// Adds delta to each channel of every pixel of the rectangle with corners (x1, y1) and (x2, y2),
// in any order, the larger coordinates exclusive. Columns outside the picture are skipped: there
// are no pixels there, and touching them would change the row padding or the next row. Rows
// outside the picture end the work with false, as if taken top to bottom: a row above the picture
// before any change, rows below it after every row inside is changed. True when every row of the
// rectangle was processed.
bool ChangeBrightness(const PixelRows24& picture, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t delta);

}  // namespace quirtle
