// The PNG encoder on pictures of any depth, size, orientation, row stride and colour table, with
// any filter set, interlace choice, deflate level and piece size: the file's chunks are framed and
// ordered as a PNG datastream must be, and libpng decodes it to exactly the picture's pixels.
#include <fuzzer/FuzzedDataProvider.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "system/byte_sink.h"
#include "png/png_error.h"
#include "png/png_object.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_pictures.h"

namespace quirtle::fuzz {
namespace {

// PNG stores integers with the highest byte first: 00 00 01 02 is 258. The casts come before the
// shifts because a byte of 0x80 or more shifted by 24 would not fit in an int.
uint32_t BigEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// What remains of a chunk once SplitChunks has checked its length and CRC. The payload may be
// empty, as it is for IEND.
struct FileChunk {
    std::string type;
    std::vector<uint8_t> payload;
};

// The chunks after the signature; every frame must be complete and its CRC right (zlib's crc32).
std::vector<FileChunk> SplitChunks(const std::vector<uint8_t>& file) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    FUZZ_CHECK(file.size() >= 8 && std::memcmp(file.data(), kSignature, 8) == 0,
               "no PNG signature");
    std::vector<FileChunk> chunks;
    for (size_t at = 8; at < file.size();) {
        // The smallest frame is 12 bytes: 4 of length, 4 of type and 4 of CRC. Checked first, so
        // that the length field can be read and the subtraction in the next check cannot wrap.
        FUZZ_CHECK(file.size() - at >= 12, "chunk frame cut short at " + std::to_string(at));
        const uint32_t length = BigEndian32(&file[at]);
        // Compares with what is left instead of adding to the position, so a huge length cannot
        // overflow the sum.
        FUZZ_CHECK(length <= file.size() - at - 12,
                   "chunk longer than the file at " + std::to_string(at));
        FileChunk chunk;
        chunk.type.assign(reinterpret_cast<const char*>(&file[at + 4]), 4);
        chunk.payload.assign(file.begin() + long(at + 8), file.begin() + long(at + 8 + length));
        // The CRC covers the type and the payload but not the length field, hence 4 + length bytes
        // starting at the type.
        const uLong crc = crc32(0, &file[at + 4], uInt(4 + length));
        FUZZ_CHECK(crc == BigEndian32(&file[at + 8 + length]), chunk.type + " chunk CRC wrong");
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    return chunks;
}

// Decompresses in steps of up to 64 KiB and insists that the stream ends properly and exactly at
// the end of the input. The result is the filtered scanlines, each behind its filter-type byte.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& stream) {
    z_stream z{};
    FUZZ_CHECK(inflateInit(&z) == Z_OK, "inflateInit");
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    std::vector<uint8_t> out;
    uint8_t buffer[65536];
    int status = Z_OK;
    // A truncated stream cannot loop forever: once inflate has neither input nor pending output it
    // returns Z_BUF_ERROR, which ends the loop and fails the check for Z_STREAM_END.
    while (status == Z_OK) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        if (status == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    // zlib stops reading after the stream's checksum, so any input left over does not belong to
    // the stream.
    const bool trailingBytes = z.avail_in != 0;
    inflateEnd(&z);
    FUZZ_CHECK(status == Z_STREAM_END,
               "the zlib stream is broken or incomplete: " + std::to_string(status));
    FUZZ_CHECK(!trailingBytes, "bytes after the end of the zlib stream");
    return out;
}

// Filled by DecodeWithLibpng and, through libpng's error pointer, by the two message callbacks.
// The rows can be relied on only while error is empty, since a failure may come before they are
// allocated or filled.
struct Decoded {
    std::string error;
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    std::vector<png_color> palette;
    std::vector<uint8_t> transparency;
    bool hasTransparency = false;
    png_color_16 transparentColour{};
    std::vector<std::vector<uint8_t>> rows;
};

// Read position in a borrowed file. It never passes the file's end, because ReadFromMemory checks
// before it advances, so size minus position cannot wrap.
struct MemoryReader {
    const std::vector<uint8_t>* file;
    size_t at;
};

// libpng expects the full count or an error, as the callback has no way to report a short read.
// png_error does not return, so the copy runs only when enough bytes are left.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->file->size() - reader->at)
        png_error(png, "read past the end of the file");
    std::memcpy(out, reader->file->data() + reader->at, count);
    reader->at += count;
}

// An error callback must not return to libpng. The message is stored first, then the jump lands at
// the setjmp in DecodeWithLibpng.
void OnError(png_structp png, png_const_charp message) {
    static_cast<Decoded*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

// Unlike OnError this returns, so decoding goes on. The first warning is kept over later ones, but
// a real error still replaces it.
void OnWarning(png_structp png, png_const_charp message) {
    // A warning means libpng found something wrong with the file; treat it as an error.
    auto* decoded = static_cast<Decoded*>(png_get_error_ptr(png));
    if (decoded->error.empty())
        decoded->error = std::string("warning: ") + message;
}

// libpng's reading of the file, rows as stored (after de-interlacing), no transformations.
Decoded DecodeWithLibpng(const std::vector<uint8_t>& file) {
    Decoded decoded;
    MemoryReader reader{&file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoded, OnError, OnWarning);
    png_infop info = png_create_info_struct(png);
    // Declared ahead of setjmp because a longjmp runs no destructors: a vector created inside the
    // block would be jumped over when png_read_image fails.
    std::vector<png_bytep> rowPointers;
    // Returns 0 on the direct call and 1 after OnError's jump, which skips the rest of the block
    // and goes on to the clean-up.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &reader, ReadFromMemory);
        // By default libpng only warns about a bad CRC in an ancillary chunk such as tRNS and
        // drops the chunk; here both critical and ancillary ones stop the decoding.
        png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
        png_read_info(png, info);
        png_get_IHDR(png, info, &decoded.width, &decoded.height, &decoded.bitDepth,
                     &decoded.colourType, &decoded.interlace, nullptr, nullptr);
        png_colorp palette = nullptr;
        int entries = 0;
        if (png_get_PLTE(png, info, &palette, &entries) != 0)
            decoded.palette.assign(palette, palette + entries);
        png_bytep alpha = nullptr;
        int alphaCount = 0;
        png_color_16p colour = nullptr;
        if (png_get_tRNS(png, info, &alpha, &alphaCount, &colour) != 0) {
            decoded.hasTransparency = true;
            if (alpha != nullptr)
                decoded.transparency.assign(alpha, alpha + alphaCount);
            if (colour != nullptr)
                decoded.transparentColour = *colour;
        }
        // Must come before png_read_update_info. For an interlaced file png_read_image then merges
        // the seven passes into full rows.
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        const size_t rowBytes = png_get_rowbytes(png, info);
        // All rows get their memory before any pointer to them is collected, and are not resized
        // afterwards, so the pointers stay valid while libpng writes.
        decoded.rows.assign(decoded.height, std::vector<uint8_t>(rowBytes));
        for (auto& row : decoded.rows)
            rowPointers.push_back(row.data());
        png_read_image(png, rowPointers.data());
        // Reads on to IEND, so faults behind the last row are reported as well.
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded;
}

// Bytes of a scanline of `pixels` pixels, without its filter-type byte.
size_t ScanlineBytes(uint32_t pixels, int bitsPerPixel) {
    // Rounds up to whole bytes, as scanlines start on a byte boundary: 9 pixels of 1 bit take 2
    // bytes. The count is widened before the multiplication.
    return (size_t(pixels) * bitsPerPixel + 7) / 8;
}

// Length of the inflated image data: every scanline of every pass with its filter-type byte.
size_t InflatedSize(uint32_t width, uint32_t height, int bitsPerPixel, bool interlaced) {
    if (!interlaced)
        return size_t(height) * (1 + ScanlineBytes(width, bitsPerPixel));
    // The Adam7 pattern: a pass holds the pixels at its start plus multiples of its step, in both
    // directions.
    static constexpr int kStartRow[] = {0, 0, 4, 0, 2, 0, 1},
                         kStartColumn[] = {0, 4, 0, 2, 0, 1, 0};
    static constexpr int kRowStep[] = {8, 8, 8, 4, 4, 2, 2}, kColumnStep[] = {8, 8, 4, 4, 2, 2, 1};
    size_t total = 0;
    for (int pass = 0; pass < 7; ++pass) {
        // Counts the pass's columns, rounding up: at width 10 the second pass has (10 - 4 + 7) / 8
        // = 1, the pixel at x = 4. The comparison guards the unsigned subtraction, which would
        // wrap at widths below the start.
        const uint32_t columns =
            width > uint32_t(kStartColumn[pass])
                ? (width - kStartColumn[pass] + kColumnStep[pass] - 1) / kColumnStep[pass]
                : 0;
        const uint32_t rows = height > uint32_t(kStartRow[pass])
                                  ? (height - kStartRow[pass] + kRowStep[pass] - 1) / kRowStep[pass]
                                  : 0;
        // A pass without columns has no scanlines, so not even filter-type bytes; without rows the
        // product is zero anyway. A 1x1 picture of 24 bits gives 4 bytes, all from the first pass.
        if (columns > 0)
            total += size_t(rows) * (1 + ScanlineBytes(columns, bitsPerPixel));
    }
    return total;
}

// One run's encoder choices, applied to the image and then handed to CheckFile as the expectation.
// CheckFile does not look at the piece size: the cutting must not show in the format.
struct Settings {
    uint8_t filterBits;
    uint8_t interlace;
    uint8_t level;
    bool transparent;
    uint32_t transparentColour;  // 0x00BBGGRR
    size_t pieceBytes;           // scanline bytes per piece compressed side by side
};

// Goes from the outside in: chunk frames, header fields, chunk order, zlib header, inflated
// length, filter types, and last the pixels as libpng sees them. Later steps index into data whose
// size an earlier step has checked, so the order matters.
void CheckFile(const std::vector<uint8_t>& file, const PixelView& picture,
               const Settings& settings) {
    const bool indexed = picture.bitsPerPixel <= 8;
    const int depth = indexed ? picture.bitsPerPixel : 8;
    // Indexed pictures keep their depth, while 16, 24 and 32-bit ones are all expected as 8-bit
    // red, green and blue.
    const int storedBits = indexed ? depth : 24;
    const uint32_t paletteSize = indexed ? 1u << depth : 0;
    const Rgb key{uint8_t(settings.transparentColour), uint8_t(settings.transparentColour >> 8),
                  uint8_t(settings.transparentColour >> 16)};

    // Chunk order: IHDR, PLTE for indexed pictures, tRNS when asked for and possible, IDAT...,
    // IEND.
    const std::vector<FileChunk> chunks = SplitChunks(file);
    // Index of the next chunk not yet accounted for. It moves on only after a chunk has been
    // matched, so an unexpected or missing chunk fails at the next check.
    size_t at = 0;
    FUZZ_CHECK(chunks.size() >= 3 && chunks[at].type == "IHDR", "IHDR is not first");
    const std::vector<uint8_t>& ihdr = chunks[at++].payload;
    FUZZ_CHECK(ihdr.size() == 13, "IHDR payload of " + std::to_string(ihdr.size()) + " bytes");
    FUZZ_CHECK(BigEndian32(&ihdr[0]) == uint32_t(picture.width) &&
                   BigEndian32(&ihdr[4]) == uint32_t(picture.height),
               "IHDR size");
    // Colour type 3 is palette, 2 is truecolour; the zeros are the only compression and filter
    // methods PNG defines.
    FUZZ_CHECK(ihdr[8] == depth && ihdr[9] == (indexed ? 3 : 2) && ihdr[10] == 0 && ihdr[11] == 0 &&
                   ihdr[12] == settings.interlace,
               "IHDR fields");
    if (indexed) {
        FUZZ_CHECK(at < chunks.size() && chunks[at].type == "PLTE", "no PLTE after IHDR");
        // The palette is full size whatever the length of the picture's table, so 48 bytes at 4
        // bits. Its colours are compared further down, through libpng.
        FUZZ_CHECK(chunks[at].payload.size() == 3 * paletteSize,
                   "PLTE of " + std::to_string(chunks[at].payload.size()) + " bytes");
        ++at;
    }
    std::vector<uint8_t> expectedTransparency;
    bool expectTransparency = false;
    if (settings.transparent && !indexed) {
        expectTransparency = true;
        // For truecolour, tRNS holds one colour as three 16-bit samples, high byte first, so an
        // 8-bit value sits behind a zero.
        expectedTransparency = {0, key.red, 0, key.green, 0, key.blue};
    } else if (settings.transparent) {
        // Only the first entry equal to the key becomes transparent: a match at index 2 gives 255,
        // 255, 0, and PNG takes entries past the end as opaque. A black key can also match an
        // entry beyond the picture's own table, as TableColour returns black there. No match means
        // no tRNS.
        for (uint32_t i = 0; i < paletteSize && !expectTransparency; ++i) {
            if (TableColour(picture, i) == key) {
                expectTransparency = true;
                expectedTransparency.assign(i, 255);
                expectedTransparency.push_back(0);
            }
        }
    }
    if (expectTransparency) {
        FUZZ_CHECK(at < chunks.size() && chunks[at].type == "tRNS",
                   "no tRNS before the image data");
        FUZZ_CHECK(chunks[at].payload == expectedTransparency, "tRNS payload");
        ++at;
    }
    std::vector<uint8_t> stream;
    const size_t firstIdat = at;
    for (; at < chunks.size() && chunks[at].type == "IDAT"; ++at)
        stream.insert(stream.end(), chunks[at].payload.begin(), chunks[at].payload.end());
    // Also catches a tRNS chunk that was not expected, since it would stand where the first IDAT
    // belongs.
    FUZZ_CHECK(at > firstIdat, "no IDAT chunk where the image data belongs");
    // Every IDAT but the last must be exactly full at 65535 bytes; the last holds the rest and may
    // not be empty. A stream of 70000 bytes is 65535 + 4465.
    for (size_t i = firstIdat; i < at; ++i) {
        const size_t size = chunks[i].payload.size();
        FUZZ_CHECK(i + 1 == at ? size >= 1 && size <= 65535 : size == 65535,
                   "IDAT payload of " + std::to_string(size) + " bytes");
    }
    FUZZ_CHECK(at + 1 == chunks.size() && chunks[at].type == "IEND" && chunks[at].payload.empty(),
               "IEND is not the last and only chunk after the image data");

    // One zlib stream: deflate with a 32 KiB window, no preset dictionary, header check bits right.
    FUZZ_CHECK(stream.size() >= 2 && stream[0] == 0x78 && (stream[0] * 256 + stream[1]) % 31 == 0 &&
                   (stream[1] & 0x20) == 0,
               "zlib header");
    // The top two bits of 0xDA are the highest compression-level hint, which zlib writes for
    // levels 7 to 9. The pair passes the check above: 0x78DA is 30938 = 31 * 998.
    if (settings.level == 7)
        FUZZ_CHECK(stream[1] == 0xDA, "zlib header of level 7");
    const std::vector<uint8_t> data = Inflate(stream);
    FUZZ_CHECK(data.size() ==
                   InflatedSize(picture.width, picture.height, storedBits, settings.interlace == 1),
               "inflated " + std::to_string(data.size()) + " bytes");
    // Without interlace all scanlines have the same length, so the filter bytes lie at a fixed
    // distance. The size check above makes the data a whole number of lines.
    if (settings.interlace == 0) {
        const size_t line = 1 + ScanlineBytes(picture.width, storedBits);
        // Bits 0 to 4 stand for filter types 0 to 4; the upper three bits play no part in the
        // expectation.
        const uint8_t filters = settings.filterBits & 0x1F;
        for (size_t at = 0; at < data.size(); at += line) {
            const uint8_t type = data[at];
            const bool single = filters != 0 && (filters & (filters - 1)) == 0;
            // An empty set or type 0 alone means type 0 on each line. One other bit fixes the
            // type: set 0x02 allows just type 1. With several bits any member may be chosen, and
            // type 0 as well: set 0x0A allows 0, 1 and 3.
            const bool allowed = filters == 0 || filters == 1 ? type == 0
                                 : single                     ? (1u << type) == filters
                                          : type == 0 || (type <= 4 && (filters >> type & 1));
            FUZZ_CHECK(allowed, "filter type " + std::to_string(type) + " with filter set " +
                                    std::to_string(filters));
        }
    }

    // libpng reads exactly the picture.
    const Decoded decoded = DecodeWithLibpng(file);
    // Has to pass before the palette and rows are indexed, because a failed decode can leave them
    // empty.
    FUZZ_CHECK(decoded.error.empty(), "libpng: " + decoded.error);
    FUZZ_CHECK(
        decoded.width == uint32_t(picture.width) && decoded.height == uint32_t(picture.height),
        "libpng size");
    if (indexed) {
        FUZZ_CHECK(decoded.palette.size() == paletteSize, "libpng palette size");
        for (uint32_t i = 0; i < paletteSize; ++i) {
            const Rgb expected = TableColour(picture, i);
            const png_color& entry = decoded.palette[i];
            FUZZ_CHECK(entry.red == expected.red && entry.green == expected.green &&
                           entry.blue == expected.blue,
                       "palette entry " + std::to_string(i));
        }
    }
    for (int32_t y = 0; y < picture.height; ++y) {
        const std::vector<uint8_t>& row = decoded.rows[size_t(y)];
        for (int32_t x = 0; x < picture.width; ++x) {
            if (indexed) {
                const size_t bit = size_t(x) * depth;
                // PNG packs the leftmost pixel into the highest bits: at depth 4, x = 3 starts at
                // bit 12, so it is the low half of byte 1.
                const uint32_t index =
                    (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
                // Compares indices and not colours, so an index past the end of the picture's
                // table has to be kept as it is.
                FUZZ_CHECK(index == RawPixel(picture, x, y),
                           "index at " + std::to_string(x) + "," + std::to_string(y));
            } else {
                // PNG stores red first, the picture blue first. The fourth byte of 32-bit pixels
                // does not enter the comparison.
                const Rgb expected = ExpectedColour(picture, x, y);
                const uint8_t* pixel = &row[size_t(x) * 3];
                FUZZ_CHECK(pixel[0] == expected.red && pixel[1] == expected.green &&
                               pixel[2] == expected.blue,
                           "colour at " + std::to_string(x) + "," + std::to_string(y));
            }
        }
    }
}

}  // namespace
}  // namespace quirtle::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quirtle;
    using namespace quirtle::fuzz;
    FuzzedDataProvider input(data, size);
    Settings settings{};
    // Mostly what the program writes (Sub, level 7, no interlace); any choice now and then.
    if (input.ConsumeIntegralInRange(0, 3) == 0) {
        settings.filterBits = input.ConsumeIntegral<uint8_t>();
        settings.interlace = input.ConsumeIntegralInRange<uint8_t>(0, 1);
        settings.level = input.ConsumeIntegralInRange<uint8_t>(0, 9);
    } else {
        settings.filterBits = 1u << 1;
        settings.level = 7;
    }
    settings.transparent = input.ConsumeIntegralInRange(0, 7) == 0;
    // The top byte is cleared to keep the colour in the form 0x00BBGGRR.
    settings.transparentColour = input.ConsumeIntegral<uint32_t>() & 0xFFFFFF;
    // Pieces small enough that the fuzzer's pictures are cut into several (captures are cut at
    // half a megabyte), now and then so small that there are more pieces than threads by far.
    settings.pieceBytes = input.ConsumeIntegralInRange<size_t>(1, 2048);
    // Now and then a picture large enough for several IDAT chunks.
    const bool large = input.ConsumeIntegralInRange(0, 15) == 0;
    FuzzPicture picture;
    ReadPicture(input, large ? PictureLimits{420, 220} : PictureLimits{48, 24}, picture);

    TPNGObject image;
    image.SetDeflatePieceBytes(settings.pieceBytes);
    image.SetFilterChoice(PngFilterSet::FromBits(settings.filterBits));
    image.SetInterlaceChoice(settings.interlace);
    image.SetDeflateLevel(settings.level);
    image.AssignBitmap(picture.view, settings.transparent, settings.transparentColour);
    MemorySink sink;
    image.SaveToStream(sink);
    CheckFile(sink.buffer, picture.view, settings);

    // The same object writes the same bytes again.
    MemorySink again;
    image.SaveToStream(again);
    // From here on the first file is the reference for the remaining writes.
    FUZZ_CHECK(again.buffer == sink.buffer, "a second write differs");

    // As a capture writes it: the image takes over a frame of its own (rows padded as the system
    // gives them, in the same order) and may turn it into scanlines in place. Same file.
    {
        const PixelView& view = picture.view;
        PixelBuffer frame(view.width, view.height, view.bitsPerPixel, view.bottomUp);
        // Only the bytes that hold pixels are copied, row by row, because the two strides may
        // differ.
        const size_t rowBytes = (size_t(view.width) * size_t(view.bitsPerPixel) + 7) / 8;
        for (int32_t y = 0; y < view.height; ++y) {
            std::memcpy(frame.MutableRow(y), view.Row(y), rowBytes);
        }
        // Copied and not moved, since the picture's view is used again below.
        frame.view.colourTable = view.colourTable;
        TPNGObject taken;
        taken.SetDeflatePieceBytes(settings.pieceBytes);
        taken.SetFilterChoice(PngFilterSet::FromBits(settings.filterBits));
        taken.SetInterlaceChoice(settings.interlace);
        taken.SetDeflateLevel(settings.level);
        // The frame is moved from here and must not be used afterwards; the comparison goes by the
        // file written earlier.
        taken.AssignBitmap(std::move(frame), settings.transparent, settings.transparentColour);
        // Set before the write, and this object is written just once, as its pixels may be used up
        // by it.
        taken.SetPixelsConsumedByWrite(true);
        MemorySink consumed;
        taken.SaveToStream(consumed);
        FUZZ_CHECK(consumed.buffer == sink.buffer, "the write that takes the frame over differs");
    }

    // A picture the encoder cannot read is refused, and the image keeps what it had.
    PixelView broken = picture.view;
    // Spoils one field of a copy of the view, which still points at the same pixels. With the
    // input used up the draw gives 0 and then a width of 0, so the refusal is still exercised.
    switch (input.ConsumeIntegralInRange(0, 4)) {
        case 0:
            broken.width = -input.ConsumeIntegralInRange<int32_t>(0, 1 << 20);
            break;
        case 1:
            broken.height = -input.ConsumeIntegralInRange<int32_t>(0, 1 << 20);
            break;
        case 2:
            // Can hit a supported depth, and the old stride may or may not be enough for it, which
            // is why usability is worked out below and not assumed.
            broken.bitsPerPixel = input.ConsumeIntegralInRange(-1, 40);
            break;
        case 3:
            // One byte less than a row needs, the closest miss possible.
            broken.stride = (int64_t{broken.width} * broken.bitsPerPixel + 7) / 8 - 1;
            break;
        default:
            broken.pixels = nullptr;
            break;
    }
    // States what the encoder has to accept: a positive size, pixels, a stride that covers the
    // row, and one of the six depths. If the changed view still meets all of it, the refusal test
    // is skipped.
    const bool usable =
        broken.width > 0 && broken.height > 0 && broken.pixels != nullptr &&
        broken.stride >= (int64_t{broken.width} * broken.bitsPerPixel + 7) / 8 &&
        (broken.bitsPerPixel == 1 || broken.bitsPerPixel == 4 || broken.bitsPerPixel == 8 ||
         broken.bitsPerPixel == 16 || broken.bitsPerPixel == 24 || broken.bitsPerPixel == 32);
    if (!usable) {
        bool refused = false;
        try {
            // Only EPngError counts as a refusal; another exception type leaves the target
            // uncaught and is reported as a crash.
            image.AssignBitmap(broken);
        } catch (const EPngError&) {
            refused = true;
        }
        FUZZ_CHECK(refused, "an unusable picture was accepted");
        MemorySink after;
        // Writes the first image once more: equal bytes show that the refusal came before its
        // pixels, size or settings were touched.
        image.SaveToStream(after);
        FUZZ_CHECK(after.buffer == sink.buffer, "a refused picture changed the image");
    }
    return 0;
}
