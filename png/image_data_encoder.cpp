#include "png/image_data_encoder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "png/adam7.h"
#include "png/chunk_ihdr.h"
#include "png/idat_compressor.h"
#include "png/png_error.h"
#include "png/row_filters.h"
#include "png/row_producers.h"

namespace quirtle {

namespace {

bool IsEncodableForm(uint8_t colourType, uint8_t bitDepth) {
    if (colourType == kColourTruecolour) {
        return bitDepth == 8;
    }
    if (colourType == kColourIndexed || colourType == kColourGrey) {
        return bitDepth == 1 || bitDepth == 4 || bitDepth == 8;
    }
    return false;
}

// One scanline: its filter-type byte, then the filtered row.
void AppendScanline(IdatCompressor& stage, PngFilter type, const uint8_t* row, size_t length) {
    uint8_t* out = stage.Reserve(1 + length);
    out[0] = static_cast<uint8_t>(type);
    std::memcpy(out + 1, row, length);
    stage.Commit(1 + length);
}

// sum += a * b; false when that leaves the range of size_t.
bool AddProduct(size_t& sum, uint64_t a, uint64_t b) {
    constexpr uint64_t kMax = std::numeric_limits<size_t>::max();
    if (a != 0 && b > kMax / a) {
        return false;
    }
    const uint64_t product = a * b;
    if (product > kMax - sum) {
        return false;
    }
    sum += static_cast<size_t>(product);
    return true;
}

}  // namespace

ImageDataEncoder::ImageDataEncoder(const TChunkIHDR& header, PngFilterSet filters,
                                   uint8_t deflateLevel, int32_t idatPayloadLimit,
                                   uint8_t interlaceChoice, size_t deflatePieceBytes)
    : header_(header),
      filters_(filters),
      deflateLevel_(deflateLevel),
      idatPayloadLimit_(static_cast<size_t>(std::max<int32_t>(idatPayloadLimit, 1))),
      deflatePieceBytes_(deflatePieceBytes),
      interlaced_(interlaceChoice == 1) {
    const IhdrFields& fields = header.HeaderFields();
    width_ = fields.Width;
    height_ = fields.Height;
    colourType_ = fields.ColourType;
    bitDepth_ = fields.BitDepth;
    if (interlaceChoice > 1) {
        throw EPngError("The interlace choice must be 0 (none) or 1 (Adam7).");
    }
    if (width_ == 0 || height_ == 0 || !header.HasPixelStorage()) {
        throw EPngError("The image has no pixels to encode.");
    }
    if (!IsEncodableForm(colourType_, bitDepth_)) {
        throw EPngError("The image's pixel form cannot be encoded.");
    }
    geometry_ = PackedRowGeometry(width_, colourType_, bitDepth_);
    // The storage was checked against the header when it was set; the fields may have changed
    // since, and every scanline must still lie within the rows.
    const PixelView& storage = header.PixelStorage();
    if (static_cast<uint32_t>(storage.width) != width_ ||
        static_cast<uint32_t>(storage.height) != height_ ||
        storage.bitsPerPixel != header.StorageBitsPerPixel() ||
        geometry_.rowLength > std::numeric_limits<size_t>::max() / 2) {
        throw EPngError("The pixel rows do not match the image header.");
    }
}

size_t ImageDataEncoder::ScanlineBytes() const {
    size_t total = 0;
    bool fits = true;
    if (!interlaced_) {
        fits = AddProduct(total, height_, 1 + geometry_.rowLength);
    } else {
        for (const Adam7Pass& pass : kAdam7Passes) {
            const uint64_t rowLength =
                PackedRowGeometry(pass.PixelsPerRow(width_), colourType_, bitDepth_).rowLength;
            const uint64_t rows = height_ > pass.startRow
                                      ? (height_ - pass.startRow + pass.rowStep - 1) / pass.rowStep
                                      : 0;
            if (rowLength != 0) {
                fits = fits && AddProduct(total, rows, 1 + rowLength);
            }
        }
    }
    if (!fits) {
        throw EPngError("The image is too large to be encoded.");
    }
    return total;
}

void ImageDataEncoder::Write(ByteSink& sink) {
    IdatCompressor compressor(sink, deflateLevel_, idatPayloadLimit_, ScanlineBytes(),
                              deflatePieceBytes_);
    if (interlaced_) {
        EncodeAdam7(compressor, header_.PixelStorage());
    } else {
        EncodeRows(compressor, header_.PixelStorage());
    }
    compressor.Drain();
}

void ImageDataEncoder::WriteConsuming(ByteSink& sink, PixelBuffer rows) {
    const size_t scanlineBytes = ScanlineBytes();
    if (FilterInPlace(rows, scanlineBytes)) {
        IdatCompressor compressor(sink, deflateLevel_, idatPayloadLimit_, 0, deflatePieceBytes_);
        compressor.DrainFrom(rows.Storage(), scanlineBytes);
        return;
    }
    IdatCompressor compressor(sink, deflateLevel_, idatPayloadLimit_, scanlineBytes,
                              deflatePieceBytes_);
    if (interlaced_) {
        EncodeAdam7(compressor, rows.view);
    } else {
        EncodeRows(compressor, rows.view);
    }
    compressor.Drain();
}

bool ImageDataEncoder::FilterInPlace(PixelBuffer& rows, size_t scanlineBytes) const {
    const PixelView& view = rows.view;
    const size_t rowBytes = size_t{width_} * 3;
    const size_t stride = static_cast<size_t>(view.stride);
    // Scanline y (1 + rowBytes bytes) goes where storage row y starts or a little after it, so
    // rows are turned into scanlines from the last to the first and pixels from right to left,
    // each read before anything is written over it. That holds while a storage row is at most
    // one byte longer than its pixels.
    const bool fits =
        !interlaced_ && filters_.IsExactly(PngFilter::Sub) && colourType_ == kColourTruecolour &&
        bitDepth_ == 8 && view.bitsPerPixel == 24 && view.pixels == rows.Storage() &&
        stride >= rowBytes && stride <= rowBytes + 1 && rows.StorageCapacity() >= scanlineBytes;
    if (!fits) {
        return false;
    }
    if (rows.StorageSize() < scanlineBytes) {
        rows.ResizeStorage(scanlineBytes);  // within the capacity: the rows stay where they are
    }
    uint8_t* base = rows.Storage();
    // Top row first, as the scanlines go: bottom-up rows are turned over. (A frame taken top-down
    // from the system saves this whole pass.)
    if (view.bottomUp) {
        std::vector<uint8_t> spare(rowBytes);
        for (size_t top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
            std::memcpy(spare.data(), base + top * stride, rowBytes);
            std::memcpy(base + top * stride, base + bottom * stride, rowBytes);
            std::memcpy(base + bottom * stride, spare.data(), rowBytes);
        }
    }
    for (size_t y = height_; y-- > 0;) {
        uint8_t* scanline = base + y * (1 + rowBytes);
        TakeRgb8RowSubBackward(base + y * stride, width_, scanline + 1);
        scanline[0] = static_cast<uint8_t>(PngFilter::Sub);
    }
    return true;
}

void ImageDataEncoder::EncodeRows(IdatCompressor& stage, const PixelView& rows) {
    const size_t rowLength = static_cast<size_t>(geometry_.rowLength);
    const bool truecolour = colourType_ == kColourTruecolour;
    // From the top row down, whichever way the storage keeps them.
    const uint8_t* row = rows.Row(0);
    const int64_t stride = rows.bottomUp ? rows.stride : -rows.stride;

    // A single Sub or None filter needs no candidates: produce the filtered scanline in place.
    const bool onlySub = filters_.IsExactly(PngFilter::Sub);
    const bool onlyNone = filters_.Empty() || filters_.IsExactly(PngFilter::None);
    if (onlySub || onlyNone) {
        for (uint32_t y = 0; y < height_; ++y, row -= stride) {
            uint8_t* out = stage.Reserve(1 + rowLength);
            out[0] = static_cast<uint8_t>(onlySub ? PngFilter::Sub : PngFilter::None);
            if (truecolour) {
                (onlySub ? TakeRgb8RowSub : TakeRgb8Row)(row, width_, out + 1);
            } else {
                (onlySub ? TakePackedRowSub : TakePackedRow)(row, rowLength, out + 1);
            }
            stage.Commit(1 + rowLength);
        }
        return;
    }

    RowFilterChooser chooser(filters_, rowLength, geometry_.pixelStep);
    for (uint32_t y = 0; y < height_; ++y, row -= stride) {
        if (truecolour) {
            TakeRgb8Row(row, width_, chooser.RawRow());
        } else {
            TakePackedRow(row, rowLength, chooser.RawRow());
        }
        const PngFilter type = chooser.ChooseRowFilter();
        AppendScanline(stage, type, chooser.CandidateRow(type), rowLength);
    }
}

void ImageDataEncoder::EncodeAdam7(IdatCompressor& stage, const PixelView& rows) {
    const bool truecolour = colourType_ == kColourTruecolour;
    RowFilterChooser chooser(filters_, static_cast<size_t>(geometry_.rowLength),
                             geometry_.pixelStep);
    for (const Adam7Pass& pass : kAdam7Passes) {
        const uint64_t pixels = pass.PixelsPerRow(width_);
        const size_t rowLength =
            static_cast<size_t>(PackedRowGeometry(pixels, colourType_, bitDepth_).rowLength);
        // Each pass is filtered as an image of its own.
        chooser.StartImage(rowLength);
        if (rowLength == 0) {
            continue;
        }
        for (uint64_t y = pass.startRow; y < height_; y += pass.rowStep) {
            const uint8_t* row = rows.Row(static_cast<int32_t>(y));
            if (truecolour) {
                GatherRgb8Pixels(row, pass.startColumn, pass.columnStep, pixels, chooser.RawRow());
            } else {
                GatherPackedPixels(row, bitDepth_, pass.startColumn, pass.columnStep, pixels,
                                   chooser.RawRow());
            }
            const PngFilter type = chooser.ChooseRowFilter();
            AppendScanline(stage, type, chooser.CandidateRow(type), rowLength);
        }
    }
}

}  // namespace quirtle
