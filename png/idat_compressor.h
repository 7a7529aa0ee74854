#pragma once
// The deflate stream of one image-data write, cut into IDAT chunks as its output buffer fills.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/byte_sink.h"

namespace quirtle {

class IdatCompressor {
  public:
    // Starts deflate at the level with an output buffer of payloadLimit bytes (at least 1).
    // Raises EPngError when zlib refuses to start (a bad level, no memory).
    IdatCompressor(ByteSink& sink, int level, size_t payloadLimit);
    ~IdatCompressor();
    IdatCompressor(const IdatCompressor&) = delete;
    IdatCompressor& operator=(const IdatCompressor&) = delete;

    // Compresses the bytes; every time the output buffer is full it is written as one IDAT chunk
    // of exactly payloadLimit bytes.
    void Feed(const uint8_t* bytes, size_t count);

    // Finishes the stream: full buffers go out as before, then the rest (1 to payloadLimit bytes)
    // as the last IDAT chunk. Call once, after the last Feed.
    void Drain();

  private:
    void EmitFullBuffer();
    [[noreturn]] void Fail(const char* what, int code) const;

    ByteSink& sink_;
    size_t limit_;
    std::unique_ptr<uint8_t[]> buffer_;
    z_stream stream_{};
    bool started_ = false;
};

}  // namespace quirtle
