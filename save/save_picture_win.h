#pragma once
// The single exit of every capture: makes sure the save folder exists, names the file after
// the local time, writes it in the configured format and launches the post-save command.
#include <string>

#include "pixels/bitmap_win.h"
#include "settings/app_settings.h"

namespace quirtle {

// Writes the picture file; savedFileName receives the picture's full path once it is formed. A
// picture without pixels writes nothing (savedFileName stays empty). The file is written under
// a hidden temporary name in the save folder and takes its own name only when complete, so no
// half-written picture is ever seen under a picture's name; a taken name is never replaced (the
// next "_N" is taken). Every failure raises with the user's message, naming the picture's path,
// and leaves no file behind. The picture is taken by value so that, when nothing else holds it,
// its own pixels go to the writer without a copy.
void SavePictureFile(TBitmap picture, AppSettings& settings, std::string& savedFileName);

// Starts the post-save command for the saved file, when a command is set and a file was saved.
void LaunchPostSaveCommand(const AppSettings& settings, const std::string& savedFileName);

}  // namespace quirtle
