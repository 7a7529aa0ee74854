#include <gtest/gtest.h>

#include <memory>

#include "png/chunk_iend.h"
#include "png/chunk_ihdr.h"
#include "png/chunk_plte.h"
#include "png/png_error.h"
#include "png/png_object.h"
#include "tests/png/png_test_support.h"

namespace quirtle {
namespace {

using testing::Bytes;
using testing::MakePicture;
using testing::SaveToBytes;
using testing::SplitChunks;

const std::vector<uint8_t> kSignature = Bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A});
const std::vector<uint8_t> kIend =
    Bytes({0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82});

std::vector<std::string> TypesOf(const std::vector<testing::Chunk>& chunks) {
    std::vector<std::string> types;
    for (const auto& chunk : chunks) {
        if (types.empty() || types.back() != chunk.type || chunk.type != "IDAT") {
            types.push_back(chunk.type);  // runs of IDAT chunks count once
        }
    }
    return types;
}

TEST(TPNGObject, StartsEmptyWithTheDefaultSettings) {
    TPNGObject image;
    EXPECT_EQ(image.FilterChoice(), PngFilterSet{PngFilter::Sub});
    EXPECT_EQ(image.FilterChoice().Bits(), 2);
    EXPECT_EQ(image.DeflateLevel(), 7);
    EXPECT_EQ(image.IdatPayloadLimit(), 65535);
    EXPECT_EQ(image.InterlaceChoice(), 0);
    EXPECT_TRUE(image.GetEmpty());
    EXPECT_FALSE(image.HasHeader());
    EXPECT_EQ(image.GetWidth(), 0u);
    EXPECT_EQ(image.GetHeight(), 0u);
    EXPECT_EQ(image.ImageRowGeometry(), RowGeometry{});
}

TEST(TPNGObject, PayloadLimitNeverGoesBelow65535) {
    const struct {
        int32_t set, stored;
    } cases[] = {{1000, 65535},  {-1, 65535},    {0, 65535},        {65534, 65535},
                 {65535, 65535}, {65536, 65536}, {1 << 20, 1 << 20}};
    for (const auto& c : cases) {
        TPNGObject image;
        image.SetIdatPayloadLimit(c.set);
        EXPECT_EQ(image.IdatPayloadLimit(), c.stored) << c.set;
    }
}

TEST(TPNGObject, RefusesAnInterlaceChoiceThatNamesNoMethod) {
    TPNGObject image;
    image.SetInterlaceChoice(1);
    EXPECT_THROW(image.SetInterlaceChoice(2), EPngError);
    EXPECT_EQ(image.InterlaceChoice(), 1);
}

TEST(TPNGObject, AnEmptyImageWritesOnlyTheSignature) {
    TPNGObject image;
    EXPECT_EQ(SaveToBytes(image), kSignature);
}

TEST(TPNGObject, HeaderAccessWithoutAHeaderSaysSo) {
    TPNGObject image;
    try {
        image.HeaderChunk();
        FAIL() << "no error";
    } catch (const EPNGHeaderNotPresent& e) {
        EXPECT_EQ(e.Message(),
                  "This operation is not valid because the current image contains no valid "
                  "header.");
    }
    // A list that does not start with a header has no header either.
    image.ChunkSequence().Append(std::make_unique<TChunkIEND>(image));
    EXPECT_FALSE(image.HasHeader());
    EXPECT_THROW(image.HeaderChunk(), EPNGHeaderNotPresent);
    EXPECT_EQ(image.GetWidth(), 0u);
}

TEST(TPNGObject, TruecolourCaptureFileStartsWithItsHeaderAndEndsWithIend) {
    PixelBuffer capture(1920, 1080, 32);  // all black: quick to compress
    TPNGObject image;
    image.AssignBitmap(capture.view);
    EXPECT_EQ(image.GetWidth(), 1920u);
    EXPECT_EQ(image.GetHeight(), 1080u);
    const auto file = SaveToBytes(image);
    const auto expectedStart =
        Bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00,
               0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x07, 0x80, 0x00, 0x00,
               0x04, 0x38, 0x08, 0x02, 0x00, 0x00, 0x00, 0x67, 0xB1, 0x56, 0x14});
    ASSERT_GT(file.size(), expectedStart.size() + kIend.size());
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + expectedStart.size()),
              expectedStart);
    EXPECT_EQ(std::vector<uint8_t>(file.end() - 12, file.end()), kIend);
    const auto chunks = SplitChunks(file);
    EXPECT_EQ(TypesOf(chunks), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    for (const auto& chunk : chunks) {
        EXPECT_TRUE(chunk.crcMatches) << chunk.type;
    }
}

TEST(TPNGObject, IndexedCaptureHasItsHeaderThenA256EntryPalette) {
    PixelBuffer capture(800, 600, 8);
    capture.view.colourTable.assign(256, ColourEntry{10, 20, 30, 0});
    TPNGObject image;
    image.AssignBitmap(capture.view);
    const auto chunks = SplitChunks(SaveToBytes(image));
    ASSERT_GE(chunks.size(), 4u);
    EXPECT_EQ(chunks[0].framed,
              Bytes({0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x03, 0x20, 0x00,
                     0x00, 0x02, 0x58, 0x08, 0x03, 0x00, 0x00, 0x00, 0xAD, 0xA8, 0x72, 0x42}));
    EXPECT_EQ(chunks[1].type, "PLTE");
    EXPECT_EQ(chunks[1].payload.size(), 768u);
    EXPECT_TRUE(chunks[1].crcMatches);
    EXPECT_EQ(TypesOf(chunks), (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
    EXPECT_EQ(chunks.back().framed, kIend);
}

TEST(TPNGObject, InterlaceChoiceIsWhatTheHeaderSays) {
    const auto picture = MakePicture(9, 9, 24, true, 1);
    TPNGObject image;
    image.AssignBitmap(picture.view);
    image.SetInterlaceChoice(1);
    const auto chunks = SplitChunks(SaveToBytes(image));
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks[0].payload[12], 1);
    EXPECT_EQ(image.HeaderChunk().HeaderFields().InterlaceMethod, 0);  // the field is not used
}

TEST(TPNGObject, ABitDepthOf2IsWrittenAndKeptAs4) {
    TPNGObject image;
    auto& header = image.ChunkSequence().Append(std::make_unique<TChunkIHDR>(image));
    header.HeaderFields() = {5, 6, 2, 3, 0, 0, 0};
    image.ChunkSequence().Append(std::make_unique<TChunkIEND>(image));
    const auto chunks = SplitChunks(SaveToBytes(image));
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].payload, Bytes({0, 0, 0, 5, 0, 0, 0, 6, 4, 3, 0, 0, 0}));
    EXPECT_EQ(header.HeaderFields().BitDepth, 4);
}

TEST(TChunkPLTE, WithoutAnEntryCountTakesTheColourTableSize) {
    TPNGObject image;
    auto& header = image.ChunkSequence().Append(std::make_unique<TChunkIHDR>(image));
    header.HeaderFields() = {1, 1, 8, 3, 0, 0, 0};
    header.ColourTable() = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    auto& palette = image.ChunkSequence().Append(std::make_unique<TChunkPLTE>(image));
    const auto chunks = SplitChunks(SaveToBytes(image));
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1].payload, Bytes({3, 2, 1, 6, 5, 4, 9, 8, 7}));  // red, green, blue
    EXPECT_EQ(palette.EntryCount(), 3);
}

TEST(TChunkPLTE, EntriesPastTheColourTableAreBlack) {
    TPNGObject image;
    auto& header = image.ChunkSequence().Append(std::make_unique<TChunkIHDR>(image));
    header.HeaderFields() = {1, 1, 1, 3, 0, 0, 0};
    header.ColourTable() = {{1, 2, 3, 0}};
    image.ChunkSequence().Append(std::make_unique<TChunkPLTE>(image)).SetEntryCount(2);
    const auto chunks = SplitChunks(SaveToBytes(image));
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1].payload, Bytes({3, 2, 1, 0, 0, 0}));
}

TEST(TPNGObject, WritingTwiceGivesTheSameBytes) {
    for (int bits : {1, 8, 32}) {
        const auto picture = MakePicture(37, 23, bits, true, 3);
        TPNGObject image;
        image.AssignBitmap(picture.view);
        const auto first = SaveToBytes(image);
        EXPECT_EQ(SaveToBytes(image), first) << bits;
    }
}

TEST(TPNGObject, AssigningAgainReplacesThePicture) {
    const auto indexed = MakePicture(20, 10, 4, true, 1);
    const auto truecolour = MakePicture(7, 3, 24, true, 2);
    TPNGObject image;
    image.AssignBitmap(indexed.view, true, 0);
    image.AssignBitmap(truecolour.view);

    TPNGObject fresh;
    fresh.AssignBitmap(truecolour.view);
    EXPECT_EQ(SaveToBytes(image), SaveToBytes(fresh));
    EXPECT_EQ(image.GetWidth(), 7u);
}

TEST(TPNGObject, APictureWithoutPixelsIsRefusedAndTheImageKept) {
    const auto picture = MakePicture(5, 5, 24, true, 1);
    TPNGObject image;
    image.AssignBitmap(picture.view);
    const auto before = SaveToBytes(image);

    PixelBuffer noWidth(0, 4, 32);
    PixelBuffer noHeight(4, 0, 32);
    PixelView noPixels = picture.view;
    noPixels.pixels = nullptr;
    PixelView oddDepth = picture.view;
    oddDepth.bitsPerPixel = 2;
    PixelView shortRows = picture.view;
    shortRows.stride = 14;  // 5 pixels need 15 bytes
    for (const PixelView* bad : {&noWidth.view, &noHeight.view, &noPixels, &oddDepth, &shortRows}) {
        EXPECT_THROW(image.AssignBitmap(*bad), EPngError);
    }
    EXPECT_EQ(SaveToBytes(image), before);

    try {
        TPNGObject empty;
        empty.AssignBitmap(noWidth.view);
        FAIL() << "no error";
    } catch (const EPngError& e) {
        EXPECT_EQ(e.Message(), "Cannot make a PNG image from a picture without pixels.");
    }
}

}  // namespace
}  // namespace quirtle
