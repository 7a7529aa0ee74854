// Who is named when a PrintScreen combination is refused, and how.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotkeys/print_screen_holders.h"

namespace quirtle {
namespace {

// Each row is a list of running image names and the program expected for it. Matching ignores case
// but needs the full name with its extension: "onedrive.EXE" gives OneDrive, while "Dropbox" alone
// gives null.
TEST(FindPrintScreenHolder, FindsAKnownProgramByItsImageNameInAnyCase) {
    const struct {
        std::vector<std::wstring> running;
        const wchar_t* program;  // nullptr: none is named
    } cases[] = {
        {{L"explorer.exe", L"OneDrive.exe"}, L"OneDrive"},
        {{L"onedrive.EXE"}, L"OneDrive"},
        {{L"Dropbox.exe", L"svchost.exe"}, L"Dropbox"},
        {{L"DROPBOX.EXE"}, L"Dropbox"},
        // Both: the first of the table.
        {{L"Dropbox.exe", L"OneDrive.exe"}, L"OneDrive"},
        // Only whole names count.
        {{L"OneDrive.exe.bak", L"MyOneDrive.exe", L"Dropbox"}, nullptr},
        {{L"quirtle_probe.exe", L"explorer.exe"}, nullptr},
        {{}, nullptr},
    };
    for (const auto& c : cases) {
        const PrintScreenHolder* holder = FindPrintScreenHolder(c.running);
        if (!c.program) {
            // The empty list is one of the rows that expect null, so its message can't read the
            // first element.
            EXPECT_EQ(holder, nullptr) << (c.running.empty() ? L"" : c.running[0]);
            continue;
        }
        // Stops the test on null, because the next line dereferences the holder. Rows that name a
        // program have at least one running entry, so the first can be printed.
        ASSERT_NE(holder, nullptr) << c.running[0];
        EXPECT_STREQ(holder->program, c.program);
    }
}

TEST(PrintScreenHolderNotice, NamesTheProgramAndItsSettingInEachLanguage) {
    // The list passed in is a temporary that ends with this statement, so the reference is good
    // only because the holder lives outside it.
    const PrintScreenHolder& oneDrive = *FindPrintScreenHolder({L"OneDrive.exe"});
    const PrintScreenHolder& dropbox = *FindPrintScreenHolder({L"Dropbox.exe"});
    // The full text is compared, line breaks included, so a change of wording in the table must be
    // repeated here. Chinese with OneDrive and English with Dropbox cover both languages and both
    // programs in two comparisons.
    EXPECT_EQ(PrintScreenHolderNotice(ChineseTexts(), oneDrive),
              L"OneDrive 正在运行，PrintScreen 键可能被它用来做自己的截图，所以 Quirtle "
              L"暂时无法使用这个键。\r\n\r\n"
              L"请查看：OneDrive 设置 → 同步和备份 → “将我捕获的屏幕截图保存到 OneDrive”。"
              L"它打开时请关掉；它已经关着时，占用这个键的是另一个程序。\r\n"
              L"\r\n"
              L"这个键一空出来，Quirtle 就会自动使用它，无需重新启动。");
    EXPECT_EQ(PrintScreenHolderNotice(EnglishTexts(), dropbox),
              L"Dropbox is running and may use the PrintScreen key for its own "
              L"screenshots, so Quirtle cannot use this key for now.\r\n\r\n"
              L"To check: Dropbox preferences > Backups > \"Share screenshots using "
              L"Dropbox\". If it is on, turn it off; if it is already off, another program "
              L"holds the key.\r\n\r\n"
              L"As soon as the key is free, Quirtle takes it by itself, without a restart.");
    // Every entry has its setting in both tables, and no marker is left anywhere.
    for (const PrintScreenHolder& holder : KnownPrintScreenHolders()) {
        for (const UiTexts* texts : {&ChineseTexts(), &EnglishTexts()}) {
            const std::wstring notice = PrintScreenHolderNotice(*texts, holder);
            // The setting is a pointer to a member of UiTexts, so one entry picks its text from
            // whichever language table is applied to it.
            EXPECT_NE(notice.find(texts->*holder.setting), std::wstring::npos) << holder.program;
            EXPECT_NE(notice.find(holder.program), std::wstring::npos);
            EXPECT_EQ(notice.find(L'{'), std::wstring::npos) << notice;
        }
    }
}

}  // namespace
}  // namespace quirtle
