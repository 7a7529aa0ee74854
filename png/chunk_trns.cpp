#include "png/chunk_trns.h"

#include <algorithm>

#include "png/chunk_ihdr.h"

namespace quirtle {

bool TChunktRNS::MarkTransparentColour(uint32_t colour) {
    const uint8_t red = colour & 0xFF;
    const uint8_t green = (colour >> 8) & 0xFF;
    const uint8_t blue = (colour >> 16) & 0xFF;
    const TChunkIHDR& header = HeaderOfImage();
    SetPayloadSize(0);
    switch (header.HeaderFields().ColourType) {
        case kColourGrey:  // one 16-bit grey level
            SetPayloadSize(2);
            Payload()[0] = 0;
            Payload()[1] = red;
            return true;
        case kColourTruecolour: {  // red, green, blue as 16-bit numbers
            SetPayloadSize(6);
            const uint8_t key[6] = {0, red, 0, green, 0, blue};
            std::copy(key, key + 6, Payload());
            return true;
        }
        case kColourIndexed: {  // an alpha per index up to the transparent one
            const auto& table = header.ColourTable();
            const size_t entries = std::min<size_t>(table.size(), 256);
            for (size_t i = 0; i < entries; ++i) {
                if (table[i].red == red && table[i].green == green && table[i].blue == blue) {
                    SetPayloadSize(i + 1);
                    std::fill(Payload(), Payload() + i, 255);
                    Payload()[i] = 0;
                    return true;
                }
            }
            return false;
        }
    }
    return false;
}

}  // namespace quirtle
