#include "finish/finish_capture_win.h"

#include <utility>

#include "finish/name_problem_box_win.h"
#include "gui/application_win.h"
#include "language/ui_texts.h"
#include "save/clipboard_copy_win.h"
#include "save/save_picture_win.h"
#include "system/working_set_win.h"
#include "text/wide_text_win.h"

namespace quirtle {

namespace {

std::wstring ClipboardFailureText(ClipboardResult result, const std::string& savedFileName) {
    const UiTexts& texts = Texts();
    const wchar_t* why =
        result == ClipboardResult::noMemory ? texts.clipboardNoMemory : texts.clipboardBusy;
    return why + (L'"' + AnsiToWide(savedFileName) + L'"');
}

// Puts the copy on the clipboard once the file has its name: a PNG file goes with its own bytes.
ClipboardResult PutCopy(ClipboardCopy& copy, HWND owner, const AppSettings& settings,
                        const std::string& savedFileName) {
    // While the box about a busy clipboard is up or waits, the user knows: each further press
    // tries the clipboard once instead of holding the program up for the whole wait again.
    const bool patient =
        !Application().FailureReported(ClipboardFailureText(ClipboardResult::busy, savedFileName));
    const bool png = SavedPictureFormat(settings) == PictureFormat::Png;
    return copy.Put(owner, png ? savedFileName : std::string(), patient);
}

}  // namespace

std::optional<std::string> FinishCapture(TBitmap picture, const AppSettings& settings,
                                         HWND clipboardOwner,
                                         const std::function<void()>& beforeCommand,
                                         bool* copiedToClipboard, const PictureSubject& subject) {
    // The clipboard's pixels are taken before the writer may change the picture's own bits.
    ClipboardCopy copy = settings.CopyToClipboard ? ClipboardCopy(picture) : ClipboardCopy();
    NameProblemReport nameProblem;
    const std::optional<std::string> saved =
        SavePictureFile(std::move(picture), settings, subject, &nameProblem);
    const ClipboardResult copied =
        saved ? PutCopy(copy, clipboardOwner, settings, *saved) : ClipboardResult::copied;
    if (copiedToClipboard)
        *copiedToClipboard = saved && settings.CopyToClipboard && copied == ClipboardResult::copied;
    if (beforeCommand)
        beforeCommand();
    if (saved)
        LaunchPostSaveCommand(settings, *saved);
    if (copied != ClipboardResult::copied)
        Application().ReportFailure(ClipboardFailureText(copied, *saved), MB_ICONWARNING);
    TellNameProblemOnce(settings.FileName, nameProblem);
    TrimWorkingSet();
    return saved;
}

}  // namespace quirtle
