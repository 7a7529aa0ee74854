#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "save/picture_name_plan.h"
#include "tests/text/cp936.h"

namespace quirtle {
namespace {

const std::string kSaveFolder = "D:\\shots\\";
const std::string kDefaultStem = "Quirtle_2024-03-05_07-08-09";

NameFacts Facts() {
    NameFacts facts;
    facts.time = {2024, 3, 5, 7, 8, 9, 45};
    facts.title = "Inbox";
    facts.program = "mail";
    facts.kind = "Region";
    return facts;
}

// Folders and what they hold; records which folders were listed.
struct FakeFolders {
    std::map<std::string, std::vector<std::string>> names;
    std::vector<std::string> listed;
    FolderNames Lister() {
        return [this](const std::string& folder) {
            listed.push_back(folder);
            const auto it = names.find(folder);
            return it == names.end() ? std::vector<std::string>() : it->second;
        };
    }
};

PictureNamePlan Plan(const std::string& pattern, FakeFolders& folders,
                     const std::string& saveFolder = kSaveFolder,
                     const NameFacts& facts = Facts()) {
    return PlanPictureName(pattern, saveFolder, facts, ".png", folders.Lister(), IsCp936LeadByte);
}

TEST(PlanPictureName, NoPatternIsTheDefaultNameWithoutAnyLook) {
    FakeFolders folders;
    EXPECT_EQ(Plan("", folders), (PictureNamePlan{{}, kDefaultStem, NameProblem::none, {}}));
    EXPECT_TRUE(folders.listed.empty());
}

TEST(PlanPictureName, FillsThePatternIntoFoldersAndAName) {
    FakeFolders folders;
    EXPECT_EQ(Plan("{yyyy}-{mm}\\{program}\\{kind} {title} {hh}{nn}{ss}", folders),
              (PictureNamePlan{{"2024-03", "mail"}, "Region Inbox 070809", NameProblem::none, {}}));
    EXPECT_TRUE(folders.listed.empty()) << "a pattern without a counter lists no folder";
}

TEST(PlanPictureName, ACounterLooksIntoTheTargetFolderOnly) {
    FakeFolders folders;
    folders.names["D:\\shots\\"] = {"mail 9.png"};
    folders.names["D:\\shots\\2024\\"] = {"mail 3.png", "mail 4.jpg"};
    EXPECT_EQ(Plan("{yyyy}\\{program} {n}", folders),
              (PictureNamePlan{{"2024"}, "mail 5", NameProblem::none, {}}));
    EXPECT_EQ(folders.listed, std::vector<std::string>{"D:\\shots\\2024\\"});
    EXPECT_EQ(Plan("{program} {n:2}", folders).stem, "mail 10");
}

TEST(PlanPictureName, ABadTokenGivesTheDefaultNameAndSaysWhich) {
    FakeFolders folders;
    EXPECT_EQ(Plan("{yyyy}\\{date}_{n}", folders),
              (PictureNamePlan{{}, kDefaultStem, NameProblem::badToken, "{date}"}));
    EXPECT_TRUE(folders.listed.empty());
}

TEST(PlanPictureName, APathTooLongForTheFileFunctionsGivesTheDefaultName) {
    FakeFolders folders;
    // The longest name that fits: "D:\shots\" (9) + name + "_999" room (4) + ".png" (4) is 259,
    // and no part is longer than 255.
    const std::string fits(242, 'a');
    EXPECT_EQ(Plan(fits, folders), (PictureNamePlan{{}, fits, NameProblem::none, {}}));
    EXPECT_EQ(Plan(fits + "a", folders),
              (PictureNamePlan{{}, kDefaultStem, NameProblem::tooLong, {}}));
    // A part longer than 255 fails even in a short folder.
    EXPECT_EQ(Plan(std::string(247, 'b'), folders, "D:\\").problem, NameProblem::none);
    EXPECT_EQ(Plan(std::string(248, 'b'), folders, "D:\\").problem, NameProblem::tooLong);
    // A folder beyond what CreateDirectoryA takes (247 characters), or one that leaves no room
    // for the temporary file beside the picture ("~Quirtle-4294967295-4294967295.tmp", 34).
    const std::string folder225(225 - 9 - 1, 'f');  // "D:\shots\" + 215 + "\" = 225
    EXPECT_EQ(Plan(folder225 + "\\x", folders).problem, NameProblem::none);
    EXPECT_EQ(Plan(folder225 + "f\\x", folders).problem, NameProblem::tooLong);
    // Long window texts are cut, so a window of a long title still gets its name.
    NameFacts longTitle = Facts();
    longTitle.title = std::string(1000, 't');
    EXPECT_EQ(Plan("{title}", folders, kSaveFolder, longTitle).stem, std::string(80, 't'));
}

TEST(TargetFolder, JoinsTheFoldersBelowTheSaveFolder) {
    EXPECT_EQ(TargetFolder("D:\\shots\\", {}), "D:\\shots\\");
    EXPECT_EQ(TargetFolder("D:\\shots\\", {"2024", "03"}), "D:\\shots\\2024\\03\\");
}

}  // namespace
}  // namespace quirtle
