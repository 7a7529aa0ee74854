#pragma once
// Whole settings as expectations: a file's reading is compared with one value, and a failure
// lists every field of both.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "settings/app_settings.h"

namespace quirtle {

inline void PrintTo(const AppSettings& s, std::ostream* out) {
    const auto format = [](const std::optional<PictureFormat>& f) {
        return f ? std::to_string(static_cast<int>(*f)) : std::string("none");
    };
    *out << "{isDefaultHotKey " << s.isDefaultHotKey << ", box " << s.DefaultHotKeyBoxChecked
         << ", FullScreen \"" << s.FullScreen << "\", ActiveWindow \"" << s.ActiveWindow
         << "\", Rectangle \"" << s.Rectangle << "\", SavePath \"" << s.SavePath << "\", PicFormat "
         << format(s.PicFormat) << ", Command \"" << s.Command << "\", Parameter \"" << s.Parameter
         << "\", CopyToClipboard " << s.CopyToClipboard << ", Notify " << s.Notify << ", ShowSize "
         << s.ShowSize << ", Magnifier " << s.Magnifier << ", Monitors "
         << static_cast<int>(s.Monitors) << ", PickWindows " << s.PickWindows << ", LastRegion \""
         << s.LastRegion << "\", FileName \"" << s.FileName << "\", JpegQuality " << s.JpegQuality
         << ", JpegFullColour " << s.JpegFullColour << ", Pointer " << s.Pointer << ", Delay "
         << s.Delay << "}";
}

// What a file without any key gives, its save folder the given one.
inline AppSettings DefaultSettings(const std::string& saveFolder) {
    AppSettings s;
    s.FullScreen = "Ctrl+Alt+C";
    s.ActiveWindow = "Ctrl+Alt+W";
    s.Rectangle = "Ctrl+Alt+X";
    s.SavePath = saveFolder;
    return s;
}

template <typename Change>
AppSettings DefaultSettingsWith(const std::string& saveFolder, Change change) {
    AppSettings s = DefaultSettings(saveFolder);
    change(s);
    return s;
}

// What a file gives that sets the hotkeys, the save folder E:\pics, PNG and a post-save command.
inline AppSettings OwnHotKeysPngAndCommand() {
    return DefaultSettingsWith("E:\\pics\\", [](AppSettings& s) {
        s.isDefaultHotKey = s.DefaultHotKeyBoxChecked = false;
        s.FullScreen = "Shift+F5";
        s.ActiveWindow = "Alt+F6";
        s.Rectangle = "^Q";
        s.PicFormat = PictureFormat::Png;
        s.Command = "C:\\Tools\\view.exe";
        s.Parameter = "\"%filename%\" /x";
    });
}

}  // namespace quirtle
