#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "text/ansi_text.h"
#include "system/module_path.h"
#include "tests/text/cp936.h"

namespace quirtle {
namespace {

bool NoLeadBytes(unsigned char) {
    return false;
}

TEST(AnsiTextTest, TellsTrailBytesByReadingFromTheStart) {
    // "\x95\x95\x5C": a lead byte, its trail byte 0x95, then a real backslash.
    const std::string text = "a\x95\x5C\x95\x95\x5C";
    const bool trail[] = {false, false, true, false, true, false};
    for (size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(IsTrailByteAt(text, i, IsCp936LeadByte), trail[i]) << i;
    }
    EXPECT_FALSE(IsTrailByteAt(text, text.size(), IsCp936LeadByte));
    EXPECT_FALSE(IsTrailByteAt("\x95", 0, IsCp936LeadByte));
    EXPECT_FALSE(IsTrailByteAt("\x95\x5C", 1, NoLeadBytes));
}

TEST(AnsiTextTest, BackslashIsAddedUnlessTheTextEndsWithOne) {
    EXPECT_EQ(IncludeTrailingBackslash("", IsCp936LeadByte), "\\");
    EXPECT_EQ(IncludeTrailingBackslash("\\", IsCp936LeadByte), "\\");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\\x95\x5C", IsCp936LeadByte), "C:\\\x95\x5C\\");
    // With a single-byte code page the same byte is a backslash.
    EXPECT_EQ(IncludeTrailingBackslash("C:\\\x95\x5C", NoLeadBytes), "C:\\\x95\x5C");
}

TEST(AnsiTextTest, ACharacterCutShortAtTheEndIsDropped) {
    const struct {
        std::string text;
        std::string whole;
        std::string withBackslash;
    } cases[] = {
        {"\x95", "", "\\"},
        {"C:\\\x95", "C:\\", "C:\\"},
        {"C:\\a\x95", "C:\\a", "C:\\a\\"},
        // 0x95 0x95 is one whole character; the third 0x95 starts another.
        {"C:\\\x95\x95", "C:\\\x95\x95", "C:\\\x95\x95\\"},
        {"C:\\\x95\x95\x95", "C:\\\x95\x95", "C:\\\x95\x95\\"},
        {"C:\\\x95\x5C\x95", "C:\\\x95\x5C", "C:\\\x95\x5C\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithoutBrokenLastCharacter(c.text, IsCp936LeadByte), c.whole) << c.text;
        EXPECT_EQ(IncludeTrailingBackslash(c.text, IsCp936LeadByte), c.withBackslash) << c.text;
    }
    // Without double-byte characters every byte is whole.
    EXPECT_EQ(IncludeTrailingBackslash("C:\\\x95", NoLeadBytes), "C:\\\x95\\");
}

TEST(ExtractFilePathTest, KeepsEverythingUpToTheLastBackslashOrColon) {
    const struct {
        std::string path;
        std::string folder;
    } cases[] = {
        {"C:\\Program Files\\Quirtle\\Quirtle.exe", "C:\\Program Files\\Quirtle\\"},
        {"\\\\server\\share\\Quirtle.exe", "\\\\server\\share\\"},
        {"C:Quirtle.exe", "C:"},
        {"C:\\x:y\\z", "C:\\x:y\\"},
        {"Quirtle.exe", ""},
        {"", ""},
        {"C:\\", "C:\\"},
        // The 0x5C of the character 0x95 0x5C is no separator.
        {"C:\\\x95\x5C"
         "a.exe",
         "C:\\"},
        {"C:\\\x95\x5C\\a.exe", "C:\\\x95\x5C\\"},
        {"C:\\\x81:b", "C:\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path, IsCp936LeadByte), c.folder) << c.path;
    }
}

TEST(ExtractFilePathTest, HandlesPathsLongerThanMaxPath) {
    std::string folder = "\\\\?\\C:\\";
    while (folder.size() < 5000)
        folder += "long folder name\\";
    EXPECT_EQ(ExtractFilePath(folder + "Quirtle.exe", IsCp936LeadByte), folder);
}

// Fills the buffer as GetModuleFileNameA does: as much as fits, NUL-terminated, and the buffer
// size as result when the text was cut short.
struct TruncatingSource {
    std::string text;
    int calls = 0;
    uint32_t operator()(char* buffer, uint32_t size) {
        ++calls;
        const size_t n = std::min<size_t>(text.size(), size - 1);
        text.copy(buffer, n);
        buffer[n] = '\0';
        return text.size() < size ? static_cast<uint32_t>(text.size()) : size;
    }
};

TEST(ReadWholeTextTest, GrowsTheBufferUntilTheWholeTextFits) {
    for (const size_t length : {1u, 259u, 260u, 261u, 262u, 5000u, 32767u}) {
        TruncatingSource source{std::string(length, 'p')};
        EXPECT_EQ(ReadWholeText(std::ref(source)), source.text) << length;
    }
}

TEST(ReadWholeTextTest, FailureGivesTheEmptyText) {
    EXPECT_EQ(ReadWholeText([](char*, uint32_t) { return 0u; }), "");
    int calls = 0;
    // A source that never fits ends the loop instead of growing without end.
    EXPECT_EQ(ReadWholeText([&calls](char*, uint32_t size) {
                  ++calls;
                  return size;
              }),
              "");
    EXPECT_LT(calls, 20);
}

}  // namespace
}  // namespace quirtle
