#include "save/picture_file_name.h"

#include <cstdio>

namespace quirtle {

std::string PictureStem(const LocalTime& time) {
    char text[64];
    std::snprintf(text, sizeof text, "Quirtle_%04d-%02d-%02d_%02d-%02d-%02d", time.year % 10000,
                  time.month, time.day, time.hour, time.minute, time.second);
    return text;
}

const char* PictureExtension(int32_t picFormat) {
    switch (picFormat) {
        case 2:
            return ".png";
        case 1:
            return ".bmp";
        default:
            return ".jpg";
    }
}

std::string ChooseFreeFileName(const std::string& folder, const std::string& stem,
                               const std::string& extension,
                               const std::function<bool(const std::string&)>& isTaken) {
    std::string name = folder + stem + extension;
    for (int number = 2; isTaken(name); ++number) {
        name = folder + stem + "_" + std::to_string(number) + extension;
    }
    return name;
}

}  // namespace quirtle
