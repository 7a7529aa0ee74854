/*
 * Tests how a language value selects one of two text tables, how the current table is switched,
 * and how markers inside the texts are filled in. The tables are compared by address, so the
 * accessors must keep returning references to the same objects. The current table is state shared
 * by the whole process, so the test that switches it also puts the Chinese one back. The last test
 * walks both tables side by side, pairing the fields by position.
 */
#include <gtest/gtest.h>

#include <string>

#include "language/ui_texts.h"

namespace quirtle {
namespace {

TEST(TextsForLanguage, OnlyEnglishValuesChooseEnglish) {
    // The accepted values are "en" in either letter case, alone or followed by "-" or "_" and a
    // region. A prefix match alone would wrongly take "english", and trimming would wrongly take "
    // en". Whatever is not English, the empty value included, falls back to Chinese.
    const struct {
        const char* value;
        bool english;
    } cases[] = {
        {"en", true},    {"EN", true},       {"En", true},     {"en-US", true},
        {"en_GB", true}, {"", false},        {"zh-CN", false}, {"zh", false},
        {"fr", false},   {"english", false}, {"e", false},     {" en", false},
    };
    for (const auto& c : cases) {
        const UiTexts& texts = TextsForLanguage(c.value);
        EXPECT_EQ(&texts, c.english ? &EnglishTexts() : &ChineseTexts()) << '"' << c.value << '"';
    }
}

TEST(Texts, ChineseUntilAnotherIsChosen) {
    // Holds only while no earlier test in the same process has left another table selected.
    EXPECT_EQ(&Texts(), &ChineseTexts());
    UseTexts(EnglishTexts());
    EXPECT_EQ(&Texts(), &EnglishTexts());
    // Besides checking the way back, this restores the default for tests that run later in the
    // process.
    UseTexts(ChineseTexts());
    EXPECT_EQ(&Texts(), &ChineseTexts());
}

TEST(AboutText, TheSiteTakesThePlaceOfItsMarker) {
    const std::wstring chinese = AboutText(ChineseTexts(), L"https://example.org");
    // rfind gives the start of the last line break and + 2 steps over its two characters, leaving
    // the last line, where the site is expected.
    EXPECT_EQ(chinese.substr(chinese.rfind(L"\r\n") + 2),
              L"更新或反馈，请访问【https://example.org】。");
    EXPECT_EQ(chinese.substr(0, chinese.find(L"\r\n")), L"Quirtle是一款简单的截图软件。");
    const std::wstring english = AboutText(EnglishTexts(), L"https://example.org");
    EXPECT_NE(english.find(L"[https://example.org]"), std::wstring::npos);
    // A leftover marker would mean the text was returned without the replacement.
    EXPECT_EQ(english.find(L"{site}"), std::wstring::npos);
    // Seventeen lines in each language, no break after the last.
    for (const std::wstring& text : {chinese, english}) {
        size_t breaks = 0;
        // The search resumes two characters on, past the whole pair, so a break is counted once.
        // Lines joined by breaks have one break fewer than lines: 17 lines give 16.
        for (size_t at = text.find(L"\r\n"); at != std::wstring::npos;
             at = text.find(L"\r\n", at + 2))
            ++breaks;
        EXPECT_EQ(breaks, 16u);
        EXPECT_NE(text.back(), L'\n');
    }
}

// The seconds stand where the marker was, and the longest countdown's tooltip fits the 127
// characters the shell keeps.
TEST(CountdownHint, TheSecondsTakeThePlaceOfTheirMarkerAndTheTooltipFits) {
    EXPECT_EQ(CountdownHint(ChineseTexts(), 7), L"Quirtle：7 秒后截图，Esc 取消");
    EXPECT_EQ(CountdownHint(EnglishTexts(), 60), L"Quirtle: capturing in 60 s, Esc cancels");
    for (const UiTexts* texts : {&ChineseTexts(), &EnglishTexts()}) {
        // 60 stands for the longest countdown. The English hint then has 39 characters, well under
        // the limit; a longer translation is what could break it.
        const std::wstring longest = CountdownHint(*texts, 60);
        EXPECT_LE(longest.size(), 127u);
        EXPECT_EQ(longest.find(L"{seconds}"), std::wstring::npos);
        EXPECT_NE(longest.find(L"60"), std::wstring::npos);
    }
}

// The English table is the Chinese one's counterpart: what the Chinese table shows, the English
// one shows too (an empty text only where the Chinese one is empty), and every English text is
// plain ASCII, so no font substitution is needed to read it.
TEST(EnglishTexts, EveryShownTextIsThereAndAscii) {
    const UiTexts& zh = ChineseTexts();
    const UiTexts& en = EnglishTexts();
    // Both tables go through this one list, so index i names the same field in each, and a failure
    // prints that index. The list is kept by hand: a text field added to UiTexts is not checked
    // until it is added here too.
    const auto fields = [](const UiTexts& t) {
        return std::vector<const wchar_t*>{t.trayHint,
                                           t.menuFullScreen,
                                           t.menuActiveWindow,
                                           t.menuRegion,
                                           t.menuOptions,
                                           t.menuAbout,
                                           t.menuVersion,
                                           t.menuMaker,
                                           t.menuExit,
                                           t.countdownHint,
                                           t.aboutCaption,
                                           t.aboutText,
                                           t.alreadyRunningText,
                                           t.alreadyRunningCaption,
                                           t.startFailureText,
                                           t.hotKeyFailureCaption,
                                           t.fullScreenHotKeyFailure,
                                           t.activeWindowHotKeyFailure,
                                           t.rectangleHotKeyFailure,
                                           t.printScreenNoticeCaption,
                                           t.printScreenNoticeText,
                                           t.printScreenHolderText,
                                           t.oneDriveScreenshotSetting,
                                           t.dropboxScreenshotSetting,
                                           t.savedNoticeTitle,
                                           t.savedNoticeFolder,
                                           t.savedNoticeCopied,
                                           t.savedFolderGone,
                                           t.clipboardBusy,
                                           t.clipboardNoMemory,
                                           t.kindFullScreen,
                                           t.kindWindow,
                                           t.kindRegion,
                                           t.fileNameBadToken,
                                           t.fileNameTooLong,
                                           t.dialogCaption,
                                           t.buttonOk,
                                           t.buttonCancel,
                                           t.hotKeyGroup,
                                           t.checkDefault,
                                           t.checkDefaultHint,
                                           t.labelFull,
                                           t.labelActive,
                                           t.labelRect,
                                           t.saveGroup,
                                           t.labelSavePath,
                                           t.labelPicFormat,
                                           t.labelNameFormat,
                                           t.picFormats[0],
                                           t.picFormats[1],
                                           t.picFormats[2],
                                           t.nameFormats[0],
                                           t.browseTitle,
                                           t.unstorableBrowsedFolder,
                                           t.unstorableSavePath};
    };
    const auto chinese = fields(zh);
    const auto english = fields(en);
    ASSERT_EQ(chinese.size(), english.size());
    for (size_t i = 0; i < english.size(); ++i) {
        // These have to be ASSERTs and come first: building a std::wstring from a null pointer is
        // undefined, so the test must stop before the comparisons below.
        ASSERT_NE(english[i], nullptr) << i;
        ASSERT_NE(chinese[i], nullptr) << i;
        // Compares emptiness, not content: a text missing on either side fails, while a pair that
        // is empty in both passes.
        EXPECT_EQ(std::wstring(english[i]).empty(), std::wstring(chinese[i]).empty()) << i;
        for (const wchar_t c : std::wstring(english[i]))
            EXPECT_LT(static_cast<unsigned>(c), 0x80u) << i;
    }
}

}  // namespace
}  // namespace quirtle
