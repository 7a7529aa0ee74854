#include "png/chunk_plte.h"

#include <algorithm>

#include "png/chunk_ihdr.h"

namespace quirtle {

void TChunkPLTE::WriteTo(ByteSink& sink) {
    const std::vector<ColourEntry>& table = HeaderOfImage().ColourTable();
    if (entryCount_ == 0) {
        entryCount_ = static_cast<int32_t>(std::min<size_t>(table.size(), 256));
    }
    const size_t count = static_cast<size_t>(std::clamp(entryCount_, 0, 256));
    SetPayloadSize(count * 3);
    uint8_t* p = Payload();
    for (size_t i = 0; i < count; ++i, p += 3) {
        const ColourEntry colour = i < table.size() ? table[i] : ColourEntry{};
        p[0] = colour.red;
        p[1] = colour.green;
        p[2] = colour.blue;
    }
    WriteFramed(sink);
}

}  // namespace quirtle
