#pragma once
// Saving a captured picture: the save folder made sure of, the file named after the local time
// (or the [Save] FileName pattern, in folders below the save folder made as it is) and written in
// the configured format. Starting the post-save command is a call of its own,
// made by whoever ends the capture once the file is saved.
#include <optional>
#include <string>

#include "pixels/bitmap_win.h"
#include "save/picture_name_plan.h"
#include "save/picture_subject.h"
#include "settings/app_settings.h"

namespace quirtle {

// Writes the picture file and returns its full path; a picture without pixels writes nothing
// and gives nothing. The file is written under a hidden temporary name in the save folder and
// takes its own name only when complete, so no half-written picture is ever seen under a
// picture's name; a taken name is never replaced (the next "_N" is taken). Every failure raises
// with the user's message, naming the picture's path, and leaves no file behind. The picture is
// taken by value so that, when nothing else holds it, its own pixels go to the writer without a
// copy. subject: what the pattern's window and kind tokens show. When the pattern cannot be used
// the picture takes the default name and nameProblem, when given, says why.
struct NameProblemReport {
    NameProblem problem = NameProblem::none;
    std::string badToken;
};
std::optional<std::string> SavePictureFile(TBitmap picture, const AppSettings& settings,
                                           const PictureSubject& subject = {},
                                           NameProblemReport* nameProblem = nullptr);

// Starts the post-save command for the saved file, when a command is set and a file was saved.
void LaunchPostSaveCommand(const AppSettings& settings, const std::string& savedFileName);

}  // namespace quirtle
