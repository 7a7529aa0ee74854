#pragma once
#include <string>

namespace quirtle {

// The About box text: seventeen lines joined by CR LF, no break after the last.
std::wstring AboutText();

}  // namespace quirtle
