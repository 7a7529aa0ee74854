#pragma once
// The user's pattern for picture names ([Save] FileName): text kept as written, tokens in braces
// ("{yyyy}", "{title}", "{n:3}", ...) read without regard to case, "\" between folders. The
// pattern is read once, left to right, into pieces; what a token stands for is filled in later
// and never read again.
#include <string>
#include <vector>

#include "text/ansi_text.h"

namespace quirtle {

enum class NameField {
    text,           // the pattern's own text
    folderBreak,    // "\": what comes before it is a folder below the save folder
    year,           // {yyyy}
    yearOfCentury,  // {yy}
    month,          // {mm}
    day,            // {dd}
    hour,           // {hh}, 24-hour clock
    minute,         // {nn}
    second,         // {ss}
    millisecond,    // {zzz}
    title,          // {title}: the window's title
    program,        // {program}: its program's file name without the extension
    kind,           // {kind}: full screen, window or region, in the interface's language
    counter,        // {n} or {n:W}
};

struct NamePiece {
    NameField field = NameField::text;
    std::string text;  // field text only: the pattern's characters, whole ones
    int width = 1;     // counter only: the fewest digits it is written with
    friend bool operator==(const NamePiece&, const NamePiece&) = default;
};

struct NamePattern {
    std::vector<NamePiece> pieces;
    // When the pattern cannot be used: the first token that is not known, as written (braces
    // included), or a "{" that is never closed. Empty when the pattern is good.
    std::string badToken;

    bool Good() const { return badToken.empty(); }
};

// Reads the pattern character by character (a double-byte character whose second byte is "{",
// "}" or "\" is one character of text). A counter is allowed only in the name itself: a folder
// named by a number the folder's own contents decide has no meaning, so a counter before a "\"
// is a bad token too. A broken character at the pattern's end is dropped.
NamePattern ReadNamePattern(const std::string& pattern, LeadByteTest isLeadByte);

}  // namespace quirtle
