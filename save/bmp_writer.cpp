#include "save/bmp_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "system/exception.h"
#include "pixels/pixel_view_check.h"

namespace quirtle {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

void Put16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* at, uint32_t value) {
    Put16(at, value & 0xFFFF);
    Put16(at + 2, value >> 16);
}

uint32_t ColourCount(int depth) {
    return depth <= 8 ? 1u << depth : 0;
}

uint32_t PixelOffset(int depth) {
    return kFileHeaderSize + kInfoHeaderSize + 4 * ColourCount(depth);
}

// The file header, the information header and the colour table, in file order.
std::vector<uint8_t> Headers(const PixelView& picture, uint32_t imageSize) {
    const int depth = picture.bitsPerPixel;
    const uint32_t colours = ColourCount(depth);
    const uint32_t pixelOffset = PixelOffset(depth);
    std::vector<uint8_t> bytes(pixelOffset, 0);
    uint8_t* file = bytes.data();
    file[0] = 'B';
    file[1] = 'M';
    Put32(file + 2, pixelOffset + imageSize);
    Put32(file + 10, pixelOffset);
    uint8_t* info = file + kFileHeaderSize;
    Put32(info + 0, kInfoHeaderSize);
    Put32(info + 4, static_cast<uint32_t>(picture.width));
    Put32(info + 8, static_cast<uint32_t>(picture.height));  // positive: bottom row first
    Put16(info + 12, 1);
    Put16(info + 14, static_cast<uint32_t>(depth));
    Put32(info + 20, imageSize);
    Put32(info + 32, colours);
    uint8_t* table = info + kInfoHeaderSize;
    const size_t known = std::min<size_t>(colours, picture.colourTable.size());
    for (size_t i = 0; i < known; ++i, table += 4) {  // missing entries stay black
        table[0] = picture.colourTable[i].blue;
        table[1] = picture.colourTable[i].green;
        table[2] = picture.colourTable[i].red;
    }
    return bytes;
}

}  // namespace

void SaveBmp(const PixelView& picture, ByteSink& out) {
    if (picture.Empty()) {
        return;
    }
    CheckPixelView(picture);
    const int64_t stride = DibRowStride(picture.width, picture.bitsPerPixel);
    const uint64_t imageSize =
        static_cast<uint64_t>(stride) * static_cast<uint64_t>(picture.height);
    // bfSize is 32 bits: a larger file could not state its own size.
    if (imageSize > std::numeric_limits<uint32_t>::max() - PixelOffset(picture.bitsPerPixel)) {
        throw Exception("Picture too large for a BMP file");
    }
    const std::vector<uint8_t> headers = Headers(picture, static_cast<uint32_t>(imageSize));
    out.Write(headers.data(), headers.size());

    if (picture.bottomUp && picture.stride == stride) {
        out.Write(picture.pixels, static_cast<size_t>(imageSize));
        return;
    }
    // Top-down rows, or rows further apart than a bitmap file keeps them: lay them out first so
    // the pixel array still goes in one write.
    const size_t rowBytes =
        static_cast<size_t>((int64_t{picture.width} * picture.bitsPerPixel + 7) / 8);
    std::vector<uint8_t> rows(static_cast<size_t>(imageSize), 0);
    for (int32_t y = 0; y < picture.height; ++y) {
        std::memcpy(rows.data() + static_cast<size_t>(picture.height - 1 - y) * stride,
                    picture.Row(y), rowBytes);
    }
    out.Write(rows.data(), rows.size());
}

}  // namespace quirtle
