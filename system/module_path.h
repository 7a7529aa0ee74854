#pragma once
// Where the running program lives. Paths are ANSI text in the system code page.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text/ansi_text.h"

namespace quirtle {

// The folder part of a path: everything up to and including its last "\" or ":" (a "\" that is
// the second byte of a double-byte character does not count); empty when it has neither.
std::string ExtractFilePath(std::string_view path, LeadByteTest isLeadByte);

// Calls a function that fills a buffer of the given size the way GetModuleFileNameA does (it
// returns the length written, or the buffer size when the text was cut short, or 0 on failure)
// with ever larger buffers until the whole text fits. Returns the text; empty on failure.
std::string ReadWholeText(const std::function<uint32_t(char* buffer, uint32_t size)>& fill);
// The same for UTF-16 text (GetModuleFileNameW).
std::wstring ReadWholeText(const std::function<uint32_t(wchar_t* buffer, uint32_t size)>& fill);

// Windows only: the ANSI form of a UTF-16 path. A path that the system code page writes without
// substitutions is converted as it is; any other is replaced by its short (8.3) form, taken from
// `shortPath` (empty when there is none), which is converted instead. Raises quirtle::Exception
// with a message that tells the user what to do when neither form can be written in ANSI: a
// substituted "?" would name another file, and every later use of the path would fail.
std::string AnsiFormOfPath(const std::wstring& path,
                           const std::function<std::wstring(const std::wstring&)>& shortPath);

// Windows only: the full path of the running executable, in ANSI (AnsiFormOfPath).
// Raises quirtle::Exception when the system cannot tell it or it has no ANSI form.
std::string ExecutablePath();

// Windows only: the executable's folder, ending with "\" (or ":").
std::string ExecutableFolder();

}  // namespace quirtle
