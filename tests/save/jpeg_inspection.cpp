/*
 * Gives the JPEG tests two independent views of a file. ParseJpeg walks the markers by hand and
 * decodes nothing, while DecodeJpeg and ReferenceJpeg run libjpeg itself. Libjpeg reports fatal
 * errors through a callback that must not return, so both wrappers share one scheme: the caller
 * owns the trap, the libjpeg struct and the buffers, and a helper does the work and returns false
 * after a longjmp. The caller then cleans up on either outcome.
 */
#include "tests/save/jpeg_inspection.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

namespace quirtle::fixture {

namespace {

struct ErrorTrap {
    jpeg_error_mgr manager;  // first member: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's own handler, which would end the process. The text is formatted before the
// jump, while the error details in cinfo are still at hand.
[[noreturn]] void TrapError(j_common_ptr cinfo) {
    auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
    cinfo->err->format_message(cinfo, trap->message);
    std::longjmp(trap->jump, 1);
}

// The override has to follow jpeg_std_error, which fills in the whole manager including
// error_exit.
void SetUpTrap(ErrorTrap* trap) {
    jpeg_std_error(&trap->manager);
    trap->manager.error_exit = &TrapError;
}

// The functions that call setjmp keep no state of their own: everything a longjmp could leave
// undefined lives in the caller and is reached through pointers.
bool Decode(jpeg_decompress_struct* cinfo, const std::vector<uint8_t>* file, DecodedJpeg* out,
            ErrorTrap* trap) {
    // Comes before the first libjpeg call, because creating the struct can already raise an error
    // and needs a place to jump to.
    if (setjmp(trap->jump) != 0)
        return false;
    jpeg_create_decompress(cinfo);
    // Libjpeg reads straight from the vector, so the file must stay alive and unchanged until
    // decoding ends.
    jpeg_mem_src(cinfo, file->data(), static_cast<unsigned long>(file->size()));
    jpeg_read_header(cinfo, TRUE);
    out->jfif = cinfo->saw_JFIF_marker;
    out->jpegColourSpace = cinfo->jpeg_color_space;
    // Set between the header and the start: jpeg_read_header picks a default output space, and
    // jpeg_start_decompress fixes the choice. The row offsets below rely on the three components
    // of RGB.
    cinfo->out_color_space = JCS_RGB;
    jpeg_start_decompress(cinfo);
    out->width = static_cast<int>(cinfo->output_width);
    out->height = static_cast<int>(cinfo->output_height);
    out->components = cinfo->output_components;
    out->rgb.resize(size_t(out->width) * out->height * out->components);
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = out->rgb.data() + size_t(cinfo->output_scanline) * out->width * 3;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

bool Encode(jpeg_compress_struct* cinfo, const PixelValues* picture, std::vector<uint8_t>* rgb,
            unsigned char** output, unsigned long* size, ErrorTrap* trap) {
    if (setjmp(trap->jump) != 0)
        return false;
    jpeg_create_compress(cinfo);
    // With a null output pointer libjpeg allocates and grows the buffer itself; ReferenceJpeg
    // releases it.
    jpeg_mem_dest(cinfo, output, size);
    cinfo->image_width = static_cast<JDIMENSION>(picture->width);
    cinfo->image_height = static_cast<JDIMENSION>(picture->height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    // Quality and DCT method follow jpeg_set_defaults, which would overwrite them.
    jpeg_set_quality(cinfo, 90, TRUE);
    cinfo->dct_method = JDCT_FLOAT;
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = rgb->data() + size_t(cinfo->next_scanline) * picture->width * 3;
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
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
        // Four bytes are needed for the marker and its length field.
        if (i + 4 > n || file[i] != 0xFF) {
            layout.error = "expected a marker segment at offset " + std::to_string(i);
            return layout;
        }
        JpegSegment segment;
        segment.marker = file[i + 1];
        segment.length = unsigned(file[i + 2]) << 8 | file[i + 3];
        // The length counts its own two bytes but not the marker, hence the minimum of 2. A length
        // of 16 at offset 2 gives 14 payload bytes, and the next marker is at offset 20.
        if (segment.length < 2 || i + 2 + segment.length > n) {
            layout.error = "segment length out of the file at offset " + std::to_string(i);
            return layout;
        }
        segment.payload.assign(file.begin() + long(i + 4),
                               file.begin() + long(i + 2 + segment.length));
        i += 2 + segment.length;
        layout.segments.push_back(std::move(segment));
        // The scan data follows the SOS segment directly and has no length field, so from here the
        // end must be searched for.
        if (layout.segments.back().marker == 0xDA)
            break;
    }
    const size_t scanStart = i;
    for (; i + 1 < n; ++i) {
        if (file[i] != 0xFF)
            continue;
        // A stuffed pair FF 00 is data and is skipped whole. In the last branch just the FF is
        // passed over, so that in FF FF D9 the second FF is still seen as the start of EOI.
        const uint8_t next = file[i + 1];
        if (next == 0x00) {
            ++i;
        } else if (next == 0xD9) {
            layout.scanBytes = i - scanStart;
            if (i + 2 != n)
                layout.error = "bytes after EOI";
            return layout;
        } else if (next >= 0xC0 && next != 0xFF) {
            layout.markersInScan.push_back(next);
            ++i;
        } else {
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
        // Rows are limited to 0..7: diagonal 9 runs over rows 2 to 7. Even diagonals go upwards,
        // so diagonal 2 takes rows 2, 1, 0 and puts zigzag entries 3, 4, 5 at positions 16, 9, 2.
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
    // Runs after a failure too, as the jump leaves the struct's memory allocated.
    jpeg_destroy_decompress(&cinfo);
    return out;
}

std::vector<uint8_t> ReferenceJpeg(const PixelValues& bgr24) {
    std::vector<uint8_t> rgb;
    rgb.reserve(bgr24.values.size() * 3);
    for (uint32_t v : bgr24.values) {
        rgb.push_back(Red(v));
        rgb.push_back(Green(v));
        rgb.push_back(Blue(v));
    }
    unsigned char* output = nullptr;
    unsigned long size = 0;
    ErrorTrap trap{};
    SetUpTrap(&trap);
    jpeg_compress_struct cinfo{};
    cinfo.err = &trap.manager;
    const bool done = Encode(&cinfo, &bgr24, &rgb, &output, &size, &trap);
    jpeg_destroy_compress(&cinfo);
    // Stays empty when the compression failed, which is how the caller learns of it.
    std::vector<uint8_t> file;
    if (done)
        file.assign(output, output + size);
    // The memory destination allocates with malloc, so free is the matching release.
    std::free(output);
    return file;
}

// Expects decoded.rgb to hold three samples for each source pixel, in the same order.
double Psnr(const PixelValues& bgr24, const DecodedJpeg& decoded) {
    double squares = 0;
    for (size_t i = 0; i < bgr24.values.size(); ++i) {
        const uint32_t v = bgr24.values[i];
        const int source[3] = {Red(v), Green(v), Blue(v)};
        for (int c = 0; c < 3; ++c) {
            const double d = double(source[c]) - decoded.rgb[i * 3 + size_t(c)];
            squares += d * d;
        }
    }
    const double mse = squares / (double(bgr24.values.size()) * 3);
    // Identical pictures would divide by zero, so 99 stands for a perfect match. An error of 1 in
    // each sample gives an mse of 1 and about 48.1 dB.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace quirtle::fixture
