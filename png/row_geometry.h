#pragma once
// Length of a PNG scanline (without its filter-type byte) and the filters' left-neighbour step.
#include <cstdint>

namespace quirtle {

struct RowGeometry {
    uint64_t rowLength = 0;  // bytes of pixel data in one scanline
    uint32_t pixelStep = 0;  // bytes per complete pixel, at least 1; 0 for an unknown form
    friend bool operator==(const RowGeometry&, const RowGeometry&) = default;
};

// Geometry of a scanline of pixelCount pixels of the colour type and bit depth.
RowGeometry PackedRowGeometry(uint64_t pixelCount, uint8_t colourType, uint8_t bitDepth);

}  // namespace quirtle
