/*
 * Checks the scanlines behind the IDAT chunks: their length, their filter types, the Adam7 passes
 * and the pixels a decoder gets back, as well as the errors for images that cannot be written.
 * Most tests set the filter, interlace or level choice on an image, assign a picture and save it.
 * The file is then read in two ways: inflating the joined IDAT payloads exposes the filter byte of
 * each scanline, and libpng undoes the filters so that pixels can be compared with the source. Row
 * geometry, the Paeth predictor and the header's pixel storage are also tested on their own,
 * without a file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>

#include "png/chunk_idat.h"
#include "png/chunk_ihdr.h"
#include "png/png_error.h"
#include "png/png_object.h"
#include "png/row_filters.h"
#include "png/row_geometry.h"
#include "tests/png/png_test_support.h"

namespace quirtle {
namespace {

using testing::DecodeWithLibpng;
using testing::ExpectedColour;
using testing::FilterTypes;
using testing::Inflate;
using testing::JoinedImageData;
using testing::MakePicture;
using testing::SaveToBytes;
using testing::SplitChunks;

// The result is still filtered: each scanline keeps its filter type byte in front.
std::vector<uint8_t> InflatedImageData(TPNGObject& image) {
    return Inflate(JoinedImageData(SplitChunks(SaveToBytes(image))));
}

// An 8-bit indexed picture (grey palette) whose rows are given from the top.
PixelBuffer IndexedRows(const std::vector<std::vector<uint8_t>>& rows) {
    // The width comes from the first row, so there must be at least one row and none may be longer
    // than the first.
    PixelBuffer picture(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()), 8);
    // With 256 entries any byte is a valid index, so tests can use arbitrary bytes as rows and
    // know exactly what the filters are given.
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        picture.view.colourTable.push_back({v, v, v, 0});
    }
    for (size_t y = 0; y < rows.size(); ++y) {
        std::copy(rows[y].begin(), rows[y].end(), picture.MutableRow(static_cast<int32_t>(y)));
    }
    return picture;
}

// The expected pair is the scanline length in bytes, without the filter byte, and the distance to
// the byte that filters treat as the left neighbour. Partial bytes round up (10 pixels at 1 bit
// give 2), and the distance is at least 1 for packed pixels. Colour type 1 does not exist in PNG
// and gives {0, 0}, whereas zero pixels give length 0 but keep the distance of their form.
TEST(RowGeometry, ScanlineLengthAndPixelStepByForm) {
    const struct {
        uint64_t pixels;
        uint8_t colourType, bitDepth;
        RowGeometry expected;
    } cases[] = {
        {10, 3, 1, {2, 1}},    {1, 2, 8, {3, 3}},   {1366, 2, 8, {4098, 3}}, {3, 3, 4, {2, 1}},
        {256, 3, 8, {256, 1}}, {7, 0, 16, {14, 2}}, {7, 0, 2, {2, 1}},       {5, 2, 16, {30, 6}},
        {5, 4, 8, {10, 2}},    {5, 6, 8, {20, 4}},  {5, 6, 16, {40, 8}},     {5, 1, 8, {0, 0}},
        {0, 2, 8, {0, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PackedRowGeometry(c.pixels, c.colourType, c.bitDepth), c.expected)
            << c.pixels << " pixels, colour type " << int{c.colourType} << ", depth "
            << int{c.bitDepth};
    }
}

// The guess is whichever neighbour lies closest to a + b - c. For 100, 50, 75 that sum is 75, so
// the upper left wins; for 50, 100, 0 it is 150, so above wins with a distance of 50. For 0, 0,
// 255 the sum is -255, which is below the range of a byte.
TEST(PaethGuess, PicksTheClosestOfLeftAboveAndUpperLeft) {
    const struct {
        uint8_t a, b, c, expected;
    } cases[] = {{10, 20, 10, 20},  {20, 10, 10, 20},  {10, 10, 10, 10},     {0, 0, 255, 0},
                 {100, 50, 75, 75}, {50, 100, 0, 100}, {200, 100, 150, 150}, {1, 2, 3, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(PaethGuess(c.a, c.b, c.c), c.expected)
            << int{c.a} << " " << int{c.b} << " " << int{c.c};
    }
}

// No filter is chosen here, so this also fixes the default: Sub (type 1) on each row, the first
// included.
TEST(ImageData, IsOneZlibStreamOfEveryScanlineWithTheSubFilter) {
    const struct {
        int bits;
        // The length follows what is written, not the source: 16-bit and 32-bit pixels also take 3
        // bytes each. 45 pixels at 4 bits are 22.5 bytes, rounded up to 23, and at 1 bit they need
        // 6.
        size_t rowLength;
    } cases[] = {{32, 3 * 45}, {24, 3 * 45}, {16, 3 * 45}, {8, 45}, {4, 23}, {1, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        const auto picture = MakePicture(45, 13, c.bits, true, 5);
        TPNGObject image;
        image.AssignBitmap(picture.view);
        EXPECT_EQ(image.ImageRowGeometry().rowLength, c.rowLength);
        const auto stream = JoinedImageData(SplitChunks(SaveToBytes(image)));
        ASSERT_GE(stream.size(), 2u);
        // These two bytes are the zlib header: deflate with a 32 KB window, marked as compressed
        // at the highest setting.
        EXPECT_EQ(stream[0], 0x78);
        EXPECT_EQ(stream[1], 0xDA);
        const auto inflated = Inflate(stream);
        // The exact size shows that the padding of the storage rows stays out of the stream.
        ASSERT_EQ(inflated.size(), 13 * (1 + c.rowLength));
        EXPECT_EQ(FilterTypes(inflated, c.rowLength), std::vector<int>(13, 1));
        // The first pixel has no left neighbour, so its bytes go out as they are.
        for (int32_t y = 0; y < 13; ++y) {
            // Each scanline takes 1 + rowLength bytes, and the last + 1 steps over its filter type
            // byte.
            const uint8_t* scanline = &inflated[y * (1 + c.rowLength) + 1];
            if (c.bits >= 16) {
                const auto colour = ExpectedColour(picture.view, 0, y);
                EXPECT_EQ(scanline[0], colour.r);
                EXPECT_EQ(scanline[1], colour.g);
                EXPECT_EQ(scanline[2], colour.b);
            } else {
                // For indexed pictures this byte holds packed indices (eight pixels at 1 bit, two
                // at 4 bits), which go out as they are in the source.
                EXPECT_EQ(scanline[0], picture.view.Row(y)[0]);
            }
        }
    }
}

// The expected numbers are PNG's filter types: 0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth. A single
// enabled filter is used on all rows without a contest. With several, repeated bytes in the
// filtered row raise a filter's score, an equal score goes to the lower type, and a row where
// nothing scores gets None even if None is not enabled. Scanlines of two bytes get None as well,
// including the constant row 7, 7.
TEST(ImageData, FilterChoiceFollowsTheScoringRules) {
    using F = PngFilter;
    std::mt19937 random(11);
    // All calls draw from one generator, so the rows differ from each other but are the same on
    // each run.
    auto noise = [&](size_t n) {
        std::vector<uint8_t> row(n);
        for (auto& b : row) {
            b = static_cast<uint8_t>(random());
        }
        return row;
    };
    // Triangular numbers: their Sub differences 0, 1, 2, ... never repeat, so Sub scores 0.
    std::vector<uint8_t> triangle(40);
    for (size_t j = 0; j < triangle.size(); ++j) {
        // The cast wraps: j = 39 gives 780, stored as 12. Sub also works modulo 256, so its
        // differences remain 0 to 39.
        triangle[j] = static_cast<uint8_t>(j * (j + 1) / 2);
    }
    const struct {
        const char* name;
        PngFilterSet filters;
        std::vector<std::vector<uint8_t>> rows;
        // One filter type per row, from the top. In the triangle cases the first row has only
        // zeros above it, so neither Up nor Paeth finds repeats. From the second row on, the row
        // above is identical, so Up and Paeth leave nothing but zeros and win.
        std::vector<int> expected;
    } cases[] = {
        {"all four filters, 2-byte scanlines",
         {F::Sub, F::Up, F::Average, F::Paeth},
         {noise(2), noise(2), {7, 7}, {0, 0}, noise(2)},
         {0, 0, 0, 0, 0}},
        {"Sub and Paeth scoring equally: Sub",
         {F::Sub, F::Paeth},
         {std::vector<uint8_t>(16, 9)},
         {1}},
        {"nothing scores: None, although not enabled",
         {F::Sub, F::Paeth},
         {triangle, triangle},
         {0, 4}},
        {"Up alone, without scoring", {F::Up}, {noise(30), noise(30), noise(30)}, {2, 2, 2}},
        {"Average alone", {F::Average}, {noise(5), noise(5)}, {3, 3}},
        {"Paeth alone", {F::Paeth}, {noise(5), noise(5)}, {4, 4}},
        {"None alone", {F::None}, {noise(5), std::vector<uint8_t>(5, 1)}, {0, 0}},
        {"nothing enabled", {}, {std::vector<uint8_t>(5, 1), std::vector<uint8_t>(5, 1)}, {0, 0}},
        {"None beats an equal Sub", {F::None, F::Sub}, {std::vector<uint8_t>(6, 0)}, {0}},
        {"Up beats a weaker Sub", {F::Sub, F::Up}, {triangle, triangle, triangle}, {0, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = IndexedRows(c.rows);
        TPNGObject image;
        image.SetFilterChoice(c.filters);
        image.AssignBitmap(picture.view);
        const auto file = SaveToBytes(image);
        // At 8 bits a pixel is one byte, so the row's size is also the scanline length.
        EXPECT_EQ(FilterTypes(Inflate(JoinedImageData(SplitChunks(file))), c.rows[0].size()),
                  c.expected);
        const auto decoded = DecodeWithLibpng(file);
        ASSERT_EQ(decoded.error, "");
        for (size_t y = 0; y < c.rows.size(); ++y) {
            // Whichever filter was picked, undoing it must return the original indices; a wrong
            // type byte with the right data would fail here.
            EXPECT_EQ(decoded.rows[y], c.rows[y]) << "row " << y;
        }
    }
}

// 16 pixels at 1 bit make 2 bytes, so the rule for short scanlines has to look at bytes and not at
// the pixel count.
TEST(ImageData, OneBitScanlinesOfTwoBytesAlsoGetNone) {
    const auto picture = MakePicture(16, 9, 1, true, 2);
    TPNGObject image;
    image.SetFilterChoice({PngFilter::Sub, PngFilter::Up, PngFilter::Average, PngFilter::Paeth});
    image.AssignBitmap(picture.view);
    EXPECT_EQ(FilterTypes(InflatedImageData(image), 2), std::vector<int>(9, 0));
}

// libpng must read back exactly the picture's colours for every depth, filter choice, size and
// interlace method.
TEST(ImageData, LibpngDecodesEveryFileToTheSourcePixels) {
    using F = PngFilter;
    // A set of one forces that filter onto all rows, even where it compresses badly; the full set
    // lets the scoring mix filters within one file.
    const PngFilterSet filterSets[] = {{F::Sub},   {F::None},
                                       {F::Up},    {F::Average},
                                       {F::Paeth}, {F::None, F::Sub, F::Up, F::Average, F::Paeth}};
    // The smallest sizes leave Adam7 passes without pixels: 1 x 1 has only the first. Widths 13
    // and 33 end in a partly used byte at 1 bit and at 4 bits.
    const struct { int32_t width, height; } sizes[] = {{1, 1}, {2, 3}, {13, 7}, {33, 17}, {64, 9}};
    int files = 0;
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        for (bool bottomUp : {true, false}) {
            for (const auto& size : sizes) {
                const auto picture =
                    MakePicture(size.width, size.height, bits, bottomUp, bits + size.width);
                for (const PngFilterSet filters : filterSets) {
                    for (uint8_t interlace : {0, 1}) {
                        SCOPED_TRACE(::testing::Message()
                                     << bits << " bits, " << size.width << "x" << size.height
                                     << ", bottomUp " << bottomUp << ", filters "
                                     << int{filters.Bits()} << ", interlace " << int{interlace});
                        TPNGObject image;
                        image.SetFilterChoice(filters);
                        image.SetInterlaceChoice(interlace);
                        image.AssignBitmap(picture.view);
                        // Comparing decoded colours rather than file bytes lets one check cover
                        // indexed and truecolour files, with and without interlacing.
                        const auto decoded = DecodeWithLibpng(SaveToBytes(image));
                        ASSERT_EQ(decoded.error, "");
                        ASSERT_EQ(decoded.width, static_cast<uint32_t>(size.width));
                        ASSERT_EQ(decoded.height, static_cast<uint32_t>(size.height));
                        ASSERT_EQ(decoded.interlace, interlace);
                        for (int32_t y = 0; y < size.height; ++y) {
                            for (int32_t x = 0; x < size.width; ++x) {
                                ASSERT_EQ(decoded.ColourAt(x, y),
                                          ExpectedColour(picture.view, x, y))
                                    << "pixel " << x << "," << y;
                            }
                        }
                        ++files;
                    }
                }
            }
        }
    }
    // The product is depths, row orders, sizes, filter sets and interlace methods, 720 files; the
    // count shows that no loop was cut short or left empty.
    EXPECT_EQ(files, 6 * 2 * 5 * 6 * 2);
}

TEST(ImageData, Adam7PassesAreFilteredAsImagesOfTheirOwn) {
    // With Up alone, the first scanline of every pass has nothing above it, so it must carry
    // its raw bytes; a pass filtered against the previous pass's rows would decode wrongly.
    const auto picture = MakePicture(17, 11, 24, true, 6);
    TPNGObject image;
    image.SetFilterChoice({PngFilter::Up});
    image.SetInterlaceChoice(1);
    image.AssignBitmap(picture.view);
    const auto file = SaveToBytes(image);
    // Scanlines per pass for 17 x 11: pass widths 3,2,5,4,9,8,17 and heights 2,2,1,3,3,6,5.
    const size_t expectedBytes = 2 * (1 + 9) + 2 * (1 + 6) + 1 * (1 + 15) + 3 * (1 + 12) +
                                 3 * (1 + 27) + 6 * (1 + 24) + 5 * (1 + 51);
    // The sum is 583 bytes. The same picture without interlacing would take 11 * (1 + 51) = 572,
    // and the 11 bytes more are the filter bytes of 22 scanlines instead of 11.
    EXPECT_EQ(Inflate(JoinedImageData(SplitChunks(file))).size(), expectedBytes);
    const auto decoded = DecodeWithLibpng(file);
    ASSERT_EQ(decoded.error, "");
    for (int32_t y = 0; y < 11; ++y) {
        for (int32_t x = 0; x < 17; ++x) {
            // The size alone would not notice rows filtered against the wrong neighbour; the
            // pixels do.
            ASSERT_EQ(decoded.ColourAt(x, y), ExpectedColour(picture.view, x, y)) << x << "," << y;
        }
    }
}

TEST(ImageData, ACompressorThatCannotStartIsAnErrorNotAHang) {
    const auto picture = MakePicture(8, 8, 24, true, 1);
    TPNGObject image;
    image.AssignBitmap(picture.view);
    // This stands outside the try block: the setter has to accept the level, and the error is
    // expected only when the image is saved.
    image.SetDeflateLevel(10);  // zlib knows levels 0 to 9 only
    try {
        SaveToBytes(image);
        FAIL() << "no error";
    } catch (const EPngError& e) {
        // The text is checked too, since an EPngError raised for some other reason would otherwise
        // pass.
        EXPECT_NE(e.Message().find("could not be started"), std::string::npos) << e.Message();
    }
}

// The storage is an 8 x 8 picture at 24 bits, so its rows are 24 bytes. Height 9 asks for a row
// that is not there, and width 100 for 300 bytes per row. 16-bit samples would need 48 bytes per
// row and alpha 32, which the stored rows do not hold.
TEST(ImageData, AHeaderWithoutUsablePixelsIsRefused) {
    const auto picture = MakePicture(8, 8, 24, true, 1);
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each changes a
        // single field so that the error has one cause.
        void (*spoil)(IhdrFields&);
        bool withStorage;
    } cases[] = {
        {"no storage", [](IhdrFields&) {}, false},
        {"zero width", [](IhdrFields& f) { f.Width = 0; }, false},
        {"zero height", [](IhdrFields& f) { f.Height = 0; }, false},
        {"height beyond the storage", [](IhdrFields& f) { f.Height = 9; }, true},
        {"width beyond the storage", [](IhdrFields& f) { f.Width = 100; }, true},
        {"16-bit truecolour", [](IhdrFields& f) { f.BitDepth = 16; }, true},
        {"alpha", [](IhdrFields& f) { f.ColourType = 6; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPNGObject image;
        image.AssignBitmap(picture.view);
        TChunkIHDR* header = &image.HeaderChunk();
        if (!c.withStorage) {
            // A header of the same form that never got pixels.
            auto bare = std::make_unique<TChunkIHDR>(image);
            // The fields have to be copied before RemoveAllChunks, while header still points to a
            // chunk of the image.
            bare->HeaderFields() = header->HeaderFields();
            image.RemoveAllChunks();
            // From here on header means the new chunk, so that spoil below changes the one that
            // will be saved.
            header = &image.ChunkSequence().Append(std::move(bare));
            image.ChunkSequence().Append(std::make_unique<TChunkIDAT>(image));
        }
        // Spoiling comes after the pixels are in place, so the fields change while the storage
        // keeps its old size.
        c.spoil(header->HeaderFields());
        EXPECT_THROW(SaveToBytes(image), EPngError);
    }
}

// Storage is checked against the fields at the moment it is set, so the fields have to be filled
// in first.
TEST(TChunkIHDR, RefusesRowsThatDoNotMatchItsFields) {
    TPNGObject image;
    TChunkIHDR header(image);
    // Width 4, height 3, 8 bits per sample, colour type 2: the only storage that fits is 4 x 3 at
    // 24 bits.
    header.HeaderFields() = {4, 3, 8, 2, 0, 0, 0};
    EXPECT_THROW(header.SetPixelStorage(PixelBuffer(4, 2, 24)), EPngError);  // too few rows
    EXPECT_THROW(header.SetPixelStorage(PixelBuffer(4, 3, 32)), EPngError);  // 32 bits
    EXPECT_THROW(header.SetPixelStorage(PixelBuffer()), EPngError);
    // The same header takes a matching buffer after three refusals, so a refusal does not spoil it
    // for later use.
    header.SetPixelStorage(PixelBuffer(4, 3, 24));
    EXPECT_TRUE(header.HasPixelStorage());
    // Four pixels of 3 bytes already make a multiple of four, so no padding is added.
    EXPECT_EQ(header.RowStride(), 12);
    // Either row order is taken, and kept as it is.
    header.SetPixelStorage(PixelBuffer(4, 3, 24, false));
    // The second buffer replaces the first, and its row order with it; code that reads the rows
    // has to look at bottomUp instead of assuming an order.
    EXPECT_FALSE(header.PixelStorage().bottomUp);
}

}  // namespace
}  // namespace quirtle
