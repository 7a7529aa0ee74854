#pragma once
// The end chunk: always last, with an empty payload.
#include "png/chunk.h"

namespace quirtle {

class TChunkIEND : public TChunk {
  public:
    explicit TChunkIEND(TPNGObject& image) : TChunk(image, MakeChunkType("IEND")) {}
};

}  // namespace quirtle
