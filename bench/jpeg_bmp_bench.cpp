// JPEG and BMP writing of screen-sized frames: our writers against the plain library call with
// the same settings on the same pixels, timed in alternation within each iteration so that load
// from other work on the machine hits both sides alike. The reported figure is the ratio.
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "bench/plain_jpeg.h"
#include "system/byte_sink.h"
#include "pixels/pixel_view.h"
#include "save/bmp_writer.h"
#include "save/jpeg_writer.h"

namespace {

using quirtle::bench::PlainJpeg;

using quirtle::MemorySink;
using quirtle::PixelBuffer;
using quirtle::PixelView;

// A named input picture. The registered benchmarks keep its address, so a Frame has to stay in
// place until the run has ended.
struct Frame {
    std::string name;
    PixelBuffer pixels;  // bottom-up, as GetDIBits delivers a screen capture
};

// Unsigned arithmetic wraps, and there is no state: the same two numbers give the same result in
// every run, so the generated pictures are repeatable.
uint32_t Hash(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
}

// The limits come first because converting a double outside the byte range is undefined; what
// remains is truncated, so 99.9 gives 99, and 260.3 gives 255.
uint8_t Clamp(double v) {
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

struct Rgb {
    uint8_t r, g, b;
};

// A desktop: taskbar, a window with title bar, toolbar and side list, paragraphs of small
// glyphs on white, and a photo-like panel with smooth shading and grain.
Rgb DesktopPixel(int x, int y, int width, int height) {
    // At 1920x1080 the taskbar starts at row 1040, the title bar ends at 27, the toolbar at 63,
    // the list at column 320, and the photo begins at column 1200.
    const int taskbarTop = height - height / 27;
    const int titleBottom = height / 40;
    const int toolbarBottom = titleBottom + height / 30;
    const int listRight = width / 6;
    const int photoLeft = width * 5 / 8;
    // The first matching region wins, so the three horizontal bars span the full width and the
    // columns tested later exist only between toolbar and taskbar.
    if (y >= taskbarTop) {
        const bool icon = (x % 48) > 10 && (x % 48) < 38 && y > taskbarTop + 6 && y < height - 6;
        // The remainder keeps red within 60 to 239, so it fits a byte: at x = 192 it is 60 + 4 *
        // 53 % 180 = 92.
        return icon ? Rgb{uint8_t(60 + (x / 48) * 53 % 180), 120, 200} : Rgb{32, 32, 40};
    }
    if (y < titleBottom)
        return Rgb{31, 78, 121};
    if (y < toolbarBottom) {
        const bool button = (x % 36) > 6 && (x % 36) < 30 && (y - titleBottom) % 32 > 6;
        return button ? Rgb{210, 214, 220} : Rgb{240, 240, 240};
    }
    // Both hashes take the cell and line number, not the pixel, so all pixels of a 7-wide cell
    // agree on its shape. Column 6 and the rows from 10 on are gaps, and about one cell in six
    // stays blank like a word space. Five bits of the shape then switch the left, right, top,
    // middle and bottom strokes.
    const auto glyph = [&](int gx, int gy, int lineHeight) {
        const int row = gy % lineHeight;
        const int cell = gx / 7;
        const int cx = gx % 7;
        if (row >= 10 || cx == 6 || Hash(uint32_t(cell), uint32_t(gy / lineHeight)) % 6 == 0) {
            return false;
        }
        const uint32_t shape = Hash(uint32_t(cell) * 31u, uint32_t(gy / lineHeight));
        return (cx == 0 && (shape & 1)) || (cx == 5 && (shape & 2)) || (row == 0 && (shape & 4)) ||
               (row == 5 && (shape & 8)) || (row == 9 && (shape & 16));
    };
    if (x < listRight) {
        return glyph(x, y, 22) && x % 200 < 150 ? Rgb{40, 40, 40} : Rgb{246, 246, 246};
    }
    if (x >= photoLeft) {
        const double fx = x, fy = y;
        // Whole steps from -5 to 5, added alike to all three channels, so the grain changes
        // brightness and not hue until a channel is clamped.
        const double grain = double(Hash(uint32_t(x), uint32_t(y)) % 11) - 5.0;
        return Rgb{Clamp(120 + 90 * std::sin(fx / 47) * std::cos(fy / 71) + grain),
                   Clamp(110 + 70 * std::cos((fx + fy) / 83) + grain),
                   Clamp(90 + 60 * std::sin(fy / 39) + grain)};
    }
    // The 18 must match the line height given to glyph below, so that a blank line (6, 13, 20 and
    // so on) removes whole rows of glyphs.
    const int paragraphLine = (y - toolbarBottom) / 18;
    const bool blankLine = paragraphLine % 7 == 6;
    return !blankLine && glyph(x - listRight, y - toolbarBottom, 18) ? Rgb{20, 20, 20}
                                                                     : Rgb{255, 255, 255};
}

PixelBuffer Generated(int width, int height, int depth) {
    PixelBuffer frame(width, height, depth);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = frame.MutableRow(y);
        for (int x = 0; x < width; ++x) {
            const Rgb c = DesktopPixel(x, y, width, height);
            uint8_t* p = row + x * (depth / 8);
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
            // A 24-bit pixel has no fourth byte: writing it would spill into the next pixel or
            // past the row's last one.
            if (depth == 32)
                p[3] = 0;
        }
    }
    return frame;
}

// A corpus screenshot as 32-bit blue-green-red-x rows; empty when the file cannot be read.
PixelBuffer FromCorpus(const std::string& file) {
    // libpng requires the structure to be zeroed, with the version set, before reading begins.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string path = std::string(QUIRTLE_CORPUS_DIR) + "/" + file;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // Set between the two read calls, this makes libpng convert whatever the file holds to four
    // bytes per pixel; a file without alpha gets 255 in the fourth, where Generated writes 0.
    image.format = PNG_FORMAT_BGRA;
    PixelBuffer frame(int32_t(image.width), int32_t(image.height), 32);
    // A negative stride asks libpng for bottom-up rows; it still takes the buffer's start.
    const auto stride = png_int_32(frame.view.stride);
    if (!png_image_finish_read(&image, nullptr, frame.bytes.data(), -stride, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return frame;
}

// The least a BMP file costs: its 54 header bytes and the pixel array copied out once.
void PlainBmp(const PixelView& frame, MemorySink& out) {
    // Everything after the two letters stays zero: the header only has to cost its bytes, the
    // result is not a readable picture.
    uint8_t header[54] = {'B', 'M'};
    out.Write(header, sizeof header);
    // The single write includes row padding and relies on a positive stride, with pixels at the
    // lowest address.
    out.Write(frame.pixels, size_t(frame.stride) * size_t(frame.height));
}

template <class Work>
double Seconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times ours and plain alternately, starting with each in turn; the benchmark's own time is
// ours, the counters give both best times and the ratio of the totals.
template <class Ours, class Plain>
void Paired(benchmark::State& state, Ours ours, Plain plain) {
    double oursTotal = 0, plainTotal = 0;
    double oursBest = std::numeric_limits<double>::max(), plainBest = oursBest;
    bool oursFirst = true;
    for (auto _ : state) {
        double o, p;
        if (oursFirst) {
            o = Seconds(ours);
            p = Seconds(plain);
        } else {
            p = Seconds(plain);
            o = Seconds(ours);
        }
        oursFirst = !oursFirst;
        // UseManualTime makes the library count only this value, so the plain call lengthens the
        // run without entering the reported time.
        state.SetIterationTime(o);
        oursTotal += o;
        plainTotal += p;
        oursBest = std::min(oursBest, o);
        plainBest = std::min(plainBest, p);
    }
    state.counters["ours_ms"] = oursBest * 1e3;
    state.counters["plain_ms"] = plainBest * 1e3;
    // Totals give slow iterations more weight: 10 and 30 against 10 and 20 is 40 / 30 = 1.333, not
    // the mean ratio 1.25. The best times may stem from different iterations, so their quotient
    // can differ from this.
    state.counters["ratio"] = oursTotal / plainTotal;
}

void JpegBench(benchmark::State& state, const Frame* frame) {
    // Both outputs live outside the timed work, so once grown they keep their capacity for later
    // iterations.
    MemorySink sink;
    std::vector<uint8_t> plain;
    Paired(
        state,
        [&] {
            sink.buffer.clear();
            quirtle::SaveJpeg(frame->pixels.view, sink);
            benchmark::DoNotOptimize(sink.buffer.data());
        },
        [&] {
            PlainJpeg(frame->pixels.view, plain);
            benchmark::DoNotOptimize(plain.data());
        });
    // Compares what the last iteration left on each side; a single differing byte turns the result
    // into an error, since the ratio only means something for equal work.
    if (sink.buffer != plain)
        state.SkipWithError("our file differs from libjpeg's");
}

void BmpBench(benchmark::State& state, const Frame* frame) {
    MemorySink ours, plain;
    // Reserved before timing, with room for headers, so that neither side pays for growing its
    // buffer. The two outputs are not compared, as PlainBmp leaves its header mostly zero.
    ours.buffer.reserve(frame->pixels.bytes.size() + 2048);
    plain.buffer.reserve(frame->pixels.bytes.size() + 2048);
    Paired(
        state,
        [&] {
            ours.buffer.clear();
            quirtle::SaveBmp(frame->pixels.view, ours);
            benchmark::DoNotOptimize(ours.buffer.data());
        },
        [&] {
            plain.buffer.clear();
            PlainBmp(frame->pixels.view, plain);
            benchmark::DoNotOptimize(plain.buffer.data());
        });
}

// Console output plus a closing table of the median ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto ratio = run.counters.find("ratio");
            if (ratio == run.counters.end())
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            // Single repetitions store their ratio too; the median is reported after them and
            // overwrites it. Without repetitions the only run's ratio stays.
            ratios_[run.run_name.function_name] = ratio->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nours / plain library call (median of repetitions, 1.00 = no overhead)\n");
        for (const auto& [name, ratio] : ratios_) {
            std::printf("  %-40s %.3f  (%+.1f%%)\n", name.c_str(), ratio, (ratio - 1) * 100);
        }
    }

  private:
    std::map<std::string, double> ratios_;
};

}  // namespace

int main(int argc, char** argv) {
    // Each frame has its own allocation, so the addresses registered below survive the vector's
    // growth.
    std::vector<std::unique_ptr<Frame>> frames;
    for (const int depth : {32, 24}) {
        for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
            frames.push_back(std::make_unique<Frame>(Frame{"desktop_" + std::to_string(w) + "x" +
                                                               std::to_string(h) + "_" +
                                                               std::to_string(depth) + "bit",
                                                           Generated(w, h, depth)}));
        }
    }
    for (const char* file : {"docs_1080.png", "dash_1080.png", "photo_1080.png", "docs_4k.png"}) {
        PixelBuffer pixels = FromCorpus(file);
        // A corpus picture that could not be read is left out, and the run goes on with the
        // others.
        if (pixels.bytes.empty())
            continue;
        std::string name = file;
        // Cuts the four characters of the extension: docs_1080.png becomes corpus_docs_1080_32bit.
        name = "corpus_" + name.substr(0, name.size() - 4) + "_32bit";
        frames.push_back(std::make_unique<Frame>(Frame{name, std::move(pixels)}));
    }
    for (const auto& frame : frames) {
        benchmark::RegisterBenchmark(("Jpeg/" + frame->name).c_str(), JpegBench, frame.get())
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const auto& frame : frames) {
        benchmark::RegisterBenchmark(("Bmp/" + frame->name).c_str(), BmpBench, frame.get())
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    // Takes the library's own flags out of argv, so whatever remains is unknown and ends the
    // program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
