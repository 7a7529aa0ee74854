/*
 * Each test parses a file name pattern, hands it to NextCounter with a list of names and checks
 * the number proposed next: one above the highest counter among the names that fit the pattern, or
 * 1 when none fits. The names are plain strings, so no folder is touched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "save/name_counter.h"
#include "tests/text/cp936.h"

namespace quirtle {
namespace {

// EXPECT is used because ASSERT can't return from a function with a result; a bad pattern is
// reported and the count still runs.
int Next(const std::string& pattern, const std::vector<std::string>& names) {
    const NamePattern read = ReadNamePattern(pattern, IsCp936LeadByte);
    EXPECT_TRUE(read.Good()) << pattern;
    return NextCounter(read, names, IsCp936LeadByte);
}

TEST(NextCounter, GoesOnFromTheHighestNumberInTheFolder) {
    struct Case {
        const char* what;
        std::string pattern;
        std::vector<std::string> names;
        int next;
    };
    // Names that miss the pattern are mixed with ones that fit, often with a higher number, so
    // wrongly accepting one changes the result: "2024-1-02 30.png" has a one-digit month, and
    // counting it would give 31 instead of 10.
    const Case cases[] = {
        {"empty folder", "shot_{n}", {}, 1},
        {"one", "shot_{n}", {"shot_1.png"}, 2},
        {"the highest, not the count", "shot_{n}", {"shot_2.png", "shot_17.jpg", "shot_5.bmp"}, 18},
        {"gaps are not filled", "shot_{n}", {"shot_3.png"}, 4},
        {"other files do not count",
         "shot_{n}",
         {"shot_40.txt", "shot_41", "other_50.png", "shot_x.png", "shot_.png", "xshot_60.png"},
         1},
        {"a taken name's _2 is no number of the pattern", "shot_{n}", {"shot_5_2.png"}, 1},
        {"letters in any case, as the folder's names are", "Shot_{n}", {"SHOT_9.PNG"}, 10},
        {"padded numbers", "shot_{n:3}", {"shot_007.png", "shot_041.jpg"}, 42},
        {"a padded pattern counts unpadded names", "shot_{n:3}", {"shot_7.png"}, 8},
        {"zero", "shot_{n}", {"shot_0.png"}, 1},
        {"more than nine digits is no count",
         "shot_{n}",
         {"shot_1234567890.png", "shot_12.png"},
         13},
        {"nine digits is", "shot_{n}", {"shot_999999999.png"}, 1000000000},
        {"dates match any date",
         "{yyyy}-{mm}-{dd} {n}",
         {"2023-12-31 4.png", "2024-01-02 9.png", "2024-1-02 30.png"},
         10},
        {"a counter before the date", "{n}_{hh}{nn}", {"3_0709.png", "8_070.png"}, 4},
        {"milliseconds have three digits", "{zzz}-{n}", {"045-6.png", "45-60.png"}, 7},
        {"texts match any text", "{program}_{n}", {"notepad_4.png", "_6.png", "word pad_2.png"}, 7},
        {"a text before the number gives it its longest digits", "{title}{n}", {"abc123.png"}, 124},
        {"text after the number", "{n} {kind}", {"12 Region.png", "3 .png"}, 13},
        {"only the name counts, not the folders", "{yyyy}\\{mm}\\shot{n}", {"shot5.png"}, 6},
        {"a second counter is any number", "{n}-{n}", {"4-9.png", "11-2.png"}, 12},
        {"double-byte characters are matched whole",
         "\xb1\xed{n}",
         {"\xb1\xed"
          "7.png"},
         8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Next(c.pattern, c.names), c.next) << c.what << ": " << c.pattern;
}

TEST(NextCounter, ATextOfTheSecondByteOfACharacterDoesNotMatch) {
    // "\x81" "a" is one character: the "a3" after it is no "a" followed by 3.
    EXPECT_EQ(Next("a{n}", {"\x81"
                            "a3.png"}),
              1);
    // A title may match any text, but not half a character: taking only "\x81" would free the "a"
    // for the pattern. With a single-byte "x" in front the same pattern matches and 3 leads to 4.
    // The literal is split because the hex escape would otherwise swallow "a3".
    EXPECT_EQ(Next("{title}a{n}", {"\x81"
                                   "a3.png"}),
              1);
    EXPECT_EQ(Next("{title}a{n}", {"xa3.png"}), 4);
}

}  // namespace
}  // namespace quirtle
