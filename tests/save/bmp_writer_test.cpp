/*
 * Saves pictures with SaveBmp into memory sinks and checks the bytes through ReadBmp, so the
 * writer is never compared with itself. Pixel values are made first, Pack lays them out in memory
 * at a given depth and row layout, and the values read back must equal the ones packed. Further
 * tests pin sizes worked out by hand, the completion of short or overlong colour tables, and the
 * refusal of a picture too large for the format. Each case builds its own picture and sink, so no
 * state passes from one to the next.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "system/exception.h"
#include "save/bmp_writer.h"
#include "tests/save/bmp_reading.h"
#include "tests/save/recording_sink.h"
#include "tests/save/test_pictures.h"

namespace quirtle {
namespace {

using namespace fixture;

const int kDepths[] = {1, 4, 8, 16, 24, 32};

// Every pixel different from its neighbours, using all bits a pixel of this depth has.
PixelValues Scrambled(int32_t width, int32_t height, int depth) {
    PixelValues p(width, height);
    // Shifting a 32-bit 1 by 32 is undefined, so that depth gets its mask spelled out. Depth 4
    // gives 15.
    const uint32_t mask = depth == 32 ? 0xFFFFFFFFu : (1u << depth) - 1;
    uint32_t state = 0x12345678u + uint32_t(depth);
    for (auto& v : p.values) {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after very few steps, the lowest one simply
        // alternating. Folding higher bits in keeps shallow depths from getting a regular pattern.
        // The fixed seed makes every run use the same pixels.
        v = (state ^ (state >> 13)) & mask;
    }
    return p;
}

std::vector<ColourEntry> DistinctColours(int count) {
    std::vector<ColourEntry> table;
    for (int i = 0; i < count; ++i) {
        // The first byte alone keeps up to 256 entries distinct; the third wraps, so i = 100
        // stores 188. The fourth is 0 because the writer stores 0 there, which lets the table be
        // compared whole.
        table.push_back(ColourEntry{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0});
    }
    return table;
}

TEST(BmpLayout, HeadersAndPixelsAtEveryDepthSizeAndRowLayout) {
    struct Size {
        int32_t width, height;
    };
    // The widths leave different row remainders: 33 pixels at 1 bit spill into a second 32-bit
    // word, and 7 pixels at 4 bits end in the middle of a byte.
    const Size sizes[] = {{1, 1}, {1, 5}, {5, 1}, {7, 3}, {33, 4}};
    // Row order and extra stride belong to the source in memory only. All four layouts must give
    // the same file.
    const Layout layouts[] = {{true, 0}, {false, 0}, {true, 5}, {false, 3}};
    for (const int depth : kDepths) {
        for (const Size size : sizes) {
            for (const Layout layout : layouts) {
                SCOPED_TRACE(std::to_string(depth) + " bits, " + std::to_string(size.width) + "x" +
                             std::to_string(size.height) +
                             (layout.bottomUp ? ", bottom-up" : ", top-down") + ", extra stride " +
                             std::to_string(layout.extraStride));
                const PixelValues values = Scrambled(size.width, size.height, depth);
                OwnedPicture picture = Pack(values, depth, layout);
                const uint32_t colours = depth <= 8 ? 1u << depth : 0;
                // Replaces whatever table the packed picture had, with exactly one entry for each
                // index; deeper pictures get an empty one.
                picture.view.colourTable = DistinctColours(int(colours));

                RecordingSink sink;
                SaveBmp(picture.view, sink);
                const BmpFile bmp = ReadBmp(sink.buffer);
                ASSERT_EQ(bmp.error, "");

                const uint32_t infoSize = 40 + 4 * colours;
                // Rows are rounded up to whole 32-bit words: 7x3 at 24 bits has 168 bits a row, so
                // 6 words or 24 bytes, and 72 bytes in all. The source's extra stride must not
                // enter here.
                const uint32_t imageSize =
                    uint32_t((size.width * depth + 31) / 32 * 4 * size.height);
                EXPECT_EQ(bmp.type[0], 'B');
                EXPECT_EQ(bmp.type[1], 'M');
                EXPECT_EQ(bmp.fileSize, 14 + infoSize + imageSize);
                EXPECT_EQ(bmp.fileSize, sink.buffer.size());
                EXPECT_EQ(bmp.reserved1, 0);
                EXPECT_EQ(bmp.reserved2, 0);
                EXPECT_EQ(bmp.pixelOffset, 14 + infoSize);
                EXPECT_EQ(bmp.infoSize, 40u);
                EXPECT_EQ(bmp.width, size.width);
                // A positive height marks rows stored from the bottom up, so top-down sources must
                // be turned over rather than written with a negative height.
                EXPECT_EQ(bmp.height, size.height);
                EXPECT_EQ(bmp.planes, 1);
                EXPECT_EQ(bmp.bitCount, depth);
                EXPECT_EQ(bmp.compression, 0u);
                EXPECT_EQ(bmp.imageSize, imageSize);
                EXPECT_EQ(bmp.xPelsPerMeter, 0);
                EXPECT_EQ(bmp.yPelsPerMeter, 0);
                EXPECT_EQ(bmp.coloursUsed, colours);
                EXPECT_EQ(bmp.coloursImportant, 0u);
                EXPECT_EQ(bmp.colourTable, picture.view.colourTable);
                ASSERT_EQ(bmp.pixelArray.size(), imageSize);

                for (int32_t y = 0; y < size.height; ++y) {
                    for (int32_t x = 0; x < size.width; ++x) {
                        ASSERT_EQ(bmp.Pixel(x, y), values.At(x, y)) << "x " << x << " y " << y;
                    }
                    const std::vector<uint8_t> tail = bmp.RowTail(y);
                    // Padding must be zero, not bytes left over from the source row. Seven pixels
                    // at 24 bits fill 21 of 24 bytes, leaving a tail of 3.
                    EXPECT_EQ(tail, std::vector<uint8_t>(tail.size(), 0)) << "row " << y;
                }
                // Headers first, then the whole pixel array in one write.
                ASSERT_GE(sink.writes.size(), 2u);
                EXPECT_LE(sink.writes.size(), 3u);
                EXPECT_EQ(sink.writes.back(), imageSize);
            }
        }
    }
}

TEST(BmpLayout, FileSizesAndPixelOffsetsOfTypicalCaptures) {
    struct Case {
        int depth;
        int32_t width, height;
        uint32_t pixelOffset, fileSize;
    };
    // The offset is 14 + 40 header bytes plus 4 for each colour, 1078 at 8 bits. Sizes are written
    // out by hand so that a wrong rounding formula cannot confirm itself: 9 pixels at 4 bits are
    // 36 bits, hence 8 bytes a row.
    const Case cases[] = {
        {32, 1920, 1080, 54, 54 + 4 * 1920 * 1080},
        {24, 1, 3, 54, 54 + 3 * 4},  // 3 pixel bytes and 1 pad byte per row
        {24, 5, 1, 54, 54 + 16},
        {16, 3, 2, 54, 54 + 2 * 8},
        {8, 3, 1, 54 + 1024, 54 + 1024 + 4},
        {4, 9, 2, 54 + 64, 54 + 64 + 2 * 8},
        {1, 33, 1, 54 + 8, 54 + 8 + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " bits, " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        const OwnedPicture picture = Pack(PixelValues(c.width, c.height), c.depth);
        MemorySink sink;
        SaveBmp(picture.view, sink);
        const BmpFile bmp = ReadBmp(sink.buffer);
        ASSERT_EQ(bmp.error, "");
        EXPECT_EQ(bmp.pixelOffset, c.pixelOffset);
        EXPECT_EQ(bmp.fileSize, c.fileSize);
        EXPECT_EQ(sink.buffer.size(), c.fileSize);
    }
}

TEST(BmpLayout, TheColourTableAlwaysHasAnEntryForEveryIndex) {
    const ColourEntry grey{0x40, 0x50, 0x60, 0x7F};  // a set fourth byte is not copied
    const ColourEntry stored{0x40, 0x50, 0x60, 0};
    const ColourEntry black{};
    struct Case {
        int depth;
        std::vector<ColourEntry> given;
        std::vector<ColourEntry> expected;
    };
    // Three given colours at 8 bits keep their places and the other 253 entries become black.
    std::vector<ColourEntry> padded(256, black);
    padded[0] = stored;
    padded[1] = stored;
    padded[2] = stored;
    // The second case gives five colours where 1 bit can index two, so the surplus is dropped; the
    // third gives none and gets 16 black ones.
    const Case cases[] = {
        {8, {grey, grey, grey}, padded},
        {1, {grey, grey, grey, grey, grey}, {stored, stored}},
        {4, {}, std::vector<ColourEntry>(16, black)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " bits, " + std::to_string(c.given.size()) +
                     " colours given");
        OwnedPicture picture = Pack(PixelValues(3, 2), c.depth);
        picture.view.colourTable = c.given;
        MemorySink sink;
        SaveBmp(picture.view, sink);
        const BmpFile bmp = ReadBmp(sink.buffer);
        ASSERT_EQ(bmp.error, "");
        EXPECT_EQ(bmp.colourTable, c.expected);
        // The header counts the completed table, not the colours handed in.
        EXPECT_EQ(bmp.coloursUsed, c.expected.size());
    }
}

TEST(BmpErrors, APictureBeyondTheFormatsSizeFieldsIsRefusedBeforeWriting) {
    // 70000 x 70000 at 32 bits needs 19.6e9 bytes: bfSize and biSizeImage cannot hold that.
    // Nothing is read, so a token buffer stands in for the pixels.
    uint8_t token[4] = {};
    PixelView huge;
    huge.width = 70000;
    huge.height = 70000;
    huge.bitsPerPixel = 32;
    // The product has to be checked in more than 32 bits: 280000 * 70000 wraps to 2420130816,
    // which would look like a size that fits.
    huge.stride = 4 * 70000;
    huge.pixels = token;
    RecordingSink sink;
    try {
        SaveBmp(huge, sink);
        // A non-fatal failure, so the check on the sink below still runs.
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Picture too large for a BMP file");
    }
    EXPECT_TRUE(sink.writes.empty());
}

}  // namespace
}  // namespace quirtle
