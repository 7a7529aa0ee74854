#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "save/picture_file_name.h"

namespace quirtle {
namespace {

TEST(PictureStem, FormatsTheLocalTimeZeroPadded) {
    struct Case {
        LocalTime time;
        const char* stem;
    };
    const Case cases[] = {
        {{2024, 3, 5, 7, 8, 9}, "Quirtle_2024-03-05_07-08-09"},
        {{2024, 12, 31, 23, 59, 59}, "Quirtle_2024-12-31_23-59-59"},
        {{2000, 1, 1, 0, 0, 0}, "Quirtle_2000-01-01_00-00-00"},  // midnight: 24-hour clock
        {{2023, 10, 10, 12, 30, 45}, "Quirtle_2023-10-10_12-30-45"},
        {{987, 6, 7, 13, 1, 2}, "Quirtle_0987-06-07_13-01-02"},  // year padded to four digits
    };
    for (const Case& c : cases) {
        const std::string stem = PictureStem(c.time);
        EXPECT_EQ(stem, c.stem);
        EXPECT_EQ(stem.size(), std::string("Quirtle_").size() + 19) << stem;
    }
}

TEST(PictureExtension, OnePerFormat) {
    struct Case {
        PictureFormat format;
        std::string extension;
    };
    const Case cases[] = {
        {PictureFormat::Jpeg, ".jpg"}, {PictureFormat::Bmp, ".bmp"}, {PictureFormat::Png, ".png"}};
    for (const Case& c : cases)
        EXPECT_EQ(PictureExtension(c.format), c.extension) << c.extension;
}

// Answers from a fixed set of names and records every name it was asked about.
struct TakenNames {
    std::set<std::string> taken;
    std::vector<std::string> asked;
    bool operator()(const std::string& name) {
        asked.push_back(name);
        return taken.count(name) != 0;
    }
};

// The name a picture takes: the first free number's name.
std::string FreeName(const std::string& folder, const std::string& stem,
                     const std::string& extension, TakenNames& names) {
    const auto isTaken = [&](const std::string& n) { return names(n); };
    return NumberedFileName(folder, stem, extension,
                            FirstFreeNumber(folder, stem, extension, isTaken));
}

TEST(FirstFreeNumber, NumbersANameThatIsTaken) {
    const std::string folder = "D:\\shots\\";
    const std::string stem = "Quirtle_2024-03-05_07-08-09";
    struct Case {
        std::set<std::string> taken;
        std::string expected;
    };
    const Case cases[] = {
        {{}, "D:\\shots\\Quirtle_2024-03-05_07-08-09.png"},
        {{"D:\\shots\\Quirtle_2024-03-05_07-08-09.png"},
         "D:\\shots\\Quirtle_2024-03-05_07-08-09_2.png"},
        {{"D:\\shots\\Quirtle_2024-03-05_07-08-09.png",
          "D:\\shots\\Quirtle_2024-03-05_07-08-09_2.png"},
         "D:\\shots\\Quirtle_2024-03-05_07-08-09_3.png"},
        // Names of another format or another folder do not count.
        {{"D:\\shots\\Quirtle_2024-03-05_07-08-09.jpg",
          "D:\\other\\Quirtle_2024-03-05_07-08-09.png"},
         "D:\\shots\\Quirtle_2024-03-05_07-08-09.png"},
        // The lowest free number is taken, even when a higher one is in use.
        {{"D:\\shots\\Quirtle_2024-03-05_07-08-09.png",
          "D:\\shots\\Quirtle_2024-03-05_07-08-09_3.png"},
         "D:\\shots\\Quirtle_2024-03-05_07-08-09_2.png"},
    };
    for (const Case& c : cases) {
        TakenNames names{c.taken, {}};
        const std::string chosen = FreeName(folder, stem, ".png", names);
        EXPECT_EQ(chosen, c.expected);
        // The name handed back is the last one checked, and it was found free.
        ASSERT_FALSE(names.asked.empty());
        EXPECT_EQ(names.asked.back(), chosen);
        EXPECT_EQ(c.taken.count(chosen), 0u);
    }
}

TEST(FirstFreeNumber, CountsPastNine) {
    TakenNames names;
    names.taken.insert("Quirtle_x.bmp");
    for (int n = 2; n <= 10; ++n)
        names.taken.insert("Quirtle_x_" + std::to_string(n) + ".bmp");
    EXPECT_EQ(FreeName("", "Quirtle_x", ".bmp", names), "Quirtle_x_11.bmp");
}

// The folder, "~Quirtle-", the process id, "-", the count, ".tmp": the dash keeps process 12's
// count 3 apart from process 1's count 23.
TEST(TemporaryPictureName, NamesTheProcessAndTheCount) {
    struct Case {
        const char* folder;
        unsigned long processId;
        unsigned count;
        const char* name;
    };
    const Case cases[] = {
        {"D:\\shots\\", 1234, 1, "D:\\shots\\~Quirtle-1234-1.tmp"},
        {"D:\\shots\\", 1234, 2, "D:\\shots\\~Quirtle-1234-2.tmp"},
        {"D:\\shots\\", 12, 3, "D:\\shots\\~Quirtle-12-3.tmp"},
        {"D:\\shots\\", 1, 23, "D:\\shots\\~Quirtle-1-23.tmp"},
        {"\\\\server\\share\\", 8, 10, "\\\\server\\share\\~Quirtle-8-10.tmp"},
        {"", 4294967295ul, 4294967295u, "~Quirtle-4294967295-4294967295.tmp"},
        {"", 7, 0, "~Quirtle-7-0.tmp"},  // a count that went all the way round
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemporaryPictureName(c.folder, c.processId, c.count), c.name);
}

// A writer that finds its temporary's name taken tries the next count: every count, of every
// process, must give a name of its own, or that search never ends.
TEST(TemporaryPictureName, EveryProcessAndCountHasItsOwnName) {
    std::set<std::string> names;
    const unsigned long processIds[] = {1, 12, 123, 1234, 4294967295ul};
    for (const unsigned long processId : processIds)
        for (unsigned count = 1; count <= 300; ++count)
            names.insert(TemporaryPictureName("D:\\shots\\", processId, count));
    EXPECT_EQ(names.size(), std::size(processIds) * 300);
}

TEST(TemporaryPictureName, OnlyTheNamesQuirtleGivesAreItsOwn) {
    for (const auto& [processId, count] : {std::pair{1ul, 1u}, {4294967295ul, 4294967295u}}) {
        const std::string name = TemporaryPictureName("", processId, count);
        EXPECT_TRUE(IsTemporaryPictureName(name)) << name;
    }
    const char* notOurs[] = {
        "~Quirtle-notes.tmp",   "~Quirtle-1.tmp",    "~Quirtle--1.tmp",   "~Quirtle-1-.tmp",
        "~Quirtle-1-1.tmp.bak", "~Quirtle-1-1.TMP",  "~quirtle-1-1.tmp",  "Quirtle-1-1.tmp",
        "~Quirtle-1-1-1.tmp",   "~Quirtle-1 -1.tmp", "~Quirtle-1-1x.tmp", "~Quirtle-1-1.tm",
        "~Quirtle-a-1.tmp",     "~Quirtle-1-1.tmp ", "~Quirtle-",         "",
    };
    for (const char* name : notOurs)
        EXPECT_FALSE(IsTemporaryPictureName(name)) << name;
}

}  // namespace
}  // namespace quirtle
