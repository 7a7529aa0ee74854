#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "save/file_name_safety.h"
#include "save/pattern_name.h"
#include "tests/text/cp936.h"

namespace quirtle {
namespace {

// 7:08:09.045 in the morning of 5 March 2024, in front a window of Notepad.
NameFacts MorningFacts() {
    NameFacts facts;
    facts.time = {2024, 3, 5, 7, 8, 9, 45};
    facts.title = "notes.txt - Notepad";
    facts.program = "notepad";
    facts.kind = "Window";
    return facts;
}

std::string Stem(const std::string& pattern, const NameFacts& facts, int counter = 1,
                 const std::string& extension = ".png") {
    const NamePattern read = ReadNamePattern(pattern, IsCp936LeadByte);
    EXPECT_TRUE(read.Good()) << pattern;
    return PatternStem(read, facts, counter, extension, IsCp936LeadByte);
}

std::vector<std::string> Folders(const std::string& pattern, const NameFacts& facts) {
    const NamePattern read = ReadNamePattern(pattern, IsCp936LeadByte);
    EXPECT_TRUE(read.Good()) << pattern;
    return PatternFolders(read, facts, IsCp936LeadByte);
}

TEST(PatternStem, TheDefaultPatternGivesTheDefaultNames) {
    struct Case {
        LocalTime time;
        const char* stem;
    };
    const Case cases[] = {
        {{2024, 3, 5, 7, 8, 9, 45}, "Quirtle_2024-03-05_07-08-09"},
        {{2024, 12, 31, 23, 59, 59, 999}, "Quirtle_2024-12-31_23-59-59"},
        {{2000, 1, 1, 0, 0, 0, 0}, "Quirtle_2000-01-01_00-00-00"},
        {{987, 6, 7, 13, 1, 2, 3}, "Quirtle_0987-06-07_13-01-02"},
    };
    for (const Case& c : cases) {
        NameFacts facts;
        facts.time = c.time;
        EXPECT_EQ(Stem("Quirtle_{yyyy}-{mm}-{dd}_{hh}-{nn}-{ss}", facts), c.stem);
        EXPECT_EQ(Stem("QUIRTLE_{YYYY}-{MM}-{DD}_{HH}-{NN}-{SS}", facts),
                  std::string("QUIRTLE_") + (c.stem + 8));
    }
}

TEST(PatternStem, FillsEveryToken) {
    struct Case {
        std::string pattern;
        int counter;
        std::string stem;
    };
    const Case cases[] = {
        {"{yyyy}", 1, "2024"},
        {"{yy}", 1, "24"},
        {"{mm}", 1, "03"},
        {"{dd}", 1, "05"},
        {"{hh}", 1, "07"},
        {"{nn}", 1, "08"},
        {"{ss}", 1, "09"},
        {"{zzz}", 1, "045"},
        {"{title}", 1, "notes.txt - Notepad"},
        {"{program}", 1, "notepad"},
        {"{kind}", 1, "Window"},
        {"{n}", 7, "7"},
        {"{n}", 1234, "1234"},
        {"{n:3}", 7, "007"},
        {"{n:3}", 12345, "12345"},
        {"{program} {yyyy}{mm}{dd} #{n:2}", 3, "notepad 20240305 #03"},
        {"[{kind}] {title}", 1, "[Window] notes.txt - Notepad"},
        {"100% {ss}", 1, "100% 09"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Stem(c.pattern, MorningFacts(), c.counter), c.stem) << c.pattern;
}

TEST(PatternStem, AWindowsTextIsNeverReadAgain) {
    struct Case {
        std::string title;
        std::string stem;
    };
    const Case cases[] = {
        {"{ss} notes", "{ss} notes"}, {"{title}", "{title}"}, {"100% done", "100% done"},
        {"{n:3}{", "{n_3}{"},  // the ":" only as a name cannot hold it
        {"%filename%", "%filename%"},
    };
    for (const Case& c : cases) {
        NameFacts facts = MorningFacts();
        facts.title = c.title;
        EXPECT_EQ(Stem("{title}", facts), c.stem) << c.title;
        EXPECT_EQ(Stem("{hh}_{title}", facts), "07_" + c.stem) << c.title;
    }
}

TEST(PatternStem, MakesWindowTextsSafeForAName) {
    struct Case {
        std::string title;
        std::string stem;
    };
    const Case cases[] = {
        {"a/b:c*?\"<>|", "a_b_c______"},
        {"C:\\Users\\me", "C__Users_me"},
        {"tab\there\r\nnext", "tab_here__next"},
        {std::string("nul\0byte", 8), "nul_byte"},
        // Trailing dots and spaces, which Windows drops.
        {"dots...", "dots"},
        {"spaces   ", "spaces"},
        {"mixed . . ", "mixed"},
        // Device names, with or without an extension, in any case.
        {"CON", "CON_"},
        {"con", "con_"},
        {"Nul.txt", "Nul_.txt"},
        {"COM1", "COM1_"},
        {"lpt9.tar.gz", "lpt9_.tar.gz"},
        {"AUX ", "AUX_"},
        {"PRN .x", "PRN_ .x"},
        {"CONIN$", "CONIN$_"},
        // Not device names.
        {"CONSOLE", "CONSOLE"},
        {"COM10", "COM10"},
        {"xCON", "xCON"},
        // Double-byte characters stay whole, even when their second byte is "\" or "|".
        {"\x81\\\x81|", "\x81\\\x81|"},
        {"\xb1\xed/\xb8\xf1", "\xb1\xed_\xb8\xf1"},
        // A lead byte before a dot or a colon is no character: the dot is still the name's end.
        {"a\x81.", "a_"},
        {"\xfd:x", "__x"},
    };
    for (const Case& c : cases) {
        NameFacts facts = MorningFacts();
        facts.title = c.title;
        EXPECT_EQ(Stem("{title}", facts), c.stem) << c.title;
    }
}

TEST(PatternStem, CutsEachWindowTextAtAWholeCharacter) {
    NameFacts facts = MorningFacts();
    facts.title = std::string(300, 'a');
    EXPECT_EQ(Stem("{title}", facts), std::string(80, 'a'));
    // 79 single bytes and a double-byte character that would end at byte 81: the character goes.
    facts.title = std::string(79, 'b') + "\xb1\xed" + "cc";
    EXPECT_EQ(Stem("{title}", facts), std::string(79, 'b'));
    // 78 and one that ends at byte 80 stays.
    facts.title = std::string(78, 'b') + "\xb1\xed" + "cc";
    EXPECT_EQ(Stem("{title}", facts), std::string(78, 'b') + "\xb1\xed");
    facts.program = std::string(120, 'p');
    EXPECT_EQ(Stem("{program}", facts), std::string(80, 'p'));
    // The user's own text is not cut.
    EXPECT_EQ(Stem(std::string(150, 'x'), facts), std::string(150, 'x'));
    // A text cut to end in a space or dot loses them as any name's end does.
    facts.title = std::string(79, 'd') + ". tail";
    EXPECT_EQ(Stem("{title}", facts), std::string(79, 'd'));
}

TEST(PatternStem, ThePatternsOwnTextIsMadeSafeToo) {
    EXPECT_EQ(Stem("a:b*c?{ss}", MorningFacts()), "a_b_c_09");
    EXPECT_EQ(Stem("con", MorningFacts()), "con_");
    EXPECT_EQ(Stem("shot.", MorningFacts()), "shot");
}

TEST(PatternStem, ANameThatComesOutEmptyIsTheDefaultName) {
    NameFacts facts = MorningFacts();
    facts.title.clear();
    EXPECT_EQ(Stem("{title}", facts), "Quirtle_2024-03-05_07-08-09");
    EXPECT_EQ(Stem("shots\\{title}", facts), "Quirtle_2024-03-05_07-08-09");
    facts.title = " ...";
    EXPECT_EQ(Stem("{title}", facts), "Quirtle_2024-03-05_07-08-09");
    // An empty window text is empty: what is around it stays.
    facts.title.clear();
    EXPECT_EQ(Stem("{title}_{hh}", facts), "_07");
}

TEST(PatternFolders, GiveTheSafeFoldersBelowTheSaveFolder) {
    struct Case {
        std::string pattern;
        std::string title;
        std::vector<std::string> folders;
    };
    const Case cases[] = {
        {"{yyyy}\\{mm}\\{dd}\\shot", "t", {"2024", "03", "05"}},
        {"{program}\\{title}\\{n}", "Inbox", {"notepad", "Inbox"}},
        {"shot", "t", {}},
        // Empty parts are left out: nothing above the save folder, nothing absolute.
        {"\\\\a\\\\b\\c", "t", {"a", "b"}},
        {"..\\..\\x", "t", {}},
        {".\\x", "t", {}},
        {"{title}\\x", "..", {}},
        {"{title}\\x", "", {}},
        {"{title}\\x", "a\\b", {"a_b"}},
        {"{title}\\x", "C:", {"C_"}},
        {"{title}\\x", "dots...", {"dots"}},
        {"{title}\\x", "con", {"con_"}},
        {"{title}\\x", "con.png", {"con_.png"}},
        {"a.\\b \\x", "t", {"a", "b"}},
    };
    for (const Case& c : cases) {
        NameFacts facts = MorningFacts();
        facts.title = c.title;
        EXPECT_EQ(Folders(c.pattern, facts), c.folders) << c.pattern << " with " << c.title;
    }
    EXPECT_EQ(Stem("{yyyy}\\{mm}\\shot_{title}", MorningFacts()), "shot_notes.txt - Notepad");
}

TEST(IsDeviceName, JudgesTheWholeNameWithItsExtension) {
    EXPECT_TRUE(IsDeviceName("con.png", IsCp936LeadByte));
    EXPECT_TRUE(IsDeviceName("LPT0", IsCp936LeadByte));
    EXPECT_FALSE(IsDeviceName("con_.png", IsCp936LeadByte));
    EXPECT_FALSE(IsDeviceName("x.con", IsCp936LeadByte));
    EXPECT_FALSE(IsDeviceName("", IsCp936LeadByte));
}

}  // namespace
}  // namespace quirtle
