#pragma once
// ANSI text in the system code page: double-byte characters (code page 936 and the like) start
// with a lead byte, and their second byte may look like an ASCII character such as "\".
#include <cstddef>
#include <string>
#include <string_view>

namespace quirtle {

// Tells whether a byte starts a double-byte character in the code page the text is in.
using LeadByteTest = bool (*)(unsigned char);

// True when the byte at index is the second byte of a double-byte character. The text is read
// from its start, as the characters can only be told apart that way.
bool IsTrailByteAt(std::string_view text, size_t index, LeadByteTest isLeadByte);

// True when the text ends with a backslash that is a character of its own.
bool EndsWithBackslash(std::string_view text, LeadByteTest isLeadByte);

// The text without a lead byte that ends it: a double-byte character cut short is no character,
// and whatever is appended after it would be read as its second byte.
std::string WithoutBrokenLastCharacter(std::string text, LeadByteTest isLeadByte);

// The text with a backslash appended unless it already ends with one; a broken last character is
// dropped first, so the result always ends with a backslash of its own.
std::string IncludeTrailingBackslash(std::string text, LeadByteTest isLeadByte);

// Index of the last byte that is one of the delimiters and a character of its own;
// std::string_view::npos when there is none.
size_t LastDelimiter(std::string_view text, std::string_view delimiters, LeadByteTest isLeadByte);

// Windows only: the lead-byte test of the system's ANSI code page (IsDBCSLeadByte).
bool IsSystemLeadByte(unsigned char byte);

// Windows only: the two texts are equal without regard to case, as CompareStringA with the
// user's locale and NORM_IGNORECASE decides.
bool AnsiSameText(std::string_view a, std::string_view b);

}  // namespace quirtle
