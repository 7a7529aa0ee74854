// The BMP and JPEG writers on pictures of any depth, size, orientation, row stride and colour
// table: the BMP file's headers are right and the test reader finds exactly the picture's pixels;
// libjpeg decodes the JPEG file to the picture's size, and its bytes equal libjpeg's own
// compression of the picture's colours with the writer's settings.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "system/byte_sink.h"
#include "save/bmp_writer.h"
#include "save/jpeg_writer.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_pictures.h"
#include "tests/save/bmp_reading.h"
#include "tests/save/jpeg_inspection.h"

namespace quirtle::fuzz {
namespace {

std::string At(int32_t x, int32_t y) {
    return " at " + std::to_string(x) + "," + std::to_string(y);
}

// Works out the sizes from the picture alone and checks the headers against them before comparing
// colours and pixels, so a wrong header is reported as such and not as a pixel difference.
void CheckBmp(const std::vector<uint8_t>& file, const PixelView& picture) {
    const int depth = picture.bitsPerPixel;
    // The file must carry a full table of 2^depth entries, however many the picture has; deeper
    // pictures have none.
    const uint32_t colours = depth <= 8 ? 1u << depth : 0;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 words, so 16 bytes.
    const uint32_t stride = ((uint32_t(picture.width) * depth + 31) / 32) * 4;
    const uint32_t pixelBytes = stride * uint32_t(picture.height);
    // File header, information header, then 4 bytes per table entry: an 8-bit picture's pixels
    // start at 54 + 1024 = 1078.
    const uint32_t offset = 14 + 40 + 4 * colours;

    const fixture::BmpFile bmp = fixture::ReadBmp(file);
    FUZZ_CHECK(bmp.error.empty(), "BMP reader: " + bmp.error);
    FUZZ_CHECK(bmp.type[0] == 'B' && bmp.type[1] == 'M', "bfType");
    FUZZ_CHECK(file.size() == offset + pixelBytes && bmp.fileSize == file.size(),
               "file of " + std::to_string(file.size()) + " bytes, bfSize " +
                   std::to_string(bmp.fileSize));
    FUZZ_CHECK(bmp.reserved1 == 0 && bmp.reserved2 == 0 && bmp.pixelOffset == offset, "bfOffBits");
    FUZZ_CHECK(bmp.infoSize == 40 && bmp.width == picture.width && bmp.height == picture.height &&
                   bmp.planes == 1 && bmp.bitCount == depth && bmp.compression == 0 &&
                   bmp.imageSize == pixelBytes && bmp.xPelsPerMeter == 0 &&
                   bmp.yPelsPerMeter == 0 && bmp.coloursUsed == colours &&
                   bmp.coloursImportant == 0,
               "information header");
    FUZZ_CHECK(bmp.colourTable.size() == colours, "colour table size");
    for (uint32_t i = 0; i < colours; ++i) {
        // Entries the picture lacks are expected as black, and surplus ones have no place in the
        // file.
        const Rgb expected = TableColour(picture, i);
        const ColourEntry& entry = bmp.colourTable[i];
        FUZZ_CHECK(entry.red == expected.red && entry.green == expected.green &&
                       entry.blue == expected.blue && entry.reserved == 0,
                   "colour table entry " + std::to_string(i));
    }
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            // Compares stored values, not colours, so the unused top bit of a 16-bit word and the
            // fourth byte of a 32-bit pixel must survive too.
            FUZZ_CHECK(bmp.Pixel(x, y) == RawPixel(picture, x, y), "pixel" + At(x, y));
        }
    }
}

// JPEG is lossy, so the decoded pixels cannot be held against the picture. Decoding proves the
// file readable and of the right size; the byte comparison with a reference compression covers the
// colours.
void CheckJpeg(const std::vector<uint8_t>& file, const PixelView& picture) {
    const fixture::DecodedJpeg decoded = fixture::DecodeJpeg(file);
    FUZZ_CHECK(decoded.error.empty(), "libjpeg: " + decoded.error);
    FUZZ_CHECK(
        decoded.width == picture.width && decoded.height == picture.height &&
            decoded.components == 3 && decoded.jfif,
        "decoded size " + std::to_string(decoded.width) + "x" + std::to_string(decoded.height));

    fixture::PixelValues colours(picture.width, picture.height);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            const Rgb c = ExpectedColour(picture, x, y);
            colours.At(x, y) = fixture::Bgr(c.red, c.green, c.blue);
        }
    }
    FUZZ_CHECK(file == fixture::ReferenceJpeg(colours),
               "differs from libjpeg's compression of the same colours");
}

}  // namespace
}  // namespace quirtle::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quirtle;
    using namespace quirtle::fuzz;
    FuzzedDataProvider input(data, size);
    // Drawn before the picture, which may use up the input: from then on the provider returns the
    // lower bound, and a 0 here would empty the picture.
    const int empty = input.ConsumeIntegralInRange(0, 15);
    // Now and then a picture whose JPEG file outgrows the writer's first 4096-byte output step.
    const bool large = input.ConsumeIntegralInRange(0, 7) == 0;
    FuzzPicture picture;
    ReadPicture(input, large ? PictureLimits{160, 120} : PictureLimits{40, 40}, picture);
    // A picture without pixels writes nothing in either format.
    if (empty == 0)
        picture.view.width = 0;
    // Only the view's size changes; its stride, pixel pointer and buffer stay as they were read,
    // so the size alone has to stop the writers.
    if (empty == 1)
        picture.view.height = 0;

    MemorySink bmp;
    SaveBmp(picture.view, bmp);
    MemorySink jpeg;
    SaveJpeg(picture.view, jpeg);
    if (picture.view.Empty()) {
        FUZZ_CHECK(bmp.buffer.empty() && jpeg.buffer.empty(),
                   "a picture without pixels wrote bytes");
        // The checks below expect a complete file, which an empty picture does not produce.
        return 0;
    }
    CheckBmp(bmp.buffer, picture.view);
    CheckJpeg(jpeg.buffer, picture.view);
    return 0;
}
