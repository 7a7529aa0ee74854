#pragma once
// Oracle checks of the fuzz targets: a failed check prints what differed and aborts, so libFuzzer
// keeps the input as a crash.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace quirtle::fuzz {

// Printable form of arbitrary bytes, for failure messages.
inline std::string Escaped(std::string_view bytes) {
    std::string text = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            text += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            text += hex;
        }
    }
    return text + "\"";
}

[[noreturn]] inline void Fail(const char* file, int line, const char* condition,
                              const std::string& detail) {
    std::fprintf(stderr, "%s:%d: oracle failed: %s\n  %s\n", file, line, condition, detail.c_str());
    std::abort();
}

}  // namespace quirtle::fuzz

#define FUZZ_CHECK(condition, detail)                                        \
    do {                                                                     \
        if (!(condition))                                                    \
            ::quirtle::fuzz::Fail(__FILE__, __LINE__, #condition, (detail)); \
    } while (false)
