#include "pixels/pixel_view_check.h"

#include <string>

#include "system/exception.h"

namespace quirtle {

void CheckPixelView(const PixelView& picture) {
    switch (picture.bitsPerPixel) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            throw Exception("Unsupported pixel format: " + std::to_string(picture.bitsPerPixel) +
                            " bits per pixel");
    }
    const int64_t rowBytes = (static_cast<int64_t>(picture.width) * picture.bitsPerPixel + 7) / 8;
    if (picture.pixels == nullptr || picture.stride < rowBytes) {
        throw Exception("Invalid picture: its pixel rows are missing or shorter than its width");
    }
}

}  // namespace quirtle
