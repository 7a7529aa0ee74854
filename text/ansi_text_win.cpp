#include <windows.h>

#include <climits>

#include "text/ansi_text.h"

namespace quirtle {

bool IsSystemLeadByte(unsigned char byte) {
    return IsDBCSLeadByte(byte) != FALSE;
}

bool AnsiSameText(std::string_view a, std::string_view b) {
    // CompareStringA takes int lengths; texts longer than that are never settings values.
    if (a.size() > INT_MAX || b.size() > INT_MAX) {
        return false;
    }
    if (a.empty() || b.empty()) {
        return a.empty() && b.empty();
    }
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                          static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

}  // namespace quirtle
