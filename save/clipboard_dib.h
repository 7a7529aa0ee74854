#pragma once
// A picture as the clipboard's device-independent bitmap (CF_DIB) holds it: a 40-byte
// BITMAPINFOHEADER for 24 bits per pixel, uncompressed, bottom-up, then the blue-green-red rows,
// bottom row first, each padded to 4 bytes.
#include <cstddef>
#include <cstdint>

#include "pixels/pixel_view.h"

namespace quirtle {

inline constexpr size_t kDibHeaderSize = 40;

// Bytes of the whole block for a picture of this size; 0 when it does not fit in memory.
size_t ClipboardDibSize(int32_t width, int32_t height);

// Writes the header and the rows of a picture of any supported depth into ClipboardDibSize bytes
// at destination. Padding bytes are zero.
void WriteClipboardDib(const PixelView& pixels, uint8_t* destination);

}  // namespace quirtle
