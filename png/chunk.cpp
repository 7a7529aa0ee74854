#include "png/chunk.h"

#include <algorithm>

#include "png/chunk_crc.h"
#include "png/png_error.h"
#include "png/png_object.h"

namespace quirtle {

namespace {

void StoreBigEndian32(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

}  // namespace

void WriteFramedChunk(ByteSink& sink, const ChunkTypeCode& type, const uint8_t* payload,
                      size_t size) {
    if (size > kMaxChunkPayload) {
        throw EPngError("A PNG chunk cannot hold more than 2147483647 bytes.");
    }
    uint8_t head[8];
    StoreBigEndian32(head, static_cast<uint32_t>(size));
    std::copy(type.begin(), type.end(), head + 4);
    sink.Write(head, sizeof head);
    if (size > 0) {
        sink.Write(payload, size);
    }
    uint8_t crc[4];
    StoreBigEndian32(crc, ChunkCrc(type, payload, size));
    sink.Write(crc, sizeof crc);
}

void TChunk::WriteFramed(ByteSink& sink) const {
    WriteFramedChunk(sink, type_, payload_.data(), payload_.size());
}

TChunkIHDR& TChunk::HeaderOfImage() const {
    return image_.HeaderChunk();
}

}  // namespace quirtle
