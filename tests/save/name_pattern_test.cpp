#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "save/name_pattern.h"
#include "tests/text/cp936.h"

namespace quirtle {
namespace {

NamePiece Text(const std::string& text) {
    return {NameField::text, text, 1};
}
NamePiece Field(NameField field) {
    return {field, {}, 1};
}
NamePiece Counter(int width) {
    return {NameField::counter, {}, width};
}
const NamePiece kBreak = Field(NameField::folderBreak);

std::string Describe(const std::vector<NamePiece>& pieces) {
    std::string text;
    for (const NamePiece& piece : pieces) {
        text += "[" + std::to_string(static_cast<int>(piece.field)) + " \"" + piece.text + "\" " +
                std::to_string(piece.width) + "]";
    }
    return text;
}

TEST(ReadNamePattern, SplitsTextTokensAndFolders) {
    struct Case {
        std::string pattern;
        std::vector<NamePiece> pieces;
    };
    const Case cases[] = {
        {"Quirtle_{yyyy}-{mm}-{dd}_{hh}-{nn}-{ss}",
         {Text("Quirtle_"), Field(NameField::year), Text("-"), Field(NameField::month), Text("-"),
          Field(NameField::day), Text("_"), Field(NameField::hour), Text("-"),
          Field(NameField::minute), Text("-"), Field(NameField::second)}},
        {"{yy}{zzz}{title}{program}{kind}{n}",
         {Field(NameField::yearOfCentury), Field(NameField::millisecond), Field(NameField::title),
          Field(NameField::program), Field(NameField::kind), Counter(1)}},
        // Without regard to case.
        {"{YYYY}{Title}{PROGRAM}{Kind}{N}{N:4}{zZz}",
         {Field(NameField::year), Field(NameField::title), Field(NameField::program),
          Field(NameField::kind), Counter(1), Counter(4), Field(NameField::millisecond)}},
        {"{n:3}", {Counter(3)}},
        {"{n:9}", {Counter(9)}},
        {"{yyyy}\\{mm}\\shot {n}",
         {Field(NameField::year), kBreak, Field(NameField::month), kBreak, Text("shot "),
          Counter(1)}},
        {"\\\\a\\", {kBreak, kBreak, Text("a"), kBreak}},
        // A "}" outside a token and a "%" are plain text.
        {"a}b%c%", {Text("a}b%c%")}},
        {"", {}},
        // Double-byte characters whose second byte is "{", "}" or "\": text, never a token or
        // a folder.
        {"\x81{yyyy}", {Text("\x81{yyyy}")}},
        {"\x81\\x", {Text("\x81\\x")}},
        {"{yyyy}\x81}", {Field(NameField::year), Text("\x81}")}},
        // A broken character at the end is dropped.
        {"ab\x81", {Text("ab")}},
    };
    for (const Case& c : cases) {
        const NamePattern read = ReadNamePattern(c.pattern, IsCp936LeadByte);
        EXPECT_TRUE(read.Good()) << c.pattern << " bad at " << read.badToken;
        EXPECT_EQ(Describe(read.pieces), Describe(c.pieces)) << c.pattern;
    }
}

TEST(ReadNamePattern, NamesTheFirstTokenItCannotUse) {
    struct Case {
        std::string pattern;
        std::string badToken;
    };
    const Case cases[] = {
        {"shot_{date}", "{date}"},
        {"{yyyy}{foo}{bar}", "{foo}"},
        {"{}", "{}"},
        {"{ yyyy}", "{ yyyy}"},
        {"{m}", "{m}"},  // only the letters of the date pattern, in pairs
        {"{yyy}", "{yyy}"},
        {"{n:0}", "{n:0}"},  // a width of 1 to 9
        {"{n:10}", "{n:10}"},
        {"{n:}", "{n:}"},
        {"{n3}", "{n3}"},
        {"a{yyyy", "{yyyy"},  // never closed
        {"a{b{c}", "{b{c}"},
        {"{title}{", "{"},
        // A counter decides only the name, not a folder.
        {"{n}\\shot", "{n}"},
        {"a{N:2}b\\c\\d", "{N:2}"},
        // A token's "}" that is the second byte of a double-byte character closes nothing.
        {"{\x81}", "{\x81}"},
    };
    for (const Case& c : cases) {
        const NamePattern read = ReadNamePattern(c.pattern, IsCp936LeadByte);
        EXPECT_FALSE(read.Good()) << c.pattern;
        EXPECT_EQ(read.badToken, c.badToken) << c.pattern;
    }
}

}  // namespace
}  // namespace quirtle
