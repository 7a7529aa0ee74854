/*
 * Checks the PNG chunk checksum against fixed table entries, against zlib, and against known
 * checksums of whole chunks. ChunkCrcUpdate carries the raw register, so its caller starts with
 * all ones and inverts the end result.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "png/chunk_crc.h"

namespace quirtle {
namespace {

TEST(ChunkCrcTable, HoldsTheReflectedPolynomialTable) {
    const auto& table = ChunkCrcTable();
    EXPECT_EQ(table[0], 0u);
    EXPECT_EQ(table[1], 0x77073096u);
    // The single bit of 128 reaches the bottom after seven shifts, and the eighth leaves the
    // polynomial itself.
    EXPECT_EQ(table[128], 0xEDB88320u);
    EXPECT_EQ(table[255], 0x2D02EF8Du);
}

TEST(ChunkCrcUpdate, AgreesWithZlibForEveryLengthAndAlignment) {
    std::mt19937 random(7);
    std::vector<uint8_t> data(4096 + 16);
    for (auto& b : data) {
        b = static_cast<uint8_t>(random());
    }
    for (size_t offset : {0, 1, 3, 5, 7}) {
        for (size_t length : {0, 1, 2, 7, 8, 9, 15, 16, 17, 63, 64, 65, 1000, 4096}) {
            const uint8_t* p = data.data() + offset;
            // zlib's crc32 does the initial and final inversion internally, so only our side
            // spells them out.
            const uint32_t ours = ~ChunkCrcUpdate(0xFFFFFFFFu, p, length);
            EXPECT_EQ(ours, crc32(0, p, static_cast<uInt>(length)))
                << "offset " << offset << ", length " << length;
        }
    }
}

TEST(ChunkCrcUpdate, CanBeRunInPieces) {
    std::vector<uint8_t> data(777);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<uint8_t>(i * 31 + 7);
    }
    const uint32_t whole = ChunkCrcUpdate(0xFFFFFFFFu, data.data(), data.size());
    // The pieces are 13, 500 and 264 bytes; the register passes between them without inversion.
    uint32_t pieces = ChunkCrcUpdate(0xFFFFFFFFu, data.data(), 13);
    pieces = ChunkCrcUpdate(pieces, data.data() + 13, 500);
    pieces = ChunkCrcUpdate(pieces, data.data() + 513, data.size() - 513);
    EXPECT_EQ(pieces, whole);
}

TEST(ChunkCrc, CoversTypeAndPayload) {
    // An empty payload may come as a null pointer.
    EXPECT_EQ(ChunkCrc({'I', 'E', 'N', 'D'}, nullptr, 0), 0xAE426082u);
    const uint8_t payload[] = {0, 0, 7, 0x80, 0, 0, 4, 0x38, 8, 2, 0, 0, 0};
    EXPECT_EQ(ChunkCrc({'I', 'H', 'D', 'R'}, payload, sizeof payload), 0x67B15614u);
}

}  // namespace
}  // namespace quirtle
