#pragma once
// Names of saved pictures: "Quirtle_YYYY-MM-DD_HH-NN-SS" plus the format's extension, in the
// save folder; a name already taken gets "_2", "_3", ... before the extension, so a save never
// replaces an earlier picture.
#include <cstdint>
#include <functional>
#include <string>

#include "settings/picture_format.h"

namespace quirtle {

struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int millisecond = 0;  // the default name does not show it; a pattern may
};

// "Quirtle_" and the time as YYYY-MM-DD_HH-NN-SS (24-hour clock, zero-padded).
std::string PictureStem(const LocalTime& time);

// ".png", ".bmp" or ".jpg".
const char* PictureExtension(PictureFormat format);

// folder + stem + extension for number 1; "_<number>" before the extension from 2 on.
std::string NumberedFileName(const std::string& folder, const std::string& stem,
                             const std::string& extension, int number);

// The lowest number (from 1) whose NumberedFileName isTaken says is not used.
int FirstFreeNumber(const std::string& folder, const std::string& stem,
                    const std::string& extension,
                    const std::function<bool(const std::string&)>& isTaken);

// A picture is written under a hidden name in the save folder and takes its own name only once it
// is complete. The name starts with "~" and ends with ".tmp", which picture tools, folder
// watchers and sync clients pass over; the process id and a count keep writers apart.
std::string TemporaryPictureName(const std::string& folder, unsigned long processId,
                                 unsigned count);
// Finds every name TemporaryPictureName gives, and no picture's name; it also finds other names
// (a user's "~Quirtle-notes.tmp"), which IsTemporaryPictureName tells apart.
inline constexpr char kTemporaryPicturePattern[] = "~Quirtle-*.tmp";
// Whether a file name (without folder) is one TemporaryPictureName gives: "~Quirtle-", digits,
// "-", digits, ".tmp", in that case.
bool IsTemporaryPictureName(const std::string& name);

}  // namespace quirtle
