// The English interface, chosen with Language=en in the [UI] section of the settings file.
// Every text fits the control the Chinese one sits in: the dialog keeps its layout.
#include "language/ui_texts.h"

namespace quirtle {

namespace {

constexpr UiTexts kEnglish = {
    .trayHint = L"Quirtle",
    .menuFullScreen = L"Full screen",
    .menuActiveWindow = L"Active window",
    .menuRegion = L"Region",
    .menuOptions = L"&Options",
    .menuAbout = L"&About",
    .menuVersion = L"Ver 0.5",
    .menuMaker = L"@Durnavel",
    .menuExit = L"&Exit",
    .countdownHint = L"Quirtle: capturing in {seconds} s, Esc cancels",

    .aboutCaption = L"About",
    .aboutText =
        L"Quirtle is a simple screenshot tool.\r\n"
        L"It can:\r\n"
        L"    1. Save automatically (to a folder of your choice)\r\n"
        L"    2. Capture the full screen\r\n"
        L"    3. Capture the active window\r\n"
        L"    4. Capture a region\r\n"
        L"    5. Save as JPG, BMP or PNG\r\n"
        L"    6. Name files by a rule (one rule for now)\r\n"
        L"Default hotkeys:\r\n"
        L"    1. Full screen: PrintScreen\r\n"
        L"    2. Active window: Alt+PrintScreen\r\n"
        L"    3. Region: Ctrl+Alt+X\r\n"
        L"Tips:\r\n"
        L"    1. Hotkeys are the best way to capture;\r\n"
        L"    2. To capture the active window from the tray menu,\r\n"
        L"    activate that window quickly after choosing the item.\r\n"
        L"For updates or feedback, visit [{site}].",

    .alreadyRunningText = L"Quirtle is already running!",
    .alreadyRunningCaption = L"Error",
    .startFailureText = L"Cannot create the program's window.",

    .hotKeyFailureCaption = L"Notice",
    .fullScreenHotKeyFailure = L"Could not register the full-screen hotkey!",
    .activeWindowHotKeyFailure = L"Could not register the active-window hotkey!",
    .rectangleHotKeyFailure = L"Could not register the region hotkey!",
    .lastRegionHotKeyFailure = L"Could not register the last-region hotkey!",
    .printScreenNoticeCaption = L"Note",
    .printScreenNoticeText =
        L"Windows is using the PrintScreen key to open its own screen capture, so Quirtle cannot "
        L"use this key for now.\r\n"
        L"\r\n"
        L"To turn that off: Settings > Accessibility > Keyboard > \"Use the Print screen key to "
        L"open screen capture\".\r\n"
        L"\r\n"
        L"As soon as the key is free, Quirtle takes it by itself, without a restart.\r\n"
        L"\r\n"
        L"Open that settings page now?",
    .printScreenHolderText =
        L"{program} is running and may use the PrintScreen key for its own screenshots, so "
        L"Quirtle cannot use this key for now.\r\n"
        L"\r\n"
        L"To check: {setting}. If it is on, turn it off; if it is already off, another program "
        L"holds the key.\r\n"
        L"\r\n"
        L"As soon as the key is free, Quirtle takes it by itself, without a restart.",
    .oneDriveScreenshotSetting =
        L"OneDrive settings > Sync and back up > \"Save screenshots I capture to OneDrive\"",
    .dropboxScreenshotSetting =
        L"Dropbox preferences > Backups > \"Share screenshots using Dropbox\"",

    .savedNoticeTitle = L"Picture saved",
    .savedNoticeFolder = L"In: ",
    .savedNoticeCopied = L"Also copied to the clipboard.",
    .savedFolderGone = L"The picture's folder is no longer there:\r\n",

    .clipboardBusy =
        L"The picture was saved, but it could not be copied to the clipboard: "
        L"another program is using the clipboard.\r\n",
    .clipboardNoMemory =
        L"The picture was saved, but it could not be copied to the clipboard: "
        L"there is not enough memory.\r\n",

    .kindFullScreen = L"Full screen",
    .kindWindow = L"Window",
    .kindRegion = L"Region",
    .fileNameBadToken = L"[Save] FileName in the settings file holds \"{token}\", which is no "
                        L"known token: pictures are saved under the default name "
                        L"(Quirtle_date_time).",
    .fileNameTooLong = L"The path that [Save] FileName in the settings file gives is too long: "
                       L"the picture is saved under the default name (Quirtle_date_time).",

    .dialogCaption = L"Settings",
    .buttonOk = L"&OK",
    .buttonCancel = L"&Cancel",
    .hotKeyGroup = L"Hotkeys",
    .checkDefault = L"Default hotkeys",
    .checkDefaultHint = L"Only for [Full screen] and [Active window]",
    .labelFull = L"Screen:",
    .labelActive = L"Window:",
    .labelRect = L"Region:",
    .saveGroup = L"Saving",
    .labelSavePath = L"Folder:",
    .labelPicFormat = L"Format:",
    .labelNameFormat = L"Name:",
    .picFormats = {L"JPG file (*.jpg)", L"BMP file (*.bmp)", L"PNG file (*.png)"},
    .nameFormats = {L"Date+time"},
    .browseTitle = L"Choose a folder",
    .unstorableBrowsedFolder =
        L"The chosen folder's path has characters that the system code page cannot hold, so it "
        L"cannot be stored in the settings file. Please choose another folder:\r\n",
    .unstorableSavePath =
        L"The save folder has characters that the system code page cannot hold, so it cannot be "
        L"stored in the settings file. The settings were not saved:\r\n",
};

}  // namespace

const UiTexts& EnglishTexts() {
    return kEnglish;
}

}  // namespace quirtle
