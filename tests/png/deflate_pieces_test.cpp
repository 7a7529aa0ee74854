#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "png/deflate_pieces.h"
#include "png/png_error.h"

namespace quirtle {
namespace {

// zlib's raw inflate of the whole stream; fails the test unless the stream ends exactly at its
// last byte.
std::vector<uint8_t> InflateRaw(const std::vector<uint8_t>& stream, size_t expectedBytes) {
    std::vector<uint8_t> out(expectedBytes + 1);
    z_stream z = {};
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    EXPECT_EQ(result, Z_STREAM_END) << z.msg;
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the end of the stream";
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

enum class Content { Noise, Screen, Zeros };

// Noise cannot be compressed (stored blocks); "screen" repeats rows with small changes, as
// filtered screenshots do; zeros compress to almost nothing.
std::vector<uint8_t> Input(Content content, size_t size) {
    std::vector<uint8_t> bytes(size);
    std::mt19937 random(7);
    for (size_t i = 0; i < size; ++i) {
        switch (content) {
            case Content::Noise:
                bytes[i] = static_cast<uint8_t>(random());
                break;
            case Content::Screen:
                bytes[i] = static_cast<uint8_t>((i % 5761) < 400 ? random() : (i % 97) / 13);
                break;
            case Content::Zeros:
                break;
        }
    }
    return bytes;
}

struct Compressor {
    explicit Compressor(int level) : c(libdeflate_alloc_compressor(level)) {}
    ~Compressor() { libdeflate_free_compressor(c); }
    libdeflate_compressor* c;
};

std::vector<uint8_t> InPieces(int level, const std::vector<uint8_t>& input,
                              size_t pieceBytes = kDeflatePieceBytes) {
    Compressor own(level);
    std::vector<uint8_t> out(DeflatePiecesBound(input.size(), pieceBytes));
    const size_t size =
        DeflateInPieces(own.c, level, input.data(), input.size(), out.data(), pieceBytes);
    out.resize(size);
    return out;
}

TEST(DeflatePieces, CutsOnlyInputsOfTwoPiecesAndMoreIntoAtMostTheMaximum) {
    const struct {
        size_t bytes;
        size_t pieceBytes;
        size_t pieces;
    } cases[] = {
        {0, kDeflatePieceBytes, 1},
        {1, kDeflatePieceBytes, 1},
        {2 * kDeflatePieceBytes - 1, kDeflatePieceBytes, 1},
        {2 * kDeflatePieceBytes, kDeflatePieceBytes, 2},
        {7 * kDeflatePieceBytes + 5, kDeflatePieceBytes, 7},
        // An 8K frame's 99.5 MB: larger pieces, not more of them.
        {size_t{4320} * (1 + 3 * 7680), kDeflatePieceBytes, kMaxDeflatePieces},
        {kMaxDeflatePieces * kDeflatePieceBytes - 1, kDeflatePieceBytes, kMaxDeflatePieces - 1},
        {199, 100, 1},
        {200, 100, 2},
        {5, 1, 5},
        {5000, 1, kMaxDeflatePieces},
        {5, 0, 5},  // no piece is smaller than one byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeflatePieceCount(c.bytes, c.pieceBytes), c.pieces)
            << c.bytes << " bytes in pieces of " << c.pieceBytes;
    }
}

TEST(DeflatePieces, JoinedPiecesInflateToTheInputAtEveryKindOfLevel) {
    // Level 0 stores, 1 is the fastest matcher, 6 the one PNG uses, 12 the near-optimal parser:
    // each ends its pieces in its own way.
    const size_t sizes[] = {2 * kDeflatePieceBytes - 1, 2 * kDeflatePieceBytes,
                            3 * kDeflatePieceBytes + 12345};
    for (int level : {0, 1, 6, 12}) {
        for (Content content : {Content::Noise, Content::Screen, Content::Zeros}) {
            for (size_t size : sizes) {
                if (level == 12 && size > 2 * kDeflatePieceBytes) {
                    continue;  // the slowest level: one cut is enough
                }
                SCOPED_TRACE("level " + std::to_string(level) + ", content " +
                             std::to_string(static_cast<int>(content)) + ", " +
                             std::to_string(size) + " bytes");
                const std::vector<uint8_t> input = Input(content, size);
                const std::vector<uint8_t> stream = InPieces(level, input);
                EXPECT_LE(stream.size(), DeflatePiecesBound(size));
                EXPECT_TRUE(InflateRaw(stream, size) == input);
            }
        }
    }
}

TEST(DeflatePieces, ManySmallPiecesJoinIntoTheInput) {
    // More pieces than threads: every thread takes several, in whatever order they come.
    for (const size_t pieceBytes : {size_t{1}, size_t{97}, size_t{4096}}) {
        for (const size_t size : {size_t{0}, size_t{1}, size_t{5000}, size_t{123457}}) {
            if (pieceBytes == 1 && size > 5000)
                continue;  // a stream of 123457 one-byte pieces proves nothing more
            SCOPED_TRACE(std::to_string(size) + " bytes in pieces of " +
                         std::to_string(pieceBytes));
            const std::vector<uint8_t> input = Input(Content::Screen, size);
            const std::vector<uint8_t> stream = InPieces(6, input, pieceBytes);
            EXPECT_LE(stream.size(), DeflatePiecesBound(size, pieceBytes));
            EXPECT_TRUE(InflateRaw(stream, size) == input);
        }
    }
}

TEST(DeflatePieces, OneInputBelowTwoPiecesIsExactlyTheSingleCall) {
    const std::vector<uint8_t> input = Input(Content::Screen, kDeflatePieceBytes + 999);
    Compressor single(6);
    std::vector<uint8_t> expected(libdeflate_deflate_compress_bound(single.c, input.size()));
    expected.resize(libdeflate_deflate_compress(single.c, input.data(), input.size(),
                                                expected.data(), expected.size()));
    EXPECT_EQ(InPieces(6, input), expected);
}

TEST(DeflatePieces, StartingEachPieceWithoutHistoryCostsAlmostNothing) {
    const std::vector<uint8_t> input = Input(Content::Screen, 8 * kDeflatePieceBytes);
    Compressor single(6);
    std::vector<uint8_t> whole(libdeflate_deflate_compress_bound(single.c, input.size()));
    const size_t wholeSize = libdeflate_deflate_compress(single.c, input.data(), input.size(),
                                                         whole.data(), whole.size());
    const size_t piecesSize = InPieces(6, input).size();
    EXPECT_LE(static_cast<double>(piecesSize), 1.005 * static_cast<double>(wholeSize));
}

TEST(DeflatePieces, NoCompressorIsAnErrorNotAStream) {
    // No thread has a compressor (the caller's is missing, and none can be made at a level
    // libdeflate does not know), so the error does not depend on which thread takes which piece.
    const std::vector<uint8_t> input = Input(Content::Zeros, 4 * kDeflatePieceBytes);
    std::vector<uint8_t> out(DeflatePiecesBound(input.size()));
    EXPECT_THROW(DeflateInPieces(nullptr, 13, input.data(), input.size(), out.data()), EPngError);
}

// The library's own addition, alone: pieces of every size (the tiny ones are stored without
// trying to compress them) end without a final block and join with the last one.
TEST(DeflateContinued, PiecesOfAnySizeJoinIntoOneStream) {
    const size_t pieceSizes[] = {0, 1, 40, 3000, 70000, 200000};
    for (int level : {0, 1, 6, 9, 12}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Compressor compressor(level);
        const std::vector<uint8_t> all = Input(Content::Screen, 273041 + 12);
        std::vector<uint8_t> stream;
        size_t used = 0;
        for (size_t p = 0; p <= std::size(pieceSizes); ++p) {
            const bool last = p == std::size(pieceSizes);
            const size_t size = last ? 12 : pieceSizes[p];
            std::vector<uint8_t> out(libdeflate_deflate_compress_bound(compressor.c, size) + 6);
            const size_t written =
                last ? libdeflate_deflate_compress(compressor.c, all.data() + used, size,
                                                   out.data(), out.size())
                     : libdeflate_deflate_compress_continued(compressor.c, all.data() + used, size,
                                                             out.data(), out.size());
            ASSERT_GT(written, 0u);
            stream.insert(stream.end(), out.begin(), out.begin() + written);
            used += size;
        }
        ASSERT_EQ(used, all.size());
        EXPECT_TRUE(InflateRaw(stream, all.size()) == all);
    }
}

}  // namespace
}  // namespace quirtle
