#pragma once
// The header chunk: the image's size and pixel form, and the pixel storage the image data is
// encoded from.
#include <cstdint>
#include <utility>
#include <vector>

#include "pixels/pixel_view.h"
#include "png/chunk.h"

namespace quirtle {

// PNG colour types.
enum : uint8_t {
    kColourGrey = 0,
    kColourTruecolour = 2,
    kColourIndexed = 3,
    kColourGreyAlpha = 4,
    kColourTruecolourAlpha = 6,
};

// The fields of the IHDR payload, in file order.
struct IhdrFields {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint8_t BitDepth = 0;
    uint8_t ColourType = 0;
    uint8_t CompressionMethod = 0;
    uint8_t FilterMethod = 0;
    uint8_t InterlaceMethod = 0;
};

class TChunkIHDR : public TChunk {
  public:
    explicit TChunkIHDR(TPNGObject& image) : TChunk(image, MakeChunkType("IHDR")) {}

    IhdrFields& HeaderFields() { return fields_; }
    const IhdrFields& HeaderFields() const { return fields_; }

    // Greyscale and indexed images carry a palette (the colour table).
    bool UsesPalette() const;
    // Bits per pixel of the storage rows: 24 (blue, green, red) for truecolour, otherwise the bit
    // depth, with 2 kept in 4 bits and 16 in 8. 0 for a form with no storage.
    int StorageBitsPerPixel() const;

    // Takes over the pixel rows. They must be laid out as the header fields say: Width x Height,
    // StorageBitsPerPixel, rows padded to 4 bytes, in either order (the view says which).
    // Raises EPngError otherwise.
    void SetPixelStorage(PixelBuffer rows);
    bool HasPixelStorage() const { return storage_.view.pixels != nullptr; }
    // Gives the pixel rows away; the header has none afterwards.
    PixelBuffer TakePixelStorage() { return std::exchange(storage_, PixelBuffer()); }
    const PixelView& PixelStorage() const { return storage_.view; }
    // The storage rows as kept in memory; PixelStorage().bottomUp tells their order.
    const uint8_t* PixelRows() const { return storage_.view.pixels; }
    int64_t RowStride() const { return storage_.view.stride; }

    // Colours of the palette indices, in index order; its size is the count of valid entries.
    std::vector<ColourEntry>& ColourTable() { return colourTable_; }
    const std::vector<ColourEntry>& ColourTable() const { return colourTable_; }

    // Fills the 13-byte payload from the fields (the interlace byte from the image's
    // InterlaceChoice) and writes the chunk.
    void WriteTo(ByteSink& sink) override;

  private:
    IhdrFields fields_;
    PixelBuffer storage_;
    std::vector<ColourEntry> colourTable_;
};

}  // namespace quirtle
