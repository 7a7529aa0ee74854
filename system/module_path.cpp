#include "system/module_path.h"

#include <vector>

namespace quirtle {

std::string ExtractFilePath(std::string_view path, LeadByteTest isLeadByte) {
    const size_t last = LastDelimiter(path, "\\:", isLeadByte);
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

namespace {

template <typename Char>
std::basic_string<Char> ReadWholeTextOf(
    const std::function<uint32_t(Char* buffer, uint32_t size)>& fill) {
    // The longest path the system handles is 32767 characters; a little more leaves room for
    // the terminator, so the loop always ends.
    constexpr uint32_t kLongestPath = 32768;
    for (uint32_t size = 261;; size *= 2) {
        if (size > kLongestPath * 2) {
            return {};
        }
        std::vector<Char> buffer(size, Char());
        const uint32_t length = fill(buffer.data(), size);
        if (length == 0) {
            return {};
        }
        if (length < size) {
            return std::basic_string<Char>(buffer.data(), length);
        }
    }
}

}  // namespace

std::string ReadWholeText(const std::function<uint32_t(char* buffer, uint32_t size)>& fill) {
    return ReadWholeTextOf(fill);
}

std::wstring ReadWholeText(const std::function<uint32_t(wchar_t* buffer, uint32_t size)>& fill) {
    return ReadWholeTextOf(fill);
}

}  // namespace quirtle
