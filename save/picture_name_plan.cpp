#include "save/picture_name_plan.h"

#include <utility>

#include "save/name_counter.h"

namespace quirtle {

namespace {

constexpr size_t kLongestPath = 259;    // MAX_PATH less the terminating zero
constexpr size_t kLongestFolder = 247;  // CreateDirectoryA keeps room for an 8.3 name
constexpr size_t kLongestPart = 255;    // of a name in a folder
constexpr size_t kNumberRoom = 4;       // "_999": a name taken by other pictures

// The longest temporary name: a process id and a count of 32 bits each.
size_t TemporaryRoom() {
    return TemporaryPictureName("", 0xFFFFFFFFul, 0xFFFFFFFFu).size();
}

PictureNamePlan DefaultPlan(const NameFacts& facts, NameProblem problem, std::string badToken) {
    return {{}, PictureStem(facts.time), problem, std::move(badToken)};
}

}  // namespace

std::string TargetFolder(const std::string& saveFolder, const std::vector<std::string>& folders) {
    std::string target = saveFolder;
    for (const std::string& folder : folders)
        target += folder + "\\";
    return target;
}

bool FitsFileFunctions(const std::string& saveFolder, const std::vector<std::string>& folders,
                       const std::string& stem, const std::string& extension) {
    std::string folder = saveFolder;
    for (const std::string& part : folders) {
        folder += part;
        if (part.size() > kLongestPart || folder.size() > kLongestFolder)
            return false;
        folder += "\\";
    }
    const size_t name = stem.size() + kNumberRoom + extension.size();
    return name <= kLongestPart && folder.size() + name <= kLongestPath &&
           folder.size() + TemporaryRoom() <= kLongestPath;
}

PictureNamePlan PlanPictureName(const std::string& pattern, const std::string& saveFolder,
                                const NameFacts& facts, const std::string& extension,
                                const FolderNames& listFolder, LeadByteTest isLeadByte) {
    if (pattern.empty())
        return DefaultPlan(facts, NameProblem::none, {});
    const NamePattern read = ReadNamePattern(pattern, isLeadByte);
    if (!read.Good())
        return DefaultPlan(facts, NameProblem::badToken, read.badToken);
    PictureNamePlan plan;
    plan.folders = PatternFolders(read, facts, isLeadByte);
    const int counter =
        HasCounter(read)
            ? NextCounter(read, listFolder(TargetFolder(saveFolder, plan.folders)), isLeadByte)
            : 1;
    plan.stem = PatternStem(read, facts, counter, extension, isLeadByte);
    if (!FitsFileFunctions(saveFolder, plan.folders, plan.stem, extension))
        return DefaultPlan(facts, NameProblem::tooLong, {});
    return plan;
}

}  // namespace quirtle
