/*
 * Builds a picture from fuzz input and reads colours back out of its raw bytes with plain shifts
 * and masks. ReadPicture draws the geometry first, because the byte count follows from it, then
 * fills the buffer and points the view at it. ExpectedColour gets the stored value from RawPixel,
 * which alone deals with row order and stride, and for indexed depths looks it up through
 * TableColour.
 */
#include "tests/fuzz/fuzz_pictures.h"

#include <algorithm>

namespace quirtle::fuzz {

void ReadPicture(FuzzedDataProvider& input, PictureLimits limits, FuzzPicture& picture) {
    static constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};
    PixelView& view = picture.view;
    view.bitsPerPixel = kDepths[input.ConsumeIntegralInRange(0, 5)];
    view.width = input.ConsumeIntegralInRange<int32_t>(1, limits.maxWidth);
    view.height = input.ConsumeIntegralInRange<int32_t>(1, limits.maxHeight);
    view.bottomUp = input.ConsumeBool();
    // Rounds up to whole bytes: 5 pixels of 4 bits are 20 bits, which take 3 bytes.
    const int64_t rowBytes = (int64_t{view.width} * view.bitsPerPixel + 7) / 8;
    view.stride = rowBytes + input.ConsumeIntegralInRange(0, 9);
    if (view.bitsPerPixel <= 8) {
        // Up to three entries more than the depth can address, so 1-bit pictures get 0 to 5 and
        // tables come out short, exact or too long.
        const size_t entries =
            input.ConsumeIntegralInRange<size_t>(0, (size_t{1} << view.bitsPerPixel) + 3);
        for (size_t i = 0; i < entries; ++i) {
            const auto bgrx = input.ConsumeIntegral<uint32_t>();
            view.colourTable.push_back(ColourEntry{uint8_t(bgrx), uint8_t(bgrx >> 8),
                                                   uint8_t(bgrx >> 16), uint8_t(bgrx >> 24)});
        }
    }
    const size_t size = size_t(view.stride) * size_t(view.height);
    // Setting the low bit keeps the state from being zero, which xorshift would never leave.
    uint32_t noise = input.ConsumeIntegral<uint32_t>() | 1;
    picture.bytes = input.ConsumeBytes<uint8_t>(size);
    picture.bytes.reserve(size);
    while (picture.bytes.size() < size) {  // xorshift32: incompressible, repeatable
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        picture.bytes.push_back(uint8_t(noise >> 11));
    }
    // Taken after the last push_back, since growth could move the bytes. The view borrows them, so
    // the picture must outlive its view.
    view.pixels = picture.bytes.data();
}

uint32_t RawPixel(const PixelView& picture, int32_t x, int32_t y) {
    const int64_t memoryRow = picture.bottomUp ? picture.height - 1 - y : y;
    const uint8_t* row = picture.pixels + memoryRow * picture.stride;
    const int bits = picture.bitsPerPixel;
    if (bits <= 8) {
        const int64_t bit = int64_t{x} * bits;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 1 gives a shift of 8 - 4 - 4
        // = 0, the low half of the byte.
        return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
    }
    uint32_t value = 0;
    // Goes from the last byte down so that the first one ends up lowest: 10 20 30 in memory reads
    // as 0x302010.
    for (int i = bits / 8 - 1; i >= 0; --i)
        value = value << 8 | row[int64_t{x} * (bits / 8) + i];
    return value;
}

Rgb TableColour(const PixelView& picture, uint32_t index) {
    if (index >= picture.colourTable.size())
        return Rgb{0, 0, 0};
    const ColourEntry& entry = picture.colourTable[index];
    return Rgb{entry.red, entry.green, entry.blue};
}

Rgb ExpectedColour(const PixelView& picture, int32_t x, int32_t y) {
    const uint32_t raw = RawPixel(picture, x, y);
    switch (picture.bitsPerPixel) {
        case 16: {
            // Repeating the top bits spreads 0..31 over the full 0..255: 31 becomes 248 | 7 = 255,
            // and 16 becomes 128 | 4 = 132.
            const auto widen = [](uint32_t five) { return uint8_t(five << 3 | five >> 2); };
            return Rgb{widen(raw >> 10 & 31), widen(raw >> 5 & 31), widen(raw & 31)};
        }
        case 24:
        case 32:
            return Rgb{uint8_t(raw >> 16), uint8_t(raw >> 8), uint8_t(raw)};
        default:
            return TableColour(picture, raw);
    }
}

}  // namespace quirtle::fuzz
