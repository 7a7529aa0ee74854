// The scRGB to sRGB conversion on any white level the system can report and any 16-bit floats:
// SDR content (as the system puts it on an HDR desktop, rounded one step either way) comes back
// exactly; NaN and negatives count as 0 and +Inf as the largest value; a brighter copy of a
// colour is never darker in any channel; a colour well above white comes out as the roll-off's
// rule, worked out apart, says; a whole frame, turned any way, holds exactly the pixels the
// per-pixel conversion gives.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "pixels/scrgb_to_srgb.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/pixels/scrgb_reference.h"

namespace quirtle::fuzz {
namespace {

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", value);
    return text;
}

bool CountsAsZero(uint16_t half) {
    return (half & 0x8000u) != 0 || half > 0x7C00;
}

uint16_t Sanitised(uint16_t half) {
    return CountsAsZero(half) ? 0 : half == 0x7C00 ? 0x7BFF : half;
}

void CheckSdrRoundTrip(FuzzedDataProvider& input, const ScRgbToSrgb& conversion, uint32_t level) {
    int codes[3];
    uint16_t halves[3];
    for (int i = 0; i < 3; ++i) {
        codes[i] = input.ConsumeIntegral<uint8_t>();
        halves[i] = reference::SdrCodeAsScRgb(codes[i], level);
        const int nudge = input.ConsumeIntegralInRange(-1, 1);
        if (halves[i] > 0 || nudge > 0)
            halves[i] = static_cast<uint16_t>(halves[i] + nudge);
    }
    const uint32_t expected =
        uint32_t(codes[0]) << 16 | uint32_t(codes[1]) << 8 | uint32_t(codes[2]);
    const uint32_t got = conversion.Pixel(halves[0], halves[1], halves[2]);
    FUZZ_CHECK(got == expected, "level " + std::to_string(level) + ": SDR " + Hex(expected) +
                                    " came back as " + Hex(got));
}

// A colour whose brightest channel is at least 1.25 times white: every channel within one code of
// the rule in doubles. The roll-off begins a hair above white (SDR white rounded one step up is
// still white), which near white moves a dark channel of a bright colour by many codes, but from
// a quarter above white on by under one.
void CheckRollOffRule(const uint16_t halves[3], uint32_t got, uint32_t level) {
    std::array<double, 3> light{};
    for (int i = 0; i < 3; ++i)
        light[i] = reference::HalfValue(halves[i]) * 1000.0 / level;
    if (std::max({light[0], light[1], light[2]}) < 1.25)
        return;
    const std::array<double, 3> codes = reference::RolledOffCodes(light);
    for (int i = 0; i < 3; ++i) {
        const long expected = std::lround(codes[i]);
        const long code = long(got >> (16 - 8 * i) & 0xFF);
        FUZZ_CHECK(code >= expected - 1 && code <= expected + 1,
                   "level " + std::to_string(level) + ": " + std::to_string(light[0]) + ", " +
                       std::to_string(light[1]) + ", " + std::to_string(light[2]) +
                       " times white gave " + Hex(got) + ", channel " + std::to_string(i) +
                       " should be " + std::to_string(expected));
    }
}

void CheckClampsAndBrighterCopy(FuzzedDataProvider& input, const ScRgbToSrgb& conversion,
                                uint32_t level) {
    uint16_t halves[3], clean[3];
    for (int i = 0; i < 3; ++i) {
        halves[i] = input.ConsumeIntegral<uint16_t>();
        clean[i] = Sanitised(halves[i]);
    }
    const uint32_t got = conversion.Pixel(halves[0], halves[1], halves[2]);
    const uint32_t sanitised = conversion.Pixel(clean[0], clean[1], clean[2]);
    FUZZ_CHECK(got == sanitised,
               "NaN, negatives or Inf not clamped: " + Hex(got) + " vs " + Hex(sanitised));
    if (clean[0] == 0 && clean[1] == 0 && clean[2] == 0)
        FUZZ_CHECK(got == 0, "no light gave " + Hex(got));
    CheckRollOffRule(clean, sanitised, level);

    // The same colour twice as bright (exact in 16-bit floats while it stays finite): no
    // channel darker.
    uint16_t brighter[3];
    for (int i = 0; i < 3; ++i) {
        const double doubled = HalfToFloat(clean[i]) * 2.0;
        if (doubled > 65504.0)
            return;
        brighter[i] = reference::NearestHalf(doubled);
    }
    const uint32_t after = conversion.Pixel(brighter[0], brighter[1], brighter[2]);
    for (int shift = 0; shift < 24; shift += 8)
        FUZZ_CHECK((after >> shift & 0xFF) >= (sanitised >> shift & 0xFF),
                   "twice as bright is darker: " + Hex(sanitised) + " then " + Hex(after));
}

void CheckFrame(FuzzedDataProvider& input, const ScRgbToSrgb& conversion) {
    const int32_t width = input.ConsumeIntegralInRange(0, 9);
    const int32_t height = input.ConsumeIntegralInRange(0, 7);
    const int64_t stride = width * 8 + input.ConsumeIntegralInRange(0, 3) * 8;
    const auto rotation = static_cast<FrameRotation>(input.ConsumeIntegralInRange(0, 3));
    std::vector<uint8_t> frameBytes(static_cast<size_t>(stride * height));
    for (auto& byte : frameBytes)
        byte = input.ConsumeIntegral<uint8_t>();
    const bool turned = rotation == FrameRotation::rotate90 || rotation == FrameRotation::rotate270;
    const int32_t uprightWidth = turned ? height : width, uprightHeight = turned ? width : height;
    const int64_t step = uprightWidth * 4 + 4;
    std::vector<uint8_t> picture(static_cast<size_t>(step * uprightHeight), 0xA5);
    conversion.Frame({frameBytes.data(), width, height, stride}, rotation,
                     {picture.data(), step, uprightWidth, uprightHeight});
    for (int32_t y = 0; y < uprightHeight; ++y) {
        FUZZ_CHECK(picture[size_t(y * step + uprightWidth * 4)] == 0xA5, "row padding written");
        for (int32_t x = 0; x < uprightWidth; ++x) {
            // The frame pixel shown at (x, y) of the upright picture.
            int32_t fx = x, fy = y;
            switch (rotation) {
                case FrameRotation::identity:
                    break;
                case FrameRotation::rotate90:
                    fx = y, fy = height - 1 - x;
                    break;
                case FrameRotation::rotate180:
                    fx = width - 1 - x, fy = height - 1 - y;
                    break;
                case FrameRotation::rotate270:
                    fx = width - 1 - y, fy = x;
                    break;
            }
            uint16_t channels[3];
            std::memcpy(channels, &frameBytes[size_t(fy * stride + fx * 8)], sizeof channels);
            const uint32_t expected = conversion.Pixel(channels[0], channels[1], channels[2]);
            const uint8_t* at = &picture[size_t(y * step + x * 4)];
            const uint32_t got = uint32_t(at[2]) << 16 | uint32_t(at[1]) << 8 | at[0];
            FUZZ_CHECK(got == expected && at[3] == 0,
                       "frame pixel " + std::to_string(x) + "," + std::to_string(y));
        }
    }
}

}  // namespace
}  // namespace quirtle::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quirtle;
    using namespace quirtle::fuzz;
    FuzzedDataProvider input(data, size);
    const uint32_t level = input.ConsumeIntegralInRange<uint32_t>(1000, 6000);
    const ScRgbToSrgb conversion(level);
    for (int round = 0; round < 8; ++round)
        CheckSdrRoundTrip(input, conversion, level);
    for (int round = 0; round < 8; ++round)
        CheckClampsAndBrighterCopy(input, conversion, level);
    CheckFrame(input, conversion);
    return 0;
}
