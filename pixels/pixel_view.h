#pragma once
// A read-only view of device-independent pixels: what the encoders work on. The Windows side
// fills it from a device bitmap (GetDIBits); tests fill it from plain buffers.
#include <cstddef>
#include <cstdint>
#include <memory>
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
    int32_t height = 0;     // number of rows, never negative
    int bitsPerPixel = 24;  // 1, 4, 8, 16 (5-5-5), 24 (B,G,R) or 32 (B,G,R,reserved)
    int64_t stride = 0;     // bytes from one row in memory to the next
    bool bottomUp = true;   // true: the first row in memory is the bottom row of the picture
    const uint8_t* pixels = nullptr;
    std::vector<ColourEntry> colourTable;  // entries for 8 bits per pixel and fewer

    bool Empty() const { return width <= 0 || height <= 0; }

    // Row y counted from the top of the picture.
    const uint8_t* Row(int32_t y) const {
        const int64_t memoryRow = bottomUp ? (height - 1 - y) : y;
        return pixels + memoryRow * stride;
    }
};

// Owns the pixels that a PixelView points to: in `bytes`, or lent by something that holds them
// (a system picture's bits), which `lender` keeps alive and which the holder of the buffer may
// change in place.
struct PixelBuffer {
    std::vector<uint8_t> bytes;
    PixelView view;
    std::shared_ptr<void> lender;  // set when the pixels are lent
    uint8_t* lent = nullptr;
    size_t lentSize = 0;
    size_t lentCapacity = 0;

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

    // Lends a picture's own bytes (`capacity` of them at `pixels`, kept alive by `keeper`).
    static PixelBuffer Lent(std::shared_ptr<void> keeper, uint8_t* pixels, size_t capacity,
                            const PixelView& layout) {
        PixelBuffer buffer;
        buffer.lender = std::move(keeper);
        buffer.lent = pixels;
        buffer.lentSize = buffer.lentCapacity = capacity;
        buffer.view = layout;
        buffer.view.pixels = pixels;
        return buffer;
    }

    uint8_t* MutableRow(int32_t y) { return const_cast<uint8_t*>(view.Row(y)); }

    // The storage, wherever it is: its start, the bytes in use, and the bytes it can grow to
    // without moving.
    uint8_t* Storage() { return lender ? lent : bytes.data(); }
    const uint8_t* Storage() const { return lender ? lent : bytes.data(); }
    size_t StorageSize() const { return lender ? lentSize : bytes.size(); }
    size_t StorageCapacity() const { return lender ? lentCapacity : bytes.capacity(); }
    // A new size within the capacity: the storage stays where it is.
    void ResizeStorage(size_t size) {
        if (size > StorageCapacity()) {
            throw std::length_error("Picture storage cannot grow in place");
        }
        if (lender) {
            lentSize = size;
        } else {
            bytes.resize(size);
        }
    }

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
