#pragma once
// The palette chunk of an indexed image, built from the header's colour table when written.
#include <cstdint>

#include "png/chunk.h"

namespace quirtle {

class TChunkPLTE : public TChunk {
  public:
    explicit TChunkPLTE(TPNGObject& image) : TChunk(image, MakeChunkType("PLTE")) {}

    // Entries to write; 0 takes the size of the header's colour table.
    int32_t EntryCount() const { return entryCount_; }
    void SetEntryCount(int32_t count) { entryCount_ = count; }

    // Writes EntryCount entries (at most 256) as red, green, blue. An entry past the end of the
    // colour table is written black rather than left undefined.
    void WriteTo(ByteSink& sink) override;

  private:
    int32_t entryCount_ = 0;
};

}  // namespace quirtle
