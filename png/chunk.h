#pragma once
// The chunk base class: a four-letter type and a payload, written with length and CRC.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "system/byte_sink.h"

namespace quirtle {

class TPNGObject;
class TChunkIHDR;

using ChunkTypeCode = std::array<uint8_t, 4>;

constexpr ChunkTypeCode MakeChunkType(const char (&name)[5]) {
    return {static_cast<uint8_t>(name[0]), static_cast<uint8_t>(name[1]),
            static_cast<uint8_t>(name[2]), static_cast<uint8_t>(name[3])};
}

// The largest payload a PNG chunk may declare.
constexpr size_t kMaxChunkPayload = 0x7FFFFFFF;

// Writes one chunk: the payload size (4 bytes, big-endian), the type, the payload and the CRC of
// type and payload (4 bytes, big-endian). Raises EPngError for a payload over kMaxChunkPayload.
void WriteFramedChunk(ByteSink& sink, const ChunkTypeCode& type, const uint8_t* payload,
                      size_t size);

class TChunk {
  public:
    TChunk(TPNGObject& image, ChunkTypeCode type) : image_(image), type_(type) {}
    virtual ~TChunk() = default;
    TChunk(const TChunk&) = delete;
    TChunk& operator=(const TChunk&) = delete;

    TPNGObject& Image() const { return image_; }
    const ChunkTypeCode& ChunkType() const { return type_; }

    const uint8_t* Payload() const { return payload_.data(); }
    uint8_t* Payload() { return payload_.data(); }
    size_t PayloadSize() const { return payload_.size(); }
    // Resizes the payload, keeping the bytes that stay within the new size.
    void SetPayloadSize(size_t size) { payload_.resize(size); }

    // Writes the chunk into the datastream; kinds that build their payload at write time override
    // it.
    virtual void WriteTo(ByteSink& sink) { WriteFramed(sink); }
    void WriteFramed(ByteSink& sink) const;

    // The image's header chunk; raises EPNGHeaderNotPresent when the image has none.
    TChunkIHDR& HeaderOfImage() const;

  private:
    TPNGObject& image_;
    ChunkTypeCode type_;
    std::vector<uint8_t> payload_;
};

}  // namespace quirtle
