#include "save/clipboard_dib.h"

#include <cstring>
#include <limits>

#include "pixels/pixel_convert.h"

namespace quirtle {

namespace {

void PutLittleEndian(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

size_t ClipboardDibSize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0)
        return 0;
    const uint64_t rows =
        static_cast<uint64_t>(DibRowStride(width, 24)) * static_cast<uint64_t>(height);
    // The header states the image size in 32 bits.
    if (rows > std::numeric_limits<uint32_t>::max() - kDibHeaderSize ||
        rows > std::numeric_limits<size_t>::max() - kDibHeaderSize)
        return 0;
    return static_cast<size_t>(rows) + kDibHeaderSize;
}

void WriteClipboardDib(const PixelView& pixels, uint8_t* destination) {
    if (pixels.bitsPerPixel != 24 && pixels.bitsPerPixel != 32) {
        const PixelBuffer wide = ConvertTo24Bit(pixels);
        WriteClipboardDib(wide.view, destination);
        return;
    }
    const int64_t stride = DibRowStride(pixels.width, 24);
    uint8_t* header = destination;
    std::memset(header, 0, kDibHeaderSize);
    PutLittleEndian(header + 0, kDibHeaderSize, 4);                        // biSize
    PutLittleEndian(header + 4, static_cast<uint32_t>(pixels.width), 4);   // biWidth
    PutLittleEndian(header + 8, static_cast<uint32_t>(pixels.height), 4);  // biHeight: bottom-up
    PutLittleEndian(header + 12, 1, 2);                                    // biPlanes
    PutLittleEndian(header + 14, 24, 2);                                   // biBitCount
    // biCompression 0 (BI_RGB); biSizeImage:
    PutLittleEndian(header + 20, static_cast<uint32_t>(stride * pixels.height), 4);

    uint8_t* rows = destination + kDibHeaderSize;
    const size_t rowBytes = static_cast<size_t>(pixels.width) * 3;
    for (int32_t y = 0; y < pixels.height; ++y) {
        uint8_t* target = rows + (pixels.height - 1 - y) * stride;
        const uint8_t* source = pixels.Row(y);
        if (pixels.bitsPerPixel == 24)
            std::memcpy(target, source, rowBytes);
        else
            PackBgrx32RowTo24(source, pixels.width, target);
        std::memset(target + rowBytes, 0, static_cast<size_t>(stride) - rowBytes);
    }
}

}  // namespace quirtle
