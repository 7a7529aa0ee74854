#include <windows.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "system/exception.h"
#include "system/ini_file.h"
#include "system/owners_win.h"
#include "settings/app_settings.h"
#include "settings/settings_keys.h"
#include "tests/settings/settings_file_win.h"

namespace quirtle {
namespace {

using IniFileWriteTest = SettingsFileTest;

std::string ErrorOf(TIniFile& ini, const std::string& value) {
    try {
        ini.WriteString("Save", "SavePath", value);
    } catch (const EIniFileException& e) {
        return e.Message();
    }
    return "no error";
}

TEST_F(IniFileWriteTest, WrittenValuesReadBack) {
    {
        TIniFile ini(Path());
        // The settings dialog's keys, in its order.
        Write(ini, setting::isDefaultHotKey, 0);
        Write(ini, setting::FullScreen, "Shift+Ctrl+Alt+F5");
        Write(ini, setting::ActiveWindow, "");
        Write(ini, setting::Rectangle, "Ctrl+Alt+X");
        Write(ini, setting::SavePath, "D:\\\x95\x5C");
        Write(ini, setting::PicFormat, -1);
        Write(ini, setting::NameFormat, 0);
    }
    const std::string text = Contents();
    EXPECT_NE(text.find("PicFormat=-1"), std::string::npos) << text;
    EXPECT_NE(text.find("isDefaultHotKey=0"), std::string::npos) << text;

    const AppSettings s = ReadIniInfo();
    EXPECT_EQ(s.isDefaultHotKey, 0);
    EXPECT_EQ(s.FullScreen, "Shift+Ctrl+Alt+F5");
    EXPECT_EQ(s.ActiveWindow, "");
    EXPECT_EQ(s.Rectangle, "Ctrl+Alt+X");
    EXPECT_EQ(s.SavePath, "D:\\\x95\x5C\\");
    EXPECT_EQ(s.PicFormat, -1);
}

TEST_F(IniFileWriteTest, WritingKeepsKeysNobodyWrites) {
    StoreFile("[Save]\r\nCommand=notepad.exe\r\nParameter=%filename%\r\n");
    {
        TIniFile ini(Path());
        Write(ini, setting::SavePath, "");
        Write(ini, setting::PicFormat, 2);
    }
    const AppSettings s = ReadIniInfo();
    EXPECT_EQ(s.Command, "notepad.exe");
    EXPECT_EQ(s.Parameter, "%filename%");
    EXPECT_EQ(s.PicFormat, 2);
    EXPECT_EQ(s.SavePath, Folder());
}

TEST_F(IniFileWriteTest, AFailedWriteNamesTheFile) {
    const std::string missing = Folder() + "no_such_folder\\Quirtle.ini";
    TIniFile nowhere(missing);
    EXPECT_EQ(ErrorOf(nowhere, "x"), "Unable to write to " + missing);
    EXPECT_FALSE(FileExists(missing));

    // Another program holds the file open without sharing.
    StoreFile("[Save]\r\nSavePath=old\r\n");
    const HANDLE file = CreateFileA(Path().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const unique_handle held(file);
    TIniFile locked(Path());
    EXPECT_EQ(ErrorOf(locked, "new"), "Unable to write to " + Path());
}

TEST_F(IniFileWriteTest, ATextWithALineBreakIsRefusedAndNothingIsWritten) {
    // Written as it is, the value would end its line and add a post-save command.
    const std::string before = "[Save]\r\nSavePath=old\r\n";
    StoreFile(before);
    TIniFile ini(Path());
    for (const std::string& value : {std::string("D:\\a\r\nCommand=calc.exe"), std::string("a\nb"),
                                     std::string("a\rb"), std::string("a\0b", 3)}) {
        EXPECT_EQ(ErrorOf(ini, value), "Unable to write to " + Path());
    }
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(ReadIniInfo().Command, "");
}

// The value the profile functions give for a key, found with two different defaults so that
// the result does not depend on the way the code under test detects absent keys.
struct RawValue {
    bool present;
    std::string text;
};

RawValue ReadRaw(const std::string& file, const char* section, const char* key) {
    char a[2048] = {}, b[2048] = {};
    GetPrivateProfileStringA(section, key, "<A>", a, sizeof a, file.c_str());
    GetPrivateProfileStringA(section, key, "<B>", b, sizeof b, file.c_str());
    const bool absent = std::string(a) == "<A>" && std::string(b) == "<B>";
    return {!absent, a};
}

class BadSettingsFileTest : public SettingsFileTest {
  protected:
    // Every text field is what the profile functions give, or its default when they give none;
    // reading leaves the file as it was.
    AppSettings ExpectProfileValuesOrDefaults(const std::string& bytes) {
        StoreFile(bytes);
        const AppSettings s = ReadIniInfo();
        const struct {
            const TextSetting& key;
            const std::string& value;
        } texts[] = {{setting::FullScreen, s.FullScreen},
                     {setting::ActiveWindow, s.ActiveWindow},
                     {setting::Rectangle, s.Rectangle},
                     {setting::Command, s.Command},
                     {setting::Parameter, s.Parameter}};
        for (const auto& t : texts) {
            const RawValue raw = ReadRaw(Path(), t.key.section, t.key.key);
            EXPECT_EQ(t.value, raw.present ? raw.text : t.key.defaultValue) << t.key.key;
        }
        EXPECT_FALSE(s.SavePath.empty());
        EXPECT_EQ(s.SavePath.back(), '\\');
        EXPECT_LE(s.PicFormat, 2);
        EXPECT_EQ(Contents(), bytes);
        return s;
    }
};

TEST_F(BadSettingsFileTest, BinaryGarbage) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(4096, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        // Some structure, so that sections and keys are found among the noise.
        bytes.insert(bytes.size() / 3, "\r\n[HotKey]\r\nFullScreen=\xFF\x01\r\n");
        ExpectProfileValuesOrDefaults(bytes);
    }
}

TEST_F(BadSettingsFileTest, AVeryLongLineIsCutAt2047Characters) {
    const AppSettings s = ExpectProfileValuesOrDefaults(
        "[HotKey]\r\nFullScreen=" + std::string(100 * 1024, 'A') + "\r\nRectangle=Alt+R\r\n");
    EXPECT_EQ(s.FullScreen, std::string(2047, 'A'));
    EXPECT_EQ(s.Rectangle, "Alt+R");
}

TEST_F(BadSettingsFileTest, DuplicateSectionsAndKeys) {
    ExpectProfileValuesOrDefaults(
        "[HotKey]\r\nFullScreen=Alt+1\r\nFullScreen=Alt+2\r\n[Save]\r\nPicFormat=1\r\n"
        "[HotKey]\r\nFullScreen=Alt+3\r\nActiveWindow=Alt+4\r\n[Save]\r\nPicFormat=2\r\n");
}

TEST_F(BadSettingsFileTest, NoFinalLineBreak) {
    const AppSettings s =
        ExpectProfileValuesOrDefaults("[HotKey]\r\nRectangle=Alt+R\r\n[Save]\r\nPicFormat=2");
    EXPECT_EQ(s.Rectangle, "Alt+R");
    EXPECT_EQ(s.PicFormat, 2);
}

TEST_F(BadSettingsFileTest, Utf8ByteOrderMark) {
    ExpectProfileValuesOrDefaults(
        "\xEF\xBB\xBF[HotKey]\r\nFullScreen=Alt+F1\r\n[Save]\r\n"
        "PicFormat=1\r\n");
}

TEST_F(BadSettingsFileTest, KeyLinesWithoutValuesAndStrayText) {
    ExpectProfileValuesOrDefaults(
        "FullScreen=before any section\r\n[HotKey\r\nFullScreen\r\n=Alt+1\r\n[HotKey]\r\n"
        "ActiveWindow\r\n;Rectangle=Alt+9\r\n[Save]]\r\nPicFormat==2\r\n");
}

}  // namespace
}  // namespace quirtle
