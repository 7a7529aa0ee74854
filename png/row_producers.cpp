#include "png/row_producers.h"

#include <cstring>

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

void TakeRgb8RowSub(const uint8_t* storage, uint32_t width, uint8_t* filtered) {
    if (width == 0) {
        return;
    }
    uint8_t blue = storage[0], green = storage[1], red = storage[2];
    filtered[0] = red;
    filtered[1] = green;
    filtered[2] = blue;
    for (uint32_t x = 1; x < width; ++x) {
        storage += 3;
        filtered += 3;
        const uint8_t b = storage[0], g = storage[1], r = storage[2];
        filtered[0] = static_cast<uint8_t>(r - red);
        filtered[1] = static_cast<uint8_t>(g - green);
        filtered[2] = static_cast<uint8_t>(b - blue);
        blue = b;
        green = g;
        red = r;
    }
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
