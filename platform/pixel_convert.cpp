#include "platform/pixel_convert.h"

namespace quirtle {

namespace {

void ConvertRow(const PixelView& view, const uint8_t* in, uint8_t* out) {
    const int32_t width = view.width;
    switch (view.bitsPerPixel) {
        case 24:
            std::copy(in, in + static_cast<size_t>(width) * 3, out);
            return;
        case 32:
            for (int32_t x = 0; x < width; ++x, in += 4, out += 3) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
            return;
        case 16:
            for (int32_t x = 0; x < width; ++x, in += 2, out += 3) {
                const unsigned word = in[0] | (in[1] << 8);
                out[0] = Widen5To8(word & 0x1F);
                out[1] = Widen5To8((word >> 5) & 0x1F);
                out[2] = Widen5To8((word >> 10) & 0x1F);
            }
            return;
        default: {  // 1, 4 or 8 bits: colour-table indices, leftmost pixel in the high bits
            const int bits = view.bitsPerPixel;
            const int perByte = 8 / bits;
            const unsigned mask = (1u << bits) - 1;
            for (int32_t x = 0; x < width; ++x, out += 3) {
                const int shift = 8 - bits * (x % perByte + 1);
                const unsigned index = (in[x / perByte] >> shift) & mask;
                const ColourEntry colour =
                    index < view.colourTable.size() ? view.colourTable[index] : ColourEntry{};
                out[0] = colour.blue;
                out[1] = colour.green;
                out[2] = colour.red;
            }
            return;
        }
    }
}

}  // namespace

PixelBuffer ConvertTo24Bit(const PixelView& view) {
    PixelBuffer result(view.width, view.height, 24, true);
    for (int32_t y = 0; y < view.height; ++y) {
        ConvertRow(view, view.Row(y), result.MutableRow(y));
    }
    return result;
}

}  // namespace quirtle
