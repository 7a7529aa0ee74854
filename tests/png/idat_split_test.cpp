/*
 * Checks how the compressed image data is cut into IDAT chunks: all payloads but the last are
 * exactly as long as the limit, and the last holds the rest and is not empty. The first tests
 * drive IdatCompressor directly through PayloadSizes, which feeds it, drains it and reads the
 * chunks back from memory. The last test goes through a whole image with its own payload limit.
 * Joining the payloads and inflating them shows that the cuts lose nothing.
 */
#include <gtest/gtest.h>

#include <random>

#include "png/idat_compressor.h"
#include "png/png_object.h"
#include "tests/png/png_test_support.h"

namespace quirtle {
namespace {

using testing::Inflate;
using testing::JoinedImageData;
using testing::MakePicture;
using testing::SaveToBytes;
using testing::SplitChunks;

// The fixed seed gives the same bytes on each run, so a failing length can be reproduced.
std::vector<uint8_t> Noise(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (auto& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    return bytes;
}

// The IDAT payload sizes for the input, compressed without compression (level 0, stored
// blocks), fed in scanline-sized pieces as the encoder does.
std::vector<size_t> PayloadSizes(const std::vector<uint8_t>& input, std::vector<uint8_t>* file) {
    MemorySink sink;
    // SplitChunks is given whole files elsewhere, so the buffer has to begin like one.
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    sink.Write(signature, 8);
    {
        IdatCompressor compressor(sink, 0, 65535);
        // The last piece may be shorter. An empty input skips the loop, so Drain alone has to
        // produce its chunk.
        for (size_t pos = 0; pos < input.size(); pos += 4000) {
            compressor.Feed(input.data() + pos, std::min<size_t>(4000, input.size() - pos));
        }
        compressor.Drain();
    }
    std::vector<size_t> sizes;
    for (const auto& chunk : SplitChunks(sink.buffer)) {
        EXPECT_EQ(chunk.type, "IDAT");
        EXPECT_TRUE(chunk.crcMatches);
        sizes.push_back(chunk.payload.size());
    }
    // The result holds the signature and the IDAT chunks only, which is enough for SplitChunks but
    // is no complete PNG file.
    if (file != nullptr) {
        *file = sink.buffer;
    }
    return sizes;
}

size_t Total(const std::vector<size_t>& sizes) {
    size_t total = 0;
    for (size_t s : sizes) {
        total += s;
    }
    return total;
}

// The lengths sit around the limit: 65535 fills one chunk and must not be followed by an empty
// one, 65536 leaves a single byte over, and 200000 is 3 * 65535 + 3395.
TEST(IdatCompressor, CutsTheStreamIntoFullPayloadsAndOneLastRest) {
    // Stored blocks make the compressed size follow the input size; search the input size that
    // gives exactly the wanted stream length.
    const struct {
        size_t streamBytes;
        std::vector<size_t> payloads;
    } cases[] = {
        {65535, {65535}},
        {65536, {65535, 1}},
        {200000, {65535, 65535, 65535, 3395}},
    };
    const auto noise = Noise(300000, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.streamBytes);
        // The 11 bytes are 2 + 5 + 4. Each further stored block adds another 5, so longer streams
        // start above the wanted length and the search shortens the input.
        size_t inputBytes = c.streamBytes - 11;  // zlib header, one block header, checksum
        std::vector<size_t> sizes;
        bool found = false;
        for (int attempt = 0; attempt < 40 && !found; ++attempt) {
            const std::vector<uint8_t> input(noise.begin(), noise.begin() + inputBytes);
            sizes = PayloadSizes(input, nullptr);
            const size_t total = Total(sizes);
            if (total == c.streamBytes) {
                found = true;
            } else if (total > c.streamBytes) {
                // Half the difference, but at least one byte, so the search keeps moving: with an
                // unchanged number of blocks, an excess of 15 goes to 8, 4, 2, 1 and 0.
                inputBytes -= std::max<size_t>(1, (total - c.streamBytes) / 2);
            } else {
                inputBytes += std::max<size_t>(1, (c.streamBytes - total) / 2);
            }
        }
        ASSERT_TRUE(found) << "no input gives a stream of that length";
        EXPECT_EQ(sizes, c.payloads);

        std::vector<uint8_t> file;
        // A successful attempt leaves inputBytes alone, so this repeats the matching run and keeps
        // its bytes, to check the content and not just the sizes.
        PayloadSizes(std::vector<uint8_t>(noise.begin(), noise.begin() + inputBytes), &file);
        EXPECT_EQ(Inflate(JoinedImageData(SplitChunks(file))),
                  std::vector<uint8_t>(noise.begin(), noise.begin() + inputBytes));
    }
}

// Even a stream without data has a zlib header and a checksum, so there is something to put into
// the chunk.
TEST(IdatCompressor, AnEmptyInputStillGivesOneNonEmptyChunk) {
    const auto sizes = PayloadSizes({}, nullptr);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_GT(sizes[0], 0u);
}

TEST(ImageData, ALargeImageIsSplitAtTheLimitAndTheLastPayloadIsTheRest) {
    const auto picture = MakePicture(400, 401, 32, true, 7);  // a third of the rows are noise
    // The second limit does not fit into 16 bits, so a limit held in a narrower type would show.
    for (int32_t limit : {65535, 100000}) {
        TPNGObject image;
        image.SetIdatPayloadLimit(limit);
        image.AssignBitmap(picture.view);
        const auto chunks = SplitChunks(SaveToBytes(image));
        std::vector<size_t> payloads;
        for (const auto& chunk : chunks) {
            if (chunk.type == "IDAT") {
                payloads.push_back(chunk.payload.size());
            }
        }
        // With a single payload the loop below would check nothing.
        ASSERT_GE(payloads.size(), 2u) << limit;
        for (size_t i = 0; i + 1 < payloads.size(); ++i) {
            EXPECT_EQ(payloads[i], static_cast<size_t>(limit)) << i;
        }
        EXPECT_GE(payloads.back(), 1u);
        EXPECT_LE(payloads.back(), static_cast<size_t>(limit));
        // Each of the 401 scanlines is one filter byte and 400 * 3 colour bytes, 481601 bytes in
        // all.
        EXPECT_EQ(Inflate(JoinedImageData(chunks)).size(), 401u * (1 + 1200));
    }
}

}  // namespace
}  // namespace quirtle
