#include "settings/shortcut_codec.h"

#include <array>
#include <vector>
#include <utility>

namespace quirtle {
namespace {

constexpr std::array<std::pair<uint8_t, const char*>, 15> kKeyNameTable{{
    {0x08, "BkSp"},
    {0x09, "Tab"},
    {0x0D, "Enter"},
    {0x1B, "Esc"},
    {0x20, "Space"},
    {0x21, "PgUp"},
    {0x22, "PgDn"},
    {0x23, "End"},
    {0x24, "Home"},
    {0x25, "Left"},
    {0x26, "Up"},
    {0x27, "Right"},
    {0x28, "Down"},
    {0x2D, "Ins"},
    {0x2E, "Del"},
}};

constexpr char kShiftPrefix[] = "Shift+";
constexpr char kCtrlPrefix[] = "Ctrl+";
constexpr char kAltPrefix[] = "Alt+";

struct PrefixRule {
    std::string_view prefix;
    TShortCut modifier;
};

// Tried in this order on the front of the text until none applies.
constexpr std::array<PrefixRule, 4> kPrefixRules{{
    {kShiftPrefix, scShift},
    {"^", scCtrl},
    {kCtrlPrefix, scCtrl},
    {kAltPrefix, scAlt},
}};

// Codes above 0xFF are named by their low byte; they are searched too, so a name can still
// be found when no code up to 0xFF gives it.
constexpr TShortCut kFirstCandidate = 0x08;
constexpr TShortCut kLastCandidate = 0x255;

std::string KeyName(uint8_t key, const KeyNameSource& names) {
    for (const auto& [code, name] : kKeyNameTable) {
        if (code == key)
            return name;
    }
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        return std::string(1, static_cast<char>(key));
    }
    if (key >= 0x60 && key <= 0x69) {
        // Keypad digits read like the top-row digits.
        return std::string(1, static_cast<char>(key - 0x30));
    }
    if (key >= 0x70 && key <= 0x87) {
        return std::string("F").append(std::to_string(key - 0x6F));
    }
    return names.KeyName(key);
}

}  // namespace

std::string FormatShortCut(TShortCut shortCut, const KeyNameSource& names) {
    std::string name = KeyName(static_cast<uint8_t>(shortCut & 0xFF), names);
    if (name.empty())
        return {};
    std::string text;
    if (shortCut & scShift)
        text += kShiftPrefix;
    if (shortCut & scCtrl)
        text += kCtrlPrefix;
    if (shortCut & scAlt)
        text += kAltPrefix;
    return text.append(name);
}

namespace {

// The first code from 0x08 to 0x255 with a name equal to the text, 0 when there is none.
TShortCut CodeNamed(std::string_view text, const KeyNameSource& names,
                    const TextComparer& comparer) {
    if (text.empty())
        return 0;
    for (TShortCut code = kFirstCandidate; code <= kLastCandidate; ++code) {
        const std::string name = FormatShortCut(code, names);
        // A code without a name is no key to register, even where the system's comparison
        // would ignore every character of the text.
        if (!name.empty() && comparer.SameText(name, text)) {
            return code;
        }
    }
    return 0;
}

}  // namespace

TShortCut ParseShortCut(std::string_view text, const KeyNameSource& names,
                        const TextComparer& comparer) {
    // The text and the modifiers found so far, after each prefix taken off its front.
    struct Step {
        std::string_view rest;
        TShortCut modifiers;
    };
    std::vector<Step> steps{{text, 0}};
    for (bool applied = true; applied;) {
        applied = false;
        const Step& last = steps.back();
        for (const PrefixRule& rule : kPrefixRules) {
            if (last.rest.size() >= rule.prefix.size() &&
                comparer.SameText(last.rest.substr(0, rule.prefix.size()), rule.prefix)) {
                steps.push_back({last.rest.substr(rule.prefix.size()),
                                 static_cast<TShortCut>(last.modifiers | rule.modifier)});
                applied = true;
                break;
            }
        }
    }
    // The name is what remains after every prefix. Only when that names no key, the last
    // prefixes taken may be the key's own name: a key the system calls "^" (Japanese keyboards)
    // or "Ctrl+" is written "Ctrl+^" with Ctrl held, and must still read back.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (const TShortCut code = CodeNamed(step->rest, names, comparer); code != 0) {
            return code | step->modifiers;
        }
    }
    return 0;
}

SplitKey SplitShortCut(TShortCut shortCut) {
    SplitKey split{static_cast<uint16_t>(shortCut & 0x1FFF), {}};
    if (shortCut & scShift)
        split.shift.Include(ssShift);
    if (shortCut & scCtrl)
        split.shift.Include(ssCtrl);
    if (shortCut & scAlt)
        split.shift.Include(ssAlt);
    return split;
}

uint16_t ShiftToHotKeyModifiers(TShiftState shift) {
    // The values of MOD_ALT, MOD_CONTROL and MOD_SHIFT.
    uint16_t modifiers = 0;
    if (shift.Contains(ssShift))
        modifiers |= 4;
    if (shift.Contains(ssCtrl))
        modifiers |= 2;
    if (shift.Contains(ssAlt))
        modifiers |= 1;
    return modifiers;
}

}  // namespace quirtle
