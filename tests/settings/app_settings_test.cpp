#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "settings/app_settings.h"
#include "settings/settings_keys.h"
#include "tests/text/cp936.h"
#include "tests/settings/fake_ini_file.h"
#include "tests/settings/settings_expectations.h"

namespace quirtle {
namespace {

const std::string kExeFolder = "C:\\Program Files\\Quirtle\\";

AppSettings ReadWith(FakeIniFile& ini) {
    return ReadAppSettings(ini, kExeFolder, IsCp936LeadByte);
}

TEST(ReadAppSettingsTest, AnEmptyFileGivesTheDefaults) {
    FakeIniFile ini;
    EXPECT_EQ(ReadWith(ini), DefaultSettings(kExeFolder));
}

TEST(ReadAppSettingsTest, ReadsEveryKeyFromItsSectionInOrder) {
    FakeIniFile ini;
    ini.Set("HotKey", "isDefaultHotKey", "0");
    ini.Set("HotKey", "FullScreen", "Shift+F5");
    ini.Set("HotKey", "ActiveWindow", "Alt+F6");
    ini.Set("HotKey", "Rectangle", "^Q");
    ini.Set("Save", "SavePath", "E:\\pics\\");
    ini.Set("Save", "PicFormat", "2");
    ini.Set("Save", "Command", "C:\\Tools\\view.exe");
    ini.Set("Save", "Parameter", "\"%filename%\" /x");
    ini.Set("Save", "CopyToClipboard", "0x1");
    ini.Set("Save", "Notify", "1");
    ini.Set("Region", "ShowSize", "1");
    ini.Set("Region", "Magnifier", "2");
    ini.Set("Capture", "Monitors", "Cursor");
    ini.Set("Region", "PickWindows", "1");
    ini.Set("HotKey", "LastRegion", "Ctrl+Alt+Z");
    ini.Set("Save", "FileName", "{yyyy}\\{title} {n:3}");
    ini.Set("Save", "JpegQuality", "50");
    ini.Set("Save", "JpegChroma", "444");
    ini.Set("Capture", "Pointer", "1");
    ini.Set("Capture", "Delay", "0x3");
    AppSettings expected = OwnHotKeysPngAndCommand();
    expected.CopyToClipboard = true;  // "0x1" is 1
    expected.Notify = true;
    expected.ShowSize = true;  // Magnifier's 2 is not 1
    expected.Monitors = MonitorChoice::Cursor;
    expected.PickWindows = true;
    expected.LastRegion = "Ctrl+Alt+Z";
    expected.FileName = "{yyyy}\\{title} {n:3}";
    expected.JpegQuality = 50;
    expected.JpegFullColour = true;
    expected.Pointer = true;
    expected.Delay = 3;  // "0x3" is 3
    EXPECT_EQ(ReadWith(ini), expected);
    const std::vector<FakeIniFile::Key> order = {
        {"HotKey", "isDefaultHotKey"}, {"HotKey", "FullScreen"},
        {"HotKey", "ActiveWindow"},    {"HotKey", "Rectangle"},
        {"Save", "SavePath"},          {"Save", "PicFormat"},
        {"Save", "Command"},           {"Save", "Parameter"},
        {"Save", "CopyToClipboard"},   {"Save", "Notify"},
        {"Region", "ShowSize"},        {"Region", "Magnifier"},
        {"Capture", "Monitors"},       {"Region", "PickWindows"},
        {"HotKey", "LastRegion"},      {"Save", "FileName"},
        {"Save", "JpegQuality"},       {"Save", "JpegChroma"},
        {"Capture", "Pointer"},        {"Capture", "Delay"}};
    EXPECT_EQ(ini.Reads(), order);
}

TEST(ReadAppSettingsTest, PresentButEmptyTextsStayEmpty) {
    FakeIniFile ini;
    ini.Set("HotKey", "FullScreen", "");
    ini.Set("HotKey", "Rectangle", "");
    const AppSettings s = ReadWith(ini);
    EXPECT_EQ(s.FullScreen, "");
    EXPECT_EQ(s.Rectangle, "");
    EXPECT_EQ(s.ActiveWindow, "Ctrl+Alt+W");
}

TEST(ReadAppSettingsTest, DefaultHotKeysNeedExactlyOneTheDialogsBoxAnythingButZero) {
    const struct {
        const char* stored;
        bool defaultHotKeys;
        bool boxChecked;
    } cases[] = {{"2", false, true}, {"0x1", true, true}, {"$1", true, true},  {"1a", true, true},
                 {"", true, true},   {"0", false, false}, {"-5", false, true}, {"7", false, true},
                 {" 1", true, true}, {"$0", false, false}};
    for (const auto& c : cases) {
        FakeIniFile ini;
        ini.Set("HotKey", "isDefaultHotKey", c.stored);
        const AppSettings s = ReadWith(ini);
        EXPECT_EQ(s.isDefaultHotKey, c.defaultHotKeys) << '"' << c.stored << '"';
        EXPECT_EQ(s.DefaultHotKeyBoxChecked, c.boxChecked) << '"' << c.stored << '"';
    }
}

TEST(ReadAppSettingsTest, FlagsAreOnOnlyWhenStoredAsOne) {
    const struct {
        const char* stored;
        bool on;
    } cases[] = {{"1", true},   {"0x1", true}, {"$1", true},  {" 1", true}, {"2", false},
                 {"-1", false}, {"0", false},  {"on", false}, {"", false}};
    for (const auto& c : cases) {
        FakeIniFile ini;
        ini.Set("Save", "CopyToClipboard", c.stored);
        ini.Set("Save", "Notify", c.stored);
        ini.Set("Region", "ShowSize", c.stored);
        ini.Set("Region", "Magnifier", c.stored);
        ini.Set("Region", "PickWindows", c.stored);
        ini.Set("Capture", "Pointer", c.stored);
        const AppSettings s = ReadWith(ini);
        EXPECT_EQ(s.CopyToClipboard, c.on) << '"' << c.stored << '"';
        EXPECT_EQ(s.Notify, c.on) << '"' << c.stored << '"';
        EXPECT_EQ(s.ShowSize, c.on) << '"' << c.stored << '"';
        EXPECT_EQ(s.Magnifier, c.on) << '"' << c.stored << '"';
        EXPECT_EQ(s.PickWindows, c.on) << '"' << c.stored << '"';
        EXPECT_EQ(s.Pointer, c.on) << '"' << c.stored << '"';
    }
}

// Whole seconds from 1 to 60 count down; anything else (too long, none, negative, not a number)
// captures at once.
TEST(ReadAppSettingsTest, DelayIsOneToSixtySecondsElseNone) {
    const struct {
        const char* stored;
        int32_t seconds;
    } cases[] = {{"1", 1}, {"2", 2},  {"60", 60}, {"0x3C", 60}, {" 7", 7},  {"61", 0},
                 {"0", 0}, {"-1", 0}, {"", 0},    {"2s", 0},    {"abc", 0}, {"4294967298", 0}};
    for (const auto& c : cases) {
        FakeIniFile ini;
        ini.Set("Capture", "Delay", c.stored);
        EXPECT_EQ(ReadWith(ini).Delay, c.seconds) << '"' << c.stored << '"';
    }
}

TEST(ReadAppSettingsTest, PicFormatAboveTwoBecomesJpegButNegativeNamesNone) {
    constexpr std::optional<PictureFormat> none;
    const struct {
        const char* stored;
        std::optional<PictureFormat> expected;
        PictureFormat saved;
    } cases[] = {{"0", PictureFormat::Jpeg, PictureFormat::Jpeg},
                 {"1", PictureFormat::Bmp, PictureFormat::Bmp},
                 {"2", PictureFormat::Png, PictureFormat::Png},
                 {"3", PictureFormat::Jpeg, PictureFormat::Jpeg},
                 {"7", PictureFormat::Jpeg, PictureFormat::Jpeg},
                 {"2147483647", PictureFormat::Jpeg, PictureFormat::Jpeg},
                 {"-1", none, PictureFormat::Jpeg},
                 {"-2147483648", none, PictureFormat::Jpeg},
                 {"$FFFFFFFF", none, PictureFormat::Jpeg},
                 {"0x2", PictureFormat::Png, PictureFormat::Png},
                 {"png", PictureFormat::Jpeg, PictureFormat::Jpeg},
                 {"", PictureFormat::Jpeg, PictureFormat::Jpeg}};
    for (const auto& c : cases) {
        FakeIniFile ini;
        ini.Set("Save", "PicFormat", c.stored);
        const AppSettings s = ReadWith(ini);
        EXPECT_EQ(s.PicFormat, c.expected) << '"' << c.stored << '"';
        EXPECT_EQ(SavedPictureFormat(s), c.saved) << '"' << c.stored << '"';
    }
}

TEST(ReadAppSettingsTest, SavePathAlwaysEndsWithItsOwnBackslash) {
    const struct {
        std::string stored;
        std::string expected;
    } cases[] = {
        {"D:\\Shots", "D:\\Shots\\"},
        {"D:\\Shots\\", "D:\\Shots\\"},
        {"D:\\", "D:\\"},
        {"D:", "D:\\"},
        {"", kExeFolder},
        // 0x95 0x5C is one character whose second byte looks like a backslash.
        {"D:\\\x95\x5C", "D:\\\x95\x5C\\"},
        {"D:\\\x95\x5C\\", "D:\\\x95\x5C\\"},
        // After a single-byte 0x5C the same byte is a real backslash.
        {"D:\\a\x5C", "D:\\a\\"},
        // Two characters, the second ending in 0x5C: still no backslash of its own.
        {"D:\\\xB5\xC4\x95\x5C", "D:\\\xB5\xC4\x95\x5C\\"},
        // A lone lead byte at the end is a character cut short: a backslash after it would be its
        // second byte (the folder "D:\<0x95 0x5C>"), so it is dropped.
        {"D:\\\x95", "D:\\"},
        {"D:\\Shots\x95", "D:\\Shots\\"},
        {"D:\\\x95\x5C\x95", "D:\\\x95\x5C\\"},
        // A stored path that is nothing but that byte names no folder.
        {"\x95", kExeFolder},
    };
    for (const auto& c : cases) {
        FakeIniFile ini;
        ini.Set("Save", "SavePath", c.stored);
        EXPECT_EQ(ReadWith(ini).SavePath, c.expected) << '"' << c.stored << '"';
    }
}

TEST(SettingsWriteTest, WritesTextAsGivenAndIntegersAsDecimal) {
    FakeIniFile ini;
    Write(ini, setting::isDefaultHotKey, 0);
    Write(ini, setting::SavePath, "");
    Write(ini, setting::PicFormat, -1);
    Write(ini, setting::FullScreen, "Ctrl+Alt+C");
    EXPECT_EQ(ini.Values().at({"HotKey", "isDefaultHotKey"}), "0");
    EXPECT_EQ(ini.Values().at({"Save", "SavePath"}), "");
    EXPECT_EQ(ini.Values().at({"Save", "PicFormat"}), "-1");
    EXPECT_EQ(ini.Values().at({"HotKey", "FullScreen"}), "Ctrl+Alt+C");
    // An empty SavePath written by the dialog loads as the executable's folder.
    EXPECT_EQ(ReadWith(ini).SavePath, kExeFolder);
}

}  // namespace
}  // namespace quirtle
