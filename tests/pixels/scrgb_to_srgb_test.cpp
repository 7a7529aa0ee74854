#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "pixels/scrgb_to_srgb.h"
#include "tests/pixels/scrgb_reference.h"

namespace quirtle {
namespace {

using reference::SdrCodeAsScRgb;

// Every level the system's slider offers, 80..480 nits in steps of 4 nits.
std::vector<uint32_t> EveryWhiteLevel() {
    std::vector<uint32_t> levels;
    for (uint32_t level = 1000; level <= 6000; level += 50)
        levels.push_back(level);
    return levels;
}

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r << 16 | g << 8 | b;
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", value);
    return text;
}

TEST(HalfToFloat, GivesExactValues) {
    const struct {
        uint16_t half;
        float value;
    } cases[] = {{0x0000, 0.0f},
                 {0x0001, 5.9604644775390625e-08f},
                 {0x03FF, 6.09755516052246094e-05f},
                 {0x0400, 6.103515625e-05f},
                 {0x3C00, 1.0f},
                 {0x3C01, 1.0009765625f},
                 {0x4248, 3.140625f},
                 {0x7BFF, 65504.0f},
                 {0xC000, -2.0f},
                 {0x8001, -5.9604644775390625e-08f}};
    for (const auto& c : cases)
        EXPECT_EQ(HalfToFloat(c.half), c.value) << std::hex << c.half;
    EXPECT_TRUE(std::isinf(HalfToFloat(0x7C00)) && HalfToFloat(0x7C00) > 0);
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
    EXPECT_TRUE(std::isnan(HalfToFloat(0xFC01)));
}

// What the system shows of SDR content (every code, at every white level) comes back exactly,
// also when its compositor rounds the 16-bit value one step the other way.
TEST(ScRgbToSrgb, SdrContentComesBackExactlyAtEveryWhiteLevel) {
    for (const uint32_t level : EveryWhiteLevel()) {
        const ScRgbToSrgb conversion(level);
        for (int v = 0; v < 256; ++v) {
            const uint16_t half = SdrCodeAsScRgb(v, level);
            const uint32_t grey = Rgb(v, v, v);
            ASSERT_EQ(conversion.Pixel(half, half, half), grey) << "level " << level << " v " << v;
            if (half > 0) {
                ASSERT_EQ(conversion.Pixel(half - 1, half - 1, half - 1), grey)
                    << "level " << level << " v " << v << " one step below";
            }
            ASSERT_EQ(conversion.Pixel(half + 1, half + 1, half + 1), grey)
                << "level " << level << " v " << v << " one step above";
            // Channels apart: each keeps its own code.
            const int g = 255 - v, b = (v * 7 + 3) % 256;
            ASSERT_EQ(conversion.Pixel(half, SdrCodeAsScRgb(g, level), SdrCodeAsScRgb(b, level)),
                      Rgb(v, g, b))
                << "level " << level << " v " << v;
        }
    }
}

TEST(ScRgbToSrgb, NegativesNanAndInfinityClamp) {
    const uint16_t minusOne = 0xBC00, minusInfinity = 0xFC00, nan = 0x7E00, negativeNan = 0xFE00;
    const uint16_t infinity = 0x7C00, largest = 0x7BFF;
    for (const uint32_t level : {1000u, 2500u, 6000u}) {
        const ScRgbToSrgb conversion(level);
        const uint16_t mid = SdrCodeAsScRgb(128, level);
        EXPECT_EQ(conversion.Pixel(minusOne, minusInfinity, 0x8001), 0u);
        EXPECT_EQ(conversion.Pixel(nan, negativeNan, 0x7C01), 0u);
        EXPECT_EQ(conversion.Pixel(nan, mid, minusOne), Rgb(0, 128, 0));
        EXPECT_EQ(conversion.Pixel(mid, mid, nan), Rgb(128, 128, 0));
        EXPECT_EQ(conversion.Pixel(infinity, infinity, infinity), Rgb(255, 255, 255));
        EXPECT_EQ(conversion.Pixel(infinity, 0, 0), conversion.Pixel(largest, 0, 0));
        EXPECT_EQ(conversion.Pixel(infinity, nan, mid), conversion.Pixel(largest, 0, mid));
    }
}

// The 16-bit float of `value` times 2^exponent, exactly (the value is a normal half and stays
// one, or becomes 0 below the normal range).
uint16_t TimesPowerOfTwo(uint16_t value, int exponent) {
    if (value == 0)
        return 0;
    const int biased = (value >> 10) + exponent;
    return biased <= 0 ? 0 : static_cast<uint16_t>((value & 0x3FF) | biased << 10);
}

struct Ray {
    const char* name;
    int shift[3];     // each channel is the brightest one halved this many times (-1: zero)
    int largestStep;  // in codes, per step of the brightest channel
};

// Brighter and brighter copies of one colour, from half of SDR white to the largest value: every
// channel's code never falls and never jumps (at most one code per step of the brightest
// channel), through white and the whole roll-off; coloured highlights head for white without
// being clipped there. Green is the one exception, and the rule's own: just above white its red
// channel (dark, in a colour of luminance 0.78, so k = 3.5) climbs 1.12 codes per 2^-10 step of
// green, so its rounded code now and then moves by two.
TEST(ScRgbToSrgb, RollOffAboveWhiteIsMonotonicAndContinuous) {
    const Ray rays[] = {{"grey", {0, 0, 0}, 1},  {"red", {0, -1, -1}, 1},  {"orange", {0, 1, 3}, 1},
                        {"green", {3, 0, 1}, 2}, {"blue", {-1, -1, 0}, 1}, {"pale", {1, 0, 0}, 1}};
    for (const uint32_t level : {1000u, 2000u, 3000u, 4500u, 6000u}) {
        const ScRgbToSrgb conversion(level);
        for (const Ray& ray : rays) {
            uint32_t previous = 0;
            bool first = true;
            const uint16_t start = SdrCodeAsScRgb(188, level);  // half of white's light
            for (uint16_t top = start; top <= 0x7BFF; ++top) {
                uint16_t channel[3];
                for (int i = 0; i < 3; ++i)
                    channel[i] = ray.shift[i] < 0 ? 0 : TimesPowerOfTwo(top, -ray.shift[i]);
                const uint32_t colour = conversion.Pixel(channel[0], channel[1], channel[2]);
                if (!first) {
                    for (int shift = 0; shift < 24; shift += 8) {
                        const int now = int(colour >> shift & 0xFF);
                        const int before = int(previous >> shift & 0xFF);
                        ASSERT_GE(now, before)
                            << ray.name << " level " << level << " at " << std::hex << top << ": "
                            << Hex(previous) << " then " << Hex(colour);
                        ASSERT_LE(now - before, ray.largestStep)
                            << ray.name << " level " << level << " at " << std::hex << top << ": "
                            << Hex(previous) << " then " << Hex(colour);
                    }
                }
                previous = colour;
                first = false;
            }
        }
        // Four times SDR white in red: its hue kept, lighter, not a white patch.
        const uint32_t red = conversion.Pixel(reference::NearestHalf(4.0 * level / 1000), 0, 0);
        EXPECT_EQ(red >> 16, 255u);
        EXPECT_GT(red & 0xFF, 0u);
        EXPECT_LT(red & 0xFF, 200u);
        EXPECT_EQ(red & 0xFF, red >> 8 & 0xFF);
    }
}

// Colours above white keep their hue on the way to white: their channels keep their order (equal
// ones stay equal), the brightest is 255 and the others stay below it. Clipping each channel at
// white instead turns all three into white or near-white patches (orange at 4x white FFFFFE).
// The codes are worked out from the rule with a calculator and are the same at every white
// level, the rule being relative to white. Orange (1, 1/2, 1/8) at 4x white, for one:
// w = (1, .5, .125), Y = .579225, t = 3Y / ((1 - Y) + 3Y) = .80505, linear light
// w + t (1 - w) = (1, .90253, .82942), sRGB codes 255, 243.7, 234.8.
TEST(ScRgbToSrgb, ColoursAboveWhiteKeepTheirHue) {
    const struct {
        const char* name;
        double ratio[3];  // each channel relative to the brightest one
        double timesWhite;
        uint32_t expected;
    } cases[] = {
        {"orange", {1, 0.5, 0.125}, 2, 0xFFE6D0}, {"orange", {1, 0.5, 0.125}, 4, 0xFFF4EB},
        {"cyan", {0.125, 1, 1}, 2, 0xECFFFF},     {"cyan", {0.125, 1, 1}, 4, 0xF8FFFF},
        {"azure", {0, 0.5, 1}, 4, 0xD9EDFF},      {"pale", {1, 0.75, 0.75}, 4, 0xFFFDFD},
        {"pale", {1, 0.75, 0.75}, 8, 0xFFFEFE},
    };
    for (const uint32_t level : {1000u, 2500u, 6000u}) {
        const ScRgbToSrgb conversion(level);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(c.timesWhite)) +
                         "x white, level " + std::to_string(level));
            uint16_t halves[3];
            for (int i = 0; i < 3; ++i)
                halves[i] = reference::NearestHalf(c.ratio[i] * c.timesWhite * level / 1000);
            const uint32_t colour = conversion.Pixel(halves[0], halves[1], halves[2]);
            EXPECT_EQ(Hex(colour), Hex(c.expected));
            EXPECT_NE(colour, 0xFFFFFFu);
            int code[3];
            for (int i = 0; i < 3; ++i)
                code[i] = int(colour >> (16 - 8 * i) & 0xFF);
            for (int i = 0; i < 3; ++i) {
                for (int j = i + 1; j < 3; ++j) {
                    if (c.ratio[i] > c.ratio[j])
                        EXPECT_GT(code[i], code[j]) << "channels " << i << " and " << j;
                    else if (c.ratio[i] < c.ratio[j])
                        EXPECT_LT(code[i], code[j]) << "channels " << i << " and " << j;
                    else
                        EXPECT_EQ(code[i], code[j]) << "channels " << i << " and " << j;
                }
            }
        }
    }
}

// A frame of 3 x 2 pixels A B C / D E F, each a different SDR colour, for every rotation.
TEST(ScRgbToSrgb, FrameComesOutUpright) {
    const uint32_t level = 2400;
    const uint32_t colours[6] = {Rgb(10, 20, 30), Rgb(200, 0, 0),     Rgb(0, 200, 0),
                                 Rgb(0, 0, 200),  Rgb(255, 255, 255), Rgb(90, 45, 180)};
    const int64_t frameStride = 3 * 8 + 8;  // rows padded as a mapped texture's may be
    std::vector<uint8_t> frameBytes(2 * frameStride, 0xEE);
    for (int i = 0; i < 6; ++i) {
        uint8_t* pixel = frameBytes.data() + (i / 3) * frameStride + (i % 3) * 8;
        const uint16_t channels[4] = {SdrCodeAsScRgb(int(colours[i] >> 16), level),
                                      SdrCodeAsScRgb(int(colours[i] >> 8 & 0xFF), level),
                                      SdrCodeAsScRgb(int(colours[i] & 0xFF), level), 0x3C00};
        std::memcpy(pixel, channels, sizeof channels);
    }
    const HalfFloatFrame frame{frameBytes.data(), 3, 2, frameStride};
    const struct {
        FrameRotation rotation;
        int width, height;
        const char* upright;  // the frame's pixels by letter, row by row
    } cases[] = {{FrameRotation::identity, 3, 2, "ABCDEF"},
                 {FrameRotation::rotate90, 2, 3, "DAEBFC"},
                 {FrameRotation::rotate180, 3, 2, "FEDCBA"},
                 {FrameRotation::rotate270, 2, 3, "CFBEAD"}};
    const ScRgbToSrgb conversion(level);
    for (const auto& c : cases) {
        const int64_t step = c.width * 4 + 4;
        std::vector<uint8_t> picture(c.height * step, 0x55);
        conversion.Frame(frame, c.rotation, {picture.data(), step, c.width, c.height});
        for (int i = 0; i < c.width * c.height; ++i) {
            const uint8_t* pixel = picture.data() + (i / c.width) * step + (i % c.width) * 4;
            const uint32_t expected = colours[c.upright[i] - 'A'];
            EXPECT_EQ(Rgb(pixel[2], pixel[1], pixel[0]), expected)
                << "rotation " << int(c.rotation) << " pixel " << i;
            EXPECT_EQ(pixel[3], 0);
        }
        for (int y = 0; y < c.height; ++y)  // the rows' padding is left alone
            EXPECT_EQ(picture[y * step + c.width * 4], 0x55);
    }
    std::vector<uint8_t> wrong(3 * 2 * 4);
    EXPECT_THROW(conversion.Frame(frame, FrameRotation::rotate90, {wrong.data(), 12, 3, 2}),
                 std::invalid_argument);
}

}  // namespace
}  // namespace quirtle
