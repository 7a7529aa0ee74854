#pragma once
// Errors raised by the PNG image object. Each carries only the message the user will read.
#include "system/exception.h"

namespace quirtle {

// A picture or setting the PNG writer cannot turn into a sound file, or a compressor failure.
class EPngError : public Exception {
    using Exception::Exception;
};

// An operation needed the header chunk and the image has none.
class EPNGHeaderNotPresent : public Exception {
  public:
    EPNGHeaderNotPresent()
        : Exception(
              "This operation is not valid because the current image contains no valid header.") {}
};

}  // namespace quirtle
