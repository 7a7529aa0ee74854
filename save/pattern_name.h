#pragma once
// A picture's name from the user's pattern: each token filled in from what the capture knows,
// every part made safe for the file system, the folders apart from the name.
#include <cstddef>
#include <string>
#include <vector>

#include "save/name_pattern.h"
#include "save/picture_file_name.h"

namespace quirtle {

// What a capture knows for its name. The texts are in the system's ANSI code page, characters it
// cannot hold already replaced; empty when there is nothing (no window in front).
struct NameFacts {
    LocalTime time;
    std::string title;    // of the window the picture is of
    std::string program;  // that window's program file, without folder and extension
    std::string kind;     // full screen, window or region, as the interface calls it
};

// How much of a window's title or program name goes into a name: enough to tell windows apart,
// little enough that the folder and the rest of the pattern keep their room.
inline constexpr size_t kWindowTextBytes = 80;

// The folders below the save folder that the pattern's "\" make, outermost first, each filled in
// and safe; parts that come out empty are left out.
std::vector<std::string> PatternFolders(const NamePattern& pattern, const NameFacts& facts,
                                        LeadByteTest isLeadByte);

// Whether the pattern has a counter, which the target folder's names decide.
bool HasCounter(const NamePattern& pattern);

// The picture's name without its extension (what follows the last "\"), filled in with the
// counter's value, safe with that extension. A name that comes out empty (only "{title}" and no
// window) is the default name.
std::string PatternStem(const NamePattern& pattern, const NameFacts& facts, int counter,
                        const std::string& extension, LeadByteTest isLeadByte);

}  // namespace quirtle
