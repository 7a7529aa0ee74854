/*
 * Checks how a file name is put into a command's parameter template in place of %filename%,
 * whatever its case. The upper-casing is passed in as a function, so the tests can swap ASCII
 * rules for those of a code page without touching the system locale. One table covers the text
 * rules with ASCII casing, and a second test shows that matching follows the function it is given.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "save/post_save_command.h"

namespace quirtle {
namespace {

// Upper-cases ASCII letters only, as the "C" locale does; keeps the length.
std::string AsciiUpper(std::string text) {
    // toupper is undefined for negative values other than EOF, so bytes from 0x80 up must go
    // through unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(ReplaceFileNamePlaceholder, ReplacesEveryPlaceholderAndKeepsTheRest) {
    const std::string path = "D:\\shots\\Quirtle_2024-03-05_07-08-09.png";
    struct Case {
        const char* what;
        std::string parameterTemplate;
        std::string fileName;
        std::string expected;
    };
    // Matching runs left to right and uses up what it matches. In "%filename%filename%" the first
    // ten characters are replaced, and the remaining "filename%" has no opening percent sign.
    // Inserted text is never scanned, so a path that contains the placeholder does not expand
    // again.
    const Case cases[] = {
        {"two placeholders in different case, text around kept as written",
         "/view=%filename% -title %FILENAME% tail", path,
         "/view=" + path + " -title " + path + " tail"},
        {"mixed case", "a%FileName%b", path, "a" + path + "b"},
        {"adjacent placeholders", "%filename%%FILENAME%", path, path + path},
        {"the rest after a match is not a second placeholder", "%filename%filename%", path,
         path + "filename%"},
        {"surrounding percent signs stay", "%%filename%%", path, "%" + path + "%"},
        {"an incomplete placeholder stays", "%filename -x %file name%", path,
         "%filename -x %file name%"},
        {"no placeholder", "/silent /open", path, "/silent /open"},
        {"empty template", "", path, ""},
        {"a path with spaces goes in without quotes", "-i %filename% -o out",
         "C:\\My Shots\\Quirtle 1.jpg", "-i C:\\My Shots\\Quirtle 1.jpg -o out"},
        {"quotes written in the template are kept", "\"%filename%\"", "C:\\My Shots\\a.jpg",
         "\"C:\\My Shots\\a.jpg\""},
        {"a path that holds the placeholder is not searched again", "%filename% | %FILENAME%",
         "C:\\%filename%\\a.jpg", "C:\\%filename%\\a.jpg | C:\\%filename%\\a.jpg"},
        {"a path holding a half placeholder does not complete one", "%filename%filename%", "C:\\x%",
         "C:\\x%filename%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceFileNamePlaceholder(c.parameterTemplate, c.fileName, AsciiUpper),
                  c.expected)
            << c.what;
    }
}

TEST(ReplaceFileNamePlaceholder, MatchesByTheCodePagesUpperCasing) {
    // Code page 1254 upper-cases the dotless i (0xFD) to "I" and e-acute (0xE9) to 0xC9, which
    // ASCII rules leave alone. The placeholder is found through that upper-casing, and the text
    // around it keeps its own bytes.
    const auto codePage1254Upper = [](std::string text) {
        // Works byte by byte and keeps the length, so a position in the upper-cased text is the
        // same position in the original.
        for (char& c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte == 0xFD)
                c = 'I';
            else if (byte == 0xE9)
                c = static_cast<char>(0xC9);
            else
                c = static_cast<char>(std::toupper(byte));
        }
        return text;
    };
    // 0xFD becomes "I", so the middle reads %FILENAME% and matches. The 0xE9 bytes come back as
    // 0xE9 and not 0xC9, which shows that the upper-cased text serves only for the search.
    EXPECT_EQ(ReplaceFileNamePlaceholder("caf\xE9 %f\xFDlename% \xE9", "P", codePage1254Upper),
              "caf\xE9 P \xE9");
    // With ASCII casing 0xFD stays as it is, so the same template comes back unchanged.
    EXPECT_EQ(ReplaceFileNamePlaceholder("caf\xE9 %f\xFDlename%", "P", AsciiUpper),
              "caf\xE9 %f\xFDlename%");
}

}  // namespace
}  // namespace quirtle
