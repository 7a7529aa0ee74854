// PNG writing of the screenshot corpus: our encoder against libpng writing the same image with
// the same structure (level 7, Sub filter on every row, default strategy, 65535-byte IDAT
// chunks), timed in alternation within each iteration (CPU time) so that load from other
// work on the machine hits both alike. A third timing, our compressor alone over the very same
// filtered scanlines, gives the share of our time spent outside our compressor (filtering, row
// handling, CRC, output).
#include <benchmark/benchmark.h>
#include <png.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "bench/corpus.h"
#include "system/byte_sink.h"
#include "png/idat_compressor.h"
#include "png/png_object.h"

namespace {

using quirtle::MemorySink;
using quirtle::PixelView;
using quirtle::TPNGObject;
using quirtle::bench::CorpusImage;

constexpr int kLevel = 7;
constexpr size_t kIdatBytes = 65535;

void AppendToVector(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void NoFlush(png_structp) {}

// The plain library call: libpng with the structure our files have.
void LibpngWrite(const PixelView& bgr, std::vector<uint8_t>& out) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "libpng failed\n");
        std::abort();
    }
    png_set_write_fn(png, &out, AppendToVector, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bgr.width),
                 static_cast<png_uint_32>(bgr.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, kLevel);
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    png_set_compression_buffer_size(png, kIdatBytes);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int32_t y = 0; y < bgr.height; ++y) {
        png_write_row(png, bgr.Row(y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

// The filtered scanlines inside our file: what deflate is given.
std::vector<uint8_t> FilteredScanlines(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> stream;
    for (size_t pos = 8; pos + 12 <= file.size();) {
        const uint32_t length = uint32_t{file[pos]} << 24 | uint32_t{file[pos + 1]} << 16 |
                                uint32_t{file[pos + 2]} << 8 | file[pos + 3];
        if (std::equal(file.begin() + pos + 4, file.begin() + pos + 8, "IDAT")) {
            stream.insert(stream.end(), file.begin() + pos + 8, file.begin() + pos + 8 + length);
        }
        pos += 12 + length;
    }
    std::vector<uint8_t> scanlines(64u << 20);
    uLongf size = scanlines.size();
    if (uncompress(scanlines.data(), &size, stream.data(), stream.size()) != Z_OK) {
        std::fprintf(stderr, "our image data does not inflate\n");
        std::abort();
    }
    scanlines.resize(size);
    return scanlines;
}

// Our compressor alone (libdeflate at the level ours uses for zlib level 7, one call), with
// the output dropped.
void DeflateOnly(const std::vector<uint8_t>& scanlines, std::vector<uint8_t>& buffer) {
    static libdeflate_compressor* const compressor =
        libdeflate_alloc_compressor(quirtle::LibdeflateLevelFor(kLevel, scanlines.size()));
    if (buffer.size() < libdeflate_deflate_compress_bound(compressor, scanlines.size())) {
        buffer.resize(libdeflate_deflate_compress_bound(compressor, scanlines.size()));
    }
    libdeflate_deflate_compress(compressor, scanlines.data(), scanlines.size(), buffer.data(),
                                buffer.size());
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// CPU time of the process (the benchmark runs on one thread): on a shared, loaded machine wall
// time mostly measures the others.
double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

template <class F>
double Seconds(F&& f) {
    const double start = CpuSeconds();
    f();
    return CpuSeconds() - start;
}

void PngBench(benchmark::State& state, const CorpusImage* image) {
    TPNGObject png;
    png.AssignBitmap(image->pixels.view);
    MemorySink ours;
    ours.buffer.reserve(image->pixels.bytes.size() + (1 << 20));
    std::vector<uint8_t> plain;
    plain.reserve(ours.buffer.capacity());
    png.SaveToStream(ours);
    LibpngWrite(image->pixels.view, plain);
    const std::vector<uint8_t> scanlines = FilteredScanlines(ours.buffer);
    std::vector<uint8_t> deflateBuffer(kIdatBytes);

    auto runOurs = [&] {
        ours.buffer.clear();
        png.SaveToStream(ours);
        benchmark::DoNotOptimize(ours.buffer.data());
    };
    auto runPlain = [&] {
        LibpngWrite(image->pixels.view, plain);
        benchmark::DoNotOptimize(plain.data());
    };
    auto runDeflate = [&] {
        DeflateOnly(scanlines, deflateBuffer);
        benchmark::DoNotOptimize(deflateBuffer.data());
    };

    // Each iteration times all three back to back, so a ratio within one iteration sees the same
    // machine load on both sides; the medians of those ratios are reported.
    std::vector<double> ratios, outside, floors;
    double oursBest = std::numeric_limits<double>::max(), plainBest = oursBest;
    int turn = 0;
    for (auto _ : state) {
        // Rotate the order so that no side always runs first (warm caches, clock ramps).
        double o = 0, p = 0, d = 0;
        for (int k = 0; k < 3; ++k) {
            switch ((turn + k) % 3) {
                case 0:
                    o = Seconds(runOurs);
                    break;
                case 1:
                    p = Seconds(runPlain);
                    break;
                default:
                    d = Seconds(runDeflate);
                    break;
            }
        }
        ++turn;
        state.SetIterationTime(o);
        ratios.push_back(o / p);
        outside.push_back(1.0 - d / o);
        floors.push_back(d / p);
        oursBest = std::min(oursBest, o);
        plainBest = std::min(plainBest, p);
    }
    state.counters["ours_ms"] = oursBest * 1e3;
    state.counters["libpng_ms"] = plainBest * 1e3;
    state.counters["ratio"] = Median(ratios);
    state.counters["outside_deflate"] = Median(outside);
    // Deflate alone over libpng: what an encoder that spent nothing outside deflate would reach.
    state.counters["floor"] = Median(floors);
    state.counters["ours_bytes"] = static_cast<double>(ours.buffer.size());
    state.counters["libpng_bytes"] = static_cast<double>(plain.size());
    state.counters["identical"] = ours.buffer == plain ? 1 : 0;
    // Our compressor is not zlib: its files may differ, but not grow by more than half a percent.
    if (ours.buffer.size() > plain.size() + plain.size() / 200) {
        state.SkipWithError("our file is more than 0.5% larger than libpng's");
    }
}

// Console output plus a closing table of the medians.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
                continue;
            }
            if (run.counters.count("ratio") == 0) {
                continue;
            }
            Row& row = rows_[run.run_name.function_name];
            for (const char* key :
                 {"ratio", "outside_deflate", "floor", "ours_bytes", "libpng_bytes", "identical"}) {
                row[key] = run.counters.at(key).value;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf(
            "\nmedians of per-iteration ratios (median over repetitions):\n"
            "  ratio: ours / libpng; floor: our compressor alone / libpng, the best an encoder "
            "with it\n"
            "  can reach; outside: share of our time spent outside the compressor\n");
        for (const auto& [name, row] : rows_) {
            std::printf("  %-22s ratio %.3f  floor %.3f  outside %5.1f%%  %9.0f vs %9.0f bytes%s\n",
                        name.c_str(), row.at("ratio"), row.at("floor"),
                        row.at("outside_deflate") * 100, row.at("ours_bytes"),
                        row.at("libpng_bytes"), row.at("identical") == 1 ? "  (identical)" : "");
        }
    }

  private:
    using Row = std::map<std::string, double>;
    std::map<std::string, Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string whyEmpty;
    const std::vector<CorpusImage> corpus = quirtle::bench::LoadCorpus(&whyEmpty);
    if (corpus.empty()) {
        std::printf("png_bench: skipped, %s\n", whyEmpty.c_str());
        return 0;
    }
    for (const CorpusImage& image : corpus) {
        benchmark::RegisterBenchmark(("Png/" + image.name).c_str(), PngBench, &image)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0)
            ->Repetitions(3);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
