#pragma once
// The transparency chunk: one colour of the picture marked fully transparent.
#include <cstdint>

#include "png/chunk.h"

namespace quirtle {

class TChunktRNS : public TChunk {
  public:
    explicit TChunktRNS(TPNGObject& image) : TChunk(image, MakeChunkType("tRNS")) {}

    // Sets the payload that makes the colour (0x00BBGGRR) transparent for the header's colour type.
    // Returns false, leaving the payload empty, when the colour cannot be marked: for an indexed
    // image when no colour-table entry has that colour, and for colour types without a key colour.
    bool MarkTransparentColour(uint32_t colour);
};

}  // namespace quirtle
