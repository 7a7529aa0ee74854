#pragma once
// Turning storage rows into PNG scanlines: truecolour storage is blue-green-red, scanlines are
// red-green-blue; indexed storage is already packed as PNG packs it.
#include <cstddef>
#include <cstdint>

namespace quirtle {

// Writes the width pixels of a 24-bit storage row as red, green, blue. Padding is not read.
void TakeRgb8Row(const uint8_t* storage, uint32_t width, uint8_t* raw);

// Copies the first rowLength bytes of a packed storage row unchanged.
void TakePackedRow(const uint8_t* storage, size_t rowLength, uint8_t* raw);

// TakeRgb8Row and the Sub filter in one pass: each byte minus the same colour of the pixel to its
// left (0 for the first pixel).
void TakeRgb8RowSub(const uint8_t* storage, uint32_t width, uint8_t* filtered);

// The same result, worked from the right end of the row to the left, so filtered may also lie
// inside the row itself as long as it starts at least one byte after storage.
void TakeRgb8RowSubBackward(const uint8_t* storage, uint32_t width, uint8_t* filtered);

// TakePackedRow and the Sub filter in one pass (left neighbour one byte back).
void TakePackedRowSub(const uint8_t* storage, size_t rowLength, uint8_t* filtered);

// Adam7: the count pixels of a storage row at columns first, first + step, ... as red, green,
// blue.
void GatherRgb8Pixels(const uint8_t* storage, uint32_t first, uint32_t step, uint64_t count,
                      uint8_t* raw);

// Adam7: the same for packed indices of bitDepth bits, repacked most significant bits first into
// raw, whose unused low bits are left 0.
void GatherPackedPixels(const uint8_t* storage, int bitDepth, uint32_t first, uint32_t step,
                        uint64_t count, uint8_t* raw);

}  // namespace quirtle
