#pragma once
// Conversion of a pixel view of any supported depth into 24-bit blue-green-red rows.
#include "pixels/pixel_view.h"

namespace quirtle {

// Widens a 5-bit channel to 8 bits by repeating its top bits, so 0 stays 0 and 31 becomes 255.
constexpr uint8_t Widen5To8(unsigned v) {
    return static_cast<uint8_t>((v << 3) | (v >> 2));
}

// A bottom-up 24-bit copy of the view (rows padded to 4 bytes). 16-bit pixels are 5-5-5 words;
// 32-bit pixels lose their fourth byte; indexed pixels take their colour-table entry (an index
// past the table's end gives black).
PixelBuffer ConvertTo24Bit(const PixelView& view);

// Packs a row of `width` 32-bit pixels (blue, green, red, unused) into 24-bit ones, from left to
// right. target may lie over source as long as it does not start after it.
void PackBgrx32RowTo24(const uint8_t* source, int32_t width, uint8_t* target);

}  // namespace quirtle
