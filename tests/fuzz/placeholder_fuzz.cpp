// The post-save command's parameters: every "%filename%" replaced by the file's path, compared
// with a plain left-to-right replacement written here, under three upper-casing rules of ANSI
// code pages (all keep the length, as the system's do).
#include <fuzzer/FuzzedDataProvider.h>

#include <functional>
#include <string>

#include "save/post_save_command.h"
#include "tests/fuzz/fuzz_check.h"

namespace quirtle::fuzz {
namespace {

std::string UpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Code page 1252: the accented small letters of the upper half have capitals 0x20 below.
std::string UpperLatin1(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
            c = static_cast<char>(byte - 0x20);
    }
    return text;
}

// Code page 936: the second byte of a double-byte character is never changed.
std::string UpperGbk(std::string text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x81 && byte <= 0xFE) {
            ++i;
        } else if (text[i] >= 'a' && text[i] <= 'z') {
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
        }
    }
    return text;
}

// Walks the template once: where the upper-cased template shows the upper-cased placeholder,
// the path goes out and the walk jumps past the placeholder; any other byte is copied.
std::string ReferenceReplace(const std::string& parameters, const std::string& path,
                             const std::function<std::string(std::string)>& toUpper) {
    const std::string upper = toUpper(parameters);
    const std::string placeholder = toUpper("%filename%");
    std::string result;
    for (size_t i = 0; i < parameters.size();) {
        if (upper.compare(i, placeholder.size(), placeholder) == 0) {
            result += path;
            i += placeholder.size();
        } else {
            result += parameters[i++];
        }
    }
    return result;
}

}  // namespace
}  // namespace quirtle::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quirtle;
    using namespace quirtle::fuzz;
    FuzzedDataProvider input(data, size);
    const int rule = input.ConsumeIntegralInRange(0, 2);
    const std::string path = input.ConsumeRandomLengthString(80);
    const std::string parameters = input.ConsumeRemainingBytesAsString();
    const std::function<std::string(std::string)> toUpper = rule == 0   ? UpperAscii
                                                            : rule == 1 ? UpperLatin1
                                                                        : UpperGbk;

    const std::string actual = ReplaceFileNamePlaceholder(parameters, path, toUpper);
    const std::string expected = ReferenceReplace(parameters, path, toUpper);
    FUZZ_CHECK(actual == expected, "template " + Escaped(parameters) + " path " + Escaped(path) +
                                       " rule " + std::to_string(rule) + " gave " +
                                       Escaped(actual) + ", expected " + Escaped(expected));
    return 0;
}
