#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "system/exception.h"
#include "system/module_path.h"

namespace quirtle {
namespace {

// What the disk would answer for a path's short form; records whether it was asked.
struct ShortNames {
    std::wstring answer;
    bool asked = false;

    std::wstring operator()(const std::wstring&) {
        asked = true;
        return answer;
    }
};

class AnsiFormOfPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(GetACP(), 936u) << "the Wine session runs with code page 936";
    }
};

TEST_F(AnsiFormOfPathTest, APathTheCodePageWritesKeepsItsLongForm) {
    const struct {
        const wchar_t* path;
        const char* ansi;
    } cases[] = {
        {L"C:\\Tools\\Quirtle.exe", "C:\\Tools\\Quirtle.exe"},
        {L"D:\\\u622A\u56FE\\Quirtle.exe", "D:\\\xBD\xD8\xCD\xBC\\Quirtle.exe"},  // 截图 in 936
    };
    for (const auto& c : cases) {
        ShortNames shortNames{L"C:\\SHOULD~1\\Q.EXE"};
        EXPECT_EQ(AnsiFormOfPath(c.path, std::ref(shortNames)), c.ansi);
        EXPECT_FALSE(shortNames.asked);
    }
}

TEST_F(AnsiFormOfPathTest, APathOutsideTheCodePageBecomesItsShortForm) {
    // Thai letters have no form in code page 936: a "?" would name another folder.
    ShortNames shortNames{L"C:\\Users\\NUAN~1\\QUIRTLE.EXE"};
    EXPECT_EQ(AnsiFormOfPath(L"C:\\Users\\\u0E20\u0E32\u0E1E\\Quirtle.exe", std::ref(shortNames)),
              "C:\\Users\\NUAN~1\\QUIRTLE.EXE");
    EXPECT_TRUE(shortNames.asked);
}

TEST_F(AnsiFormOfPathTest, NoUsableShortFormIsAClearError) {
    // No short name at all (short names switched off on the volume), or one that is no better.
    for (const wchar_t* answer : {L"", L"C:\\\u0E20\u0E32\u0E1E\\Quirtle.exe"}) {
        ShortNames shortNames{answer};
        try {
            AnsiFormOfPath(L"C:\\\u0E20\u0E32\u0E1E\\Quirtle.exe", std::ref(shortNames));
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find("Move Quirtle.exe to a folder"), std::string::npos)
                << e.Message();
        }
    }
}

TEST_F(AnsiFormOfPathTest, ALookAlikeIsNoExactForm) {
    // U+FF3C FULLWIDTH REVERSE SOLIDUS is a character of 936; U+00C0 (A grave) is not, and
    // must come out neither as its best fit "A" nor as "?".
    ShortNames shortNames;
    EXPECT_EQ(AnsiFormOfPath(L"C:\\a\uFF3Cb", std::ref(shortNames)),
              "C:\\a\xA3\xDC"
              "b");
    EXPECT_THROW(AnsiFormOfPath(L"C:\\\u00C0\\Quirtle.exe", std::ref(shortNames)), Exception);
}

}  // namespace
}  // namespace quirtle
