// The integer conversion of settings values against a plain reading of its rule, directly and
// through the INI layer (which reads "0x" at the front as "$").
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "system/ini_file.h"
#include "text/text_to_integer.h"
#include "tests/fuzz/fuzz_check.h"

namespace quirtle::fuzz {
namespace {

// The rule read literally: spaces, one sign, an optional hex prefix, digits of the chosen base,
// nothing else; decimal in the signed 32-bit range, hex at most eight significant digits taken
// as a 32-bit pattern that "-" negates.
std::optional<int32_t> ReferenceInteger(std::string_view text) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = text.substr(start);
    bool negative = false;
    if (rest.front() == '+' || rest.front() == '-') {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    bool hex = true;
    if (rest.starts_with("0x") || rest.starts_with("0X"))
        rest.remove_prefix(2);
    else if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X"))
        rest.remove_prefix(1);
    else
        hex = false;
    const std::string_view digitSet = hex ? "0123456789abcdefABCDEF" : "0123456789";
    if (rest.empty() || rest.find_first_not_of(digitSet) != std::string_view::npos)
        return std::nullopt;
    const size_t firstSignificant = rest.find_first_not_of('0');
    const std::string significant(
        firstSignificant == std::string_view::npos ? "0" : rest.substr(firstSignificant));
    if (significant.size() > (hex ? 8u : 10u))
        return std::nullopt;
    const unsigned long long magnitude = std::strtoull(significant.c_str(), nullptr, hex ? 16 : 10);
    if (hex) {
        const uint32_t pattern = static_cast<uint32_t>(magnitude);
        return static_cast<int32_t>(negative ? 0u - pattern : pattern);
    }
    if (magnitude > (negative ? 2147483648ull : 2147483647ull))
        return std::nullopt;
    return static_cast<int32_t>(negative ? -static_cast<long long>(magnitude)
                                         : static_cast<long long>(magnitude));
}

// An INI file holding one value.
class OneValueIni : public CustomIniFile {
  public:
    explicit OneValueIni(std::string value) : value_(std::move(value)) {}
    std::string ReadString(const std::string&, const std::string&, const std::string&) override {
        return value_;
    }
    void WriteString(const std::string&, const std::string&, const std::string& value) override {
        value_ = value;
    }

  private:
    std::string value_;
};

std::string Show(std::optional<int32_t> value) {
    return value ? std::to_string(*value) : std::string("none");
}

}  // namespace
}  // namespace quirtle::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quirtle;
    using namespace quirtle::fuzz;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::optional<int32_t> expected = ReferenceInteger(text);
    const std::optional<int32_t> actual = TextToInteger(text);
    FUZZ_CHECK(actual == expected,
               Escaped(text) + " gave " + Show(actual) + ", the rule says " + Show(expected));

    // The INI layer's default stands for every text that is no integer.
    constexpr int32_t kDefault = -123456789;
    OneValueIni ini(text);
    const int32_t read = ini.ReadInteger("Save", "PicFormat", kDefault);
    FUZZ_CHECK(read == expected.value_or(kDefault),
               Escaped(text) + " read as " + std::to_string(read));

    // Whatever the INI layer writes reads back as the same number.
    if (expected) {
        ini.WriteInteger("Save", "PicFormat", *expected);
        FUZZ_CHECK(ini.ReadInteger("Save", "PicFormat", kDefault) == *expected,
                   "written " + std::to_string(*expected));
    }
    return 0;
}
