/*
 * Holds a PNG image as an ordered list of chunks. Assigning a bitmap passes the object to
 * FillFromBitmap; saving writes the signature and then lets each chunk write itself. The size and
 * row queries read the header, which counts as present only when it is the first chunk.
 */
#include "png/png_object.h"

#include <utility>

#include "system/file_stream.h"
#include "png/chunk_ihdr.h"
#include "png/fill_from_bitmap.h"
#include "png/png_error.h"

namespace quirtle {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

}  // namespace

void TPNGObject::SetIdatPayloadLimit(int32_t limit) {
    // Smaller values are raised, not refused: 1000, 0 or a negative limit all become 65535.
    idatPayloadLimit_ = limit < kMinIdatPayloadLimit ? kMinIdatPayloadLimit : limit;
}

void TPNGObject::SetInterlaceChoice(uint8_t choice) {
    if (choice > 1) {
        throw EPngError("The interlace choice must be 0 (none) or 1 (Adam7).");
    }
    interlaceChoice_ = choice;
}

void TPNGObject::AssignBitmap(const PixelView& picture, bool transparent,
                              uint32_t transparentColour) {
    FillFromBitmap(*this, picture, transparent, transparentColour);
}

void TPNGObject::AssignBitmap(PixelBuffer&& picture, bool transparent, uint32_t transparentColour) {
    // A named parameter is an lvalue, so std::move is needed to pass the buffer on as one that may
    // be taken over.
    FillFromBitmap(*this, std::move(picture), transparent, transparentColour);
}

void TPNGObject::SaveToStream(ByteSink& sink) {
    sink.Write(kSignature, sizeof kSignature);
    for (const auto& chunk : chunkSequence_) {
        chunk->WriteTo(sink);
    }
}

void TPNGObject::SaveToFile(const std::string& path) {
    WriteNewFile(path, [this](ByteSink& file) { SaveToStream(file); });
}

bool TPNGObject::HasHeader() const {
    // At(0) is null for an empty list and dynamic_cast keeps null as null, so an empty image needs
    // no separate test.
    return dynamic_cast<const TChunkIHDR*>(chunkSequence_.At(0)) != nullptr;
}

TChunkIHDR& TPNGObject::HeaderChunk() const {
    auto* header = dynamic_cast<TChunkIHDR*>(chunkSequence_.At(0));
    if (header == nullptr) {
        throw EPNGHeaderNotPresent();
    }
    return *header;
}

uint32_t TPNGObject::GetWidth() const {
    // Testing first makes an image without a header report 0 where HeaderChunk would throw.
    return HasHeader() ? HeaderChunk().HeaderFields().Width : 0;
}

uint32_t TPNGObject::GetHeight() const {
    return HasHeader() ? HeaderChunk().HeaderFields().Height : 0;
}

RowGeometry TPNGObject::ImageRowGeometry() const {
    if (!HasHeader()) {
        return {};
    }
    const IhdrFields& fields = HeaderChunk().HeaderFields();
    return PackedRowGeometry(fields.Width, fields.ColourType, fields.BitDepth);
}

}  // namespace quirtle
