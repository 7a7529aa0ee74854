#pragma once
// Windows bitmap files of captured pictures, at the picture's own depth.
#include "system/byte_sink.h"
#include "pixels/pixel_view.h"

namespace quirtle {

// Writes a BMP file: headers and colour table (depths of 8 bits and fewer), then the whole
// bottom-up pixel array in one Write. A picture without pixels writes nothing.
void SaveBmp(const PixelView& picture, ByteSink& out);

}  // namespace quirtle
