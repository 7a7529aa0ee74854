#include "png/image_data_encoder.h"

#include <algorithm>
#include <cstring>
#include <limits>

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
                                   uint8_t interlaceChoice)
    : header_(header),
      filters_(filters),
      deflateLevel_(deflateLevel),
      idatPayloadLimit_(static_cast<size_t>(std::max<int32_t>(idatPayloadLimit, 1))),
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
    IdatCompressor compressor(sink, deflateLevel_, idatPayloadLimit_, ScanlineBytes());
    if (interlaced_) {
        EncodeAdam7(compressor);
    } else {
        EncodeRows(compressor);
    }
    compressor.Drain();
}

void ImageDataEncoder::EncodeRows(IdatCompressor& stage) {
    const size_t rowLength = static_cast<size_t>(geometry_.rowLength);
    const bool truecolour = colourType_ == kColourTruecolour;
    const int64_t stride = header_.RowStride();
    // Storage rows are bottom-up: the last one is the top of the picture.
    const uint8_t* row = header_.PixelRows() + stride * (int64_t{height_} - 1);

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

void ImageDataEncoder::EncodeAdam7(IdatCompressor& stage) {
    const bool truecolour = colourType_ == kColourTruecolour;
    const int64_t stride = header_.RowStride();
    const uint8_t* bottom = header_.PixelRows();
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
            const uint8_t* row = bottom + stride * (int64_t{height_} - 1 - static_cast<int64_t>(y));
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
