#include "png/chunk_ihdr.h"

#include "png/png_error.h"
#include "png/png_object.h"

namespace quirtle {

bool TChunkIHDR::UsesPalette() const {
    return fields_.ColourType == kColourGrey || fields_.ColourType == kColourIndexed ||
           fields_.ColourType == kColourGreyAlpha;
}

int TChunkIHDR::StorageBitsPerPixel() const {
    switch (fields_.ColourType) {
        case kColourTruecolour:
        case kColourTruecolourAlpha:
            return 24;
        case kColourGrey:
        case kColourIndexed:
        case kColourGreyAlpha:
            switch (fields_.BitDepth) {
                case 1:
                case 4:
                case 8:
                    return fields_.BitDepth;
                case 2:
                    return 4;
                case 16:
                    return 8;
            }
            return 0;
    }
    return 0;
}

void TChunkIHDR::SetPixelStorage(PixelBuffer rows) {
    const PixelView& view = rows.view;
    const int bits = StorageBitsPerPixel();
    const bool matches = bits != 0 && view.pixels != nullptr && view.bitsPerPixel == bits &&
                         static_cast<uint32_t>(view.width) == fields_.Width &&
                         static_cast<uint32_t>(view.height) == fields_.Height && view.width > 0 &&
                         view.height > 0 && view.stride == DibRowStride(view.width, bits) &&
                         rows.StorageSize() / static_cast<uint64_t>(view.stride) >=
                             static_cast<uint64_t>(view.height);
    if (!matches) {
        throw EPngError("The pixel rows do not match the image header.");
    }
    storage_ = std::move(rows);
}

void TChunkIHDR::WriteTo(ByteSink& sink) {
    // A 2-bit image keeps 4 bits per pixel in its storage, so it is written as a 4-bit one.
    if (fields_.BitDepth == 2) {
        fields_.BitDepth = 4;
    }
    SetPayloadSize(13);
    uint8_t* p = Payload();
    const uint32_t size[2] = {fields_.Width, fields_.Height};
    for (int i = 0; i < 2; ++i, p += 4) {
        p[0] = static_cast<uint8_t>(size[i] >> 24);
        p[1] = static_cast<uint8_t>(size[i] >> 16);
        p[2] = static_cast<uint8_t>(size[i] >> 8);
        p[3] = static_cast<uint8_t>(size[i]);
    }
    p[0] = fields_.BitDepth;
    p[1] = fields_.ColourType;
    p[2] = fields_.CompressionMethod;
    p[3] = fields_.FilterMethod;
    p[4] = Image().InterlaceChoice();
    WriteFramed(sink);
}

}  // namespace quirtle
