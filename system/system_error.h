#pragma once
// The system's description of an error code, as the error boxes show it.
#include <cstdint>
#include <string>

namespace quirtle {

// FormatMessage text for the code, with trailing spaces, line breaks and full stops removed.
std::string SystemErrorText(uint32_t code);

}  // namespace quirtle
