#include <windows.h>

#include "text/ansi_text.h"
#include "settings/shortcut_codec.h"

namespace quirtle {
namespace {

class WindowsKeyNames final : public KeyNameSource {
  public:
    std::string KeyName(uint8_t virtualKey) const override {
        const UINT scanCode = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
        if (scanCode == 0)
            return {};
        char buffer[256] = {};
        // Scan code in bits 16-23, extended-key bit clear.
        const int length =
            GetKeyNameTextA(static_cast<LONG>(scanCode << 16), buffer, sizeof buffer);
        return length > 0 ? std::string(buffer, strnlen(buffer, sizeof buffer)) : std::string();
    }
};

class WindowsTextComparer final : public TextComparer {
  public:
    bool SameText(std::string_view a, std::string_view b) const override {
        return AnsiSameText(a, b);
    }
};

}  // namespace

const KeyNameSource& SystemKeyNames() {
    static const WindowsKeyNames names;
    return names;
}

const TextComparer& SystemTextComparer() {
    static const WindowsTextComparer comparer;
    return comparer;
}

std::string FormatShortCut(TShortCut shortCut) {
    return FormatShortCut(shortCut, SystemKeyNames());
}

TShortCut ParseShortCut(const std::string& text) {
    return ParseShortCut(text, SystemKeyNames(), SystemTextComparer());
}

}  // namespace quirtle
