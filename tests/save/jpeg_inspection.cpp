/*
 * Examines JPEG files in two independent ways and measures how far a decoded picture is from its
 * source. ParseJpeg walks the raw bytes, first the marker segments and then the compressed data,
 * without libjpeg. DecodeJpeg lets libjpeg read the header facts and the pixels, with its fatal
 * errors turned into a message in the result. Both report failure through an error string, which
 * callers should look at before using the other fields. Psnr then compares the decoded pixels with
 * the original values.
 */
#include "tests/save/jpeg_inspection.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include <jpeglib.h>

namespace quirtle::fixture {

namespace {

struct ErrorTrap {
    jpeg_error_mgr manager;  // first member: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Takes the place of libjpeg's default handler, which ends the process. It must not return, and
// the text is formatted before the jump because the failing call is abandoned there.
[[noreturn]] void TrapError(j_common_ptr cinfo) {
    auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
    cinfo->err->format_message(cinfo, trap->message);
    std::longjmp(trap->jump, 1);
}

void SetUpTrap(ErrorTrap* trap) {
    jpeg_std_error(&trap->manager);
    // Set after jpeg_std_error, which fills in every handler and would overwrite it.
    trap->manager.error_exit = &TrapError;
}

// The functions that call setjmp keep no state of their own: everything a longjmp could leave
// undefined lives in the caller and is reached through pointers.
bool Decode(jpeg_decompress_struct* cinfo, const std::vector<uint8_t>* file, DecodedJpeg* out,
            ErrorTrap* trap) {
    // Returns 0 when armed and 1 after TrapError jumps back. It comes before the first libjpeg
    // call, since creating the decompressor can already fail.
    if (setjmp(trap->jump) != 0)
        return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, file->data(), static_cast<unsigned long>(file->size()));
    // Must precede jpeg_read_header, which otherwise skips comments. Only this kind is kept, so
    // counting marker_list below counts comments.
    jpeg_save_markers(cinfo, JPEG_COM, 0xFFFF);
    jpeg_read_header(cinfo, TRUE);
    out->jfif = cinfo->saw_JFIF_marker;
    out->jpegColourSpace = cinfo->jpeg_color_space;
    out->precision = cinfo->data_precision;
    out->progressive = cinfo->progressive_mode;
    out->arithmetic = cinfo->arith_code;
    out->adobe = cinfo->saw_Adobe_marker;
    out->restartInterval = cinfo->restart_interval;
    out->jfifMajor = cinfo->JFIF_major_version;
    out->jfifMinor = cinfo->JFIF_minor_version;
    out->densityUnit = cinfo->density_unit;
    out->xDensity = cinfo->X_density;
    out->yDensity = cinfo->Y_density;
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m != nullptr; m = m->next)
        ++out->commentMarkers;
    for (int c = 0; c < cinfo->num_components; ++c) {
        const jpeg_component_info& info = cinfo->comp_info[c];
        out->frame.push_back({info.component_id, info.h_samp_factor, info.v_samp_factor,
                              info.quant_tbl_no, info.dc_tbl_no, info.ac_tbl_no});
    }
    for (const JQUANT_TBL* table : cinfo->quant_tbl_ptrs) {
        if (table == nullptr)
            break;
        // libjpeg holds these in natural row order, not in the zigzag order of the file.
        out->quantTables.emplace_back(std::begin(table->quantval), std::end(table->quantval));
    }
    // Reading the header sets a default output format, so the choice belongs after it and before
    // decompression starts, which fixes the output size.
    cinfo->out_color_space = JCS_RGB;
    jpeg_start_decompress(cinfo);
    out->width = static_cast<int>(cinfo->output_width);
    out->height = static_cast<int>(cinfo->output_height);
    out->components = cinfo->output_components;
    out->rgb.resize(size_t(out->width) * out->height * out->components);
    while (cinfo->output_scanline < cinfo->output_height) {
        // jpeg_read_scanlines advances output_scanline itself. At width 33, row 2 starts at byte
        // 198.
        JSAMPROW row = out->rgb.data() + size_t(cinfo->output_scanline) * out->width * 3;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

}  // namespace

JpegLayout ParseJpeg(const std::vector<uint8_t>& file) {
    JpegLayout layout;
    const size_t n = file.size();
    if (n < 4 || file[0] != 0xFF || file[1] != 0xD8) {
        layout.error = "no SOI at the start";
        return layout;
    }
    size_t i = 2;
    for (;;) {
        if (i + 4 > n || file[i] != 0xFF) {
            layout.error = "expected a marker segment at offset " + std::to_string(i);
            return layout;
        }
        JpegSegment segment;
        segment.marker = file[i + 1];
        // The length counts its own two bytes but not the marker: 00 10 means 14 payload bytes,
        // and the next segment starts 18 bytes on.
        segment.length = unsigned(file[i + 2]) << 8 | file[i + 3];
        if (segment.length < 2 || i + 2 + segment.length > n) {
            layout.error = "segment length out of the file at offset " + std::to_string(i);
            return layout;
        }
        segment.payload.assign(file.begin() + long(i + 4),
                               file.begin() + long(i + 2 + segment.length));
        i += 2 + segment.length;
        layout.segments.push_back(std::move(segment));
        // SOS is the last segment with a length to follow here; compressed data comes right after
        // it.
        if (layout.segments.back().marker == 0xDA)
            break;
    }
    const size_t scanStart = i;
    for (; i + 1 < n; ++i) {
        if (file[i] != 0xFF)
            continue;
        const uint8_t next = file[i + 1];
        if (next == 0x00) {
            // FF 00 stands for a data byte FF, so its zero is stepped over.
            ++i;
        } else if (next == 0xD9) {
            // Counts stuffed zeros and embedded markers, but not EOI.
            layout.scanBytes = i - scanStart;
            if (i + 2 != n)
                layout.error = "bytes after EOI";
            return layout;
        } else if (next >= 0xC0 && next != 0xFF) {
            // Restart markers land here, as do the tables and scan headers between progressive
            // scans.
            layout.markersInScan.push_back(next);
            ++i;
        } else {
            // The following byte is not skipped, so the second FF of a pair is examined in its
            // turn.
            layout.unstuffedFF = true;
        }
    }
    layout.error = "no EOI";
    return layout;
}

std::vector<unsigned> Dezigzag(const uint8_t* zigzag) {
    std::vector<unsigned> natural(64);
    int k = 0;
    for (int s = 0; s <= 14; ++s) {  // anti-diagonals, alternating direction
        // s is row plus column, and low to high are the rows on that diagonal: s = 9 covers rows 2
        // to 7. Odd diagonals run downwards, so input 1 goes to index 1 and input 2 to index 8.
        const int low = s < 8 ? 0 : s - 7;
        const int high = s < 8 ? s : 7;
        for (int step = 0; step <= high - low; ++step) {
            const int row = (s % 2 == 0) ? high - step : low + step;
            natural[size_t(row * 8 + (s - row))] = zigzag[k++];
        }
    }
    return natural;
}

DecodedJpeg DecodeJpeg(const std::vector<uint8_t>& file) {
    DecodedJpeg out;
    ErrorTrap trap{};
    SetUpTrap(&trap);
    jpeg_decompress_struct cinfo{};
    cinfo.err = &trap.manager;
    if (!Decode(&cinfo, &file, &out, &trap))
        out.error = trap.message;
    // Runs after success and failure alike; cinfo lives here so that a jump out of Decode cannot
    // lose it.
    jpeg_destroy_decompress(&cinfo);
    return out;
}

double Psnr(const PixelValues& bgr24, const DecodedJpeg& decoded) {
    double squares = 0;
    for (size_t i = 0; i < bgr24.values.size(); ++i) {
        const uint32_t v = bgr24.values[i];
        const int source[3] = {Red(v), Green(v), Blue(v)};
        for (int c = 0; c < 3; ++c) {
            // Both pictures must have the same size and row order, as one index serves both.
            const double d = double(source[c]) - decoded.rgb[i * 3 + size_t(c)];
            squares += d * d;
        }
    }
    const double mse = squares / (double(bgr24.values.size()) * 3);
    // Identical pictures would divide by zero, so they get a fixed 99. An error of 1 in every
    // channel gives about 48.1 dB.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace quirtle::fixture
