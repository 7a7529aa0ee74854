#pragma once
// The JPEG writer's options as the settings file sets them.
#include "save/jpeg_writer.h"
#include "settings/app_settings.h"

namespace quirtle {

inline JpegOptions JpegOptionsOf(const AppSettings& settings) {
    return {settings.JpegQuality, settings.JpegFullColour};
}

}  // namespace quirtle
