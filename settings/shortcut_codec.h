#pragma once
// Hotkeys as a 16-bit code, as text ("Ctrl+Alt+C") and as key plus modifiers for registration.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quirtle {

// Virtual key in the low byte; 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt; 0 means no shortcut.
using TShortCut = uint16_t;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

enum TShiftStateMember : uint8_t { ssShift = 0, ssAlt = 1, ssCtrl = 2 };

// A set of modifier states; member m is bit m.
class TShiftState {
  public:
    constexpr TShiftState() = default;
    constexpr TShiftState(std::initializer_list<TShiftStateMember> members) {
        for (const TShiftStateMember m : members)
            Include(m);
    }
    constexpr TShiftState& Include(TShiftStateMember m) {
        bits_ = static_cast<uint8_t>(bits_ | (1u << m));
        return *this;
    }
    constexpr bool Contains(TShiftStateMember m) const { return (bits_ >> m) & 1u; }
    constexpr uint8_t Bits() const { return bits_; }
    friend constexpr bool operator==(TShiftState, TShiftState) = default;

  private:
    uint8_t bits_ = 0;
};

// The system's name of a virtual key, for keys outside the fixed ranges.
class KeyNameSource {
  public:
    virtual ~KeyNameSource() = default;
    // The empty text when the system has no name for the key.
    virtual std::string KeyName(uint8_t virtualKey) const = 0;
};

// Equality of texts without regard to case, by the rules of the system's code page.
class TextComparer {
  public:
    virtual ~TextComparer() = default;
    virtual bool SameText(std::string_view a, std::string_view b) const = 0;
};

// "Shift+", "Ctrl+", "Alt+" as the bits say, in that order, then the key's name; the empty
// text when the key (the low byte) has no name, whatever the modifiers.
std::string FormatShortCut(TShortCut shortCut, const KeyNameSource& names);

// The code whose text equals the given one without regard to case. Prefixes "Shift+", "^",
// "Ctrl+", "Alt+" may come in any order and repeat. The first code from 0x08 to 0x255 whose
// text matches wins; 0 when the text is not recognised. When what follows the prefixes names no
// key, the last prefixes are tried as the key's name, so a key named "^" reads back.
TShortCut ParseShortCut(std::string_view text, const KeyNameSource& names,
                        const TextComparer& comparer);

struct SplitKey {
    uint16_t key;  // the code's low 13 bits
    TShiftState shift;
};

SplitKey SplitShortCut(TShortCut shortCut);

// MOD_SHIFT (4), MOD_CONTROL (2), MOD_ALT (1) or-ed together, as RegisterHotKey takes them.
uint16_t ShiftToHotKeyModifiers(TShiftState shift);

// Windows only: the system's key names (MapVirtualKeyA, GetKeyNameTextA) and comparison
// (CompareStringA with NORM_IGNORECASE).
const KeyNameSource& SystemKeyNames();
const TextComparer& SystemTextComparer();
std::string FormatShortCut(TShortCut shortCut);
TShortCut ParseShortCut(const std::string& text);

}  // namespace quirtle
