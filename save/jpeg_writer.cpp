#include "save/jpeg_writer.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <exception>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "pixels/pixel_convert.h"
#include "pixels/pixel_view_check.h"

namespace quirtle {

EJPEG::EJPEG(int messageCode)
    : Exception("JPEG error #" + std::to_string(messageCode)), messageCode_(messageCode) {}

namespace {

constexpr size_t kOutputStep = 4096;  // the destination grows by this much each time it fills

// libjpeg's state for one compression into memory. libjpeg is C and reports errors through a
// callback that must not return; that callback longjmps back into Guarded, which throws once
// the C frames are gone (an exception thrown through them would skip their unwinding).
class Compressor {
  public:
    Compressor() {
        jpeg_std_error(&errors_);
        errors_.error_exit = &ErrorExit;
        errors_.emit_message = &DiscardWarning;
        errors_.output_message = &DiscardMessage;
        state_.cinfo.err = &errors_;
        state_.cinfo.client_data = this;
        Guarded([this] { jpeg_create_compress(&state_.cinfo); });
        destination_.init_destination = &InitDestination;
        destination_.empty_output_buffer = &EmptyOutputBuffer;
        destination_.term_destination = &TermDestination;
        state_.cinfo.dest = &destination_;
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    // Sets the parameters and writes the headers; libjpeg rejects a side above 65500 here.
    void Start(const PixelView& picture, const JpegOptions& options) {
        Guarded([this, &picture, &options] {
            jpeg_compress_struct& cinfo = state_.cinfo;
            cinfo.image_width = static_cast<JDIMENSION>(picture.width);
            cinfo.image_height = static_cast<JDIMENSION>(picture.height);
            // Blue, green, red; libjpeg skips the fourth byte of 32-bit pixels itself, which
            // gives the same file as dropping it in a 24-bit copy.
            const bool withFourthByte = picture.bitsPerPixel == 32;
            cinfo.input_components = withFourthByte ? 4 : 3;
            cinfo.in_color_space = withFourthByte ? JCS_EXT_BGRX : JCS_EXT_BGR;
            // Defaults: YCbCr with Y sampled 2x2, Annex K tables, no optimisation, smoothing or
            // restart interval. The JFIF fields are stated because later libjpeg versions differ.
            jpeg_set_defaults(&cinfo);
            jpeg_set_quality(&cinfo, options.quality, TRUE);
            if (options.fullColour) {  // Y at the colour planes' 1x1
                cinfo.comp_info[0].h_samp_factor = 1;
                cinfo.comp_info[0].v_samp_factor = 1;
            }
            cinfo.dct_method = JDCT_FLOAT;
            cinfo.optimize_coding = FALSE;
            cinfo.smoothing_factor = 0;
            cinfo.restart_interval = 0;
            cinfo.restart_in_rows = 0;
            cinfo.write_JFIF_header = TRUE;
            cinfo.JFIF_major_version = 1;
            cinfo.JFIF_minor_version = 1;
            cinfo.density_unit = 0;
            cinfo.X_density = 1;
            cinfo.Y_density = 1;
            cinfo.write_Adobe_marker = FALSE;
            jpeg_start_compress(&cinfo, TRUE);
        });
    }

    // Feeds the picture's rows from the top row down, one row per call. 24- and 32-bit rows
    // are read in place; other depths are converted to 24 bits a band at a time, which feeds
    // the same bytes as a whole 24-bit copy without holding one.
    void WriteRows(const PixelView& picture) {
        if (picture.bitsPerPixel == 24 || picture.bitsPerPixel == 32) {
            WriteBand(picture);
            return;
        }
        for (int32_t top = 0; top < picture.height; top += kBandRows) {
            const PixelBuffer band = ConvertTo24Bit(Band(picture, top, kBandRows));
            WriteBand(band.view);
        }
    }

    void Finish() {
        Guarded([this] { jpeg_finish_compress(&state_.cinfo); });
    }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

  private:
    static constexpr int32_t kBandRows = 16;  // one row of 2x2-sampled blocks

    // Rows top .. top + count - 1 of the picture (fewer at its bottom), in the same memory.
    static PixelView Band(const PixelView& picture, int32_t top, int32_t count) {
        PixelView band = picture;
        band.height = std::min(count, picture.height - top);
        // The band's first row in memory: its top row, or its bottom row when stored upwards.
        band.pixels = picture.Row(picture.bottomUp ? top + band.height - 1 : top);
        return band;
    }

    void WriteBand(const PixelView& rows) {
        Guarded([this, &rows] {
            for (int32_t y = 0; y < rows.height; ++y) {
                JSAMPROW row = const_cast<JSAMPLE*>(rows.Row(y));
                jpeg_write_scanlines(&state_.cinfo, &row, 1);
            }
        });
    }

    struct State {  // owns libjpeg's memory; destroying a never-created (zeroed) state is a no-op
        jpeg_compress_struct cinfo{};
        State() = default;
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        ~State() { jpeg_destroy_compress(&cinfo); }
    };

    static Compressor& Of(j_common_ptr cinfo) {
        return *static_cast<Compressor*>(cinfo->client_data);
    }
    static Compressor& Of(j_compress_ptr cinfo) {
        return *static_cast<Compressor*>(cinfo->client_data);
    }

    // Only trivially destructible objects may live in the frames a longjmp skips: the call's own
    // frame and libjpeg's.
    template <class Call>
    void Guarded(Call call) {
        if (setjmp(jump_) == 0) {
            call();
            return;
        }
        if (pendingError_) {
            std::rethrow_exception(pendingError_);
        }
        throw EJPEG(messageCode_);
    }

    [[noreturn]] static void ErrorExit(j_common_ptr cinfo) {
        Compressor& self = Of(cinfo);
        self.messageCode_ = cinfo->err->msg_code;
        std::longjmp(self.jump_, 1);
    }
    static void DiscardWarning(j_common_ptr, int) {}
    static void DiscardMessage(j_common_ptr) {}

    // Grows the output by one step; false (the reason kept for Guarded) when memory runs out.
    bool Grow() {
        try {
            bytes_.resize(bytes_.size() + kOutputStep);
        } catch (...) {
            pendingError_ = std::current_exception();
            return false;
        }
        destination_.next_output_byte = bytes_.data() + bytes_.size() - kOutputStep;
        destination_.free_in_buffer = kOutputStep;
        return true;
    }

    static void InitDestination(j_compress_ptr cinfo) {
        Compressor& self = Of(cinfo);
        self.bytes_.clear();
        if (!self.Grow()) {
            ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
        }
    }
    static boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
        if (!Of(cinfo).Grow()) {
            ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
        }
        return TRUE;
    }
    static void TermDestination(j_compress_ptr cinfo) {
        Compressor& self = Of(cinfo);
        self.bytes_.resize(self.bytes_.size() - self.destination_.free_in_buffer);
    }

    jpeg_error_mgr errors_{};
    jpeg_destination_mgr destination_{};
    std::jmp_buf jump_{};
    int messageCode_ = 0;
    std::exception_ptr pendingError_;  // a C++ failure inside a callback, raised after the jump
    std::vector<uint8_t> bytes_;
    State state_;  // last member: destroyed first, while the rest is still valid
};

}  // namespace

void SaveJpeg(const PixelView& picture, ByteSink& out, const JpegOptions& options) {
    if (picture.Empty()) {
        return;
    }
    CheckPixelView(picture);
    Compressor compressor;
    compressor.Start(picture, options);
    compressor.WriteRows(picture);
    compressor.Finish();
    out.Write(compressor.Bytes().data(), compressor.Bytes().size());
}

}  // namespace quirtle
