// Writes the executable's folder and settings file path as this program sees them into the
// file named by its argument, so a test can run it from any folder.
#include <fstream>
#include <iostream>

#include "system/module_path.h"
#include "settings/app_settings.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: settings_path_probe <output file>\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << quirtle::ExecutableFolder() << '\n' << quirtle::SettingsFilePath() << '\n';
    return out.good() ? 0 : 1;
}
