#pragma once
// The zlib stream of one image-data write: the filtered scanlines are collected in one buffer,
// compressed with libdeflate (in pieces side by side when they are large), and cut into IDAT
// chunks.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "png/deflate_pieces.h"
#include "system/byte_sink.h"

struct libdeflate_compressor;

namespace quirtle {

class IdatCompressor {
  public:
    // Prepares compression at the level (0 to 9, as zlib counts them) with IDAT payloads of
    // payloadLimit bytes (at least 1). expectedBytes is the size of all scanlines the write will
    // give, so that their buffer is allocated once. Raises EPngError for a level outside 0 to 9
    // and when memory for the compressor or the buffer is not there. pieceBytes is the size of
    // the pieces compressed side by side.
    IdatCompressor(ByteSink& sink, int level, size_t payloadLimit, size_t expectedBytes = 0,
                   size_t pieceBytes = kDeflatePieceBytes);
    ~IdatCompressor();
    IdatCompressor(const IdatCompressor&) = delete;
    IdatCompressor& operator=(const IdatCompressor&) = delete;

    // Room for count more bytes after those given so far; Commit(count) takes them in. The
    // caller filters straight into it, so scanlines are never copied.
    uint8_t* Reserve(size_t count);
    void Commit(size_t count) { used_ += count; }

    // Takes a copy of the bytes.
    void Feed(const uint8_t* bytes, size_t count);

    // Compresses everything given and writes the stream (header 78 DA, raw deflate, Adler-32) as
    // IDAT chunks of exactly payloadLimit bytes and a last one of 1 to payloadLimit bytes. Call
    // once, after the last Feed.
    void Drain();
    // Drain for scanlines held by the caller (nothing fed before): compresses them from there.
    void DrainFrom(const uint8_t* scanlines, size_t count);

  private:
    void Grow(size_t atLeast);
    void CompressAndEmit(const uint8_t* input, size_t count);

    ByteSink& sink_;
    size_t limit_;
    size_t pieceBytes_;
    int zlibLevel_;
    std::unique_ptr<uint8_t[]> input_;
    size_t capacity_ = 0;
    size_t used_ = 0;
};

// Image data below this size (a region of some 580x580 pixels) is compressed with libdeflate's
// near-optimal parsing, in pieces of at most kNearOptimalPieceBytes side by side, by
// compressors made for that write only.
inline constexpr size_t kSmallImageDataBytes = size_t{1024} * 1024;
inline constexpr size_t kNearOptimalPieceBytes = size_t{64} * 1024;

// The libdeflate level used for a zlib level and this many bytes of scanlines: for zlib's level 7
// the one that, on screenshots of every kind, gives files no larger than zlib's (within 1%) in
// the least time; the other levels keep their number. -1 for a level outside 0 to 9.
int LibdeflateLevelFor(int zlibLevel, size_t inputBytes);

// The smallest piece for this many bytes of scanlines, when large images are cut into pieces of
// at least pieceBytes.
size_t PieceBytesFor(size_t inputBytes, size_t pieceBytes);

}  // namespace quirtle
