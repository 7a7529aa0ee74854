#pragma once
// The image data chunk: one object that writes the compressed pixel rows as IDAT chunks.
#include "png/chunk.h"

namespace quirtle {

class TChunkIDAT : public TChunk {
  public:
    explicit TChunkIDAT(TPNGObject& image) : TChunk(image, MakeChunkType("IDAT")) {}

    // Encodes the header's pixel storage with the image's settings into one zlib stream, written
    // as consecutive IDAT chunks. Its own payload stays empty.
    void WriteTo(ByteSink& sink) override;
};

}  // namespace quirtle
