#pragma once
// The settings file as the program uses it: the main window keeps a copy, the dialog shows one.
#include <cstdint>
#include <optional>
#include <string>

#include "settings/monitor_choice.h"
#include "settings/picture_format.h"
#include "text/ansi_text.h"
#include "system/ini_file.h"

namespace quirtle {

// Each value as its users take it, worked out once when the file is read.
struct AppSettings {
    // The stored isDefaultHotKey is taken two ways: the default hotkeys need exactly 1, while the
    // dialog checks its default box for anything but 0 (2 registers the texts under a checked box).
    bool isDefaultHotKey = true;
    bool DefaultHotKeyBoxChecked = true;
    std::string FullScreen, ActiveWindow, Rectangle;  // shortcut texts
    std::string SavePath;                             // never empty, always ends with a backslash
    // A stored number above 2 reads as JPEG; a negative one names no format: the dialog selects
    // no item and the picture is saved as JPEG.
    std::optional<PictureFormat> PicFormat = PictureFormat::Jpeg;
    std::string Command, Parameter;  // post-save command; empty Command means none
    bool CopyToClipboard = false;    // the picture goes to the clipboard too (stored as exactly 1)
    bool Notify = false;             // a notice after each saved picture (stored as exactly 1)
    bool ShowSize = false, Magnifier = false;         // region overlay extras (stored as exactly 1)
    MonitorChoice Monitors = MonitorChoice::Primary;  // what full screen and the overlay cover
    bool PickWindows = false;     // the overlay offers the window under the pointer (stored as 1)
    std::string LastRegion;       // shortcut text of the hotkey that repeats the last region
    std::string FileName;         // the pattern of picture names; empty for date-and-time names
    int32_t JpegQuality = 90;     // 1..100
    bool JpegFullColour = false;  // the colour planes at full resolution (stored as "444")
    bool Pointer = false;         // the mouse pointer is drawn into every picture (stored as 1)
    int32_t Delay = 0;            // seconds each capture counts down first; 0 captures at once

    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

// The format a picture is written in.
inline PictureFormat SavedPictureFormat(const AppSettings& settings) {
    return settings.PicFormat.value_or(PictureFormat::Jpeg);
}

// The save folder as it is used: an empty stored path means the executable's folder (which
// ends with a backslash already); any other gets a backslash unless it ends with one. A lead
// byte at the very end (a character cut short) is dropped, or the appended backslash would
// become its second byte and the folder would end inside a double-byte character.
std::string NormalizeSavePath(const std::string& stored, const std::string& executableFolder,
                              LeadByteTest isLeadByte);

// The longest capture delay, in seconds.
inline constexpr int32_t kLongestCaptureDelaySeconds = 60;

// The stored capture delay: 1 to kLongestCaptureDelaySeconds as stored, anything else none (0).
int32_t CaptureDelayFromStored(int32_t stored);

// The stored picture format number: 0, 1, 2 as numbered, above 2 JPEG, negative none.
std::optional<PictureFormat> PictureFormatFromStored(int32_t stored);

// The stored JPEG quality when it is one (1..100), else 90.
int32_t JpegQualityFromStored(int32_t stored);

// Every field from the file, with the defaults for absent keys and the rules above.
AppSettings ReadAppSettings(CustomIniFile& ini, const std::string& executableFolder,
                            LeadByteTest isLeadByte);

// Windows only: <executable's folder>Quirtle.ini, worked out afresh on each call.
std::string SettingsFilePath();

// Windows only: the settings read from SettingsFilePath(). Reading never creates the file.
AppSettings ReadIniInfo();

// Windows only: the [UI] Language value of SettingsFilePath(), empty when absent.
std::string ReadLanguageSetting();

}  // namespace quirtle
