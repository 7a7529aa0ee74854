// The HDR screen conversion (scRGB 16-bit floats to 8-bit sRGB at the SDR white level) on
// 3840x2160 frames against the plain loop over the same frame: a memcpy of its bytes, and a
// scalar clamp of each channel to 8 bits (no white level, no sRGB curve), measured in the same run
// and reported as ratios (these machines are shared and noisy). Frames: a desktop of SDR content
// at 240 nits, the same with a tenth of it above white (a video or photo in HDR), and noise (the
// worst case for the tables' caches). Built in every preset; the Windows build runs under wine64
// with bench/run-windows.sh scrgb.
//   scrgb_ratios [rounds]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "grab/hdr_frame_bands.h"
#include "pixels/scrgb_to_srgb.h"

namespace {

using quirtle::BgrxRows;
using quirtle::HalfFloatFrame;
using quirtle::ScRgbToSrgb;

constexpr int32_t kWidth = 3840, kHeight = 2160;
constexpr uint32_t kWhiteLevel = 3000;  // 240 nits

struct Frame {
    std::string name;
    std::vector<uint16_t> halves;  // red, green, blue, alpha
};

// The 16-bit float nearest to a value (the benchmark's frames only need it roughly).
uint16_t ToHalf(float value) {
    if (value <= 6.2e-5f)
        return static_cast<uint16_t>(value * 16777216.0f + 0.5f);
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return static_cast<uint16_t>(
        std::min<uint32_t>(((bits + 0x1000) >> 13) - (112u << 10), 0x7BFF));
}

float SdrLinear(int code) {
    const double c = code / 255.0;
    return static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
}

std::vector<Frame> Frames() {
    std::vector<uint16_t> sdrHalf(256);
    for (int v = 0; v < 256; ++v)
        sdrHalf[size_t(v)] = ToHalf(SdrLinear(v) * kWhiteLevel / 1000.0f);
    uint32_t state = 2024;
    auto random = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
    std::vector<Frame> frames;
    // A desktop: flat windows, a gradient wallpaper, text-like noise in the windows.
    Frame desktop{"desktop", std::vector<uint16_t>(size_t(kWidth) * kHeight * 4)};
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            int r = x * 255 / kWidth, g = y * 255 / kHeight, b = 128;
            if ((x / 640 + y / 540) % 2 == 0) {
                r = g = b = 240;
                if (x % 640 > 40 && x % 640 < 600 && y % 24 < 12 && random() % 5 == 0)
                    r = g = b = 20;
            }
            uint16_t* p = &desktop.halves[(size_t(y) * kWidth + x) * 4];
            p[0] = sdrHalf[size_t(r)], p[1] = sdrHalf[size_t(g)], p[2] = sdrHalf[size_t(b)];
            p[3] = 0x3C00;
        }
    }
    Frame highlights{"highlights", desktop.halves};
    for (int32_t y = kHeight / 4; y < kHeight / 4 + kHeight / 5; ++y) {
        for (int32_t x = kWidth / 4; x < kWidth / 4 + kWidth / 2; ++x) {
            uint16_t* p = &highlights.halves[(size_t(y) * kWidth + x) * 4];
            const float bright = 1.0f + 9.0f * float(x - kWidth / 4) / float(kWidth / 2);
            p[0] = ToHalf(bright * kWhiteLevel / 1000.0f);
            p[1] = ToHalf(0.6f * bright * kWhiteLevel / 1000.0f);
            p[2] = ToHalf(0.2f * bright * kWhiteLevel / 1000.0f);
        }
    }
    Frame noise{"noise", desktop.halves};
    for (size_t i = 0; i < noise.halves.size(); i += 4) {
        for (int c = 0; c < 3; ++c)
            noise.halves[i + size_t(c)] = sdrHalf[random() & 0xFF];
    }
    frames.push_back(std::move(desktop));
    frames.push_back(std::move(highlights));
    frames.push_back(std::move(noise));
    return frames;
}

// The plain loop: each channel clamped to 0..1 and scaled to 8 bits, one pixel at a time.
__attribute__((optimize("no-tree-vectorize"))) void PlainClamp(const uint16_t* halves, uint8_t* out,
                                                               size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, halves += 4, out += 4) {
        for (int c = 0; c < 3; ++c) {
            const float v = quirtle::HalfToFloat(halves[c]);
            out[2 - c] = static_cast<uint8_t>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f);
        }
        out[3] = 0;
    }
}

template <typename Work>
double Seconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::vector<Frame> frames = Frames();
    std::vector<uint8_t> picture(size_t(kWidth) * kHeight * 4);
    std::vector<uint8_t> copy(size_t(kWidth) * kHeight * 8);
    const BgrxRows rows{picture.data(), kWidth * 4, kWidth, kHeight};
    std::printf("%-11s %10s %10s %10s %10s %10s %12s %12s\n", "frame", "ours_ms", "1thread_ms",
                "tables_ms", "clamp_ms", "memcpy_ms", "ours/clamp", "ours/memcpy");
    for (const Frame& frame : frames) {
        const HalfFloatFrame source{reinterpret_cast<const uint8_t*>(frame.halves.data()), kWidth,
                                    kHeight, kWidth * 8};
        std::vector<double> ours, single, tables, clamp, memcpyTimes, toClamp, toMemcpy;
        uint32_t sink = 0;
        for (int round = 0; round < rounds; ++round) {
            // Interleaved, so a noisy neighbour slows all three alike.
            const double tableTime = Seconds([] { const ScRgbToSrgb built(kWhiteLevel); });
            const double oursTime = Seconds([&] {
                const ScRgbToSrgb conversion(kWhiteLevel);
                quirtle::ConvertFrameSideBySide(conversion, source,
                                                quirtle::FrameRotation::identity, rows);
            });
            sink += picture[size_t(round) * 4097 % picture.size()];
            const double singleTime = Seconds([&] {
                const ScRgbToSrgb conversion(kWhiteLevel);
                conversion.Frame(source, quirtle::FrameRotation::identity, rows);
            });
            sink += picture[size_t(round) * 4099 % picture.size()];
            const double clampTime = Seconds(
                [&] { PlainClamp(frame.halves.data(), picture.data(), size_t(kWidth) * kHeight); });
            sink += picture[size_t(round) * 8191 % picture.size()];
            const double memcpyTime =
                Seconds([&] { std::memcpy(copy.data(), frame.halves.data(), copy.size()); });
            sink += copy[size_t(round) * 65537 % copy.size()];
            ours.push_back(oursTime);
            single.push_back(singleTime);
            tables.push_back(tableTime);
            clamp.push_back(clampTime);
            memcpyTimes.push_back(memcpyTime);
            toClamp.push_back(oursTime / clampTime);
            toMemcpy.push_back(oursTime / memcpyTime);
        }
        std::printf("%-11s %10.2f %10.2f %10.2f %10.2f %10.2f %12.2f %12.2f%s\n",
                    frame.name.c_str(), Median(ours) * 1e3, Median(single) * 1e3,
                    Median(tables) * 1e3, Median(clamp) * 1e3, Median(memcpyTimes) * 1e3,
                    Median(toClamp), Median(toMemcpy), sink == 1 ? " " : "");
    }
    std::printf(
        "ours_ms: one 3840x2160 frame converted as a capture does (its tables built, rows\n"
        "shared among up to 8 threads); 1thread_ms: the same on one thread\n");
    return 0;
}
