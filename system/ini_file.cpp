#include "system/ini_file.h"

#include "text/text_to_integer.h"

namespace quirtle {

std::optional<std::string> ReadPresentValue(
    const std::function<std::string(const char* defaultValue)>& readWithDefault) {
    // No blanks at either end, so that no reader has a reason to alter them.
    constexpr char kFirstDefault[] = "<absent:A>";
    constexpr char kSecondDefault[] = "<absent:B>";
    std::string value = readWithDefault(kFirstDefault);
    if (value != kFirstDefault)
        return value;
    // Either absent or stored as exactly the first default: only an absent key follows the
    // default it is given.
    if (readWithDefault(kSecondDefault) == kSecondDefault)
        return std::nullopt;
    return value;
}

int32_t CustomIniFile::ReadInteger(const std::string& section, const std::string& key,
                                   int32_t defaultValue) {
    std::string text = ReadString(section, key, "");
    if (text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X"))) {
        text = std::string("$").append(text, 2);
    }
    return TextToInteger(text).value_or(defaultValue);
}

void CustomIniFile::WriteInteger(const std::string& section, const std::string& key,
                                 int32_t value) {
    WriteString(section, key, std::to_string(value));
}

}  // namespace quirtle
