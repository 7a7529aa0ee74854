// The JPEG keys of the settings file, judged through libjpeg's own reader: the quantisation
// tables and sampling factors it finds in the file, and the pixels it decodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "save/jpeg_settings.h"
#include "save/jpeg_writer.h"
#include "tests/save/jpeg_inspection.h"
#include "tests/save/test_pictures.h"
#include "tests/settings/fake_ini_file.h"
#include "tests/text/cp936.h"

namespace quirtle {
namespace {

using namespace fixture;

std::vector<uint8_t> Jpeg(const PixelValues& bgr, const JpegOptions& options) {
    MemorySink sink;
    SaveJpeg(Pack(bgr, 24).view, sink, options);
    return sink.buffer;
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

// libjpeg's quality rule: scale 5000 / q below 50, 200 - 2q from 50 up; each step rounded and
// held to 1..255 (baseline).
std::vector<unsigned> AtQuality(const unsigned* base, unsigned quality) {
    const unsigned scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    std::vector<unsigned> table(64);
    for (int i = 0; i < 64; ++i)
        table[size_t(i)] = std::clamp((base[i] * scale + 50) / 100, 1u, 255u);
    return table;
}

AppSettings SettingsOf(FakeIniFile& ini) {
    return ReadAppSettings(ini, "C:\\Quirtle\\", IsCp936LeadByte);
}

TEST(JpegQuality, TheFileCarriesTheTablesOfTheQualitySet) {
    struct Case {
        const char* stored;  // nullptr: the key is absent
        unsigned quality;    // the tables expected
    };
    const Case cases[] = {
        {nullptr, 90}, {"50", 50},  {"1", 1},    {"25", 25},    {"75", 75},   {"100", 100},
        {"0", 90},     {"101", 90}, {"-50", 90}, {"fifty", 90}, {"0x32", 50}, {"", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        FakeIniFile ini;
        if (c.stored)
            ini.Set("Save", "JpegQuality", c.stored);
        const DecodedJpeg decoded =
            DecodeJpeg(Jpeg(ScreenLike(40, 24), JpegOptionsOf(SettingsOf(ini))));
        ASSERT_EQ(decoded.error, "");
        ASSERT_EQ(decoded.quantTables.size(), 2u);
        EXPECT_EQ(decoded.quantTables[0], AtQuality(kLuminanceBase, c.quality));
        EXPECT_EQ(decoded.quantTables[1], AtQuality(kChrominanceBase, c.quality));
    }
    // Quality 50 is the tables themselves.
    EXPECT_EQ(AtQuality(kLuminanceBase, 50)[0], 16u);
    EXPECT_EQ(AtQuality(kChrominanceBase, 50)[63], 99u);
}

struct Sampling {
    int h, v;
    friend bool operator==(const Sampling&, const Sampling&) = default;
};

std::vector<Sampling> SamplingOf(const DecodedJpeg& decoded) {
    std::vector<Sampling> sampling;
    for (const DecodedComponent& c : decoded.frame)
        sampling.push_back({c.horizontalSampling, c.verticalSampling});
    return sampling;
}

TEST(JpegChroma, Only444KeepsTheColourPlanesWhole) {
    struct Case {
        const char* stored;
        bool whole;
    };
    const Case cases[] = {{nullptr, false}, {"444", true},   {"420", false},
                          {"4:4:4", false}, {"4440", false}, {"", false}};
    const std::vector<Sampling> halved = {{2, 2}, {1, 1}, {1, 1}};
    const std::vector<Sampling> whole = {{1, 1}, {1, 1}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        FakeIniFile ini;
        if (c.stored)
            ini.Set("Save", "JpegChroma", c.stored);
        const std::vector<uint8_t> file = Jpeg(ScreenLike(37, 21), JpegOptionsOf(SettingsOf(ini)));
        const DecodedJpeg decoded = DecodeJpeg(file);
        ASSERT_EQ(decoded.error, "");
        EXPECT_EQ(decoded.jpegColourSpace, JCS_YCbCr);
        EXPECT_EQ(SamplingOf(decoded), c.whole ? whole : halved);
        // The frame header byte by byte: id, sampling (h * 16 + v), table.
        const JpegLayout layout = ParseJpeg(file);
        ASSERT_EQ(layout.error, "");
        const auto sof = std::find_if(layout.segments.begin(), layout.segments.end(),
                                      [](const JpegSegment& s) { return s.marker == 0xC0; });
        ASSERT_NE(sof, layout.segments.end());
        const std::vector<uint8_t> components(sof->payload.begin() + 6, sof->payload.end());
        const std::vector<uint8_t> expected = {
            1, uint8_t(c.whole ? 0x11 : 0x22), 0, 2, 0x11, 1, 3, 0x11, 1};
        EXPECT_EQ(components, expected);
    }
}

TEST(JpegChroma, BothKeysTogether) {
    FakeIniFile ini;
    ini.Set("Save", "JpegQuality", "50");
    ini.Set("Save", "JpegChroma", "444");
    const DecodedJpeg decoded =
        DecodeJpeg(Jpeg(ScreenLike(33, 17), JpegOptionsOf(SettingsOf(ini))));
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(SamplingOf(decoded), (std::vector<Sampling>{{1, 1}, {1, 1}, {1, 1}}));
    EXPECT_EQ(decoded.quantTables[0], AtQuality(kLuminanceBase, 50));
    EXPECT_EQ(decoded.quantTables[1], AtQuality(kChrominanceBase, 50));
    EXPECT_EQ(decoded.width, 33);
    EXPECT_EQ(decoded.height, 17);
}

// Red strokes one pixel wide on white, as red text is.
PixelValues RedTextOnWhite() {
    PixelValues picture = Flat(64, 32, Bgr(255, 255, 255));
    for (int32_t y = 4; y < 28; ++y) {
        for (int32_t x = 3; x < 61; x += 4)
            picture.At(x, y) = Bgr(255, 0, 0);
    }
    for (int32_t x = 3; x < 61; ++x)
        picture.At(x, 15) = Bgr(255, 0, 0);
    return picture;
}

// The largest distance from red of any decoded stroke pixel, in one channel.
int WorstRed(const PixelValues& picture, const DecodedJpeg& decoded) {
    int worst = 0;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            if (picture.At(x, y) != Bgr(255, 0, 0))
                continue;
            const uint8_t* rgb = &decoded.rgb[(size_t(y) * size_t(picture.width) + size_t(x)) * 3];
            worst = std::max({worst, 255 - rgb[0], int(rgb[1]), int(rgb[2])});
        }
    }
    return worst;
}

TEST(JpegChroma, RedTextOnWhiteStaysRedAt444) {
    const PixelValues picture = RedTextOnWhite();
    const DecodedJpeg halved = DecodeJpeg(Jpeg(picture, {90, false}));
    const DecodedJpeg whole = DecodeJpeg(Jpeg(picture, {90, true}));
    ASSERT_EQ(halved.error, "");
    ASSERT_EQ(whole.error, "");
    // Halved colour planes spread each stroke's red over its white neighbours: the stroke
    // comes out pink. Whole ones keep it red.
    EXPECT_GT(WorstRed(picture, halved), 90);
    EXPECT_LT(WorstRed(picture, whole), 60);
    // The price: a larger file.
    EXPECT_GT(Jpeg(picture, {90, true}).size(), Jpeg(picture, {90, false}).size());
}

// libjpeg called directly with the writer's parameters of before the keys existed, from RGB rows
// made here: what an absent key must still give, byte for byte.
std::vector<uint8_t> PlainLibjpeg(const PixelValues& bgr) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(bgr.width);
    cinfo.image_height = JDIMENSION(bgr.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.optimize_coding = FALSE;
    cinfo.smoothing_factor = 0;
    cinfo.restart_interval = 0;
    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 1;
    cinfo.density_unit = 0;
    cinfo.X_density = 1;
    cinfo.Y_density = 1;
    cinfo.write_Adobe_marker = FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(bgr.width) * 3);
    for (int32_t y = 0; y < bgr.height; ++y) {
        for (int32_t x = 0; x < bgr.width; ++x) {
            row[size_t(x) * 3] = Red(bgr.At(x, y));
            row[size_t(x) * 3 + 1] = Green(bgr.At(x, y));
            row[size_t(x) * 3 + 2] = Blue(bgr.At(x, y));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> file(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return file;
}

TEST(JpegKeysAbsent, TheFileIsByteForByteTheOneOfBefore) {
    FakeIniFile ini;  // neither key
    const JpegOptions options = JpegOptionsOf(SettingsOf(ini));
    const PixelValues pictures[] = {ScreenLike(401, 233), ScreenLike(1, 1), ScreenLike(17, 16),
                                    RedTextOnWhite()};
    for (const PixelValues& picture : pictures) {
        SCOPED_TRACE(std::to_string(picture.width) + "x" + std::to_string(picture.height));
        const std::vector<uint8_t> plain = PlainLibjpeg(picture);
        ASSERT_GT(plain.size(), 100u);
        EXPECT_TRUE(Jpeg(picture, options) == plain);
        MemorySink sink;  // and the writer called as before, without options
        SaveJpeg(Pack(picture, 24).view, sink);
        EXPECT_TRUE(sink.buffer == plain);
    }
}

}  // namespace
}  // namespace quirtle
