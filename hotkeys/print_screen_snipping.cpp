#include "hotkeys/print_screen_snipping.h"

#include <algorithm>

namespace quirtle {

bool PrintScreenOpensSnipping(std::optional<uint32_t> value, uint32_t windowsBuild) {
    if (value)
        return *value != 0;
    return windowsBuild >= kFirstBuildSnippingKeyByDefault;
}

bool RefusesPrintScreen(const std::vector<HotKeyAttempt>& refused) {
    return std::any_of(refused.begin(), refused.end(), [](const HotKeyAttempt& attempt) {
        return attempt.virtualKey == kPrintScreenKey;
    });
}

}  // namespace quirtle
