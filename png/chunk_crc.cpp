#include "png/chunk_crc.h"

namespace quirtle {

namespace {

// Table 0 is the classic byte table; table k gives the effect of a byte followed by k zero bytes,
// so sixteen bytes can be folded in with sixteen independent look-ups (slicing-by-16).
struct SlicedTables {
    std::array<std::array<uint32_t, 256>, 16> table{};

    SlicedTables() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[0][n] = c;
        }
        for (size_t k = 1; k < table.size(); ++k) {
            for (uint32_t n = 0; n < 256; ++n) {
                const uint32_t previous = table[k - 1][n];
                table[k][n] = table[0][previous & 0xFF] ^ (previous >> 8);
            }
        }
    }
};

const SlicedTables& Tables() {
    static const SlicedTables tables;  // initialisation of a local static is thread safe
    return tables;
}

uint32_t LoadLittleEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

const std::array<uint32_t, 256>& ChunkCrcTable() {
    return Tables().table[0];
}

uint32_t ChunkCrcUpdate(uint32_t crc, const uint8_t* bytes, size_t count) {
    const auto& t = Tables().table;
    while (count >= 16) {
        const uint32_t w0 = crc ^ LoadLittleEndian32(bytes);
        const uint32_t w1 = LoadLittleEndian32(bytes + 4);
        const uint32_t w2 = LoadLittleEndian32(bytes + 8);
        const uint32_t w3 = LoadLittleEndian32(bytes + 12);
        crc = t[15][w0 & 0xFF] ^ t[14][(w0 >> 8) & 0xFF] ^ t[13][(w0 >> 16) & 0xFF] ^
              t[12][w0 >> 24] ^ t[11][w1 & 0xFF] ^ t[10][(w1 >> 8) & 0xFF] ^
              t[9][(w1 >> 16) & 0xFF] ^ t[8][w1 >> 24] ^ t[7][w2 & 0xFF] ^ t[6][(w2 >> 8) & 0xFF] ^
              t[5][(w2 >> 16) & 0xFF] ^ t[4][w2 >> 24] ^ t[3][w3 & 0xFF] ^ t[2][(w3 >> 8) & 0xFF] ^
              t[1][(w3 >> 16) & 0xFF] ^ t[0][w3 >> 24];
        bytes += 16;
        count -= 16;
    }
    for (; count > 0; --count, ++bytes) {
        crc = t[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}

uint32_t ChunkCrc(const std::array<uint8_t, 4>& type, const uint8_t* payload, size_t count) {
    uint32_t crc = ChunkCrcUpdate(0xFFFFFFFFu, type.data(), type.size());
    if (count > 0) {
        crc = ChunkCrcUpdate(crc, payload, count);
    }
    return ~crc;
}

}  // namespace quirtle
