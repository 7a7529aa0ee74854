#include "tests/png/png_test_support.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <random>

namespace quirtle::testing {

namespace {

uint32_t ReadBigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Index of the picture's pixel: a mix of long runs, a gradient and noise, different per row.
unsigned PatternValue(int32_t x, int32_t y, uint32_t seed, std::mt19937& noise) {
    switch ((y + seed) % 4) {
        case 0:
            return (x / 7 + y) & 0xFFFF;  // runs
        case 1:
            return (x * 3 + y * 5) & 0xFFFF;  // gradient
        case 2:
            return noise() & 0xFFFF;  // noise
        default:
            return (x % 5 == 0) ? noise() & 0xFFFF : (y & 0xFFFF);  // sparse noise on a flat row
    }
}

void PutBits(uint8_t* row, int32_t x, int bits, unsigned value) {
    const int perByte = 8 / bits;
    const int shift = 8 - bits * (x % perByte + 1);
    row[x / perByte] |= static_cast<uint8_t>((value & ((1u << bits) - 1)) << shift);
}

struct ReadState {
    const std::vector<uint8_t>* file;
    size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (state->pos + count > state->file->size()) {
        png_error(png, "read past the end of the file");
    }
    std::memcpy(out, state->file->data() + state->pos, count);
    state->pos += count;
}

void RecordError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

}  // namespace

PixelBuffer MakePicture(int32_t width, int32_t height, int bits, bool bottomUp, uint32_t seed) {
    PixelBuffer picture(width, height, bits, bottomUp);
    std::mt19937 noise(seed);
    if (bits <= 8) {
        const size_t entries = size_t{1} << bits;
        for (size_t i = 0; i < entries; ++i) {
            // Distinct colours, deliberately not in index order of any channel.
            const uint32_t v = static_cast<uint32_t>((i * 2654435761u) ^ (seed * 40503u));
            picture.view.colourTable.push_back({static_cast<uint8_t>(v), static_cast<uint8_t>(i),
                                                static_cast<uint8_t>(v >> 16), 0});
        }
    }
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = picture.MutableRow(y);
        for (int32_t x = 0; x < width; ++x) {
            const unsigned v = PatternValue(x, y, seed, noise);
            switch (bits) {
                case 1:
                case 4:
                case 8:
                    PutBits(row, x, bits, v);
                    break;
                case 16:
                    row[2 * x] = static_cast<uint8_t>(v);
                    row[2 * x + 1] = static_cast<uint8_t>((v >> 8) & 0x7F);
                    break;
                default: {
                    const int size = bits / 8;
                    row[x * size] = static_cast<uint8_t>(v);
                    row[x * size + 1] = static_cast<uint8_t>(v >> 3);
                    row[x * size + 2] = static_cast<uint8_t>(v * 7);
                    if (size == 4) {
                        row[x * size + 3] = 0xA5;  // must not reach the file
                    }
                }
            }
        }
        // Padding bytes after the pixels must not reach the file either.
        const size_t used = (static_cast<size_t>(width) * bits + 7) / 8;
        for (size_t i = used; i < static_cast<size_t>(picture.view.stride); ++i) {
            row[i] = 0xEE;
        }
    }
    return picture;
}

Rgb ExpectedColour(const PixelView& picture, int32_t x, int32_t y) {
    const uint8_t* row = picture.Row(y);
    auto widen = [](unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); };
    switch (picture.bitsPerPixel) {
        case 16: {
            const unsigned w = row[2 * x] | row[2 * x + 1] << 8;
            return {widen((w >> 10) & 31), widen((w >> 5) & 31), widen(w & 31)};
        }
        case 24:
            return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
        case 32:
            return {row[4 * x + 2], row[4 * x + 1], row[4 * x]};
        default: {
            const int bits = picture.bitsPerPixel;
            const int perByte = 8 / bits;
            const unsigned index =
                (row[x / perByte] >> (8 - bits * (x % perByte + 1))) & ((1u << bits) - 1);
            const ColourEntry c = picture.colourTable.at(index);
            return {c.red, c.green, c.blue};
        }
    }
}

PixelBuffer Flipped(const PixelView& picture) {
    PixelBuffer other(picture.width, picture.height, picture.bitsPerPixel, !picture.bottomUp);
    other.view.colourTable = picture.colourTable;
    for (int32_t y = 0; y < picture.height; ++y) {
        std::memcpy(other.MutableRow(y), picture.Row(y), static_cast<size_t>(picture.stride));
    }
    return other;
}

std::vector<Chunk> SplitChunks(const std::vector<uint8_t>& file) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<Chunk> chunks;
    EXPECT_GE(file.size(), 8u);
    if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0) {
        ADD_FAILURE() << "no PNG signature";
        return chunks;
    }
    size_t pos = 8;
    while (pos < file.size()) {
        if (file.size() - pos < 12) {
            ADD_FAILURE() << "truncated chunk at " << pos;
            break;
        }
        const uint32_t length = ReadBigEndian32(&file[pos]);
        if (file.size() - pos - 12 < length) {
            ADD_FAILURE() << "chunk at " << pos << " runs past the end";
            break;
        }
        Chunk chunk;
        chunk.type.assign(reinterpret_cast<const char*>(&file[pos + 4]), 4);
        chunk.payload.assign(file.begin() + pos + 8, file.begin() + pos + 8 + length);
        chunk.framed.assign(file.begin() + pos, file.begin() + pos + 12 + length);
        const uLong crc = crc32(0, &file[pos + 4], 4 + length);
        chunk.crcMatches = crc == ReadBigEndian32(&file[pos + 8 + length]);
        chunks.push_back(std::move(chunk));
        pos += 12 + length;
    }
    return chunks;
}

std::vector<uint8_t> JoinedImageData(const std::vector<Chunk>& chunks) {
    std::vector<uint8_t> stream;
    for (const Chunk& chunk : chunks) {
        if (chunk.type == "IDAT") {
            stream.insert(stream.end(), chunk.payload.begin(), chunk.payload.end());
        }
    }
    return stream;
}

size_t ZlibLevel7Bytes(const std::vector<uint8_t>& scanlines) {
    uLongf size = compressBound(static_cast<uLong>(scanlines.size()));
    std::vector<uint8_t> out(size);
    EXPECT_EQ(compress2(out.data(), &size, scanlines.data(), scanlines.size(), 7), Z_OK);
    return size;
}

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& stream) {
    z_stream z{};
    EXPECT_EQ(inflateInit(&z), Z_OK);
    std::vector<uint8_t> out;
    std::vector<uint8_t> buffer(1 << 16);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    int code = Z_OK;
    while (code == Z_OK) {
        z.next_out = buffer.data();
        z.avail_out = static_cast<uInt>(buffer.size());
        code = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
    }
    EXPECT_EQ(code, Z_STREAM_END) << "the zlib stream is broken or incomplete";
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the end of the zlib stream";
    inflateEnd(&z);
    return out;
}

DecodedPng DecodeWithLibpng(const std::vector<uint8_t>& file) {
    // Everything libpng's error path can skip over is created before setjmp.
    auto decoded = std::make_unique<DecodedPng>();
    ReadState state{&file, 0};
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoded->error, RecordError, IgnoreWarning);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rowPointers;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::move(*decoded);
    }
    png_set_read_fn(png, &state, ReadFromMemory);
    png_read_info(png, info);
    decoded->width = png_get_image_width(png, info);
    decoded->height = png_get_image_height(png, info);
    decoded->bitDepth = png_get_bit_depth(png, info);
    decoded->colourType = png_get_color_type(png, info);
    decoded->interlace = png_get_interlace_type(png, info);
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &palette, &entries) != 0) {
        for (int i = 0; i < entries; ++i) {
            decoded->palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
        }
    }
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    if (png_get_tRNS(png, info, &alpha, &alphaCount, nullptr) != 0 && alpha != nullptr) {
        decoded->transparency.assign(alpha, alpha + alphaCount);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    decoded->rows.assign(decoded->height, std::vector<uint8_t>(rowBytes));
    for (auto& row : decoded->rows) {
        rowPointers.push_back(row.data());
    }
    png_read_image(png, rowPointers.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return std::move(*decoded);
}

unsigned DecodedPng::IndexAt(uint32_t x, uint32_t y) const {
    const int bits = bitDepth;
    const int perByte = 8 / bits;
    return (rows.at(y).at(x / perByte) >> (8 - bits * (x % perByte + 1))) & ((1u << bits) - 1);
}

Rgb DecodedPng::ColourAt(uint32_t x, uint32_t y) const {
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        const unsigned index = IndexAt(x, y);
        return index < palette.size() ? palette[index] : Rgb{1, 2, 3};
    }
    const std::vector<uint8_t>& row = rows.at(y);
    return {row.at(3 * x), row.at(3 * x + 1), row.at(3 * x + 2)};
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int v : values) {
        bytes.push_back(static_cast<uint8_t>(v));
    }
    return bytes;
}

std::vector<uint8_t> SaveToBytes(TPNGObject& image) {
    MemorySink sink;
    image.SaveToStream(sink);
    return sink.buffer;
}

std::vector<int> FilterTypes(const std::vector<uint8_t>& inflated, size_t rowLength) {
    EXPECT_EQ(inflated.size() % (rowLength + 1), 0u) << "not a whole number of scanlines";
    std::vector<int> types;
    for (size_t pos = 0; pos < inflated.size(); pos += rowLength + 1) {
        types.push_back(inflated[pos]);
    }
    return types;
}

}  // namespace quirtle::testing
