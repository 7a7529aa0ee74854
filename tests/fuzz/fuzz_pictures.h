#pragma once
// Pictures for the encoder targets, built from the fuzz input: geometry, depth, orientation, row
// stride, colour table and pixel bytes. The expected colours are read here from the raw bytes,
// without the encoders' own conversion code.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

#include "pixels/pixel_view.h"

namespace quirtle::fuzz {

struct FuzzPicture {
    std::vector<uint8_t> bytes;
    PixelView view;

    FuzzPicture() = default;
    FuzzPicture(const FuzzPicture&) = delete;
    FuzzPicture& operator=(const FuzzPicture&) = delete;
};

struct PictureLimits {
    int32_t maxWidth;
    int32_t maxHeight;
};

// A picture of 1, 4, 8, 16, 24 or 32 bits per pixel, 1 to the limits in size, stored either way
// up with rows of at least the bytes its width needs (not always a multiple of 4), a colour table
// of any length for indexed depths, and pixel bytes from the input continued by noise.
void ReadPicture(FuzzedDataProvider& input, PictureLimits limits, FuzzPicture& picture);

struct Rgb {
    uint8_t red, green, blue;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The raw value of pixel (x, y), y from the top: an index for indexed depths, the 16-bit word,
// or the bytes in memory order (little-endian) for 24 and 32 bits.
uint32_t RawPixel(const PixelView& picture, int32_t x, int32_t y);

// The colour the pixel shows: a colour-table entry (black past the table's end), a 5-5-5 word
// widened by repeating each channel's top bits, or blue, green, red bytes.
Rgb ExpectedColour(const PixelView& picture, int32_t x, int32_t y);

// The colour-table entry i as a decoder should show it: black past the end of the table.
Rgb TableColour(const PixelView& picture, uint32_t index);

}  // namespace quirtle::fuzz
