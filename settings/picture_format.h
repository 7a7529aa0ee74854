#pragma once
// The formats a picture is saved in, numbered as the settings file and the dialog's list number
// them.
#include <cstdint>

namespace quirtle {

enum class PictureFormat : int32_t { Jpeg = 0, Bmp = 1, Png = 2 };

}  // namespace quirtle
