/*
 * Assigns bitmaps of each supported depth to an image and checks the header fields, storage rows,
 * palette and transparency that come of it. Each picture is built in memory and passed in through
 * AssignBitmap; most tests then save the image and study the bytes. SplitChunks shows which chunks
 * were written and what they carry, while libpng serves as an independent reader of the same file.
 * The stride test stops at the header and saves nothing.
 */
#include <gtest/gtest.h>

#include "png/chunk_ihdr.h"
#include "png/png_object.h"
#include "tests/png/png_test_support.h"

namespace quirtle {
namespace {

using testing::Bytes;
using testing::DecodeWithLibpng;
using testing::Flipped;
using testing::MakePicture;
using testing::SaveToBytes;
using testing::SplitChunks;

// Keeps the order of the file, so comparing with a literal list checks the order and number of
// chunks as well as their presence.
std::vector<std::string> TypesOf(const std::vector<testing::Chunk>& chunks) {
    std::vector<std::string> types;
    for (const auto& chunk : chunks) {
        types.push_back(chunk.type);
    }
    return types;
}

// Depths above 8 bits all end as 24-bit truecolour (colour type 2), while 8, 4 and 1 bits stay
// indexed (colour type 3) at their own depth.
TEST(FillFromBitmap, EachDepthGivesItsColourTypeBitDepthAndPalette) {
    const struct {
        int bits;
        int colourType, bitDepth, storageBits;
        size_t paletteEntries;
    } cases[] = {{32, 2, 8, 24, 0}, {24, 2, 8, 24, 0}, {16, 2, 8, 24, 0},
                 {8, 3, 8, 8, 256}, {4, 3, 4, 4, 16},  {1, 3, 1, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        const auto picture = MakePicture(21, 5, c.bits, true, 4);
        TPNGObject image;
        image.AssignBitmap(picture.view);
        const TChunkIHDR& header = image.HeaderChunk();
        EXPECT_EQ(header.HeaderFields().ColourType, c.colourType);
        EXPECT_EQ(header.HeaderFields().BitDepth, c.bitDepth);
        EXPECT_EQ(header.StorageBitsPerPixel(), c.storageBits);
        // The stride comes from the storage depth, not the source depth: 21 pixels at 24 bits take
        // 63 bytes and are padded to 64, even when the source had 32 or 16 bits.
        EXPECT_EQ(header.RowStride(), DibRowStride(21, c.storageBits));

        const auto chunks = SplitChunks(SaveToBytes(image));
        if (c.paletteEntries == 0) {
            EXPECT_EQ(TypesOf(chunks), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
        } else {
            EXPECT_EQ(TypesOf(chunks), (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
            // A palette entry is three bytes in the file, so the payloads are 768, 48 and 6 bytes
            // for 8, 4 and 1 bits.
            EXPECT_EQ(chunks[1].payload.size(), 3 * c.paletteEntries);
        }
    }
}

// Rows are rounded up to whole bytes first and to a multiple of four after that. 1366 pixels at 24
// bits are 4098 bytes, so 4100; 33 pixels at 1 bit are 5 bytes, so 8; 3 pixels from a 16-bit
// source are stored in 9 bytes, so 12.
TEST(FillFromBitmap, StorageRowsArePaddedToFourBytes) {
    const struct {
        int32_t width;
        int bits;
        int64_t stride;
    } cases[] = {{1366, 32, 4100}, {1366, 24, 4100}, {3, 32, 12}, {3, 24, 12}, {3, 16, 12},
                 {10, 1, 4},       {33, 1, 8},       {9, 4, 8},   {5, 8, 8}};
    for (const auto& c : cases) {
        PixelBuffer picture(c.width, 2, c.bits);
        picture.view.colourTable.resize(2);
        TPNGObject image;
        image.AssignBitmap(picture.view);
        EXPECT_EQ(image.HeaderChunk().RowStride(), c.stride) << c.width << " x " << c.bits;
    }
}

// An index means nothing without its table, so a table with white first must reach PLTE unsorted;
// putting black first without changing the rows would invert the picture.
TEST(FillFromBitmap, PaletteKeepsTheBitmapsOwnColourOrder) {
    PixelBuffer picture(10, 2, 1);
    picture.view.colourTable = {{255, 255, 255, 0}, {0, 0, 0, 0}};  // white first
    // The highest bit is the leftmost pixel, so only pixel 0 gets index 1 (black).
    picture.MutableRow(0)[0] = 0x80;
    TPNGObject image;
    image.AssignBitmap(picture.view);
    const auto file = SaveToBytes(image);
    const auto chunks = SplitChunks(file);
    ASSERT_GE(chunks.size(), 2u);
    EXPECT_EQ(chunks[1].payload, Bytes({255, 255, 255, 0, 0, 0}));
    const auto decoded = DecodeWithLibpng(file);
    ASSERT_EQ(decoded.error, "");
    // Index and colour are both checked: swapping the table and the bits together would still show
    // the right colours but would give index 0 here.
    EXPECT_EQ(decoded.IndexAt(0, 0), 1u);
    EXPECT_EQ(decoded.ColourAt(0, 0), (testing::Rgb{0, 0, 0}));
    EXPECT_EQ(decoded.ColourAt(1, 0), (testing::Rgb{255, 255, 255}));
}

TEST(FillFromBitmap, ShortColourTablesArePaddedAndLongOnesCut) {
    // Every index the rows can hold needs an entry, or decoders reject the file.
    PixelBuffer shortTable(2, 1, 4);
    shortTable.view.colourTable = {{1, 2, 3, 0}};
    shortTable.MutableRow(0)[0] = 0x0F;  // indices 0 and 15
    PixelBuffer longTable(2, 1, 1);
    // Five entries are more than a 1-bit pixel can address, so only the first two may be written.
    longTable.view.colourTable.assign(5, ColourEntry{9, 9, 9, 0});
    const struct {
        const PixelView* picture;
        size_t entries;
    } cases[] = {{&shortTable.view, 16}, {&longTable.view, 2}};
    for (const auto& c : cases) {
        TPNGObject image;
        image.AssignBitmap(*c.picture);
        const auto file = SaveToBytes(image);
        const auto decoded = DecodeWithLibpng(file);
        ASSERT_EQ(decoded.error, "");
        ASSERT_EQ(decoded.palette.size(), c.entries);
        // Entry 0 must survive in both cases: padding goes behind the given entries, and cutting
        // drops the tail.
        EXPECT_EQ(decoded.palette[0],
                  (testing::Rgb{c.picture->colourTable[0].red, c.picture->colourTable[0].green,
                                c.picture->colourTable[0].blue}));
    }
    TPNGObject image;
    image.AssignBitmap(shortTable.view);
    const auto decoded = DecodeWithLibpng(SaveToBytes(image));
    // Pixel 1 has index 15, far behind the single entry given, so it shows the colour used for
    // padding: black.
    EXPECT_EQ(decoded.ColourAt(1, 0), (testing::Rgb{0, 0, 0}));
}

// PNG stores rows from the top, so the row order of the source has to be resolved on the way and
// must leave no trace in the file.
TEST(FillFromBitmap, TopDownAndBottomUpPicturesGiveTheSameFile) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        const auto bottomUp = MakePicture(19, 11, bits, true, 9);
        const auto topDown = Flipped(bottomUp.view);
        // Makes sure that two different row orders are compared, not the same one twice.
        ASSERT_FALSE(topDown.view.bottomUp);
        TPNGObject a, b;
        a.AssignBitmap(bottomUp.view);
        b.AssignBitmap(topDown.view);
        EXPECT_EQ(SaveToBytes(a), SaveToBytes(b)) << bits;
    }
}

// The payload depends on the colour type. Truecolour gets one colour as three 16-bit samples in
// the order red, green, blue, so 0x00123456 becomes 0, 0x56, 0, 0x34, 0, 0x12. Indexed images get
// one alpha byte per entry up to the first match: green is entry 1, so the payload is 0xFF, 0 and
// the second green at entry 3 stays opaque.
TEST(FillFromBitmap, TransparentColourBecomesATransparencyChunk) {
    // A 2x1 indexed picture whose table holds red, green, blue, green.
    PixelBuffer indexed(2, 1, 8);
    // Table entries are written blue, green, red, so {0, 0, 255, 0} is red.
    indexed.view.colourTable = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}};
    const PixelBuffer truecolour(2, 1, 32);
    const struct {
        const char* name;
        const PixelView* picture;
        uint32_t colour;               // 0x00BBGGRR
        std::vector<uint8_t> payload;  // empty: no tRNS chunk
    } cases[] = {
        {"truecolour green", &truecolour.view, 0x0000FF00, Bytes({0, 0, 0, 0xFF, 0, 0})},
        {"truecolour mixed", &truecolour.view, 0x00123456, Bytes({0, 0x56, 0, 0x34, 0, 0x12})},
        {"indexed first match", &indexed.view, 0x0000FF00, Bytes({0xFF, 0})},
        {"indexed entry 0", &indexed.view, 0x000000FF, Bytes({0})},
        {"indexed no match", &indexed.view, 0x00808080, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPNGObject image;
        image.AssignBitmap(*c.picture, true, c.colour);
        const auto file = SaveToBytes(image);
        const auto chunks = SplitChunks(file);
        const auto types = TypesOf(chunks);
        const bool indexedImage = c.picture->bitsPerPixel <= 8;
        std::vector<std::string> expected = {"IHDR"};
        if (indexedImage) {
            expected.push_back("PLTE");
        }
        if (!c.payload.empty()) {
            expected.push_back("tRNS");
        }
        expected.insert(expected.end(), {"IDAT", "IEND"});
        ASSERT_EQ(types, expected);
        if (!c.payload.empty()) {
            // tRNS follows PLTE where there is one, which puts it at position 2 for indexed images
            // and at position 1 otherwise.
            EXPECT_EQ(chunks[indexedImage ? 2 : 1].payload, c.payload);
        }
        const auto decoded = DecodeWithLibpng(file);
        EXPECT_EQ(decoded.error, "");
        if (indexedImage) {
            EXPECT_EQ(decoded.transparency, c.payload);
        }
    }
}

// Colour 0 is black, a valid transparent colour, so the flag alone has to decide and the colour
// must be ignored.
TEST(FillFromBitmap, WithoutTheTransparentFlagThereIsNoTransparencyChunk) {
    const PixelBuffer picture(2, 1, 24);
    TPNGObject image;
    image.AssignBitmap(picture.view, false, 0);
    EXPECT_EQ(TypesOf(SplitChunks(SaveToBytes(image))),
              (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

}  // namespace
}  // namespace quirtle
