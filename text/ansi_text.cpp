/*
 * Walks ANSI text from its first byte, stepping two bytes over a lead byte and one over any other,
 * so a second byte is never mistaken for a character such as a backslash. The lead-byte test is a
 * parameter, which keeps the scan independent of the system's code page.
 */
#include "text/ansi_text.h"

#include <utility>

namespace quirtle {

bool IsTrailByteAt(std::string_view text, size_t index, LeadByteTest isLeadByte) {
    size_t i = 0;
    while (i < index) {
        // A lead byte swallows the byte after it, whatever that byte is.
        i += isLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    }
    // The scan jumps past index only when a lead byte sits just before it: for 81 5C and index 1
    // in code page 936, i goes from 0 to 2.
    return i != index && index < text.size();
}

bool EndsWithBackslash(std::string_view text, LeadByteTest isLeadByte) {
    return !text.empty() && text.back() == '\\' &&
           !IsTrailByteAt(text, text.size() - 1, isLeadByte);
}

std::string WithoutBrokenLastCharacter(std::string text, LeadByteTest isLeadByte) {
    size_t i = 0;
    while (i + 1 < text.size()) {
        i += isLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    }
    // After a complete final pair i equals the size, so only an unpaired lead byte is dropped.
    if (i + 1 == text.size() && isLeadByte(static_cast<unsigned char>(text[i]))) {
        text.pop_back();
    }
    return text;
}

std::string IncludeTrailingBackslash(std::string text, LeadByteTest isLeadByte) {
    text = WithoutBrokenLastCharacter(std::move(text), isLeadByte);
    if (!EndsWithBackslash(text, isLeadByte)) {
        text += '\\';
    }
    return text;
}

size_t LastDelimiter(std::string_view text, std::string_view delimiters, LeadByteTest isLeadByte) {
    size_t found = std::string_view::npos;
    size_t i = 0;
    while (i < text.size()) {
        if (isLeadByte(static_cast<unsigned char>(text[i]))) {
            i += 2;
            continue;
        }
        if (delimiters.find(text[i]) != std::string_view::npos) {
            found = i;
        }
        ++i;
    }
    return found;
}

}  // namespace quirtle
