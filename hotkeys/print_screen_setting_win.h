#pragma once
// Reads whether Windows keeps the PrintScreen key for its own screen capture. Reads only: the
// user changes the setting in the system's own page.

namespace quirtle {

bool PrintScreenKeyOpensSnipping();

}  // namespace quirtle
