#include "pixels/pixel_convert.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quirtle {

// A block of four pixels is read whole before its twelve bytes (and four more, rewritten by the
// next block) are stored, and those never reach the pixels not yet read.
void PackBgrx32RowTo24(const uint8_t* source, int32_t width, uint8_t* target) {
    int32_t x = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i lowLanes = _mm_set_epi32(0, -1, 0, -1);
    const __m128i lowHalf = _mm_set_epi32(0, 0, -1, -1);
    // The stores write 16 bytes for 12: keep them inside the row's own 3 x width bytes.
    for (; 3 * int64_t{x} + 16 <= 3 * int64_t{width}; x += 4) {
        const __m128i pixels = _mm_and_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * x)), colour);
        // In each 8-byte half the second pixel moves down next to the first ...
        const __m128i halves = _mm_or_si128(_mm_and_si128(pixels, lowLanes),
                                            _mm_srli_epi64(_mm_andnot_si128(lowLanes, pixels), 8));
        // ... and the second half's six bytes next to the first half's.
        const __m128i packed = _mm_or_si128(_mm_and_si128(halves, lowHalf),
                                            _mm_srli_si128(_mm_andnot_si128(lowHalf, halves), 2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 3 * x), packed);
    }
#endif
    for (; x < width; ++x) {
        const uint8_t* p = source + 4 * x;
        uint8_t* out = target + 3 * x;
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
    }
}

namespace {

void ConvertRow(const PixelView& view, const uint8_t* in, uint8_t* out) {
    const int32_t width = view.width;
    switch (view.bitsPerPixel) {
        case 24:
            std::copy(in, in + static_cast<size_t>(width) * 3, out);
            return;
        case 32:
            PackBgrx32RowTo24(in, width, out);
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
