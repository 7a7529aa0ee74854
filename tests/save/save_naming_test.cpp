#include <gtest/gtest.h>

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
