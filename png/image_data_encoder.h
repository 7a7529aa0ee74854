#pragma once
// Encoding the header's pixel storage as PNG image data: scanlines, filters, deflate, IDAT chunks.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "system/byte_sink.h"
#include "pixels/pixel_view.h"
#include "png/deflate_pieces.h"
#include "png/filter_set.h"
#include "png/row_geometry.h"

namespace quirtle {

class TChunkIHDR;
class IdatCompressor;

class ImageDataEncoder {
  public:
    // Raises EPngError for a header the encoder cannot work from: no pixels, a pixel form that
    // bitmaps do not give, storage that does not match the header, an interlace choice over 1.
    ImageDataEncoder(const TChunkIHDR& header, PngFilterSet filters, uint8_t deflateLevel,
                     int32_t idatPayloadLimit, uint8_t interlaceChoice,
                     size_t deflatePieceBytes = kDeflatePieceBytes);

    // Writes the whole zlib stream as IDAT chunks. Nothing carries over between writes.
    void Write(ByteSink& sink);
    // The same from rows given away by the header: when their buffer has room for all scanlines,
    // they are filtered in place there and no scanline buffer is allocated.
    void WriteConsuming(ByteSink& sink, PixelBuffer rows);

    // Bytes of all scanlines (filter-type bytes included) of the image; raises EPngError when
    // they would not fit in memory's address range.
    size_t ScanlineBytes() const;

  private:
    // Turns the bottom-up 24-bit rows into the Sub-filtered scanlines, top-down, from the
    // buffer's start; false (rows untouched) when the buffer or the layout does not allow it.
    bool FilterInPlace(PixelBuffer& rows, size_t scanlineBytes) const;

    void EncodeRows(IdatCompressor& stage, const PixelView& rows);
    void EncodeAdam7(IdatCompressor& stage, const PixelView& rows);

    const TChunkIHDR& header_;
    PngFilterSet filters_;
    int deflateLevel_;
    size_t idatPayloadLimit_;
    size_t deflatePieceBytes_;
    bool interlaced_;
    uint32_t width_;
    uint32_t height_;
    uint8_t colourType_;
    uint8_t bitDepth_;
    RowGeometry geometry_;
};

}  // namespace quirtle
