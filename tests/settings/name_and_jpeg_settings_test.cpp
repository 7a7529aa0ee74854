/*
 * Stores texts for the file name pattern, JPEG quality and JPEG chroma in a fake INI file and
 * checks what the settings reader makes of them.
 */
#include <gtest/gtest.h>

#include <string>

#include "settings/app_settings.h"
#include "tests/settings/fake_ini_file.h"
#include "tests/text/cp936.h"

namespace quirtle {
namespace {

AppSettings ReadWith(FakeIniFile& ini) {
    return ReadAppSettings(ini, "C:\\Quirtle\\", IsCp936LeadByte);
}

TEST(FileNameSetting, IsThePatternAsStored) {
    // The reader must neither trim the spaces nor check the placeholders.
    const std::string patterns[] = {"", "{yyyy}\\{mm}\\shot {n:3}", "  spaced  ",
                                    "\xb1\xed{title}"};
    for (const std::string& pattern : patterns) {
        FakeIniFile ini;
        ini.Set("Save", "FileName", pattern);
        EXPECT_EQ(ReadWith(ini).FileName, pattern);
    }
    FakeIniFile absent;
    EXPECT_EQ(ReadWith(absent).FileName, "");
}

TEST(JpegQualitySetting, OneToHundredElseNinety) {
    // Values out of range give 90 rather than the nearest limit, so 101 does not become 100.
    // Hexadecimal is accepted (0x64 is 100), while "5O" ends in a letter and is no number.
    const struct {
        const char* stored;
        int32_t quality;
    } cases[] = {{"1", 1},   {"50", 50}, {"100", 100},  {"90", 90}, {"0", 90},  {"101", 90},
                 {"-1", 90}, {"", 90},   {"0x64", 100}, {"$1", 1},  {"5O", 90}, {"2147483647", 90}};
    for (const auto& c : cases) {
        FakeIniFile ini;
        ini.Set("Save", "JpegQuality", c.stored);
        EXPECT_EQ(ReadWith(ini).JpegQuality, c.quality) << '"' << c.stored << '"';
    }
    FakeIniFile absent;
    EXPECT_EQ(ReadWith(absent).JpegQuality, 90);
}

TEST(JpegChromaSetting, OnlyExactly444) {
    // The setting is compared as text, not as a number: 0x1BC equals 444 but does not count.
    const struct {
        const char* stored;
        bool fullColour;
    } cases[] = {{"444", true},    {"420", false}, {"4:4:4", false},
                 {"0x1BC", false}, {"", false},    {"1", false}};
    for (const auto& c : cases) {
        FakeIniFile ini;
        ini.Set("Save", "JpegChroma", c.stored);
        EXPECT_EQ(ReadWith(ini).JpegFullColour, c.fullColour) << '"' << c.stored << '"';
    }
}

}  // namespace
}  // namespace quirtle
