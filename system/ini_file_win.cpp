#include <windows.h>

#include "system/exception.h"
#include "system/ini_file.h"

namespace quirtle {
namespace {

constexpr DWORD kValueBufferSize = 2048;

// A line break would end the value early and start a new key line, and the profile functions
// take texts up to a NUL: such texts cannot be stored as they are.
bool FitsOnOneLine(const std::string& text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

TIniFile::~TIniFile() {
    // Hands cached writes to the file. Only after writing: a reader must leave no file behind.
    if (written_) {
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, fileName_.c_str());
    }
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) {
    const std::optional<std::string> value = ReadPresentValue([&](const char* absentMarker) {
        char buffer[kValueBufferSize] = {};
        GetPrivateProfileStringA(section.c_str(), key.c_str(), absentMarker, buffer,
                                 kValueBufferSize, fileName_.c_str());
        return std::string(buffer, strnlen(buffer, sizeof buffer));
    });
    return value.value_or(defaultValue);
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    if (!FitsOnOneLine(section) || !FitsOnOneLine(key) || !FitsOnOneLine(value) ||
        !WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                    fileName_.c_str())) {
        throw EIniFileException("Unable to write to " + fileName_);
    }
    written_ = true;
}

}  // namespace quirtle
