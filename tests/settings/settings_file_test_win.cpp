// The settings file as Quirtle writes and reads it on Windows: values written by the dialog
// read back, damaged files read as the profile functions read them.
#include <windows.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "system/exception.h"
#include "system/ini_file.h"
#include "system/owners_win.h"
#include "settings/app_settings.h"
#include "settings/settings_keys.h"
#include "tests/settings/settings_expectations.h"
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

    EXPECT_EQ(ReadIniInfo(), DefaultSettingsWith("D:\\\x95\x5C\\", [](AppSettings& s) {
                  s.isDefaultHotKey = s.DefaultHotKeyBoxChecked = false;
                  s.FullScreen = "Shift+Ctrl+Alt+F5";
                  s.ActiveWindow = "";
                  s.PicFormat = std::nullopt;
              }));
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
    EXPECT_EQ(s.PicFormat, PictureFormat::Png);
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

// What ReadIniInfo gives for a damaged file, written from what the profile functions do with
// it: only the first of duplicate sections and the first of duplicate keys count, a line needs
// "[name]" to open a section and "=" to be a key, a value keeps at most 2047 characters, a file
// that starts with the UTF-16 little-endian byte-order mark is read as UTF-16, and any other file
// is text in the ANSI code page: a UTF-8 byte-order mark is three characters of the line it is
// on.
struct DamagedFile {
    const char* name;
    std::string bytes;
    AppSettings expected;  // SavePath empty: the executable's folder
};

AppSettings Defaults() {
    return DefaultSettings("");
}

template <typename Change>
AppSettings DefaultsWith(Change change) {
    return DefaultSettingsWith("", change);
}

std::string Utf16(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Random bytes, every control character and bracket included, around one well-formed section.
// The line break before it is doubled: a lead byte at the end of the noise takes no line break
// as its second byte, yet it may swallow one as an invalid pair.
std::string Garbage(uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(4096, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    bytes.insert(bytes.size() / 3, "\n\r\n[HotKey]\r\nFullScreen=Alt+F9\r\n");
    return bytes;
}

std::vector<DamagedFile> DamagedFiles() {
    std::vector<DamagedFile> files = {
        {"a very long line is cut at 2047 characters",
         "[HotKey]\r\nFullScreen=" + std::string(100 * 1024, 'A') + "\r\nRectangle=Alt+R\r\n",
         DefaultsWith([](AppSettings& s) {
             s.FullScreen = std::string(2047, 'A');
             s.Rectangle = "Alt+R";
         })},
        {"the first of duplicate sections and keys counts",
         "[HotKey]\r\nFullScreen=Alt+1\r\nFullScreen=Alt+2\r\n[Save]\r\nPicFormat=1\r\n"
         "[HotKey]\r\nFullScreen=Alt+3\r\nActiveWindow=Alt+4\r\n[Save]\r\nPicFormat=2\r\n"
         "Command=calc.exe\r\n",
         DefaultsWith([](AppSettings& s) {
             s.FullScreen = "Alt+1";
             s.PicFormat = PictureFormat::Bmp;
         })},
        {"no final line break", "[HotKey]\r\nRectangle=Alt+R\r\n[Save]\r\nPicFormat=2",
         DefaultsWith([](AppSettings& s) {
             s.Rectangle = "Alt+R";
             s.PicFormat = PictureFormat::Png;
         })},
        {"lines ended by bare line feeds",
         "[HotKey]\nFullScreen=Alt+1\nActiveWindow=Alt+2\n[Save]\nPicFormat=1\n",
         DefaultsWith([](AppSettings& s) {
             s.FullScreen = "Alt+1";
             s.ActiveWindow = "Alt+2";
             s.PicFormat = PictureFormat::Bmp;
         })},
        {"a UTF-8 byte-order mark on a line of its own is harmless",
         "\xEF\xBB\xBF\r\n[HotKey]\r\nFullScreen=Alt+F1\r\n[Save]\r\nPicFormat=1\r\n",
         DefaultsWith([](AppSettings& s) {
             s.FullScreen = "Alt+F1";
             s.PicFormat = PictureFormat::Bmp;
         })},
        {"a file saved as UTF-16 is read as text",
         Utf16("[HotKey]\r\nFullScreen=Alt+F1\r\n[Save]\r\nPicFormat=2\r\nCommand=mspaint.exe\r\n"),
         DefaultsWith([](AppSettings& s) {
             s.FullScreen = "Alt+F1";
             s.PicFormat = PictureFormat::Png;
             s.Command = "mspaint.exe";
         })},
        {"keys without values, broken headers and stray text give the defaults",
         "FullScreen=before any section\r\n[HotKey\r\nFullScreen\r\n=Alt+1\r\n[HotKey]\r\n"
         "ActiveWindow\r\n;Rectangle=Alt+9\r\n[Save]]\r\nPicFormat==2\r\n",
         Defaults()},
    };
    for (const uint32_t seed : {20240611u, 7u, 123456789u, 4242u, 99u}) {
        files.push_back({"binary garbage around one section", Garbage(seed),
                         DefaultsWith([](AppSettings& s) { s.FullScreen = "Alt+F9"; })});
    }
    return files;
}

using BadSettingsFileTest = SettingsFileTest;

TEST_F(BadSettingsFileTest, EachFileGivesWhatTheProfileFunctionsReadAndStaysAsItWas) {
    for (const DamagedFile& file : DamagedFiles()) {
        SCOPED_TRACE(file.name);
        StoreFile(file.bytes);
        AppSettings expected = file.expected;
        if (expected.SavePath.empty())
            expected.SavePath = Folder();
        EXPECT_EQ(ReadIniInfo(), expected);
        EXPECT_EQ(Contents(), file.bytes);
    }
}

// Windows reads the mark as text, so the header after it opens no section and its keys are not
// found. Wine's profile functions skip the mark and find them: run it on Windows.
TEST_F(BadSettingsFileTest, DISABLED_AUtf8ByteOrderMarkHidesTheSectionOnTheFirstLine) {
    StoreFile("\xEF\xBB\xBF[HotKey]\r\nFullScreen=Alt+F1\r\n[Save]\r\nPicFormat=1\r\n");
    const AppSettings s = ReadIniInfo();
    EXPECT_EQ(s.FullScreen, "Ctrl+Alt+C");
    EXPECT_EQ(s.PicFormat, PictureFormat::Bmp);
}

}  // namespace
}  // namespace quirtle
