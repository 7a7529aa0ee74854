#pragma once
// The captures a hotkey press or a menu item asks for.
namespace quirtle {

// What a press of a bound combination runs; one press bound to several runs them in this order.
enum class HotKeyCapture { fullScreen, activeWindow, region, lastRegion };

}  // namespace quirtle
