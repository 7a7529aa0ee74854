#include "settings/app_settings.h"

#include "settings/settings_keys.h"

namespace quirtle {

std::string NormalizeSavePath(const std::string& stored, const std::string& executableFolder,
                              LeadByteTest isLeadByte) {
    // A stored path of nothing but a broken character names no folder either.
    const std::string whole = WithoutBrokenLastCharacter(stored, isLeadByte);
    // "C:\Pics" gives "C:\Pics\". The executable's folder is returned unchanged, so it must bring
    // its own backslash.
    return whole.empty() ? executableFolder : IncludeTrailingBackslash(whole, isLeadByte);
}

std::optional<PictureFormat> PictureFormatFromStored(int32_t stored) {
    if (stored < 0)
        return std::nullopt;
    return stored > 2 ? PictureFormat::Jpeg : static_cast<PictureFormat>(stored);
}

int32_t JpegQualityFromStored(int32_t stored) {
    return stored >= 1 && stored <= 100 ? stored : setting::JpegQuality.defaultValue;
}

int32_t CaptureDelayFromStored(int32_t stored) {
    return stored >= 1 && stored <= kLongestCaptureDelaySeconds ? stored : 0;
}

namespace {
// A flag is on only when stored as exactly 1 (after the integer rules: "0x1" is 1, "2" is off).
bool FlagFromStored(int32_t stored) {
    return stored == 1;
}
}  // namespace

AppSettings ReadAppSettings(CustomIniFile& ini, const std::string& executableFolder,
                            LeadByteTest isLeadByte) {
    AppSettings settings;
    const int32_t defaultHotKey = Read(ini, setting::isDefaultHotKey);
    settings.isDefaultHotKey = FlagFromStored(defaultHotKey);
    settings.DefaultHotKeyBoxChecked = defaultHotKey != 0;
    settings.FullScreen = Read(ini, setting::FullScreen);
    settings.ActiveWindow = Read(ini, setting::ActiveWindow);
    settings.Rectangle = Read(ini, setting::Rectangle);
    settings.SavePath =
        NormalizeSavePath(Read(ini, setting::SavePath), executableFolder, isLeadByte);
    settings.PicFormat = PictureFormatFromStored(Read(ini, setting::PicFormat));
    settings.Command = Read(ini, setting::Command);
    settings.Parameter = Read(ini, setting::Parameter);
    settings.CopyToClipboard = FlagFromStored(Read(ini, setting::CopyToClipboard));
    settings.Notify = FlagFromStored(Read(ini, setting::Notify));
    settings.ShowSize = FlagFromStored(Read(ini, setting::ShowSize));
    settings.Magnifier = FlagFromStored(Read(ini, setting::Magnifier));
    settings.Monitors = ParseMonitorChoice(Read(ini, setting::Monitors));
    settings.PickWindows = FlagFromStored(Read(ini, setting::PickWindows));
    settings.LastRegion = Read(ini, setting::LastRegion);
    settings.FileName = Read(ini, setting::FileName);
    settings.JpegQuality = JpegQualityFromStored(Read(ini, setting::JpegQuality));
    settings.JpegFullColour = Read(ini, setting::JpegChroma) == "444";
    settings.Pointer = FlagFromStored(Read(ini, setting::Pointer));
    settings.Delay = CaptureDelayFromStored(Read(ini, setting::Delay));
    return settings;
}

}  // namespace quirtle
