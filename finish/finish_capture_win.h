#pragma once
// The end of every capture, the same for all three: the picture saved at its final name, its
// copy on the clipboard when the settings ask, the capture's own step, the post-save command,
// the box about a copy that failed and the working-set trim, in that order.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "pixels/bitmap_win.h"
#include "save/picture_subject.h"
#include "settings/app_settings.h"

namespace quirtle {

// Returns the saved file's full path. A picture without pixels writes no file, copies nothing
// and starts no command, and gives nothing; beforeCommand runs all the same (the capture ends).
// beforeCommand runs once the file has its name and the copy is on the clipboard, before the
// command starts (the region overlay goes, so the command finds the screen without it). The
// copy belongs to clipboardOwner. A failed save raises before beforeCommand runs: nothing is
// copied, started or trimmed. A copy that fails leaves the file saved; its box, naming the file,
// waits behind any box or dialog that is up, and a run of the same failure is one box.
// copiedToClipboard, when given, tells whether the copy is on the clipboard. subject: the window
// the picture is of and the kind of capture, for a [Save] FileName pattern; a pattern that cannot
// be used is told of once, after the command starts, and the picture takes the default name.
std::optional<std::string> FinishCapture(TBitmap picture, const AppSettings& settings,
                                         HWND clipboardOwner,
                                         const std::function<void()>& beforeCommand,
                                         bool* copiedToClipboard = nullptr,
                                         const PictureSubject& subject = {});

}  // namespace quirtle
