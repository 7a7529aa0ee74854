// The shortcut codec with key names chosen by the input: parsing never fails on any text, every
// code it gives formats and parses back to itself, and every code with a name survives a trip
// through its text, also when the prefixes of that text are re-cased, reordered, repeated or
// written as "^".
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "settings/shortcut_codec.h"
#include "tests/fuzz/fuzz_check.h"

namespace quirtle::fuzz {
namespace {

class AsciiComparer : public TextComparer {
  public:
    bool SameText(std::string_view a, std::string_view b) const override {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    }
};

class TableKeyNames : public KeyNameSource {
  public:
    std::string KeyName(uint8_t key) const override {
        const auto it = names.find(key);
        return it == names.end() ? std::string() : it->second;
    }
    std::map<uint8_t, std::string> names;
};

const AsciiComparer kComparer;
constexpr std::array<std::string_view, 4> kPrefixes = {"Shift+", "^", "Ctrl+", "Alt+"};

bool StartsWithPrefix(std::string_view text) {
    return std::any_of(kPrefixes.begin(), kPrefixes.end(), [&](std::string_view prefix) {
        return text.size() >= prefix.size() &&
               kComparer.SameText(text.substr(0, prefix.size()), prefix);
    });
}

// Whether the name is one modifier prefix ("^", "Ctrl+"), in any case.
bool IsOnePrefix(std::string_view name) {
    return std::any_of(kPrefixes.begin(), kPrefixes.end(),
                       [&](std::string_view prefix) { return kComparer.SameText(name, prefix); });
}

// Names as a system could give them. A name that begins with a modifier prefix and goes on with
// more text ("^A") cannot be told from that prefix in front of another key, and no keyboard layout
// names a key so; a name that is one prefix (the "^" key of Japanese keyboards) is kept. The
// system's names end at their first NUL.
TableKeyNames ReadKeyNames(FuzzedDataProvider& input) {
    TableKeyNames table;
    const int count = input.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < count; ++i) {
        const auto key = input.ConsumeIntegral<uint8_t>();
        std::string name = input.ConsumeRandomLengthString(10);
        name = name.substr(0, name.find('\0'));
        if (StartsWithPrefix(name) && !IsOnePrefix(name))
            continue;
        table.names[key] = name;
    }
    return table;
}

// The key's name by the fixed ranges, read from the rule rather than from the codec.
std::string ReferenceKeyName(uint8_t key, const KeyNameSource& system) {
    static const std::map<uint8_t, std::string> kFixed = {
        {0x08, "BkSp"}, {0x09, "Tab"},   {0x0D, "Enter"}, {0x1B, "Esc"},  {0x20, "Space"},
        {0x21, "PgUp"}, {0x22, "PgDn"},  {0x23, "End"},   {0x24, "Home"}, {0x25, "Left"},
        {0x26, "Up"},   {0x27, "Right"}, {0x28, "Down"},  {0x2D, "Ins"},  {0x2E, "Del"}};
    if (const auto it = kFixed.find(key); it != kFixed.end())
        return it->second;
    if ((key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A))
        return std::string(1, char(key));
    if (key >= 0x60 && key <= 0x69)
        return std::string(1, char('0' + key - 0x60));
    if (key >= 0x70 && key <= 0x87)
        return "F" + std::to_string(key - 0x6F);
    return system.KeyName(key);
}

std::string ReferenceText(TShortCut code, const KeyNameSource& system) {
    const std::string name = ReferenceKeyName(uint8_t(code & 0xFF), system);
    if (name.empty())
        return {};
    return std::string(code & 0x2000 ? "Shift+" : "") + (code & 0x4000 ? "Ctrl+" : "") +
           (code & 0x8000 ? "Alt+" : "") + name;
}

// The first code from 0x08 to 0x255 whose name equals the given one without regard to case.
TShortCut LowestCodeNamed(const std::string& name, const KeyNameSource& system) {
    for (unsigned code = 0x08; code <= 0x255; ++code) {
        const std::string candidate = ReferenceKeyName(uint8_t(code), system);
        if (!candidate.empty() && kComparer.SameText(candidate, name))
            return TShortCut(code);
    }
    return 0;
}

std::string Hex(unsigned value) {
    char text[12];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

// The modifiers of the code written in an order, case and repetition chosen by the input.
std::string RewrittenPrefixes(TShortCut code, FuzzedDataProvider& input) {
    std::vector<std::string> parts;
    if (code & 0x2000)
        parts.push_back("Shift+");
    if (code & 0x4000)
        parts.push_back(input.ConsumeBool() ? "^" : "Ctrl+");
    if (code & 0x8000)
        parts.push_back("Alt+");
    if (!parts.empty() && input.ConsumeBool())
        parts.push_back(parts[input.ConsumeIntegralInRange<size_t>(0, parts.size() - 1)]);
    for (size_t i = parts.size(); i > 1; --i)
        std::swap(parts[i - 1], parts[input.ConsumeIntegralInRange<size_t>(0, i - 1)]);
    std::string text;
    for (std::string& part : parts) {
        for (char& c : part) {
            if (input.ConsumeBool())
                c = char(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c)
                                                                     : std::tolower(c));
        }
        text += part;
    }
    return text;
}

}  // namespace
}  // namespace quirtle::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quirtle;
    using namespace quirtle::fuzz;
    FuzzedDataProvider input(data, size);
    const TableKeyNames names = ReadKeyNames(input);
    const auto code = input.ConsumeIntegral<TShortCut>();
    const std::string rewritten = RewrittenPrefixes(code, input);
    const std::string text = input.ConsumeRemainingBytesAsString();

    // Any text: a code it gives formats to a text that parses to that same code.
    const TShortCut parsed = ParseShortCut(text, names, kComparer);
    if (parsed != 0) {
        const std::string formatted = FormatShortCut(parsed, names);
        FUZZ_CHECK(!formatted.empty(), Escaped(text) + " parsed to nameless " + Hex(parsed));
        const TShortCut again = ParseShortCut(formatted, names, kComparer);
        FUZZ_CHECK(again == parsed, Escaped(text) + " parsed to " + Hex(parsed) + ", whose text " +
                                        Escaped(formatted) + " parses to " + Hex(again));
    }

    // Any code: its text is the rule's, and parses to the first code of that name with the same
    // modifiers, however the modifiers are written.
    const std::string formatted = FormatShortCut(code, names);
    FUZZ_CHECK(formatted == ReferenceText(code, names),
               Hex(code) + " formatted as " + Escaped(formatted));
    if (!formatted.empty()) {
        const std::string name = ReferenceKeyName(uint8_t(code & 0xFF), names);
        const TShortCut expected = TShortCut(LowestCodeNamed(name, names) | (code & 0xE000));
        const TShortCut back = ParseShortCut(formatted, names, kComparer);
        FUZZ_CHECK(back == expected, Hex(code) + " as " + Escaped(formatted) + " parsed to " +
                                         Hex(back) + ", expected " + Hex(expected));
        const TShortCut reordered = ParseShortCut(rewritten + name, names, kComparer);
        FUZZ_CHECK(reordered == expected, Hex(code) + " as " + Escaped(rewritten + name) +
                                              " parsed to " + Hex(reordered) + ", expected " +
                                              Hex(expected));
    }
    return 0;
}
