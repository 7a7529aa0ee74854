#include "png/row_producers.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quirtle {

void TakeRgb8Row(const uint8_t* storage, uint32_t width, uint8_t* raw) {
    for (uint32_t x = 0; x < width; ++x, storage += 3, raw += 3) {
        raw[0] = storage[2];
        raw[1] = storage[1];
        raw[2] = storage[0];
    }
}

void TakePackedRow(const uint8_t* storage, size_t rowLength, uint8_t* raw) {
    std::memcpy(raw, storage, rowLength);
}

namespace {

// Scalar Sub of pixels [from, width): each byte minus the same colour one pixel to the left.
void TakeRgb8RowSubScalar(const uint8_t* storage, uint32_t from, uint32_t width,
                          uint8_t* filtered) {
    for (uint32_t x = from; x < width; ++x) {
        const uint8_t* p = storage + size_t{x} * 3;
        // All read before anything is written: the output may lie over these very bytes.
        const uint8_t red = static_cast<uint8_t>(p[2] - p[-1]);
        const uint8_t green = static_cast<uint8_t>(p[1] - p[-2]);
        const uint8_t blue = static_cast<uint8_t>(p[0] - p[-3]);
        uint8_t* out = filtered + size_t{x} * 3;
        out[0] = red;
        out[1] = green;
        out[2] = blue;
    }
}

#if defined(__SSE2__)
// The Sub filter of the five pixels at p (16 bytes are read from p - 3 on) as red, green, blue in
// the low 15 bytes. The differences are taken in storage order (blue, green, red), then the first
// and third byte of each pixel trade places by whole-register byte shifts.
__m128i SubOfFivePixels(const uint8_t* p) {
    const __m128i keepGreen = _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0);
    const __m128i takeRed = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0);
    const __m128i takeBlue = _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0);
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 3));
    const __m128i d = _mm_sub_epi8(here, left);
    return _mm_or_si128(_mm_and_si128(d, keepGreen),
                        _mm_or_si128(_mm_and_si128(_mm_srli_si128(d, 2), takeRed),
                                     _mm_and_si128(_mm_slli_si128(d, 2), takeBlue)));
}
#endif

}  // namespace

void TakeRgb8RowSub(const uint8_t* storage, uint32_t width, uint8_t* filtered) {
    if (width == 0) {
        return;
    }
    filtered[0] = storage[2];
    filtered[1] = storage[1];
    filtered[2] = storage[0];
    uint32_t x = 1;
#if defined(__SSE2__)
    // Five pixels per step. Every 16-byte load and store stays within the row's 3 x width bytes;
    // the byte past the five pixels is stored too but belongs to the next step, which rewrites it.
    const size_t rowBytes = size_t{width} * 3;
    for (; size_t{x} * 3 + 16 <= rowBytes; x += 5) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(filtered + size_t{x} * 3),
                         SubOfFivePixels(storage + size_t{x} * 3));
    }
#endif
    TakeRgb8RowSubScalar(storage, x, width, filtered);
}

void TakeRgb8RowSubBackward(const uint8_t* storage, uint32_t width, uint8_t* filtered) {
    if (width == 0) {
        return;
    }
    // Pixels [x, width) are done. Going right to left, every byte is read before the output,
    // which lies after it, can reach it.
    uint32_t x = width - 1;
    if (x >= 1) {
        TakeRgb8RowSubScalar(storage, x, width, filtered);
    }
#if defined(__SSE2__)
    // Five pixels [x - 5, x) per step: the loads end one byte after pixel x - 1, inside pixel x,
    // and need pixel x - 6 to the left. The sixteenth byte stored is pixel x's first, already
    // final: it is put back.
    for (; x >= 6; x -= 5) {
        uint8_t* out = filtered + size_t{x - 5} * 3;
        const __m128i block = SubOfFivePixels(storage + size_t{x - 5} * 3);
        const uint8_t done = out[15];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
        out[15] = done;
    }
#endif
    for (; x > 1; --x) {
        TakeRgb8RowSubScalar(storage, x - 1, x, filtered);
    }
    const uint8_t blue = storage[0], green = storage[1], red = storage[2];
    filtered[0] = red;
    filtered[1] = green;
    filtered[2] = blue;
}

void TakePackedRowSub(const uint8_t* storage, size_t rowLength, uint8_t* filtered) {
    uint8_t left = 0;
    for (size_t i = 0; i < rowLength; ++i) {
        filtered[i] = static_cast<uint8_t>(storage[i] - left);
        left = storage[i];
    }
}

void GatherRgb8Pixels(const uint8_t* storage, uint32_t first, uint32_t step, uint64_t count,
                      uint8_t* raw) {
    const uint8_t* p = storage + size_t{first} * 3;
    for (uint64_t i = 0; i < count; ++i, p += size_t{step} * 3, raw += 3) {
        raw[0] = p[2];
        raw[1] = p[1];
        raw[2] = p[0];
    }
}

void GatherPackedPixels(const uint8_t* storage, int bitDepth, uint32_t first, uint32_t step,
                        uint64_t count, uint8_t* raw) {
    const unsigned mask = (1u << bitDepth) - 1;
    std::memset(raw, 0, (count * bitDepth + 7) / 8);
    uint64_t column = first;
    for (uint64_t i = 0; i < count; ++i, column += step) {
        const uint64_t inBit = column * bitDepth;
        const unsigned value = (storage[inBit / 8] >> (8 - bitDepth - inBit % 8)) & mask;
        const uint64_t outBit = i * bitDepth;
        raw[outBit / 8] |= static_cast<uint8_t>(value << (8 - bitDepth - outBit % 8));
    }
}

}  // namespace quirtle
