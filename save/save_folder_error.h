#pragma once
// The message of an input/output error raised when the save folder cannot be created.
#include <string>

namespace quirtle {

std::string InOutErrorMessage(int systemErrorCode);

}  // namespace quirtle
