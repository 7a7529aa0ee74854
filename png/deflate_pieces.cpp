#include "png/deflate_pieces.h"

#include <libdeflate.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "system/piece_workers.h"
#include "png/png_error.h"
#include "system/processor_count.h"

namespace quirtle {

namespace {

// A piece that another follows ends with an empty stored block: up to 6 bytes past the bound.
constexpr size_t kContinuedExtra = 8;
// Beyond this, each more thread saves little time and costs a compressor's memory.
constexpr unsigned kMaxThreads = 8;

size_t PieceBound(size_t pieceBytes) {
    // libdeflate's bound does not depend on the compressor's level.
    return libdeflate_deflate_compress_bound(nullptr, pieceBytes) + kContinuedExtra;
}

size_t CheckedAdd(size_t a, size_t b) {
    if (b > std::numeric_limits<size_t>::max() - a) {
        throw EPngError("There is not enough memory to compress the image data.");
    }
    return a + b;
}

struct FreeCompressor {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};

struct Piece {
    const uint8_t* input = nullptr;
    size_t size = 0;
    uint8_t* out = nullptr;  // PieceBound(size) bytes
    size_t written = 0;      // 0: not compressed (yet, or it failed)
};

}  // namespace

size_t DeflatePieceCount(size_t inputBytes, size_t pieceBytes) {
    return std::clamp<size_t>(inputBytes / std::max<size_t>(pieceBytes, 1), 1, kMaxDeflatePieces);
}

size_t DeflatePiecesBound(size_t inputBytes, size_t pieceBytes) {
    const size_t pieces = DeflatePieceCount(inputBytes, pieceBytes);
    // Every piece is at most one piece size plus the remainder shared out (< pieces bytes).
    const size_t largest = inputBytes / pieces + 1;
    size_t total = 0;
    for (size_t i = 0; i < pieces; ++i) {
        total = CheckedAdd(total, PieceBound(largest));
    }
    return total;
}

size_t DeflateInPieces(libdeflate_compressor* own, int level, const uint8_t* input,
                       size_t inputBytes, uint8_t* out, size_t pieceBytes) {
    const size_t count = DeflatePieceCount(inputBytes, pieceBytes);
    std::vector<Piece> pieces(count);
    const size_t largest = inputBytes / count + 1;
    for (size_t i = 0, start = 0; i < count; ++i) {
        // Sizes differ by at most one byte; the cuts depend on the input size alone.
        const size_t end = inputBytes / count * (i + 1) + std::min(i + 1, inputBytes % count);
        pieces[i].input = input + start;
        pieces[i].size = end - start;
        pieces[i].out = out + i * PieceBound(largest);
        start = end;
    }

    std::atomic<size_t> next{0};
    std::atomic<bool> noCompressor{false};
    // compressorFor() gives the thread's compressor, made when it first takes a piece.
    auto compressPieces = [&](auto compressorFor) {
        for (size_t i; (i = next.fetch_add(1)) < count;) {
            Piece& piece = pieces[i];
            libdeflate_compressor* const compressor = compressorFor();
            if (compressor == nullptr) {
                noCompressor = true;  // the piece stays at 0 bytes
                continue;
            }
            const bool last = i + 1 == count;
            const size_t room = PieceBound(piece.size);
            piece.written = last ? libdeflate_deflate_compress(compressor, piece.input, piece.size,
                                                               piece.out, room)
                                 : libdeflate_deflate_compress_continued(
                                       compressor, piece.input, piece.size, piece.out, room);
        }
    };

    size_t helpers = 0;
    if (count > 1) {
        helpers = std::min<size_t>({count, UsableProcessorCount(), kMaxThreads}) - 1;
    }
    // A helper's compressor is made for this stream, only once the helper has a piece, and freed
    // with it: kept ones would keep their tables' memory for every helper between captures.
    PieceWorkers::Shared().Run(
        helpers,
        [&] {
            std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor;
            compressPieces([&] {
                if (!compressor)
                    compressor.reset(libdeflate_alloc_compressor(level));
                return compressor.get();
            });
        },
        [&] { compressPieces([own] { return own; }); });

    if (noCompressor) {
        throw EPngError("The image data compressor could not be started (not enough memory).");
    }
    size_t total = 0;
    for (const Piece& piece : pieces) {
        if (piece.written == 0) {
            throw EPngError("The image data compressor failed.");
        }
        std::memmove(out + total, piece.out, piece.written);
        total += piece.written;
    }
    return total;
}

}  // namespace quirtle
