#pragma once
// CRC-32 of PNG chunks (reflected polynomial 0xEDB88320), table driven.
#include <array>
#include <cstddef>
#include <cstdint>

namespace quirtle {

// The byte-at-a-time table. Built once, on first use, safely from any thread.
const std::array<uint32_t, 256>& ChunkCrcTable();

// Runs the CRC register over the bytes. The register is neither preset nor complemented here.
uint32_t ChunkCrcUpdate(uint32_t crc, const uint8_t* bytes, size_t count);

// The CRC written after a chunk: preset to all ones, over the type and the payload, complemented.
uint32_t ChunkCrc(const std::array<uint8_t, 4>& type, const uint8_t* payload, size_t count);

}  // namespace quirtle
