#pragma once
// A read-only view of device-independent pixels: what the encoders work on. The Windows side
// fills it from a device bitmap (GetDIBits); tests fill it from plain buffers.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace quirtle {

struct ColourEntry {  // one colour-table entry, in the order Windows stores it
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
    friend bool operator==(const ColourEntry&, const ColourEntry&) = default;
};

// Row stride of an uncompressed device-independent bitmap: rows padded to 4 bytes.
constexpr int64_t DibRowStride(int64_t width, int bitsPerPixel) {
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

struct PixelView {
    int32_t width = 0;
    int32_t height = 0;       // number of rows, never negative
    int bitsPerPixel = 24;    // 1, 4, 8, 16 (5-5-5), 24 (B,G,R) or 32 (B,G,R,reserved)
    int64_t stride = 0;       // bytes from one row in memory to the next
    bool bottomUp = true;     // true: the first row in memory is the bottom row of the picture
    const uint8_t* pixels = nullptr;
    std::vector<ColourEntry> colourTable;  // entries for 8 bits per pixel and fewer

    bool Empty() const { return width <= 0 || height <= 0; }

    // Row y counted from the top of the picture.
    const uint8_t* Row(int32_t y) const {
        const int64_t memoryRow = bottomUp ? (height - 1 - y) : y;
        return pixels + memoryRow * stride;
    }
};

// Owns the pixels that a PixelView points to.
struct PixelBuffer {
    std::vector<uint8_t> bytes;
    PixelView view;

    PixelBuffer() = default;
    PixelBuffer(int32_t width, int32_t height, int bitsPerPixel, bool bottomUp = true)
        : bytes(ByteCount(width, height, bitsPerPixel)) {
        view.width = width;
        view.height = height;
        view.bitsPerPixel = bitsPerPixel;
        view.stride = DibRowStride(width, bitsPerPixel);
        view.bottomUp = bottomUp;
        view.pixels = bytes.data();
    }
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    PixelBuffer(PixelBuffer&&) noexcept = default;  // a moved vector keeps its storage, so the
    PixelBuffer& operator=(PixelBuffer&&) noexcept = default;  // view stays valid

    uint8_t* MutableRow(int32_t y) { return const_cast<uint8_t*>(view.Row(y)); }

private:
    // The storage size, refused (std::length_error) when it does not fit this system's sizes.
    static size_t ByteCount(int32_t width, int32_t height, int bitsPerPixel) {
        const int64_t count = DibRowStride(width, bitsPerPixel) * height;
        if (count < 0 || static_cast<uint64_t>(count) > SIZE_MAX / 2) {
            throw std::length_error("Picture too large");
        }
        return static_cast<size_t>(count);
    }
};

}  // namespace quirtle
