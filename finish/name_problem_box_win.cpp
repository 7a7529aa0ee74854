/*
 * Builds the warning for a FileName pattern that cannot be used and queues it through the
 * application's failure box, after dropping calls without a problem and repeats.
 */
#include "finish/name_problem_box_win.h"

#include <set>
#include <utility>

#include "gui/application_win.h"
#include "language/ui_texts.h"
#include "text/wide_text_win.h"

namespace quirtle {

namespace {

std::wstring ProblemText(const NameProblemReport& report) {
    if (report.problem == NameProblem::tooLong)
        return Texts().fileNameTooLong;
    std::wstring text = Texts().fileNameBadToken;
    const std::wstring marker = L"{token}";
    // A text that lacks the marker is shown as it stands, without the token.
    const size_t at = text.find(marker);
    if (at != std::wstring::npos)
        text.replace(at, marker.size(), AnsiToWide(report.badToken));
    return text;
}

}  // namespace

void TellNameProblemOnce(const std::string& pattern, const NameProblemReport& report) {
    if (report.problem == NameProblem::none)
        return;
    // Lives for the whole run. The same pattern with another reason is a new pair, so it still
    // gets its own box.
    static std::set<std::pair<std::string, NameProblem>> told;
    if (!told.insert({pattern, report.problem}).second)
        return;
    Application().ReportFailure(ProblemText(report), MB_ICONWARNING);
}

}  // namespace quirtle
