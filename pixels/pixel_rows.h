#pragma once
// Rows of a blue-green-red picture that may be changed in place. Rows are reached from the top
// whatever their order in memory: a bottom-up picture has a negative step.
#include <cstdint>

namespace quirtle {

struct PixelRows24 {
    uint8_t* top = nullptr;  // the first byte of row 0 (the top row)
    int64_t step = 0;        // bytes from one row to the next one down
    int32_t width = 0;
    int32_t height = 0;

    uint8_t* Row(int32_t y) const { return top + static_cast<int64_t>(y) * step; }
};

// The same for 24-bit pixels (blue, green, red) or 32-bit ones (blue, green, red and a fourth
// byte that whoever draws leaves as it is).
struct PixelRowsBgr {
    uint8_t* top = nullptr;
    int64_t step = 0;
    int32_t width = 0;
    int32_t height = 0;
    int bytesPerPixel = 3;  // 3 or 4

    uint8_t* Row(int32_t y) const { return top + static_cast<int64_t>(y) * step; }
};

}  // namespace quirtle
