#pragma once
// A PNG image held as a list of chunks, filled from a captured picture and written as a PNG
// datastream.
#include <cstdint>
#include <string>

#include "system/byte_sink.h"
#include "pixels/pixel_view.h"
#include "png/deflate_pieces.h"
#include "png/filter_set.h"
#include "png/png_list.h"
#include "png/row_geometry.h"

namespace quirtle {

class TChunkIHDR;

class TPNGObject {
  public:
    static constexpr int32_t kMinIdatPayloadLimit = 65535;

    TPNGObject() = default;
    ~TPNGObject() { RemoveAllChunks(); }
    TPNGObject(const TPNGObject&) = delete;
    TPNGObject& operator=(const TPNGObject&) = delete;

    // Filter types tried for each scanline; default {Sub}.
    PngFilterSet FilterChoice() const { return filterChoice_; }
    void SetFilterChoice(PngFilterSet filters) { filterChoice_ = filters; }
    // Compression level on zlib's scale, 0 to 9; default 7. Any other level fails the write.
    uint8_t DeflateLevel() const { return deflateLevel_; }
    void SetDeflateLevel(uint8_t level) { deflateLevel_ = level; }
    // Largest IDAT payload; never below 65535.
    int32_t IdatPayloadLimit() const { return idatPayloadLimit_; }
    void SetIdatPayloadLimit(int32_t limit);
    // Bytes of scanlines per piece compressed side by side; the default suits captures, a small
    // size lets tests cut small images.
    size_t DeflatePieceBytes() const { return deflatePieceBytes_; }
    void SetDeflatePieceBytes(size_t bytes) { deflatePieceBytes_ = bytes; }
    // 0 no interlace (default), 1 Adam7; raises EPngError for any other value.
    uint8_t InterlaceChoice() const { return interlaceChoice_; }
    void SetInterlaceChoice(uint8_t choice);

    TPNGList& ChunkSequence() { return chunkSequence_; }
    const TPNGList& ChunkSequence() const { return chunkSequence_; }

    // Rebuilds the image from the picture: header with the pixel storage, palette for 1, 4 and
    // 8 bits per pixel, transparency when asked for (colour 0x00BBGGRR), image data, end.
    // Raises EPngError for a picture without pixels or of a depth no bitmap has.
    void AssignBitmap(const PixelView& picture, bool transparent = false,
                      uint32_t transparentColour = 0);
    // The same, taking over the picture's buffer where it can (bottom-up 24 or 32 bits), so the
    // image holds no second copy of a captured frame.
    void AssignBitmap(PixelBuffer&& picture, bool transparent = false,
                      uint32_t transparentColour = 0);

    // When set, the next write may use the pixel storage as the encoder's working memory, which
    // spares a frame-sized buffer; the image has no pixels after that write. Default off.
    bool PixelsConsumedByWrite() const { return pixelsConsumedByWrite_; }
    void SetPixelsConsumedByWrite(bool consumed) { pixelsConsumedByWrite_ = consumed; }

    // Writes the signature, then every chunk in list order.
    void SaveToStream(ByteSink& sink);
    // Creates (or empties) the file and writes the datastream into it. On any failure, a short
    // write included, the error passes on and no partial file is left.
    void SaveToFile(const std::string& path);

    bool GetEmpty() const { return chunkSequence_.Count() == 0; }
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;

    bool HasHeader() const;
    // Raises EPNGHeaderNotPresent when the image has no header.
    TChunkIHDR& HeaderChunk() const;
    // Scanline length and filter step of the header's form; zeros without a header.
    RowGeometry ImageRowGeometry() const;

    void RemoveAllChunks() { chunkSequence_.Clear(); }

  private:
    PngFilterSet filterChoice_{PngFilter::Sub};
    uint8_t deflateLevel_ = 7;
    int32_t idatPayloadLimit_ = kMinIdatPayloadLimit;
    uint8_t interlaceChoice_ = 0;
    size_t deflatePieceBytes_ = kDeflatePieceBytes;
    bool pixelsConsumedByWrite_ = false;
    TPNGList chunkSequence_;
};

}  // namespace quirtle
