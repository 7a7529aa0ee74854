#pragma once
// Filling a PNG image from a captured picture (a device-independent view of a device bitmap).
#include <cstdint>

#include "pixels/pixel_view.h"

namespace quirtle {

class TPNGObject;
class TChunkIHDR;

// Sets the header fields from the picture's size and depth (16, 24 and 32 bits become 8-bit
// truecolour; 1, 4 and 8 bits stay indexed at that depth) and copies its pixels into the header's
// storage: 24-bit blue-green-red rows or packed indices, bottom-up, with the picture's colour
// table (2, 16 or 256 entries; missing entries black). Raises EPngError for an unusable picture.
void TakeBitmapPixels(TChunkIHDR& header, const PixelView& picture);
// The same, taking over the picture's own buffer when it is bottom-up at 24 or 32 bits: 32-bit
// rows are narrowed to 24 bits in place, so no second copy of the frame is ever made.
void TakeBitmapPixels(TChunkIHDR& header, PixelBuffer&& picture);

// Replaces the image's chunks with those of the picture: header, palette for indexed pictures,
// transparency when asked for and possible, image data, end. On error the image is unchanged.
void FillFromBitmap(TPNGObject& image, const PixelView& picture, bool transparent,
                    uint32_t transparentColour);
void FillFromBitmap(TPNGObject& image, PixelBuffer&& picture, bool transparent,
                    uint32_t transparentColour);

}  // namespace quirtle
