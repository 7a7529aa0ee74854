#pragma once
// An independent reader of Windows bitmap files, for checking what the writer produced.
#include <cstdint>
#include <string>
#include <vector>

#include "pixels/pixel_view.h"

namespace quirtle::fixture {

struct BmpFile {
    std::string error;  // empty when the headers were read
    uint8_t type[2] = {};
    uint32_t fileSize = 0;
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint32_t pixelOffset = 0;
    uint32_t infoSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t coloursUsed = 0;
    uint32_t coloursImportant = 0;
    std::vector<ColourEntry> colourTable;  // every 4-byte entry between the headers and pixels
    std::vector<uint8_t> pixelArray;       // from the pixel offset to the end of the file

    // Bytes per stored row: whole 32-bit words.
    size_t Stride() const { return ((size_t(width) * bitCount + 31) / 32) * 4; }
    // The raw value of the pixel x, y (y from the top), encoded as fixture::PixelValues are.
    uint32_t Pixel(int32_t x, int32_t y) const;
    // The bytes of a stored row past its last pixel.
    std::vector<uint8_t> RowTail(int32_t y) const;
};

BmpFile ReadBmp(const std::vector<uint8_t>& file);

}  // namespace quirtle::fixture
