#include "png/fill_from_bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "pixels/pixel_convert.h"
#include "png/chunk_idat.h"
#include "png/chunk_iend.h"
#include "png/chunk_ihdr.h"
#include "png/chunk_plte.h"
#include "png/chunk_trns.h"
#include "png/png_error.h"
#include "png/png_object.h"

namespace quirtle {

namespace {

bool IsBitmapDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Refuses what cannot be read as a picture, before anything is changed.
void CheckPicture(const PixelView& picture) {
    if (picture.Empty() || picture.pixels == nullptr) {
        throw EPngError("Cannot make a PNG image from a picture without pixels.");
    }
    if (!IsBitmapDepth(picture.bitsPerPixel)) {
        throw EPngError("Cannot make a PNG image from a picture of " +
                        std::to_string(picture.bitsPerPixel) + " bits per pixel.");
    }
    if (picture.stride < (static_cast<int64_t>(picture.width) * picture.bitsPerPixel + 7) / 8) {
        throw EPngError("The picture's rows are shorter than its width.");
    }
    // The storage (24 bits per pixel at most) must be addressable on this platform.
    const int64_t storageStride = DibRowStride(picture.width, 24);
    if (static_cast<uint64_t>(storageStride) * static_cast<uint64_t>(picture.height) >
        static_cast<uint64_t>(std::numeric_limits<ptrdiff_t>::max())) {
        throw EPngError("The picture is too large for a PNG image.");
    }
}

}  // namespace

void TakeBitmapPixels(TChunkIHDR& header, const PixelView& picture) {
    CheckPicture(picture);
    IhdrFields& fields = header.HeaderFields();
    fields.Width = static_cast<uint32_t>(picture.width);
    fields.Height = static_cast<uint32_t>(picture.height);
    const bool indexed = picture.bitsPerPixel < 16;
    fields.BitDepth = static_cast<uint8_t>(indexed ? picture.bitsPerPixel : 8);
    fields.ColourType = indexed ? kColourIndexed : kColourTruecolour;
    fields.CompressionMethod = 0;
    fields.FilterMethod = 0;
    fields.InterlaceMethod = 0;

    if (!indexed) {
        header.SetPixelStorage(ConvertTo24Bit(picture));
        header.ColourTable().clear();
        return;
    }
    PixelBuffer rows(picture.width, picture.height, picture.bitsPerPixel, true);
    const size_t rowBytes = (static_cast<size_t>(picture.width) * picture.bitsPerPixel + 7) / 8;
    for (int32_t y = 0; y < picture.height; ++y) {
        std::memcpy(rows.MutableRow(y), picture.Row(y), rowBytes);
    }
    header.SetPixelStorage(std::move(rows));
    // Every index a row can hold must have a palette entry, or decoders reject the file.
    std::vector<ColourEntry>& table = header.ColourTable();
    table.assign(size_t{1} << picture.bitsPerPixel, ColourEntry{});
    const size_t given = std::min(table.size(), picture.colourTable.size());
    std::copy(picture.colourTable.begin(), picture.colourTable.begin() + given, table.begin());
}

void TakeBitmapPixels(TChunkIHDR& header, PixelBuffer&& picture) {
    PixelView& view = picture.view;
    const bool ownRows = view.pixels == picture.Storage() &&
                         (view.bitsPerPixel == 24 || view.bitsPerPixel == 32) &&
                         view.stride == DibRowStride(view.width, view.bitsPerPixel);
    if (!ownRows) {
        TakeBitmapPixels(header, static_cast<const PixelView&>(view));
        return;
    }
    CheckPicture(view);
    if (view.bitsPerPixel == 32) {
        // Row by row from the start: every byte is written at or before where it was read, and
        // after everything still to be read.
        const int64_t narrowStride = DibRowStride(view.width, 24);
        uint8_t* bytes = picture.Storage();
        for (int64_t row = 0; row < view.height; ++row) {
            uint8_t* target = bytes + row * narrowStride;
            PackBgrx32RowTo24(bytes + row * view.stride, view.width, target);
            std::memset(target + 3 * int64_t{view.width}, 0,
                        static_cast<size_t>(narrowStride - 3 * int64_t{view.width}));
        }
        // The capacity stays: shrinking it would copy the frame once more.
        picture.ResizeStorage(static_cast<size_t>(narrowStride * view.height));
        view.bitsPerPixel = 24;
        view.stride = narrowStride;
        view.pixels = picture.Storage();
    }
    IhdrFields& fields = header.HeaderFields();
    fields.Width = static_cast<uint32_t>(view.width);
    fields.Height = static_cast<uint32_t>(view.height);
    fields.BitDepth = 8;
    fields.ColourType = kColourTruecolour;
    fields.CompressionMethod = 0;
    fields.FilterMethod = 0;
    fields.InterlaceMethod = 0;
    view.colourTable.clear();
    header.SetPixelStorage(std::move(picture));
    header.ColourTable().clear();
}

namespace {

template <class Picture>
void FillWith(TPNGObject& image, Picture&& picture, bool transparent, uint32_t transparentColour) {
    auto header = std::make_unique<TChunkIHDR>(image);
    TakeBitmapPixels(*header, std::forward<Picture>(picture));
    const size_t paletteEntries = header->ColourTable().size();

    image.RemoveAllChunks();
    TPNGList& chunks = image.ChunkSequence();
    const bool usesPalette = header->UsesPalette();
    chunks.Append(std::move(header));
    if (usesPalette) {
        auto palette = std::make_unique<TChunkPLTE>(image);
        palette->SetEntryCount(static_cast<int32_t>(paletteEntries));
        chunks.Append(std::move(palette));
    }
    if (transparent) {
        // A colour that no palette entry has cannot be marked: the file then has no tRNS chunk.
        auto transparency = std::make_unique<TChunktRNS>(image);
        if (transparency->MarkTransparentColour(transparentColour)) {
            chunks.Append(std::move(transparency));
        }
    }
    chunks.Append(std::make_unique<TChunkIDAT>(image));
    chunks.Append(std::make_unique<TChunkIEND>(image));
}

}  // namespace

void FillFromBitmap(TPNGObject& image, const PixelView& picture, bool transparent,
                    uint32_t transparentColour) {
    FillWith(image, picture, transparent, transparentColour);
}

void FillFromBitmap(TPNGObject& image, PixelBuffer&& picture, bool transparent,
                    uint32_t transparentColour) {
    FillWith(image, std::move(picture), transparent, transparentColour);
}

}  // namespace quirtle
