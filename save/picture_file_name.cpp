#include "save/picture_file_name.h"

#include <cstdio>

namespace quirtle {

std::string PictureStem(const LocalTime& time) {
    char text[64];
    std::snprintf(text, sizeof text, "Quirtle_%04d-%02d-%02d_%02d-%02d-%02d", time.year % 10000,
                  time.month, time.day, time.hour, time.minute, time.second);
    return text;
}

const char* PictureExtension(PictureFormat format) {
    switch (format) {
        case PictureFormat::Png:
            return ".png";
        case PictureFormat::Bmp:
            return ".bmp";
        case PictureFormat::Jpeg:
            break;
    }
    return ".jpg";
}

std::string NumberedFileName(const std::string& folder, const std::string& stem,
                             const std::string& extension, int number) {
    if (number <= 1)
        return folder + stem + extension;
    return folder + stem + "_" + std::to_string(number) + extension;
}

int FirstFreeNumber(const std::string& folder, const std::string& stem,
                    const std::string& extension,
                    const std::function<bool(const std::string&)>& isTaken) {
    int number = 1;
    while (isTaken(NumberedFileName(folder, stem, extension, number)))
        ++number;
    return number;
}

std::string TemporaryPictureName(const std::string& folder, unsigned long processId,
                                 unsigned count) {
    return folder + "~Quirtle-" + std::to_string(processId) + "-" + std::to_string(count) + ".tmp";
}

namespace {

// Skips one or more ASCII digits from position; npos when there are none.
size_t SkipDigits(const std::string& text, size_t position) {
    const size_t start = position;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9')
        ++position;
    return position > start ? position : std::string::npos;
}

bool HasAt(const std::string& text, size_t position, const std::string& part) {
    return position != std::string::npos && text.compare(position, part.size(), part) == 0;
}

}  // namespace

bool IsTemporaryPictureName(const std::string& name) {
    const std::string prefix = "~Quirtle-";
    if (!HasAt(name, 0, prefix))
        return false;
    size_t position = SkipDigits(name, prefix.size());
    if (!HasAt(name, position, "-"))
        return false;
    position = SkipDigits(name, position + 1);
    return HasAt(name, position, ".tmp") && position + 4 == name.size();
}

}  // namespace quirtle
