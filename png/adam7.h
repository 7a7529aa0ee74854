#pragma once
// The seven passes of Adam7 interlacing, in pass order.
#include <array>
#include <cstdint>

namespace quirtle {

struct Adam7Pass {
    uint32_t startRow;
    uint32_t startColumn;
    uint32_t rowStep;
    uint32_t columnStep;

    // Pixels of one picture row that fall in this pass.
    constexpr uint64_t PixelsPerRow(uint32_t width) const {
        return width > startColumn ? (uint64_t{width} - startColumn + columnStep - 1) / columnStep
                                   : 0;
    }
};

inline constexpr std::array<Adam7Pass, 7> kAdam7Passes = {{
    {0, 0, 8, 8},
    {0, 4, 8, 8},
    {4, 0, 8, 4},
    {0, 2, 4, 4},
    {2, 0, 4, 2},
    {0, 1, 2, 2},
    {1, 0, 2, 1},
}};

}  // namespace quirtle
