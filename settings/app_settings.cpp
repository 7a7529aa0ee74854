/*
 * Reads the settings key by key and brings the save path and picture format into their usable
 * range on the way. The two normalizing functions depend on no file, so a value from elsewhere can
 * be put through the same rules.
 */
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

int32_t NormalizePicFormat(int32_t stored) {
    // Only the upper side is bounded: 3 becomes 0, while 2 and -1 pass through.
    return stored > 2 ? 0 : stored;
}

AppSettings ReadAppSettings(CustomIniFile& ini, const std::string& executableFolder,
                            LeadByteTest isLeadByte) {
    AppSettings settings;
    settings.isDefaultHotKey = Read(ini, setting::isDefaultHotKey);
    settings.FullScreen = Read(ini, setting::FullScreen);
    settings.ActiveWindow = Read(ini, setting::ActiveWindow);
    settings.Rectangle = Read(ini, setting::Rectangle);
    settings.SavePath =
        NormalizeSavePath(Read(ini, setting::SavePath), executableFolder, isLeadByte);
    settings.PicFormat = NormalizePicFormat(Read(ini, setting::PicFormat));
    settings.Command = Read(ini, setting::Command);
    settings.Parameter = Read(ini, setting::Parameter);
    settings.CopyToClipboard = Read(ini, setting::CopyToClipboard);
    settings.ShowSize = Read(ini, setting::ShowSize);
    settings.Magnifier = Read(ini, setting::Magnifier);
    return settings;
}

}  // namespace quirtle
