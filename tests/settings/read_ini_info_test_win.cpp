#include <windows.h>

#include <gtest/gtest.h>

#include "system/module_path.h"
#include "settings/app_settings.h"
#include "tests/settings/settings_expectations.h"
#include "tests/settings/settings_file_win.h"

namespace quirtle {
namespace {

using ReadIniInfoTest = SettingsFileTest;

TEST_F(ReadIniInfoTest, TheFileIsBesideTheExecutable) {
    EXPECT_EQ(ExecutableFolder(), Folder());
    EXPECT_EQ(SettingsFilePath(), Path());
}

TEST_F(ReadIniInfoTest, NoFileGivesTheDefaultsAndCreatesNoFile) {
    EXPECT_EQ(ReadIniInfo(), DefaultSettings(Folder()));
    EXPECT_FALSE(FileExists(Path()));
}

TEST_F(ReadIniInfoTest, ReadsEveryKey) {
    StoreFile(
        "[HotKey]\r\nisDefaultHotKey=0\r\nFullScreen=Shift+F5\r\nActiveWindow=Alt+F6\r\n"
        "Rectangle=^Q\r\n[Save]\r\nSavePath=E:\\pics\r\nPicFormat=2\r\nNameFormat=0\r\n"
        "Command=C:\\Tools\\view.exe\r\nParameter=\"%filename%\" /x\r\n");
    EXPECT_EQ(ReadIniInfo(), OwnHotKeysPngAndCommand());
}

TEST_F(ReadIniInfoTest, APresentEmptySavePathMeansTheExecutablesFolder) {
    StoreFile("[Save]\r\nSavePath=\r\n");
    EXPECT_EQ(ReadIniInfo().SavePath, Folder());
}

TEST_F(ReadIniInfoTest, ABackslashThatEndsADoubleByteCharacterIsNoBackslash) {
    ASSERT_EQ(GetACP(), 936u) << "the Wine session runs with code page 936";
    // 0x95 0x5C is one character of code page 936.
    StoreFile("[Save]\r\nSavePath=D:\\\x95\x5C\r\n");
    EXPECT_EQ(ReadIniInfo().SavePath, "D:\\\x95\x5C\\");
    StoreFile("[Save]\r\nSavePath=D:\\\x95\x5C\\\r\n");
    EXPECT_EQ(ReadIniInfo().SavePath, "D:\\\x95\x5C\\");
}

TEST_F(ReadIniInfoTest, APresentEmptyTextIsNotReplacedByTheDefault) {
    StoreFile("[HotKey]\r\nFullScreen=\r\n");
    const AppSettings s = ReadIniInfo();
    EXPECT_EQ(s.FullScreen, "");
    EXPECT_EQ(s.ActiveWindow, "Ctrl+Alt+W");
}

TEST_F(ReadIniInfoTest, SectionsAndKeysMatchWithoutRegardToCase) {
    StoreFile("[hotkey]\r\nFULLSCREEN=Alt+F1\r\n[SAVE]\r\npicformat=1\r\n");
    const AppSettings s = ReadIniInfo();
    EXPECT_EQ(s.FullScreen, "Alt+F1");
    EXPECT_EQ(s.PicFormat, PictureFormat::Bmp);
}

TEST_F(ReadIniInfoTest, TheCurrentDirectoryPlaysNoPart) {
    char previous[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, previous), 0u);
    const std::string other = Folder() + "current_dir_probe\\";
    CreateDirectoryA(other.c_str(), nullptr);
    WriteBytes(other + "Quirtle.ini", "[Save]\r\nPicFormat=2\r\n");
    ASSERT_TRUE(SetCurrentDirectoryA(other.c_str()));
    const AppSettings s = ReadIniInfo();
    SetCurrentDirectoryA(previous);
    DeleteFileA((other + "Quirtle.ini").c_str());
    RemoveDirectoryA(other.c_str());
    EXPECT_EQ(s.PicFormat, PictureFormat::Jpeg);
    EXPECT_EQ(s.SavePath, Folder());
}

}  // namespace
}  // namespace quirtle
