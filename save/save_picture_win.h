#pragma once
// The single exit of every capture: makes sure the save folder exists, names the file after
// the local time, writes it in the configured format and launches the post-save command.
#include <functional>
#include <string>

#include "gui/bitmap_win.h"
#include "settings/app_settings.h"

namespace quirtle {

// Writes the picture; savedFileName receives the full path once it is formed. A picture without
// pixels writes nothing and launches nothing. Every failure raises with the user's message; a
// file that was created but could not be written in full is removed. The picture is taken by
// value so that, when nothing else holds it, its own pixels go to the writer without a copy.
// saved, when given, runs once the picture is at its final name, before the post-save command.
void SavePicture(TBitmap picture, AppSettings& settings, std::string& savedFileName,
                 const std::function<void(const std::string& fileName)>& saved = {});

}  // namespace quirtle
