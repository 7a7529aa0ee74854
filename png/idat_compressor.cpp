#include "png/idat_compressor.h"

#include <algorithm>
#include <climits>
#include <string>

#include "png/chunk.h"
#include "png/png_error.h"

namespace quirtle {

namespace {

constexpr ChunkTypeCode kIdat = MakeChunkType("IDAT");

}  // namespace

IdatCompressor::IdatCompressor(ByteSink& sink, int level, size_t payloadLimit)
    : sink_(sink),
      limit_(std::clamp<size_t>(payloadLimit, 1, std::min<size_t>(kMaxChunkPayload, UINT_MAX))),
      buffer_(new uint8_t[limit_]) {
    stream_.next_out = buffer_.get();
    stream_.avail_out = static_cast<uInt>(limit_);
    const int code = deflateInit(&stream_, level);
    if (code != Z_OK) {
        Fail("could not be started", code);
    }
    started_ = true;
}

IdatCompressor::~IdatCompressor() {
    if (started_) {
        deflateEnd(&stream_);
    }
}

void IdatCompressor::Feed(const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const uInt part = static_cast<uInt>(std::min<size_t>(count, UINT_MAX));
        stream_.next_in = const_cast<Bytef*>(bytes);
        stream_.avail_in = part;
        while (stream_.avail_in > 0) {
            if (stream_.avail_out == 0) {
                EmitFullBuffer();
            }
            const uInt inBefore = stream_.avail_in;
            const uInt outBefore = stream_.avail_out;
            const int code = deflate(&stream_, Z_NO_FLUSH);
            if (code != Z_OK && code != Z_BUF_ERROR) {
                Fail("failed", code);
            }
            // With input and output space given, deflate always moves something; if it does
            // not, calling it again would loop for ever.
            if (stream_.avail_in == inBefore && stream_.avail_out == outBefore) {
                Fail("made no progress", code);
            }
        }
        bytes += part;
        count -= part;
    }
}

void IdatCompressor::Drain() {
    stream_.next_in = nullptr;
    stream_.avail_in = 0;
    for (;;) {
        if (stream_.avail_out == 0) {
            EmitFullBuffer();
        }
        const uInt outBefore = stream_.avail_out;
        const int code = deflate(&stream_, Z_FINISH);
        if (code == Z_STREAM_END) {
            break;
        }
        if (code != Z_OK && code != Z_BUF_ERROR) {
            Fail("failed", code);
        }
        if (stream_.avail_out == outBefore) {
            Fail("made no progress", code);
        }
    }
    const size_t filled = limit_ - stream_.avail_out;
    if (filled > 0) {
        WriteFramedChunk(sink_, kIdat, buffer_.get(), filled);
        stream_.next_out = buffer_.get();
        stream_.avail_out = static_cast<uInt>(limit_);
    }
}

void IdatCompressor::EmitFullBuffer() {
    WriteFramedChunk(sink_, kIdat, buffer_.get(), limit_);
    stream_.next_out = buffer_.get();
    stream_.avail_out = static_cast<uInt>(limit_);
}

void IdatCompressor::Fail(const char* what, int code) const {
    std::string message = "The image data compressor ";
    message += what;
    message += " (zlib error " + std::to_string(code);
    if (stream_.msg != nullptr) {
        message += ": ";
        message += stream_.msg;
    }
    message += ").";
    throw EPngError(message);
}

}  // namespace quirtle
