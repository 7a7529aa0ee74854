// The overlay's dimming pass (-64 over a whole screen picture, 24 bits) against a plain per-byte
// clamp loop over the same bytes and against a memcpy of them. The corpus's screenshots are the
// pictures; each iteration alternates -64 and +64 so the values stay in range instead of sinking
// to 0. 32-bit pictures are converted to 24 bits before the pass (the Windows benchmark times
// that); here the 32-bit rows are covered by the same byte pass over their four channels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench/corpus.h"
#include "overlay/brightness.h"

namespace {

using quirtle::PixelRows24;

struct Screen {
    std::vector<uint8_t> bytes;  // bottom-up, rows padded to 4 bytes
    int32_t width = 0, height = 0;
    int64_t stride = 0;
};

// A screenshot of the corpus at this size and depth (24: as held; 32: a reserved byte added).
Screen CorpusScreen(int32_t width, int32_t height, int bits) {
    static const std::vector<quirtle::bench::CorpusImage> corpus = [] {
        std::string why;
        return quirtle::bench::LoadCorpus(&why);
    }();
    Screen screen{{}, width, height, quirtle::DibRowStride(width, bits)};
    screen.bytes.resize(static_cast<size_t>(screen.stride * height));
    for (const auto& image : corpus) {
        const auto& view = image.pixels.view;
        if (view.width != width || view.height != height || view.bitsPerPixel != 24)
            continue;
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* from = view.Row(y);
            uint8_t* to = screen.bytes.data() + (height - 1 - y) * screen.stride;
            for (int32_t x = 0; x < width; ++x)
                std::memcpy(to + x * (bits / 8), from + x * 3, 3);
        }
        return screen;
    }
    // No corpus: a noisy picture of the same size.
    uint32_t state = 12345;
    for (auto& b : screen.bytes)
        b = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 16);
    return screen;
}

// The plain loop the pass is measured against: one clamp per byte, not vectorised by the
// compiler (which would otherwise turn it into the SIMD pass it stands in contrast to).
__attribute__((optimize("no-tree-vectorize"))) void PlainClamp(uint8_t* bytes, size_t count,
                                                               int delta) {
    for (size_t i = 0; i < count; ++i) {
        const int v = bytes[i] + delta;
        bytes[i] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
}

void Ours(benchmark::State& state) {
    const auto width = static_cast<int32_t>(state.range(0));
    const auto height = static_cast<int32_t>(state.range(1));
    const int bits = static_cast<int>(state.range(2));
    Screen screen = CorpusScreen(width, height, bits);
    int delta = -64;
    for (auto _ : state) {
        if (bits == 24) {
            const PixelRows24 rows{screen.bytes.data() + (height - 1) * screen.stride,
                                   -screen.stride, width, height};
            quirtle::ChangeBrightness(rows, 0, 0, width, height, delta);
        } else {
            quirtle::AddSaturated(screen.bytes.data(), screen.bytes.size(), delta);
        }
        benchmark::ClobberMemory();
        delta = -delta;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(screen.bytes.size()));
}

void PlainLoop(benchmark::State& state) {
    const auto width = static_cast<int32_t>(state.range(0));
    const auto height = static_cast<int32_t>(state.range(1));
    const int bits = static_cast<int>(state.range(2));
    Screen screen = CorpusScreen(width, height, bits);
    int delta = -64;
    for (auto _ : state) {
        PlainClamp(screen.bytes.data(), screen.bytes.size(), delta);
        benchmark::ClobberMemory();
        delta = -delta;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(screen.bytes.size()));
}

void Memcpy(benchmark::State& state) {
    Screen screen =
        CorpusScreen(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
                     static_cast<int>(state.range(2)));
    std::vector<uint8_t> target(screen.bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), screen.bytes.data(), screen.bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(screen.bytes.size()));
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (const int bits : {24, 32}) {
        b->Args({1920, 1080, bits});
        b->Args({3840, 2160, bits});
    }
    b->ArgNames({"w", "h", "bits"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Ours)->Apply(Sizes);
BENCHMARK(PlainLoop)->Apply(Sizes);
BENCHMARK(Memcpy)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
