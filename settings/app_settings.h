#pragma once
// The main window's copy of the settings file.
#include <cstdint>
#include <string>

#include "text/ansi_text.h"
#include "system/ini_file.h"

namespace quirtle {

struct AppSettings {
    int32_t isDefaultHotKey = 1;                      // default hotkeys only when exactly 1
    std::string FullScreen, ActiveWindow, Rectangle;  // shortcut texts
    std::string SavePath;                             // never empty, always ends with a backslash
    int32_t PicFormat = 0;                            // never above 2; negative values save as JPEG
    std::string Command, Parameter;                   // post-save command; empty Command means none
    int32_t CopyToClipboard = 0;                      // the picture goes to the clipboard when 1
    int32_t ShowSize = 0, Magnifier = 0;              // region overlay extras, on only when 1
};

// The save folder as it is used: an empty stored path means the executable's folder (which
// ends with a backslash already); any other gets a backslash unless it ends with one. A lead
// byte at the very end (a character cut short) is dropped, or the appended backslash would
// become its second byte and the folder would end inside a double-byte character.
std::string NormalizeSavePath(const std::string& stored, const std::string& executableFolder,
                              LeadByteTest isLeadByte);

// A picture format above 2 is unknown and becomes 0 (JPEG); negative values stay as stored.
int32_t NormalizePicFormat(int32_t stored);

// Every field from the file, with the defaults for absent keys and the two rules above.
AppSettings ReadAppSettings(CustomIniFile& ini, const std::string& executableFolder,
                            LeadByteTest isLeadByte);

// Windows only: <executable's folder>Quirtle.ini, worked out afresh on each call.
std::string SettingsFilePath();

// Windows only: the settings read from SettingsFilePath(). Reading never creates the file.
AppSettings ReadIniInfo();

// Windows only: the [UI] Language value of SettingsFilePath(), empty when absent.
std::string ReadLanguageSetting();

}  // namespace quirtle
