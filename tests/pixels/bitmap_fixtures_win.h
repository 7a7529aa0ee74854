#pragma once
// Pictures with known pixels for the TBitmap tests, and a way to read a bitmap's pixels back
// that does not go through TBitmap.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pixels/bitmap_win.h"
#include "system/owners_win.h"

namespace quirtle::fixture {

// A colour as 0xRRGGBB, the value a 32-bit blue-green-red-reserved pixel reads as.
using Colour = uint32_t;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour Inverted(Colour c) {
    return c ^ 0xFFFFFF;
}

using Pattern = Colour (*)(int32_t x, int32_t y);
// Blue from x, green from y, red from their high bits: every pixel of a picture up to 1024 square
// differs, (x, y) differs from (y, x), and nothing is white.
Colour Gradient(int32_t x, int32_t y);
// Hashed colours over the whole range, with black, white and the pure primaries at the start of
// the top row.
Colour Scrambled(int32_t x, int32_t y);

struct Pixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Colour> values;  // rows from the top
    Colour At(int32_t x, int32_t y) const { return values[size_t(y) * size_t(width) + size_t(x)]; }
};

template <typename ColourAt>
Pixels Filled(int32_t width, int32_t height, ColourAt colourAt) {
    Pixels p{width, height, std::vector<Colour>(size_t(width) * size_t(height))};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            p.values[size_t(y) * size_t(width) + size_t(x)] = colourAt(x, y);
    return p;
}

// The bitmap's pixels through GetDIBits as 32-bit top-down rows, reserved byte dropped.
Pixels ReadPixels(HBITMAP bitmap);
inline Pixels ReadPixels(const TBitmap& picture) {
    return ReadPixels(picture.Handle());
}

// Equal sizes and pixels; on failure names the first few differing pixels.
::testing::AssertionResult SamePixels(const Pixels& actual, const Pixels& expected);

// A memory DC showing the pattern in a 32-bit section of the given size, as a screen DC would.
class PatternDc {
  public:
    PatternDc(int32_t width, int32_t height, Pattern pattern);
    HDC get() const { return dc_.get(); }

  private:
    unique_hbitmap section_;
    unique_memory_dc dc_;
    SelectionGuard selection_;
};

// A new picture in the display's format holding the pattern, copied in the way a screen grab is.
TBitmap PatternPicture(int32_t width, int32_t height, Pattern pattern);

}  // namespace quirtle::fixture
