#include "png/idat_compressor.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "png/chunk.h"
#include "png/deflate_pieces.h"
#include "png/kept_compressor.h"
#include "png/png_error.h"

namespace quirtle {

namespace {

constexpr ChunkTypeCode kIdat = MakeChunkType("IDAT");

// Deflate, 32 KiB window, "maximum compression" level flag, no dictionary; 0x78DA is a multiple
// of 31 as the zlib format requires.
constexpr uint8_t kZlibHeader[2] = {0x78, 0xDA};
constexpr size_t kAdlerBytes = 4;

[[noreturn]] void OutOfMemory() {
    throw EPngError("There is not enough memory to compress the image data.");
}

std::unique_ptr<uint8_t[]> AllocateBytes(size_t count) {
    // Not value-initialised: every byte is written before it is read, and untouched pages of a
    // large block cost no memory.
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[std::max<size_t>(count, 1)]);
    if (!bytes) {
        OutOfMemory();
    }
    return bytes;
}

}  // namespace

int LibdeflateLevelFor(int zlibLevel, size_t inputBytes) {
    if (zlibLevel < 0 || zlibLevel > 9) {
        return -1;
    }
    if (zlibLevel != 7) {
        return zlibLevel;  // the other levels keep their number
    }
    // Measured against zlib's level 7 on screenshots of every kind (bench/encoder_ratios: text
    // pages, a dashboard, a photo, fine 1-4 pixel patterns, dialogs, toolbars, gradients, smooth
    // gradients with blocks, small regions, a 16-bit desktop). libdeflate's level 6 is 0.97x on
    // text pages but up to 1.6x on gradients and fine patterns, level 7 still 1.08x on
    // gradients; level 8's two-step lazy matching is 0.88-0.99x on whole screens (deeper search
    // is what gradients and fine patterns need). On small parts of a smooth gradient every lazy
    // level loses: 200x100 pixels of one are up to 1.03x at level 8 and 9, 1.1x at 7, and only
    // the near-optimal parse (0.82-0.98x) is always smaller. It takes some 25 times zlib's time,
    // which below a megabyte of scanlines is tens of milliseconds shared out between threads.
    return inputBytes < kSmallImageDataBytes ? 12 : 8;
}

size_t PieceBytesFor(size_t inputBytes, size_t pieceBytes) {
    // The near-optimal parse keeps a margin of several percent, so its pieces can be small
    // enough for every thread to take one of a region.
    return inputBytes < kSmallImageDataBytes ? std::min(pieceBytes, kNearOptimalPieceBytes)
                                             : pieceBytes;
}

IdatCompressor::IdatCompressor(ByteSink& sink, int level, size_t payloadLimit, size_t expectedBytes,
                               size_t pieceBytes)
    : sink_(sink),
      limit_(std::clamp<size_t>(payloadLimit, 1, kMaxChunkPayload)),
      pieceBytes_(pieceBytes),
      zlibLevel_(level) {
    if (LibdeflateLevelFor(level, expectedBytes) < 0) {
        throw EPngError("The image data compressor could not be started (level " +
                        std::to_string(level) + " is not one of 0 to 9).");
    }
    Grow(expectedBytes);
}

IdatCompressor::~IdatCompressor() = default;

void IdatCompressor::Grow(size_t atLeast) {
    if (atLeast <= capacity_) {
        return;
    }
    // Only a write whose size was not announced grows, so doubling keeps that path cheap.
    size_t capacity = std::max(
        atLeast, capacity_ <= std::numeric_limits<size_t>::max() / 2 ? capacity_ * 2 : atLeast);
    std::unique_ptr<uint8_t[]> bytes = AllocateBytes(capacity);
    if (used_ > 0) {
        std::memcpy(bytes.get(), input_.get(), used_);
    }
    input_ = std::move(bytes);
    capacity_ = capacity;
}

uint8_t* IdatCompressor::Reserve(size_t count) {
    if (count > std::numeric_limits<size_t>::max() - used_) {
        OutOfMemory();
    }
    Grow(used_ + count);
    return input_.get() + used_;
}

void IdatCompressor::Feed(const uint8_t* bytes, size_t count) {
    if (count == 0) {
        return;
    }
    std::memcpy(Reserve(count), bytes, count);
    Commit(count);
}

void IdatCompressor::Drain() {
    CompressAndEmit(input_.get(), used_);
}

void IdatCompressor::DrainFrom(const uint8_t* scanlines, size_t count) {
    if (used_ != 0) {
        throw EPngError("The image data compressor was given scanlines twice.");
    }
    CompressAndEmit(scanlines, count);
}

void IdatCompressor::CompressAndEmit(const uint8_t* input, size_t count) {
    const size_t pieceBytes = PieceBytesFor(count, pieceBytes_);
    const size_t bound = DeflatePiecesBound(count, pieceBytes);
    const size_t overhead = sizeof kZlibHeader + kAdlerBytes;
    if (bound > std::numeric_limits<size_t>::max() - overhead) {
        OutOfMemory();
    }
    std::unique_ptr<uint8_t[]> stream = AllocateBytes(bound + overhead);
    std::memcpy(stream.get(), kZlibHeader, sizeof kZlibHeader);
    const int level = LibdeflateLevelFor(zlibLevel_, count);
    // The thread keeps its compressor for large images; one for a small image's level is made for
    // this write only, so its tables do not stay in memory between captures.
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> once(
        nullptr, libdeflate_free_compressor);
    libdeflate_compressor* compressor = nullptr;
    if (count < kSmallImageDataBytes) {
        once.reset(libdeflate_alloc_compressor(level));
        compressor = once.get();
    } else {
        compressor = KeptCompressor(level);
    }
    if (compressor == nullptr) {
        throw EPngError("The image data compressor could not be started (not enough memory).");
    }
    const size_t deflated = DeflateInPieces(compressor, level, input, count,
                                            stream.get() + sizeof kZlibHeader, pieceBytes);
    const uint32_t adler = libdeflate_adler32(1, input, count);
    uint8_t* trailer = stream.get() + sizeof kZlibHeader + deflated;
    trailer[0] = static_cast<uint8_t>(adler >> 24);
    trailer[1] = static_cast<uint8_t>(adler >> 16);
    trailer[2] = static_cast<uint8_t>(adler >> 8);
    trailer[3] = static_cast<uint8_t>(adler);
    // The scanlines are no longer needed while the file is written.
    input_.reset();
    capacity_ = used_ = 0;

    const size_t total = sizeof kZlibHeader + deflated + kAdlerBytes;
    for (size_t pos = 0; pos < total; pos += limit_) {
        WriteFramedChunk(sink_, kIdat, stream.get() + pos, std::min(limit_, total - pos));
    }
}

}  // namespace quirtle
