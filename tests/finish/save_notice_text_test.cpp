// What the notice after a save and the tooltip say, and what gives way when space runs out.
#include <gtest/gtest.h>

#include <string>

#include "finish/save_notice_text.h"

namespace quirtle {
namespace {

constexpr size_t kShellTextLimit = 255;  // the shell's notice text, less its terminating zero

TEST(ComposeSaveNotice, NamesTheFileThenTheFolderThenTheCopy) {
    const struct {
        const UiTexts* texts;
        const wchar_t* path;
        bool copied;
        const wchar_t* title;
        const wchar_t* text;
    } cases[] = {
        {&ChineseTexts(), L"D:\\shots\\Quirtle_2024-03-05_07-08-09.png", false, L"截图已保存",
         L"Quirtle_2024-03-05_07-08-09.png\n位于：D:\\shots"},
        {&ChineseTexts(), L"D:\\shots\\Quirtle_2024-03-05_07-08-09.png", true, L"截图已保存",
         L"Quirtle_2024-03-05_07-08-09.png\n位于：D:\\shots\n也已复制到剪贴板。"},
        {&EnglishTexts(), L"C:\\Quirtle_2024-03-05_07-08-09_2.jpg", true, L"Picture saved",
         L"Quirtle_2024-03-05_07-08-09_2.jpg\nIn: C:\\\nAlso copied to the clipboard."},
        {&EnglishTexts(), L"\\\\server\\share\\a b\\Quirtle_x.bmp", false, L"Picture saved",
         L"Quirtle_x.bmp\nIn: \\\\server\\share\\a b"},
    };
    for (const auto& c : cases) {
        const SaveNoticeText notice =
            ComposeSaveNotice(*c.texts, c.path, c.copied, kShellTextLimit);
        EXPECT_EQ(notice.title, c.title) << c.path;
        EXPECT_EQ(notice.text, c.text) << c.path;
    }
}

TEST(ComposeSaveNotice, AFolderThatDoesNotFitIsLeftOutButTheCopyIsStillTold) {
    const std::wstring name = L"Quirtle_2024-03-05_07-08-09.png";
    const std::wstring copiedLine = L"\nAlso copied to the clipboard.";
    // The folder line that makes the text exactly as long as the limit still fits.
    const size_t room =
        kShellTextLimit - name.size() - copiedLine.size() - std::wstring(L"\nIn: ").size();
    const std::wstring fits = L"C:\\" + std::wstring(room - 3, L'f');
    EXPECT_EQ(ComposeSaveNotice(EnglishTexts(), fits + L"\\" + name, true, kShellTextLimit).text,
              name + L"\nIn: " + fits + copiedLine);
    const std::wstring tooLong = fits + L"g";
    EXPECT_EQ(ComposeSaveNotice(EnglishTexts(), tooLong + L"\\" + name, true, kShellTextLimit).text,
              name + copiedLine);
    // Without the copy line the longer folder fits again.
    EXPECT_EQ(
        ComposeSaveNotice(EnglishTexts(), tooLong + L"\\" + name, false, kShellTextLimit).text,
        name + L"\nIn: " + tooLong);
}

TEST(TrayHintWithPicture, TheUsualTooltipAndTheFileNameCutToTheLimit) {
    EXPECT_EQ(TrayHintWithPicture(ChineseTexts(), L"D:\\shots\\Quirtle_1.jpg", 127),
              L"Quirtle\nQuirtle_1.jpg");
    EXPECT_EQ(TrayHintWithPicture(EnglishTexts(), L"Quirtle_1.jpg", 127),
              L"Quirtle\nQuirtle_1.jpg");
    EXPECT_EQ(TrayHintWithPicture(EnglishTexts(), L"D:\\Quirtle_1234.jpg", 12), L"Quirtle\nQuir");
}

}  // namespace
}  // namespace quirtle
