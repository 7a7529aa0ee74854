#include "platform/ini_file.h"

#include "platform/text_to_integer.h"

namespace quirtle {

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
