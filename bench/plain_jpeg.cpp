/*
 * Compresses a frame row by row with libjpeg into a buffer the library allocates, then copies the
 * finished file into the caller's vector, replacing its contents.
 */
#include "bench/plain_jpeg.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace quirtle::bench {

void PlainJpeg(const PixelView& frame, std::vector<uint8_t>& out) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(frame.width);
    cinfo.image_height = JDIMENSION(frame.height);
    cinfo.input_components = frame.bitsPerPixel / 8;
    cinfo.in_color_space = frame.bitsPerPixel == 32 ? JCS_EXT_BGRX : JCS_EXT_BGR;
    // Reads in_color_space, so it has to follow that; it also resets quality and DCT method, so
    // those come after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&cinfo, TRUE);
    for (int32_t y = 0; y < frame.height; ++y) {
        JSAMPROW row = const_cast<JSAMPLE*>(frame.Row(y));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    out.assign(buffer, buffer + size);
    // libjpeg allocated this with malloc because it was given a null buffer; destroying the
    // compressor does not release it.
    std::free(buffer);
}

}  // namespace quirtle::bench
