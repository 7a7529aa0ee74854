#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "png/row_producers.h"

namespace quirtle {
namespace {

// The fused producer must give exactly the Sub filter of the red-green-blue scanline, for every
// width: the vector steps, the scalar rest and the first pixel.
TEST(TakeRgb8RowSub, IsTheSubFilterOfTheRgbScanlineForEveryWidth) {
    std::mt19937 random(3);
    for (uint32_t width = 1; width <= 70; ++width) {
        std::vector<uint8_t> storage(width * 3);
        for (auto& b : storage) {
            b = static_cast<uint8_t>(random());
        }
        std::vector<uint8_t> rgb(width * 3);
        for (uint32_t x = 0; x < width; ++x) {
            rgb[3 * x] = storage[3 * x + 2];
            rgb[3 * x + 1] = storage[3 * x + 1];
            rgb[3 * x + 2] = storage[3 * x];
        }
        std::vector<uint8_t> expected(width * 3);
        for (size_t i = 0; i < expected.size(); ++i) {
            expected[i] = static_cast<uint8_t>(rgb[i] - (i >= 3 ? rgb[i - 3] : 0));
        }
        std::vector<uint8_t> raw(width * 3);
        TakeRgb8Row(storage.data(), width, raw.data());
        EXPECT_EQ(raw, rgb) << width;
        // One guard byte after the row shows that nothing is written past it.
        std::vector<uint8_t> filtered(width * 3 + 1, 0x5A);
        TakeRgb8RowSub(storage.data(), width, filtered.data());
        EXPECT_EQ(std::vector<uint8_t>(filtered.begin(), filtered.end() - 1), expected) << width;
        EXPECT_EQ(filtered.back(), 0x5A) << width;
    }
}

// Worked right to left, the producer may write its scanline over its own row, shifted by one
// byte or more, as the encoder does inside the frame's buffer.
TEST(TakeRgb8RowSubBackward, GivesTheSameScanlineInsideItsOwnRowForEveryWidthAndShift) {
    std::mt19937 random(5);
    for (uint32_t width = 1; width <= 40; ++width) {
        for (size_t shift : {size_t{1}, size_t{2}, size_t{3}, size_t{16}, size_t{3} * width}) {
            std::vector<uint8_t> storage(width * 3);
            for (auto& b : storage) {
                b = static_cast<uint8_t>(random());
            }
            std::vector<uint8_t> expected(width * 3);
            TakeRgb8RowSub(storage.data(), width, expected.data());
            // The row, then room for the shifted scanline and a guard byte after it.
            std::vector<uint8_t> buffer(storage);
            buffer.resize(shift + width * 3 + 1, 0x5A);
            TakeRgb8RowSubBackward(buffer.data(), width, buffer.data() + shift);
            EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + shift, buffer.end() - 1), expected)
                << width << " " << shift;
            EXPECT_EQ(buffer.back(), 0x5A) << width << " " << shift;
        }
    }
}

TEST(TakePackedRowSub, SubtractsTheByteToTheLeft) {
    const uint8_t storage[] = {10, 5, 255, 0, 7};
    uint8_t filtered[5];
    TakePackedRowSub(storage, 5, filtered);
    const uint8_t expected[] = {10, 251, 250, 1, 7};
    EXPECT_EQ(std::vector<uint8_t>(filtered, filtered + 5),
              std::vector<uint8_t>(expected, expected + 5));
}

}  // namespace
}  // namespace quirtle
