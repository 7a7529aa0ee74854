#pragma once
// The name a capture's picture takes: the user's pattern filled in, or the default name when there
// is no pattern or it cannot be used, with the reason for telling the user.
#include <functional>
#include <string>
#include <vector>

#include "save/pattern_name.h"

namespace quirtle {

enum class NameProblem {
    none,
    badToken,  // the pattern has a token that is not known (badToken says which)
    tooLong,   // the path it gives is longer than the system's file functions take
};

struct PictureNamePlan {
    std::vector<std::string> folders;  // below the save folder, outermost first
    std::string stem;                  // the name without its extension
    NameProblem problem = NameProblem::none;
    std::string badToken;

    friend bool operator==(const PictureNamePlan&, const PictureNamePlan&) = default;
};

// Lists the names (without folder) of what a folder holds; nothing when it does not exist.
using FolderNames = std::function<std::vector<std::string>(const std::string& folder)>;

// The plan for a picture saved into saveFolder (ending with "\") with the extension, under the
// pattern of [Save] FileName. An empty pattern, a bad one, or one whose path would not fit (with
// room for a "_N" after the name and for the temporary file beside it) gives the default name in
// the save folder. The folder is listed only for a pattern with a counter.
PictureNamePlan PlanPictureName(const std::string& pattern, const std::string& saveFolder,
                                const NameFacts& facts, const std::string& extension,
                                const FolderNames& listFolder, LeadByteTest isLeadByte);

// saveFolder followed by the folders, each with its "\".
std::string TargetFolder(const std::string& saveFolder, const std::vector<std::string>& folders);

// Whether the folders and the name fit what the ANSI file functions take: a path of at most
// MAX_PATH - 1 characters (with room for "_999" and for the temporary), a folder that
// CreateDirectoryA takes (MAX_PATH - 12 with its end), and no part longer than 255.
bool FitsFileFunctions(const std::string& saveFolder, const std::vector<std::string>& folders,
                       const std::string& stem, const std::string& extension);

}  // namespace quirtle
