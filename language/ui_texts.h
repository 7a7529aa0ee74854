#pragma once
// Every text Quirtle itself shows, in one table per language. Texts that come from the system
// or the file layer (its error texts, "Invalid filename.", "Cannot create file ...") are not
// here: they read the same under every language.
#include <array>
#include <string>
#include <string_view>

namespace quirtle {

struct UiTexts {
    // Tray icon and its menu, top to bottom ("-" lines are separators and need no text).
    const wchar_t* trayHint;
    const wchar_t* menuFullScreen;
    const wchar_t* menuActiveWindow;
    const wchar_t* menuRegion;
    const wchar_t* menuOptions;
    const wchar_t* menuAbout;
    const wchar_t* menuVersion;
    const wchar_t* menuMaker;
    const wchar_t* menuExit;
    // The tray icon's tooltip while a capture counts down ([Capture] Delay, set by hand):
    // "{seconds}" stands for the whole seconds left.
    const wchar_t* countdownHint;

    // About box: its lines joined by CR LF; "{site}" stands for the maker's web address.
    const wchar_t* aboutCaption;
    const wchar_t* aboutText;

    // Start-up.
    const wchar_t* alreadyRunningText;
    const wchar_t* alreadyRunningCaption;
    const wchar_t* startFailureText;

    // Hotkey registration.
    const wchar_t* hotKeyFailureCaption;
    const wchar_t* fullScreenHotKeyFailure;
    const wchar_t* activeWindowHotKeyFailure;
    const wchar_t* rectangleHotKeyFailure;
    const wchar_t* lastRegionHotKeyFailure;  // [HotKey] LastRegion, set by hand
    // Why the system refused PrintScreen, where to free it, and whether to open that page now
    // (a Yes/No box).
    const wchar_t* printScreenNoticeCaption;
    const wchar_t* printScreenNoticeText;
    // A program known to take PrintScreen combinations is running: "{program}" stands for its
    // name and "{setting}" for where its own screenshot setting is (the texts below, each in the
    // words of its maker's help pages).
    const wchar_t* printScreenHolderText;
    const wchar_t* oneDriveScreenshotSetting;
    const wchar_t* dropboxScreenshotSetting;

    // The notice from the tray icon after a saved picture: its title; the picture's file name
    // comes first in its text, then this text and the folder when they fit, then the line about
    // the clipboard copy when one was made.
    const wchar_t* savedNoticeTitle;
    const wchar_t* savedNoticeFolder;
    const wchar_t* savedNoticeCopied;
    // The notice or the tray icon should show the picture, but its folder is gone; the folder's
    // path follows.
    const wchar_t* savedFolderGone;

    // The copy to the clipboard failed (another program held it, or memory ran out); the file's
    // full path follows the text, in double quotes.
    const wchar_t* clipboardBusy;
    const wchar_t* clipboardNoMemory;

    // The kind of capture as a picture's name shows it ("{kind}" of [Save] FileName): short,
    // and made only of characters a file name can hold.
    const wchar_t* kindFullScreen;
    const wchar_t* kindWindow;
    const wchar_t* kindRegion;
    // [Save] FileName cannot be used, told once: "{token}" stands for the token not known; or
    // the path it gives is too long. The picture is saved under the default name either way.
    const wchar_t* fileNameBadToken;
    const wchar_t* fileNameTooLong;

    // Settings dialog.
    const wchar_t* dialogCaption;
    const wchar_t* buttonOk;
    const wchar_t* buttonCancel;
    const wchar_t* hotKeyGroup;
    const wchar_t* checkDefault;
    const wchar_t* checkDefaultHint;
    const wchar_t* labelFull;
    const wchar_t* labelActive;
    const wchar_t* labelRect;
    const wchar_t* saveGroup;
    const wchar_t* labelSavePath;
    const wchar_t* labelPicFormat;
    const wchar_t* labelNameFormat;
    std::array<const wchar_t*, 3> picFormats;  // JPEG, BMP, PNG: the index is PicFormat
    std::array<const wchar_t*, 1> nameFormats;
    const wchar_t* browseTitle;
    // The path follows each of these texts.
    const wchar_t* unstorableBrowsedFolder;
    const wchar_t* unstorableSavePath;
};

const UiTexts& ChineseTexts();
const UiTexts& EnglishTexts();

// The table for a [UI] Language value: "en" (any case, or "en-" and a region) is English;
// anything else, the empty value and "zh-CN" included, is Chinese.
const UiTexts& TextsForLanguage(std::string_view language);

// The table the program shows; Chinese until UseTexts chooses another.
const UiTexts& Texts();
void UseTexts(const UiTexts& texts);

// The About text with the maker's address in place of "{site}".
std::wstring AboutText(const UiTexts& texts, std::wstring_view site);

// The countdown's tooltip with the seconds left in place of "{seconds}".
std::wstring CountdownHint(const UiTexts& texts, int seconds);

}  // namespace quirtle
