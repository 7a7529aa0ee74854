#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "settings/app_settings.h"
#include "settings/settings_keys.h"
#include "tests/text/cp936.h"
#include "tests/settings/fake_ini_file.h"

namespace quirtle {
namespace {

const std::string kExeFolder = "C:\\Program Files\\Quirtle\\";

AppSettings ReadWith(FakeIniFile& ini) {
    return ReadAppSettings(ini, kExeFolder, IsCp936LeadByte);
}

TEST(ReadAppSettingsTest, AnEmptyFileGivesTheDefaults) {
    FakeIniFile ini;
    const AppSettings s = ReadWith(ini);
    EXPECT_EQ(s.isDefaultHotKey, 1);
    EXPECT_EQ(s.FullScreen, "Ctrl+Alt+C");
    EXPECT_EQ(s.ActiveWindow, "Ctrl+Alt+W");
    EXPECT_EQ(s.Rectangle, "Ctrl+Alt+X");
    EXPECT_EQ(s.SavePath, kExeFolder);
    EXPECT_EQ(s.PicFormat, 0);
    EXPECT_EQ(s.Command, "");
    EXPECT_EQ(s.Parameter, "");
    EXPECT_EQ(s.CopyToClipboard, 0);
    EXPECT_EQ(s.ShowSize, 0);
    EXPECT_EQ(s.Magnifier, 0);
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
    ini.Set("Region", "ShowSize", "1");
    ini.Set("Region", "Magnifier", "2");
    const AppSettings s = ReadWith(ini);
    EXPECT_EQ(s.isDefaultHotKey, 0);
    EXPECT_EQ(s.FullScreen, "Shift+F5");
    EXPECT_EQ(s.ActiveWindow, "Alt+F6");
    EXPECT_EQ(s.Rectangle, "^Q");
    EXPECT_EQ(s.SavePath, "E:\\pics\\");
    EXPECT_EQ(s.PicFormat, 2);
    EXPECT_EQ(s.Command, "C:\\Tools\\view.exe");
    EXPECT_EQ(s.Parameter, "\"%filename%\" /x");
    EXPECT_EQ(s.CopyToClipboard, 1);
    EXPECT_EQ(s.ShowSize, 1);
    EXPECT_EQ(s.Magnifier, 2);
    const std::vector<FakeIniFile::Key> order = {
        {"HotKey", "isDefaultHotKey"}, {"HotKey", "FullScreen"}, {"HotKey", "ActiveWindow"},
        {"HotKey", "Rectangle"},       {"Save", "SavePath"},     {"Save", "PicFormat"},
        {"Save", "Command"},           {"Save", "Parameter"},    {"Save", "CopyToClipboard"},
        {"Region", "ShowSize"},        {"Region", "Magnifier"}};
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

TEST(ReadAppSettingsTest, DefaultHotKeyModeKeepsAnyStoredInteger) {
    const struct {
        const char* stored;
        int32_t expected;
    } cases[] = {{"2", 2}, {"0x1", 1}, {"$1", 1}, {"1a", 1}, {"", 1},
                 {"0", 0}, {"-5", -5}, {"7", 7},  {" 1", 1}};
    for (const auto& c : cases) {
        FakeIniFile ini;
        ini.Set("HotKey", "isDefaultHotKey", c.stored);
        EXPECT_EQ(ReadWith(ini).isDefaultHotKey, c.expected) << '"' << c.stored << '"';
    }
}

TEST(ReadAppSettingsTest, PicFormatAboveTwoBecomesJpegButNegativeStays) {
    const struct {
        const char* stored;
        int32_t expected;
    } cases[] = {{"0", 0},   {"1", 1},          {"2", 2},   {"3", 0}, {"2147483647", 0},
                 {"-1", -1}, {"$FFFFFFFF", -1}, {"png", 0}, {"", 0}};
    for (const auto& c : cases) {
        FakeIniFile ini;
        ini.Set("Save", "PicFormat", c.stored);
        EXPECT_EQ(ReadWith(ini).PicFormat, c.expected) << '"' << c.stored << '"';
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
