#include "save/file_name_safety.h"

#include <algorithm>

namespace quirtle {

namespace {

// No double-byte code page has a second byte below this: a lead byte before a dot, a space, a
// colon or a control character is a broken text, and the name keeps that character.
constexpr unsigned char kLowestSecondByte = 0x40;

bool CannotBeInName(unsigned char byte) {
    return byte < 0x20 ||
           std::string_view("\\/:*?\"<>|").find(static_cast<char>(byte)) != std::string_view::npos;
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Bytes up to the first "." that is a character of its own (the whole name when there is none).
size_t BaseLength(std::string_view name, LeadByteTest isLeadByte) {
    for (size_t i = 0; i < name.size();) {
        if (isLeadByte(static_cast<unsigned char>(name[i]))) {
            i += 2;
            continue;
        }
        if (name[i] == '.')
            return i;
        ++i;
    }
    return name.size();
}

// The base's length without the spaces at its end (a space is never a second byte).
size_t TrimmedBaseLength(std::string_view name, LeadByteTest isLeadByte) {
    size_t length = BaseLength(name, isLeadByte);
    while (length > 0 && name[length - 1] == ' ')
        --length;
    return length;
}

bool IsDeviceBase(std::string_view base) {
    std::string upper(base);
    for (char& c : upper)
        c = AsciiUpper(c);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL" || upper == "CONIN$" ||
        upper == "CONOUT$")
        return true;
    return upper.size() == 4 &&
           (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
           upper[3] >= '0' && upper[3] <= '9';
}

}  // namespace

std::string SafeNameText(std::string_view text, size_t maxBytes, LeadByteTest isLeadByte) {
    std::string safe;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!isLeadByte(byte)) {
            if (safe.size() + 1 > maxBytes)
                break;
            safe += CannotBeInName(byte) ? '_' : text[i];
            ++i;
            continue;
        }
        if (i + 1 >= text.size() || safe.size() + 2 > maxBytes)
            break;  // a broken character, or no room for a whole one
        if (static_cast<unsigned char>(text[i + 1]) < kLowestSecondByte) {
            // No character: the byte after it goes on as a character of its own.
            safe += '_';
            ++i;
            continue;
        }
        safe.append(text, i, 2);
        i += 2;
    }
    return safe;
}

bool IsDeviceName(std::string_view name, LeadByteTest isLeadByte) {
    return IsDeviceBase(name.substr(0, TrimmedBaseLength(name, isLeadByte)));
}

std::string SafePathPart(std::string part, std::string_view extension, LeadByteTest isLeadByte) {
    // Dots and spaces are single-byte characters and never a second byte: the end is plain.
    while (!part.empty() && (part.back() == '.' || part.back() == ' '))
        part.pop_back();
    if (part.empty())
        return part;
    const std::string whole = part + std::string(extension);
    if (!IsDeviceName(whole, isLeadByte))
        return part;
    // The device's letters are all in the part: the extension starts with its own dot.
    const size_t letters = std::min(TrimmedBaseLength(whole, isLeadByte), part.size());
    return part.substr(0, letters) + "_" + part.substr(letters);
}

}  // namespace quirtle
