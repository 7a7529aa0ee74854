#include "system/module_path.h"
#include "settings/app_settings.h"
#include "settings/settings_keys.h"

namespace quirtle {

namespace {
constexpr char kSettingsFileName[] = "Quirtle.ini";
}

std::string SettingsFilePath() {
    return ExecutableFolder() + kSettingsFileName;
}

AppSettings ReadIniInfo() {
    // The folder is looked up once and serves both the file and the default save folder.
    const std::string folder = ExecutableFolder();
    TIniFile ini(folder + kSettingsFileName);
    return ReadAppSettings(ini, folder, IsSystemLeadByte);
}

std::string ReadLanguageSetting() {
    TIniFile ini(SettingsFilePath());
    return Read(ini, setting::Language);
}

}  // namespace quirtle
