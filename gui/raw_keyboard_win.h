#pragma once
// Keyboard raw input for one window, delivered whether or not the window is in front: each key's
// down and up as WM_INPUT, posted to the window's queue in order with its other input messages.
#include <windows.h>

#include <cstdint>
#include <optional>

namespace quirtle {

class RawKeyboard {
  public:
    // Asks for the keyboard's raw input at the window; Registered() tells whether the system
    // took the request.
    explicit RawKeyboard(HWND target);
    ~RawKeyboard();  // the input stops
    RawKeyboard(const RawKeyboard&) = delete;
    RawKeyboard& operator=(const RawKeyboard&) = delete;

    bool Registered() const { return registered_; }

  private:
    bool registered_;
};

struct RawKeyEvent {
    uint16_t virtualKey;
    bool down;
};

// The key event a WM_INPUT carries (its LParam); none for other devices or unreadable input.
// The handler still passes the message on to the default handler, which frees the input.
std::optional<RawKeyEvent> ReadRawKeyEvent(LPARAM input);

}  // namespace quirtle
