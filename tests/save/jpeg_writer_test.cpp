/*
 * Pictures made in memory go through SaveJpeg and the resulting bytes are judged twice: ParseJpeg
 * walks the marker segments byte by byte, while DecodeJpeg lets libjpeg read the header and the
 * pixels. The first tests pin the header down to its table entries, the next compare decoded
 * pixels with the source within a tolerance, and later ones require the same file whatever the
 * depth, row order or stride of the input. The last tests cover delivery: the sink gets one write
 * on success and none when a side is too long, and a failed save leaves no file on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "system/exception.h"
#include "system/file_stream.h"
#include "save/jpeg_writer.h"
#include "tests/save/jpeg_inspection.h"
#include "tests/save/recording_sink.h"
#include "tests/system/scratch_folder.h"
#include "tests/save/test_pictures.h"

namespace quirtle {
namespace {

using namespace fixture;

// No options are passed, so these tests hold the writer to its defaults: quality 90 with halved
// colour planes. An EJPEG from the writer passes straight through to the calling test.
std::vector<uint8_t> Jpeg(const PixelView& picture) {
    MemorySink sink;
    SaveJpeg(picture, sink);
    return sink.buffer;
}

std::vector<uint8_t> Jpeg24(const PixelValues& bgr) {
    return Jpeg(Pack(bgr, 24).view);
}

// T.81 Annex K, Tables K.1 and K.2, in natural order.
constexpr unsigned kLuminanceBase[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr unsigned kChrominanceBase[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// libjpeg's quality rule at quality 90 (scale 200 - 2q = 20), held to 1..255.
std::vector<unsigned> AtQuality90(const unsigned* base) {
    std::vector<unsigned> table(64);
    // Adding 50 before the division rounds to the nearest step: 16 gives 370 / 100 = 3, 11 gives
    // 270 / 100 = 2 and 99 gives 2030 / 100 = 20. The largest base, 121, gives only 24, so the
    // clamp does not bite at this quality.
    for (int i = 0; i < 64; ++i)
        table[size_t(i)] = std::clamp((base[i] * 20 + 50) / 100, 1u, 255u);
    return table;
}

// Code-length counts of the typical Huffman tables, T.81 Tables K.3 to K.6.
const std::vector<uint8_t> kDcLuminanceCounts = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
const std::vector<uint8_t> kDcChrominanceCounts = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
// Entry i counts the codes that are i + 1 bits long, so each list adds up to its table's number of
// symbols: 12 for either DC table, 162 for either AC table.
const std::vector<uint8_t> kAcLuminanceCounts = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D};
const std::vector<uint8_t> kAcChrominanceCounts = {0, 2, 1, 2, 4, 4, 3, 4,
                                                   7, 5, 4, 4, 0, 1, 2, 0x77};

TEST(JpegLayout, MarkerSegmentsAreTheBaselineJfifSetInOrder) {
    const std::vector<uint8_t> file = Jpeg24(ScreenLike(37, 21));
    const JpegLayout layout = ParseJpeg(file);
    ASSERT_EQ(layout.error, "");

    struct Expected {
        uint8_t marker;
        unsigned length;
    };
    // Each length counts its own two bytes. A DQT is 2 + 1 + 64 = 67, the frame header 2 + 6 + 3 *
    // 3 = 17, a DHT 2 + 1 + 16 + 12 = 31 for DC or 2 + 1 + 16 + 162 = 181 for AC, and the scan
    // header 2 + 1 + 3 * 2 + 3 = 12.
    const Expected expected[] = {{0xE0, 16},  {0xDB, 67}, {0xDB, 67},  {0xC0, 17}, {0xC4, 31},
                                 {0xC4, 181}, {0xC4, 31}, {0xC4, 181}, {0xDA, 12}};
    // This has to stop the test on a mismatch, because the loop and the checks after it index
    // segments 0 to 8 directly.
    ASSERT_EQ(layout.segments.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i));
        EXPECT_EQ(layout.segments[i].marker, expected[i].marker);
        EXPECT_EQ(layout.segments[i].length, expected[i].length);
    }
    const auto& s = layout.segments;

    // JFIF 1.01, aspect ratio only (unit 0) at 1:1, no thumbnail.
    EXPECT_EQ(s[0].payload,
              (std::vector<uint8_t>{0x4A, 0x46, 0x49, 0x46, 0x00, 1, 1, 0, 0, 1, 0, 1, 0, 0}));

    // The first byte of a DQT holds the precision in its high half (0 for 8-bit entries) and the
    // table number in its low half. The 64 entries follow it, hence payload[1] below.
    EXPECT_EQ(s[1].payload[0], 0x00);
    EXPECT_EQ(s[2].payload[0], 0x01);
    const std::vector<unsigned> luminance = Dezigzag(&s[1].payload[1]);
    const std::vector<unsigned> chrominance = Dezigzag(&s[2].payload[1]);
    // The first rows are written out as plain numbers so that a slip in AtQuality90 or in the base
    // tables can't hide behind the computed comparison further down.
    EXPECT_EQ(std::vector<unsigned>(luminance.begin(), luminance.begin() + 8),
              (std::vector<unsigned>{3, 2, 2, 3, 5, 8, 10, 12}));
    EXPECT_EQ(std::vector<unsigned>(chrominance.begin(), chrominance.begin() + 8),
              (std::vector<unsigned>{3, 4, 5, 9, 20, 20, 20, 20}));
    EXPECT_EQ(luminance, AtQuality90(kLuminanceBase));
    EXPECT_EQ(chrominance, AtQuality90(kChrominanceBase));

    // Precision 8, height 21, width 37, Y sampled 2x2 with table 0, Cb and Cr 1x1 with table 1.
    EXPECT_EQ(s[3].payload,
              (std::vector<uint8_t>{8, 0, 21, 0, 37, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}));

    struct Huffman {
        uint8_t classAndId;
        const std::vector<uint8_t>& counts;
    };
    // The high half of the first byte is the class, 0 for DC and 1 for AC, and the low half is the
    // table number. The order matters: entry t is compared with segment 4 + t, so each DC table
    // comes directly before the AC table of the same number.
    const Huffman huffman[] = {{0x00, kDcLuminanceCounts},
                               {0x10, kAcLuminanceCounts},
                               {0x01, kDcChrominanceCounts},
                               {0x11, kAcChrominanceCounts}};
    for (size_t t = 0; t < 4; ++t) {
        SCOPED_TRACE("DHT " + std::to_string(t));
        const std::vector<uint8_t>& payload = s[4 + t].payload;
        EXPECT_EQ(payload[0], huffman[t].classAndId);
        const std::vector<uint8_t> counts(payload.begin() + 1, payload.begin() + 17);
        EXPECT_EQ(counts, huffman[t].counts);
        // What remains after the class byte and the 16 counts is the symbol list, which must hold
        // exactly as many symbols as the counts promise.
        EXPECT_EQ(payload.size() - 17, std::accumulate(counts.begin(), counts.end(), size_t{0}));
        const std::vector<uint8_t> symbols(payload.begin() + 17, payload.end());
        if ((huffman[t].classAndId & 0xF0) == 0) {  // DC tables hold the categories 0..11
            std::vector<uint8_t> categories(12);
            std::iota(categories.begin(), categories.end(), 0);
            EXPECT_EQ(symbols, categories);
        } else {  // AC tables: end of block, the run of 16 zeros, every run 0..15 with size 1..10
            // Two special symbols and 16 runs times 10 sizes make 162, the sum of the AC counts.
            // Run and size share a byte: run 3 with size 5 is 0x35.
            std::vector<uint8_t> runSizes = {0x00, 0xF0};
            for (int run = 0; run < 16; ++run) {
                for (int size = 1; size <= 10; ++size)
                    runSizes.push_back(uint8_t(run << 4 | size));
            }
            // Sorting both sides checks that every symbol is there exactly once, but not the order
            // in which the file assigns them to codes.
            std::vector<uint8_t> sorted = symbols;
            std::sort(sorted.begin(), sorted.end());
            std::sort(runSizes.begin(), runSizes.end());
            EXPECT_EQ(sorted, runSizes);
        }
    }

    // Three components, each with its id and its DC and AC table numbers in one byte, then
    // coefficients 0 to 63 and a zero approximation byte: a single sequential scan carries the
    // whole picture.
    EXPECT_EQ(s[8].payload, (std::vector<uint8_t>{3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0}));

    // One scan, no restart markers, every FF stuffed, EOI as the last two bytes.
    EXPECT_GT(layout.scanBytes, 0u);
    EXPECT_TRUE(layout.markersInScan.empty());
    EXPECT_FALSE(layout.unstuffedFF);
}

TEST(JpegOutput, LibjpegReadsTheDescribedParametersFromTheHeader) {
    // The second, independent reading of the header: libjpeg's own parser.
    const DecodedJpeg decoded = DecodeJpeg(Jpeg24(ScreenLike(50, 40)));
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.precision, 8);
    EXPECT_FALSE(decoded.progressive);
    EXPECT_FALSE(decoded.arithmetic);
    EXPECT_EQ(decoded.restartInterval, 0u);
    EXPECT_TRUE(decoded.jfif);
    EXPECT_FALSE(decoded.adobe);
    EXPECT_EQ(decoded.commentMarkers, 0);
    EXPECT_EQ(decoded.jfifMajor, 1);
    EXPECT_EQ(decoded.jfifMinor, 1);
    EXPECT_EQ(decoded.densityUnit, 0);
    EXPECT_EQ(decoded.xDensity, 1);
    EXPECT_EQ(decoded.yDensity, 1);
    EXPECT_EQ(decoded.jpegColourSpace, JCS_YCbCr);

    struct Component {
        int id, h, v, quant, dc, ac;
    };
    // Columns are id, horizontal and vertical sampling, then the quantisation, DC and AC table
    // numbers. Luminance uses table 0 throughout and both colour components share table 1.
    const Component expected[] = {{1, 2, 2, 0, 0, 0}, {2, 1, 1, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
    ASSERT_EQ(decoded.frame.size(), std::size(expected));
    for (size_t c = 0; c < std::size(expected); ++c) {
        SCOPED_TRACE("component " + std::to_string(c + 1));
        const DecodedComponent& f = decoded.frame[c];
        EXPECT_EQ(f.id, expected[c].id);
        EXPECT_EQ(f.horizontalSampling, expected[c].h);
        EXPECT_EQ(f.verticalSampling, expected[c].v);
        EXPECT_EQ(f.quantTable, expected[c].quant);
        EXPECT_EQ(f.dcTable, expected[c].dc);
        EXPECT_EQ(f.acTable, expected[c].ac);
    }
    ASSERT_EQ(decoded.quantTables.size(), 2u);
    EXPECT_EQ(decoded.quantTables[0], AtQuality90(kLuminanceBase));
    EXPECT_EQ(decoded.quantTables[1], AtQuality90(kChrominanceBase));
}

TEST(JpegOutput, DecodesToTheScreenshotItCameFrom) {
    // The pixel oracle: libjpeg's decoding against the source, within a noise bound (the coded
    // bytes themselves may differ between libjpeg builds).
    const PixelValues picture = ScreenLike(401, 233);  // neither side a multiple of 16
    const DecodedJpeg decoded = DecodeJpeg(Jpeg24(picture));
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.width, 401);
    EXPECT_EQ(decoded.height, 233);
    EXPECT_EQ(decoded.components, 3);
    EXPECT_TRUE(decoded.jfif);
    EXPECT_EQ(decoded.jpegColourSpace, JCS_YCbCr);
    // Quality 90 with 2x2 chroma keeps a screenshot well above 35 dB.
    EXPECT_GE(Psnr(picture, decoded), 35.0);
}

// A single colour leaves no detail to lose, so a tolerance of 3 covers rounding. The pure red,
// green and blue pictures expose swapped channels, which the grey one could not.
TEST(JpegOutput, FlatColoursKeepEachChannelInPlace) {
    const uint32_t colours[] = {Bgr(255, 0, 0),    Bgr(0, 255, 0),   Bgr(0, 0, 255),
                                Bgr(250, 200, 40), Bgr(31, 78, 121), Bgr(128, 128, 128)};
    for (uint32_t colour : colours) {
        SCOPED_TRACE("colour " + std::to_string(colour));
        const DecodedJpeg decoded = DecodeJpeg(Jpeg24(Flat(16, 16, colour)));
        ASSERT_EQ(decoded.error, "");
        const int expected[3] = {Red(colour), Green(colour), Blue(colour)};
        for (size_t i = 0; i < decoded.rgb.size(); ++i) {
            ASSERT_NEAR(decoded.rgb[i], expected[i % 3], 3) << "sample " << i;
        }
    }
}

// Gentle ramps from the top-left corner: rows and columns differ, so a flipped or shifted
// picture shows, while every step stays small enough for JPEG to keep.
PixelValues Ramps(int32_t width, int32_t height) {
    PixelValues p(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Red grows by 3 per column and green by 4 per row, and both stop at 210. The cap is
            // applied before the narrowing to a byte, so even a 65500-pixel row can't wrap round.
            p.At(x, y) =
                Bgr(uint8_t(40 + std::min(3 * x, 170)), uint8_t(30 + std::min(4 * y, 180)), 90);
        }
    }
    return p;
}

TEST(JpegOutput, SmallAndOddSizesKeepTheirSizeAndRowOrder) {
    struct Size {
        int32_t width, height;
    };
    // One-pixel sides, sides one past a multiple of 8 or 16, which leave the last block nearly
    // empty, and 65500, the longest side libjpeg accepts.
    const Size sizes[] = {{1, 1}, {1, 37}, {37, 1}, {17, 9}, {33, 17}, {65500, 2}};
    for (const Size size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const PixelValues picture = Ramps(size.width, size.height);
        const std::vector<uint8_t> file = Jpeg24(picture);
        const JpegLayout layout = ParseJpeg(file);
        ASSERT_EQ(layout.error, "");
        // Segment 3 is the frame header, in the order the layout test fixes. After the precision
        // byte come height and width, high byte first: 65500 is stored as 255, 220.
        const std::vector<uint8_t>& frame = layout.segments[3].payload;
        EXPECT_EQ(frame[1] << 8 | frame[2], size.height);
        EXPECT_EQ(frame[3] << 8 | frame[4], size.width);

        const DecodedJpeg decoded = DecodeJpeg(file);
        ASSERT_EQ(decoded.error, "");
        // The size must match before the pixel loop, which indexes the decoded samples by the
        // source's pixel count.
        ASSERT_EQ(decoded.width, size.width);
        ASSERT_EQ(decoded.height, size.height);
        int worst = 0;
        for (size_t i = 0; i < picture.values.size(); ++i) {
            const uint32_t v = picture.values[i];
            worst = std::max({worst, std::abs(decoded.rgb[3 * i] - Red(v)),
                              std::abs(decoded.rgb[3 * i + 1] - Green(v)),
                              std::abs(decoded.rgb[3 * i + 2] - Blue(v))});
        }
        EXPECT_LE(worst, 8);
    }
}

TEST(JpegOutput, TheSameColoursAtAnyDepthOrLayoutGiveTheSameFile) {
    struct Form {
        int depth;
        Layout layout;
        uint8_t filler;  // fourth byte of 32-bit pixels
    };
    // The nonzero filler bytes must leave no trace in the file, and the extra stride must be
    // skipped at the end of each row.
    const Form forms[] = {{32, {true, 0}, 0},  {32, {true, 0}, 0xA5}, {32, {false, 12}, 0x5A},
                          {24, {false, 0}, 0}, {24, {true, 9}, 0},    {16, {true, 0}, 0},
                          {16, {false, 6}, 0}, {8, {true, 0}, 0},     {8, {false, 3}, 0},
                          {4, {true, 0}, 0},   {1, {true, 0}, 0},     {1, {false, 5}, 0}};
    for (const int colours : {2, 16, 256}) {
        const IndexedPicture picture = ScreenLikeIndexed(45, 31, colours);
        const std::vector<uint8_t> reference = Jpeg(Pack(Expand(picture, 24), 24).view);
        // An indexed depth is skipped when it can't number all the colours: at 256 colours the
        // 4-bit and 1-bit forms drop out, at 16 only the 1-bit ones.
        for (const Form& form : forms) {
            if (form.depth <= 8 && (1 << form.depth) < colours)
                continue;
            SCOPED_TRACE(std::to_string(colours) + " colours at " + std::to_string(form.depth) +
                         " bits, " + (form.layout.bottomUp ? "bottom-up" : "top-down") +
                         ", extra stride " + std::to_string(form.layout.extraStride));
            // Up to 8 bits the indices are packed and the palette is attached afterwards; deeper
            // forms carry the colours themselves.
            OwnedPicture packed = form.depth <= 8 ? Pack(picture.indices, form.depth, form.layout)
                                                  : Pack(Expand(picture, form.depth, form.filler),
                                                         form.depth, form.layout);
            if (form.depth <= 8)
                packed.view.colourTable = picture.palette;
            EXPECT_EQ(Jpeg(packed.view), reference);
        }
    }
}

TEST(JpegOutput, TheWholeFileReachesTheSinkInOneWrite) {
    const OwnedPicture picture = Pack(ScreenLike(640, 400), 32);
    RecordingSink sink;
    SaveJpeg(picture.view, sink);
    ASSERT_GT(sink.buffer.size(), 3u * 4096);  // the output grew several times
    // The braces make a list with one element, the size of the whole buffer, so a second write or
    // a partial one fails here.
    EXPECT_EQ(sink.writes, std::vector<size_t>{sink.buffer.size()});
    EXPECT_EQ(ParseJpeg(sink.buffer).error, "");
}

TEST(JpegErrors, ASideAbove65500IsJpegError41) {
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "65501 wide" : "65501 high");
        const OwnedPicture picture =
            Pack(wide ? Flat(65501, 1, Bgr(1, 2, 3)) : Flat(1, 65501, Bgr(1, 2, 3)), 24);
        RecordingSink sink;
        // The exception is caught by hand because both its text and its code are checked. If
        // nothing is thrown, ADD_FAILURE records it and the loop goes on to the other side.
        try {
            SaveJpeg(picture.view, sink);
            ADD_FAILURE() << "no error";
        } catch (const EJPEG& e) {
            EXPECT_EQ(e.Message(), "JPEG error #41");
            EXPECT_EQ(e.MessageCode(), 41);
        }
        // The error must come before any byte is handed over, so a caller's sink is left
        // untouched.
        EXPECT_TRUE(sink.writes.empty());
    }
}

TEST(JpegErrors, AFailedCompressionLeavesNoFile) {
    ScratchFolder folder("quirtle_jpeg");
    const std::string path = folder.PathOf("too_wide.jpg");
    const OwnedPicture picture = Pack(Flat(70000, 1, Bgr(9, 9, 9)), 32);
    // The exception has to travel out through WriteNewFile unchanged, and the path must not exist
    // afterwards.
    EXPECT_THROW(WriteNewFile(path, [&](ByteSink& out) { SaveJpeg(picture.view, out); }), EJPEG);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace quirtle
