#pragma once
// Making text safe for a part of a Windows path: the characters a file name cannot hold, the
// trailing dots and spaces Windows drops, and the names of devices, which open a device instead
// of a file whatever the folder or extension.
#include <cstddef>
#include <string>
#include <string_view>

#include "text/ansi_text.h"

namespace quirtle {

// The text with each character a file name cannot hold ("\ / : * ? \" < > |" and the control
// characters) replaced by "_", a broken character at its end dropped, and cut to at most
// maxBytes at a whole character. Double-byte characters are kept whole: their second byte may
// be "\" or "|" and still be part of a letter. A lead byte before a byte that no code page has
// as a second byte (below 0x40: ".", " ", ":", digits) is no character and becomes "_".
std::string SafeNameText(std::string_view text, size_t maxBytes, LeadByteTest isLeadByte);

// Whether a name (its extension included) names a device: CON, PRN, AUX, NUL, COM0-COM9,
// LPT0-LPT9, CONIN$ or CONOUT$, in any case, alone or before a "." (spaces before the "." too).
bool IsDeviceName(std::string_view name, LeadByteTest isLeadByte);

// A folder's or file's name made of safe text, as it will be stored: without the dots and
// spaces at its end (Windows drops them, and "..", "." would leave the folder), and with "_"
// after a device name's letters ("CON" becomes "CON_"), judged with the extension that will
// follow it. Empty when nothing is left.
std::string SafePathPart(std::string part, std::string_view extension, LeadByteTest isLeadByte);

}  // namespace quirtle
