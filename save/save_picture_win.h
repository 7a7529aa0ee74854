#pragma once
// Saving a captured picture: the save folder made sure of, the file named after the local time
// and written in the configured format. Starting the post-save command is a call of its own,
// made by whoever ends the capture once the file is saved.
#include <optional>
#include <string>

#include "pixels/bitmap_win.h"
#include "settings/app_settings.h"

namespace quirtle {

// Writes the picture file and returns its full path; a picture without pixels writes nothing
// and gives nothing. The file is written under a hidden temporary name in the save folder and
// takes its own name only when complete, so no half-written picture is ever seen under a
// picture's name; a taken name is never replaced (the next "_N" is taken). Every failure raises
// with the user's message, naming the picture's path, and leaves no file behind. The picture is
// taken by value so that, when nothing else holds it, its own pixels go to the writer without a
// copy.
std::optional<std::string> SavePictureFile(TBitmap picture, const AppSettings& settings);

// Starts the post-save command for the saved file, when a command is set and a file was saved.
void LaunchPostSaveCommand(const AppSettings& settings, const std::string& savedFileName);

}  // namespace quirtle
