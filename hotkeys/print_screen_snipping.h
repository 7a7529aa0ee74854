#pragma once
// Whether Windows keeps the PrintScreen key for its own screen capture ("Use the Print screen
// key to open screen capture", HKCU\Control Panel\Keyboard, DWORD
// PrintScreenKeyForSnippingEnabled). While it does, no other program can register the key.
#include <cstdint>
#include <optional>
#include <vector>

#include "hotkeys/hotkey_retry.h"

namespace quirtle {

inline constexpr uint16_t kPrintScreenKey = 0x2C;  // VK_SNAPSHOT

// Windows 11 22H2 (build 22621): its 2023 updates turned the setting on for everyone who had not
// chosen, and 23H2 (22631) and 24H2 (26100) ship with it on. An absent value means the system's
// default, which is on from this build (a 22H2 machine without those updates is counted as on
// too: the cost is one notice that still points at the right setting) and off before it
// (Windows 10, and Windows 11 21H2, build 22000).
inline constexpr uint32_t kFirstBuildSnippingKeyByDefault = 22621;

// value: the registry value when it is there; windowsBuild: the system's build number.
bool PrintScreenOpensSnipping(std::optional<uint32_t> value, uint32_t windowsBuild);

// Whether one of the refusals still waiting for a retry is a PrintScreen combination (any
// modifiers).
bool RefusesPrintScreen(const std::vector<HotKeyAttempt>& refused);

}  // namespace quirtle
