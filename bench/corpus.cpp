#include "bench/corpus.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace quirtle::bench {

namespace {

namespace fs = std::filesystem;

#ifndef QUIRTLE_CORPUS_DIR
#define QUIRTLE_CORPUS_DIR ""
#endif

bool IsFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

// libpng's simplified reader, straight into bottom-up rows (a negative stride means the bottom
// row comes first in memory).
bool DecodeToBgr(const std::string& path, PixelBuffer& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_BGR;
    PixelBuffer pixels(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height), 24,
                       true);
    const auto stride = static_cast<png_int_32>(pixels.view.stride);
    if (!png_image_finish_read(&image, nullptr, pixels.bytes.data(), -stride, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    out = std::move(pixels);
    return true;
}

}  // namespace

std::string CorpusDir() {
    // A folder named explicitly is the one meant: no quiet fall-back past a wrong setting.
    const char* fromEnvironment = std::getenv("QUIRTLE_CORPUS_DIR");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return IsFolder(fromEnvironment) ? std::string(fromEnvironment) : std::string();
    }
    // Compiled in: ../shared/corpus found from the checkout by the build.
    return IsFolder(QUIRTLE_CORPUS_DIR) ? std::string(QUIRTLE_CORPUS_DIR) : std::string();
}

std::vector<CorpusImage> LoadCorpus(std::string* whyEmpty) {
    std::vector<CorpusImage> images;
    const std::string dir = CorpusDir();
    if (dir.empty()) {
        const char* fromEnvironment = std::getenv("QUIRTLE_CORPUS_DIR");
        *whyEmpty =
            fromEnvironment != nullptr && *fromEnvironment != '\0'
                ? std::string("QUIRTLE_CORPUS_DIR is not a folder: ") + fromEnvironment
                : "no corpus folder (set QUIRTLE_CORPUS_DIR to a folder of PNG screenshots)";
        return images;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::string errors;
    for (const fs::path& file : files) {
        CorpusImage image{file.stem().string(), {}};
        std::string error;
        if (DecodeToBgr(file.string(), image.pixels, error)) {
            images.push_back(std::move(image));
        } else {
            errors += " " + file.filename().string() + ": " + error + ";";
        }
    }
    if (images.empty()) {
        *whyEmpty = "no readable PNG in " + dir + (errors.empty() ? "" : " (" + errors + ")");
    }
    return images;
}

}  // namespace quirtle::bench
