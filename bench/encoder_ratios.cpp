// The encoders as the shipped exe runs them, against the plain library calls on the same pixels:
// PNG (ours: filtering, libdeflate, chunks) against zlib's deflate at level 7 alone over the very
// same Sub-filtered scanlines, and the zlib stream sizes of both; JPEG against libjpeg called
// directly with our settings; BMP against writing its header and pixel array once. A small timing
// loop of its own (no benchmark library is built for Windows): each round times every side once,
// in an order that alternates from round to round, and the medians of the per-round
// ratios are printed, so load from other work on the machine hits both sides alike.
//
// Besides the corpus pictures it measures the screens drawn in code (bench/synthetic_screens.h):
// fine patterns, dialogs, toolbars, gradients, small regions and a 16-bit desktop. A picture whose
// zlib stream is more than 1% larger than zlib level 7's is marked, and the exit status says so.
//
//   encoder_ratios [rounds] [corpus folder]   (folder of <name>.ppm files; default 15 rounds)
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/plain_jpeg.h"
#include "bench/synthetic_screens.h"
#include "system/byte_sink.h"
#include "pixels/pixel_view.h"
#include "png/idat_compressor.h"
#include "png/png_object.h"
#include "save/bmp_writer.h"
#include "save/jpeg_writer.h"

namespace {

using quirtle::bench::PlainJpeg;

namespace fs = std::filesystem;
using quirtle::MemorySink;
using quirtle::PixelBuffer;
using quirtle::PixelView;

struct Frame {
    std::string name;
    PixelBuffer bgrx32;  // what a capture gives the encoders: 32 bits per pixel (16 for one)
};

// A binary PPM (P6, maxval 255), as ImageMagick writes it; false when it is anything else.
bool ReadPpm(const fs::path& path, Frame& frame) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    in.get();
    if (!in || magic != "P6" || maxval != 255 || width <= 0 || height <= 0) {
        return false;
    }
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    if (!in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()))) {
        return false;
    }
    frame.bgrx32 = PixelBuffer(width, height, 32);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = &rgb[size_t(y) * size_t(width) * 3];
        uint8_t* row32 = frame.bgrx32.MutableRow(y);
        for (int x = 0; x < width; ++x, src += 3) {
            row32[4 * x] = src[2];
            row32[4 * x + 1] = src[1];
            row32[4 * x + 2] = src[0];
            row32[4 * x + 3] = 0;
        }
    }
    return true;
}

std::vector<Frame> LoadCorpus(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".ppm") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Frame> frames;
    for (const fs::path& file : files) {
        Frame frame;
        frame.name = file.stem().string();
        if (ReadPpm(file, frame)) {
            frames.push_back(std::move(frame));
        } else {
            std::fprintf(stderr, "skipped %s: not a binary PPM\n", file.string().c_str());
        }
    }
    return frames;
}

// The zlib stream of a PNG file: its IDAT payloads joined.
std::vector<uint8_t> ImageDataStream(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> stream;
    for (size_t pos = 8; pos + 12 <= file.size();) {
        const uint32_t length = uint32_t{file[pos]} << 24 | uint32_t{file[pos + 1]} << 16 |
                                uint32_t{file[pos + 2]} << 8 | file[pos + 3];
        if (std::memcmp(&file[pos + 4], "IDAT", 4) == 0) {
            stream.insert(stream.end(), file.begin() + long(pos) + 8,
                          file.begin() + long(pos) + 8 + length);
        }
        pos += 12 + length;
    }
    return stream;
}

// zlib's inflate of our stream: the filtered scanlines that deflate is given.
std::vector<uint8_t> Inflated(const std::vector<uint8_t>& stream, size_t expected) {
    std::vector<uint8_t> out(expected);
    uLongf size = uLongf(out.size());
    if (uncompress(out.data(), &size, stream.data(), uLong(stream.size())) != Z_OK ||
        size != expected) {
        std::fprintf(stderr, "our image data does not inflate to the scanlines\n");
        std::exit(1);
    }
    return out;
}

// The plain library call for PNG image data: zlib level 7, default window and strategy.
size_t ZlibLevel7(const std::vector<uint8_t>& scanlines, std::vector<uint8_t>& out) {
    z_stream z{};
    deflateInit(&z, 7);
    z.next_in = const_cast<Bytef*>(scanlines.data());
    z.avail_in = uInt(scanlines.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int code = deflate(&z, Z_FINISH);
    const size_t size = z.total_out;
    deflateEnd(&z);
    if (code != Z_STREAM_END) {
        std::fprintf(stderr, "zlib did not finish\n");
        std::exit(1);
    }
    return size;
}

// Wall time: Wine counts thread CPU time in 10 ms steps, too coarse for one encoding. The
// alternating order and the medians of per-round ratios keep the machine's load out of the ratio.
double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct PairResult {
    double ratio;   // median of ours / plain per round
    double oursMs;  // medians of the times
    double plainMs;
};

// Ours and plain once per round, the one first that went second the round before. prepare, when
// given, runs untimed before each run of ours (it hands ours what a capture would).
PairResult Paired(
    int rounds, const std::function<void()>& ours, const std::function<void()>& plain,
    const std::function<void()>& prepare = [] {}) {
    std::vector<double> ratios, oursTimes, plainTimes;
    prepare();
    ours();  // first touches of the output buffers are not part of either side
    plain();
    for (int round = 0; round < rounds; ++round) {
        double o, p;
        prepare();
        if (round % 2 == 0) {
            o = Seconds(ours);
            p = Seconds(plain);
        } else {
            p = Seconds(plain);
            o = Seconds(ours);
        }
        ratios.push_back(o / p);
        oursTimes.push_back(o);
        plainTimes.push_back(p);
    }
    return {Median(ratios), Median(oursTimes) * 1e3, Median(plainTimes) * 1e3};
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const char* fromEnvironment = std::getenv("QUIRTLE_CORPUS_PPM_DIR");
    const fs::path folder = argc > 2                     ? fs::path(argv[2])
                            : fromEnvironment != nullptr ? fs::path(fromEnvironment)
                                                         : fs::path("corpus");
    std::vector<Frame> frames = LoadCorpus(folder);
    if (frames.empty()) {
        std::printf("encoder_ratios: no corpus pictures (*.ppm) in %s\n", folder.string().c_str());
        return 1;
    }
    for (quirtle::bench::SyntheticScreen& screen : quirtle::bench::SyntheticScreens()) {
        frames.push_back({screen.name, std::move(screen.pixels)});
    }
    std::printf(
        "%d rounds per pair, wall time; ratios are medians of ours / plain per round\n"
        "(deflate: libdeflate alone / zlib level 7 over the same scanlines)\n\n",
        rounds);
    std::printf("%-20s %9s %9s %9s %9s %11s %11s %7s  %9s %9s %9s  %9s %9s %9s\n", "picture",
                "png ours", "zlib 7", "ratio", "deflate", "our bytes", "zlib bytes", "size",
                "jpeg ours", "libjpeg", "ratio", "bmp ours", "plain", "ratio");
    bool allGood = true;
    for (const Frame& frame : frames) {
        // As a capture runs it: the image takes over the frame the screen gave (32 bits per
        // pixel, top row first as the exe asks for PNG) and the encoder turns it into scanlines
        // inside that buffer.
        PixelBuffer captured;
        auto capture = [&] {
            const PixelView& from = frame.bgrx32.view;
            captured = PixelBuffer(from.width, from.height, from.bitsPerPixel, /*bottomUp=*/false);
            for (int32_t y = 0; y < from.height; ++y) {
                std::memcpy(captured.MutableRow(y), from.Row(y), size_t(from.stride));
            }
        };
        auto encode = [&](MemorySink& sink) {
            quirtle::TPNGObject png;
            png.AssignBitmap(std::move(captured));
            png.SetPixelsConsumedByWrite(true);
            png.SaveToStream(sink);
        };
        MemorySink ours;
        capture();
        encode(ours);
        const size_t scanlineBytes =
            size_t(frame.bgrx32.view.height) * (1 + size_t(frame.bgrx32.view.width) * 3);
        const std::vector<uint8_t> ourStream = ImageDataStream(ours.buffer);
        const std::vector<uint8_t> scanlines = Inflated(ourStream, scanlineBytes);
        std::vector<uint8_t> zlibOut(compressBound(uLong(scanlines.size())));
        const size_t zlibBytes = ZlibLevel7(scanlines, zlibOut);
        const PairResult pngResult = Paired(
            rounds,
            [&] {
                ours.buffer.clear();
                encode(ours);
            },
            [&] { ZlibLevel7(scanlines, zlibOut); }, capture);

        // Our compressor alone over the same scanlines: how much of our time is deflate.
        libdeflate_compressor* compressor =
            libdeflate_alloc_compressor(quirtle::LibdeflateLevelFor(7, scanlines.size()));
        std::vector<uint8_t> compressed(
            libdeflate_deflate_compress_bound(compressor, scanlines.size()));
        const PairResult aloneResult = Paired(
            rounds,
            [&] {
                libdeflate_deflate_compress(compressor, scanlines.data(), scanlines.size(),
                                            compressed.data(), compressed.size());
            },
            [&] { ZlibLevel7(scanlines, zlibOut); });
        libdeflate_free_compressor(compressor);

        // JPEG and BMP of the 32-bit pictures (the 16-bit one is there for PNG).
        PairResult jpegResult{}, bmpResult{};
        if (frame.bgrx32.view.bitsPerPixel == 32) {
            MemorySink jpegOurs;
            std::vector<uint8_t> jpegPlain;
            jpegResult = Paired(
                rounds,
                [&] {
                    jpegOurs.buffer.clear();
                    quirtle::SaveJpeg(frame.bgrx32.view, jpegOurs);
                },
                [&] { PlainJpeg(frame.bgrx32.view, jpegPlain); });
            if (jpegOurs.buffer != jpegPlain) {
                std::printf("%s: our JPEG differs from libjpeg's\n", frame.name.c_str());
                allGood = false;
            }

            MemorySink bmpOurs, bmpPlain;
            bmpOurs.buffer.reserve(frame.bgrx32.bytes.size() + 2048);
            bmpPlain.buffer.reserve(frame.bgrx32.bytes.size() + 2048);
            bmpResult = Paired(
                rounds,
                [&] {
                    bmpOurs.buffer.clear();
                    quirtle::SaveBmp(frame.bgrx32.view, bmpOurs);
                },
                [&] {
                    bmpPlain.buffer.clear();
                    static const uint8_t header[54] = {'B', 'M'};
                    bmpPlain.Write(header, sizeof header);
                    bmpPlain.Write(frame.bgrx32.view.pixels, frame.bgrx32.bytes.size());
                });
        }
        const double sizeRatio = double(ourStream.size()) / double(zlibBytes);
        if (ourStream.size() * 100 > zlibBytes * 101) {
            std::printf("%s: our zlib stream is more than 1%% larger than zlib level 7's\n",
                        frame.name.c_str());
            allGood = false;
        }
        std::printf(
            "%-20s %7.1fms %7.1fms %9.3f %9.3f %11zu %11zu %7.4f  %7.1fms %7.1fms %9.3f  "
            "%7.1fms %7.1fms %9.3f\n",
            frame.name.c_str(), pngResult.oursMs, pngResult.plainMs, pngResult.ratio,
            aloneResult.ratio, ourStream.size(), zlibBytes, sizeRatio, jpegResult.oursMs,
            jpegResult.plainMs, jpegResult.ratio, bmpResult.oursMs, bmpResult.plainMs,
            bmpResult.ratio);
        std::fflush(stdout);
    }
    return allGood ? 0 : 1;
}
