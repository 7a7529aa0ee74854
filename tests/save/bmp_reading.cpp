/*
 * Takes a Windows bitmap file apart without using any of the writer's code, so that tests compare
 * against a second reading of the format. ReadBmp fills a BmpFile from the raw bytes and reports
 * the first problem it meets in error. Pixel and RowTail then index pixelArray with no bounds
 * checks, so error must be empty and x and y must lie inside the picture.
 */
#include "tests/save/bmp_reading.h"

namespace quirtle::fixture {

namespace {

// Little-endian: the loop starts at the highest byte, so bytes 36 04 give 0x04 and then 0x0436, or
// 1078.
uint32_t Le(const std::vector<uint8_t>& f, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | f[at + size_t(i)];
    return v;
}

}  // namespace

BmpFile ReadBmp(const std::vector<uint8_t>& f) {
    BmpFile bmp;
    if (f.size() < 54) {
        bmp.error = "shorter than the two headers";
        return bmp;
    }
    bmp.type[0] = f[0];
    bmp.type[1] = f[1];
    bmp.fileSize = Le(f, 2, 4);
    bmp.reserved1 = uint16_t(Le(f, 6, 2));
    bmp.reserved2 = uint16_t(Le(f, 8, 2));
    bmp.pixelOffset = Le(f, 10, 4);
    bmp.infoSize = Le(f, 14, 4);
    bmp.width = int32_t(Le(f, 18, 4));
    bmp.height = int32_t(Le(f, 22, 4));
    bmp.planes = uint16_t(Le(f, 26, 2));
    bmp.bitCount = uint16_t(Le(f, 28, 2));
    bmp.compression = Le(f, 30, 4);
    bmp.imageSize = Le(f, 34, 4);
    bmp.xPelsPerMeter = int32_t(Le(f, 38, 4));
    bmp.yPelsPerMeter = int32_t(Le(f, 42, 4));
    bmp.coloursUsed = Le(f, 46, 4);
    bmp.coloursImportant = Le(f, 50, 4);
    // The subtraction is unsigned, so the test for less than 54 has to come first. Offset 62
    // leaves 8 bytes, two colour entries.
    if (bmp.pixelOffset < 54 || bmp.pixelOffset > f.size() || (bmp.pixelOffset - 54) % 4 != 0) {
        bmp.error = "pixel offset outside the file or not after whole colour entries";
        return bmp;
    }
    for (size_t at = 54; at < bmp.pixelOffset; at += 4) {
        bmp.colourTable.push_back(ColourEntry{f[at], f[at + 1], f[at + 2], f[at + 3]});
    }
    bmp.pixelArray.assign(f.begin() + bmp.pixelOffset, f.end());
    if (bmp.height < 0 || bmp.pixelArray.size() < bmp.Stride() * size_t(bmp.height)) {
        bmp.error = "pixel array shorter than the rows";
    }
    return bmp;
}

uint32_t BmpFile::Pixel(int32_t x, int32_t y) const {
    const uint8_t* row = pixelArray.data() + Stride() * size_t(height - 1 - y);  // bottom row first
    switch (bitCount) {
        case 1:
        case 4:
        case 8: {
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 1 starts at bit 4 and
            // needs shift 0, while x = 0 needs shift 4.
            const size_t bit = size_t(x) * bitCount;
            const int shift = 8 - bitCount - int(bit % 8);
            return (row[bit / 8] >> shift) & ((1u << bitCount) - 1);
        }
        case 16:
            return row[2 * x] | uint32_t(row[2 * x + 1]) << 8;
        case 24:
            return row[3 * x] | uint32_t(row[3 * x + 1]) << 8 | uint32_t(row[3 * x + 2]) << 16;
        case 32:
            return row[4 * x] | uint32_t(row[4 * x + 1]) << 8 | uint32_t(row[4 * x + 2]) << 16 |
                   uint32_t(row[4 * x + 3]) << 24;
        default:
            return 0xFFFFFFFF;
    }
}

std::vector<uint8_t> BmpFile::RowTail(int32_t y) const {
    const uint8_t* row = pixelArray.data() + Stride() * size_t(height - 1 - y);
    // Rounded up to whole bytes: 33 pixels at 1 bit use 5 of the 8 stored bytes, so the tail has
    // 3.
    const size_t used = (size_t(width) * bitCount + 7) / 8;
    return std::vector<uint8_t>(row + used, row + Stride());
}

}  // namespace quirtle::fixture
