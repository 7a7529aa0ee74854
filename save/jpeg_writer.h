#pragma once
// JPEG files of captured pictures, compressed by libjpeg: quality 90 and the colour planes
// halved both ways unless the settings ask for other.
#include "system/byte_sink.h"
#include "system/exception.h"
#include "pixels/pixel_view.h"

namespace quirtle {

// Any error libjpeg reports: "JPEG error #<libjpeg message code>".
class EJPEG : public Exception {
  public:
    explicit EJPEG(int messageCode);
    int MessageCode() const noexcept { return messageCode_; }

  private:
    int messageCode_;
};

struct JpegOptions {
    int quality = 90;  // libjpeg's scale, 1..100
    // The colour planes at full resolution (4:4:4): coloured text on white stays sharp, for a
    // larger file. Otherwise halved both ways (4:2:0).
    bool fullColour = false;
};

// Compresses the picture (any supported depth) into a complete JPEG file and hands it to `out`
// in a single Write once compression has finished, so a failure leaves nothing written.
// A picture without pixels writes nothing.
void SaveJpeg(const PixelView& picture, ByteSink& out, const JpegOptions& options = {});

}  // namespace quirtle
