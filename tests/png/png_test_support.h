#pragma once
// Helpers of the PNG tests: pictures to encode, the chunk framing of a file, zlib inflate and a
// libpng decode. Files are judged by zlib and libpng, never by the encoder's own code.
#include <cstdint>
#include <string>
#include <vector>

#include "pixels/pixel_view.h"
#include "png/png_object.h"

namespace quirtle::testing {

struct Rgb {
    uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A picture of the depth (1, 4, 8, 16, 24 or 32 bits) with a pattern of runs, gradients and noise
// that differs between rows, and for indexed depths a colour table of distinct colours in no
// sorted order.
PixelBuffer MakePicture(int32_t width, int32_t height, int bits, bool bottomUp, uint32_t seed);

// The colour a decoder should show for the picture's pixel (5-bit channels widened by repeating
// their top bits).
Rgb ExpectedColour(const PixelView& picture, int32_t x, int32_t y);

// The picture stored the other way up, same pixels.
PixelBuffer Flipped(const PixelView& picture);

struct Chunk {
    std::string type;
    std::vector<uint8_t> payload;
    std::vector<uint8_t> framed;  // length, type, payload, CRC exactly as in the file
    bool crcMatches = false;      // checked with zlib's crc32
};

// Splits a file after its 8-byte signature into its chunks; fails the test on a broken frame.
std::vector<Chunk> SplitChunks(const std::vector<uint8_t>& file);

// The IDAT payloads joined: the zlib stream.
std::vector<uint8_t> JoinedImageData(const std::vector<Chunk>& chunks);

// The size of zlib's level 7 stream of the bytes (header and Adler-32 included): the reference
// our image data is held to.
size_t ZlibLevel7Bytes(const std::vector<uint8_t>& scanlines);

// zlib's inflate of a complete stream; fails the test when the stream is broken or incomplete.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& stream);

struct DecodedPng {
    std::string error;  // empty when libpng read the file
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    std::vector<Rgb> palette;
    std::vector<uint8_t> transparency;       // tRNS bytes as libpng gives them (indexed images)
    std::vector<std::vector<uint8_t>> rows;  // rows as stored, after de-interlacing

    // The pixel's colour, looked up in the palette for indexed images.
    Rgb ColourAt(uint32_t x, uint32_t y) const;
    // The raw sample of an indexed image.
    unsigned IndexAt(uint32_t x, uint32_t y) const;
};

DecodedPng DecodeWithLibpng(const std::vector<uint8_t>& file);

std::vector<uint8_t> Bytes(std::initializer_list<int> values);

// The image's datastream, written to memory.
std::vector<uint8_t> SaveToBytes(TPNGObject& image);

// The filter-type bytes of the scanlines of a non-interlaced image's inflated data.
std::vector<int> FilterTypes(const std::vector<uint8_t>& inflated, size_t rowLength);

}  // namespace quirtle::testing
