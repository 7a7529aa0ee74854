#pragma once
// JPEG files of captured pictures, compressed by libjpeg at quality 90.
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

// Compresses the picture (any supported depth) into a complete JPEG file and hands it to `out`
// in a single Write once compression has finished, so a failure leaves nothing written.
// A picture without pixels writes nothing.
void SaveJpeg(const PixelView& picture, ByteSink& out);

}  // namespace quirtle
