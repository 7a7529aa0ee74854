#pragma once
// The keys of the settings file, each with its section and the value used when it is absent.
// Reading and writing go through this one table.
#include <cstdint>
#include <string>

#include "system/ini_file.h"

namespace quirtle {

struct TextSetting {
    const char* section;
    const char* key;
    const char* defaultValue;
};

struct IntegerSetting {
    const char* section;
    const char* key;
    int32_t defaultValue;
};

namespace setting {

inline constexpr char kHotKeySection[] = "HotKey";
inline constexpr char kSaveSection[] = "Save";
inline constexpr char kUiSection[] = "UI";
inline constexpr char kRegionSection[] = "Region";
inline constexpr char kCaptureSection[] = "Capture";

inline constexpr IntegerSetting isDefaultHotKey{kHotKeySection, "isDefaultHotKey", 1};
inline constexpr TextSetting FullScreen{kHotKeySection, "FullScreen", "Ctrl+Alt+C"};
inline constexpr TextSetting ActiveWindow{kHotKeySection, "ActiveWindow", "Ctrl+Alt+W"};
inline constexpr TextSetting Rectangle{kHotKeySection, "Rectangle", "Ctrl+Alt+X"};
// Empty means the executable's folder.
inline constexpr TextSetting SavePath{kSaveSection, "SavePath", ""};
// 0 JPEG, 1 BMP, 2 PNG.
inline constexpr IntegerSetting PicFormat{kSaveSection, "PicFormat", 0};
// Written by the settings dialog, read by nobody: the dialog's one name rule is date and time,
// which a FileName pattern set by hand replaces.
inline constexpr IntegerSetting NameFormat{kSaveSection, "NameFormat", 0};
// Set by hand only.
inline constexpr TextSetting Command{kSaveSection, "Command", ""};
inline constexpr TextSetting Parameter{kSaveSection, "Parameter", ""};
// Set by hand only: 1 puts each saved picture on the clipboard too.
inline constexpr IntegerSetting CopyToClipboard{kSaveSection, "CopyToClipboard", 0};
// Set by hand only: 1 tells of each saved picture in a notice from the tray icon, which leads to
// the picture in its folder, as does a double click on the icon.
inline constexpr IntegerSetting Notify{kSaveSection, "Notify", 0};
// Set by hand only: the pattern of picture names without the extension ("{yyyy}" and the other
// tokens in braces, "\" for folders below the save folder); empty gives the date-and-time names.
inline constexpr TextSetting FileName{kSaveSection, "FileName", ""};
// Set by hand only: the JPEG quality, 1..100 (anything else keeps 90), and "444" for the colour
// planes at full resolution (anything else halves them both ways).
inline constexpr IntegerSetting JpegQuality{kSaveSection, "JpegQuality", 90};
inline constexpr TextSetting JpegChroma{kSaveSection, "JpegChroma", ""};
// Set by hand only: the interface's language ("en" English, anything else Chinese), read once
// when the program starts.
inline constexpr TextSetting Language{kUiSection, "Language", ""};
// Set by hand only: 1 shows the selection's size (the pointer's position while tracking) in the
// region overlay, or a magnifier beside the pointer. Anything else leaves the overlay as it is.
inline constexpr IntegerSetting ShowSize{kRegionSection, "ShowSize", 0};
inline constexpr IntegerSetting Magnifier{kRegionSection, "Magnifier", 0};
// Set by hand only: 1 outlines the window under the pointer in the region overlay, and a click
// without a drag saves that window.
inline constexpr IntegerSetting PickWindows{kRegionSection, "PickWindows", 0};
// Set by hand only: a shortcut text whose hotkey saves the last region capture's rectangle again;
// empty registers nothing.
inline constexpr TextSetting LastRegion{kHotKeySection, "LastRegion", ""};
// Set by hand only: what full-screen captures and the region overlay cover ("all" monitors, the
// one under the "cursor"); anything else keeps the primary monitor.
inline constexpr TextSetting Monitors{kCaptureSection, "Monitors", ""};
// Set by hand only: 1 draws the mouse pointer, as it was at the press, into every picture.
inline constexpr IntegerSetting Pointer{kCaptureSection, "Pointer", 0};
// Set by hand only: whole seconds (1 to 60) that each capture waits, counting down in the tray
// icon, before it takes the screen as it is then; anything else captures at once.
inline constexpr IntegerSetting Delay{kCaptureSection, "Delay", 0};

}  // namespace setting

inline std::string Read(CustomIniFile& ini, const TextSetting& s) {
    return ini.ReadString(s.section, s.key, s.defaultValue);
}
inline int32_t Read(CustomIniFile& ini, const IntegerSetting& s) {
    return ini.ReadInteger(s.section, s.key, s.defaultValue);
}
inline void Write(CustomIniFile& ini, const TextSetting& s, const std::string& value) {
    ini.WriteString(s.section, s.key, value);
}
inline void Write(CustomIniFile& ini, const IntegerSetting& s, int32_t value) {
    ini.WriteInteger(s.section, s.key, value);
}

}  // namespace quirtle
