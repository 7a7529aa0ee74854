#include "gui/error_box_queue.h"

#include <gtest/gtest.h>

#include "tests/case_name.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quirtle {

void PrintTo(const QueuedBox& box, std::ostream* out) {
    *out << "icon " << box.icon << " text of " << box.text.size() << " characters";
}

namespace {

constexpr unsigned kError = 0x10, kWarning = 0x30;  // the message box's icon flags

// One step: a failure (shown now, or not), the box on screen closing, the boxes in front having
// gone (the next waiting failure is shown, or none), or the question whether a failure is held.
struct Step {
    enum Kind { Failure, FailureBehindABox, BoxClosed, FrontClear, Asked } kind;
    QueuedBox box;                   // failures and questions: the box (questions: its text)
    std::optional<QueuedBox> shown;  // what appears on screen at this step
    bool held = false;               // questions: the answer
};

QueuedBox Error(std::wstring text) {
    return {std::move(text), kError};
}
QueuedBox Warning(std::wstring text) {
    return {std::move(text), kWarning};
}
// shown: the failure's box appears now.
Step Fails(QueuedBox box, bool shown) {
    std::optional<QueuedBox> onScreen;
    if (shown)
        onScreen = box;
    return {Step::Failure, std::move(box), std::move(onScreen)};
}
Step Fails(std::wstring text, bool shown) {
    return Fails(Error(std::move(text)), shown);
}
Step FailsBehindABox(QueuedBox box) {
    return {Step::FailureBehindABox, std::move(box), std::nullopt};
}
Step FailsBehindABox(std::wstring text) {
    return FailsBehindABox(Error(std::move(text)));
}
Step Closes() {
    return {Step::BoxClosed, {}, std::nullopt};
}
Step FrontClears(QueuedBox shown) {
    return {Step::FrontClear, {}, std::move(shown)};
}
Step FrontClears(std::wstring shown) {
    return FrontClears(Error(std::move(shown)));
}
Step FrontClearsEmpty() {
    return {Step::FrontClear, {}, std::nullopt};
}
Step Holds(std::wstring text, bool held) {
    return {Step::Asked, {std::move(text)}, std::nullopt, held};
}

struct Case {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class ErrorBoxQueueTest : public testing::TestWithParam<Case> {};

TEST_P(ErrorBoxQueueTest, ShowsEachFailureOnceAndOneAtATime) {
    ErrorBoxQueue queue;
    const Case& c = GetParam();
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        std::optional<QueuedBox> shown;
        switch (step.kind) {
            case Step::Failure:
            case Step::FailureBehindABox:
                if (queue.Report(step.box, step.kind == Step::Failure))
                    shown = step.box;
                break;
            case Step::BoxClosed:
                queue.Closed();
                break;
            case Step::FrontClear:
                shown = queue.Next();
                break;
            case Step::Asked:
                EXPECT_EQ(queue.Holds(step.box.text), step.held) << "step " << i;
                break;
        }
        EXPECT_EQ(shown, step.shown) << "step " << i;
    }
    EXPECT_FALSE(queue.AnyWaiting());
}

const std::wstring kBusy = L"Saved, not copied: the clipboard is busy.\r\n";
const std::wstring kNoMemory = L"Saved, not copied: not enough memory.\r\n";

INSTANTIATE_TEST_SUITE_P(
    Sequences, ErrorBoxQueueTest,
    testing::Values(
        Case{"failure with nothing in front is shown at once",
             {Fails(L"Disk full.", true), Closes(), Fails(L"Disk full.", true), Closes()}},
        // The About box (or the settings dialog) is up: the failure is shown once it closes.
        Case{"failure behind another box waits for it",
             {FailsBehindABox(L"Disk full."), FrontClears(L"Disk full."), Closes(),
              FrontClearsEmpty()}},
        // A held key or quick presses into a broken folder while its box is up.
        Case{"identical failures while the box is up add nothing",
             {Fails(L"Invalid filename.", true), Fails(L"Invalid filename.", false),
              FailsBehindABox(L"Invalid filename."), Closes(), FrontClearsEmpty()}},
        Case{"identical failures behind another box are one box",
             {FailsBehindABox(L"Disk full."), FailsBehindABox(L"Disk full."),
              FailsBehindABox(L"Disk full."), FrontClears(L"Disk full."), Closes(),
              FrontClearsEmpty()}},
        // Presses into a read-only folder: each names its own picture, and it is one failure.
        Case{"failures that differ only in a quoted name are one box",
             {Fails(LR"(Cannot create file "D:\s\Quirtle_1.bmp". Access is denied.)", true),
              Fails(LR"(Cannot create file "D:\s\Quirtle_1_2.bmp". Access is denied.)", false),
              FailsBehindABox(LR"(Cannot create file "D:\s\Quirtle_2.bmp". Access is denied.)"),
              Fails(LR"(Cannot create file "D:\s\Quirtle_2.bmp". The disk is full.)", false),
              Fails(LR"(Cannot create file "D:\s\Quirtle_3.bmp")", false), Closes(),
              FrontClears(LR"(Cannot create file "D:\s\Quirtle_2.bmp". The disk is full.)"),
              Closes(), FrontClears(LR"(Cannot create file "D:\s\Quirtle_3.bmp")"), Closes(),
              FrontClearsEmpty()}},
        // Different failures each get their box, in order, never two at once.
        Case{"different failures come one after another",
             {FailsBehindABox(L"Disk full."), FailsBehindABox(L"File access denied."),
              FailsBehindABox(L"Disk full."), FrontClears(L"Disk full."), FrontClearsEmpty(),
              Closes(), FrontClears(L"File access denied."), Closes(), FrontClearsEmpty()}},
        // A failure that may show itself now still waits while one of these boxes is up.
        Case{"a different failure during an error box waits for it",
             {Fails(L"Disk full.", true), Fails(L"File access denied.", false), Closes(),
              FrontClears(L"File access denied."), Closes()}},
        // Presses while another program holds the clipboard, during an error box: one warning,
        // shown with its own icon after the error, naming the first picture.
        Case{"clipboard warnings wait behind an error box and keep their icon",
             {Fails(L"Disk full.", true), Fails(Warning(kBusy + LR"("D:\s\Quirtle_1.png")"), false),
              Fails(Warning(kBusy + LR"("D:\s\Quirtle_2.png")"), false),
              FailsBehindABox(Warning(kNoMemory + LR"("D:\s\Quirtle_3.png")")), Closes(),
              FrontClears(Warning(kBusy + LR"("D:\s\Quirtle_1.png")")), Closes(),
              FrontClears(Warning(kNoMemory + LR"("D:\s\Quirtle_3.png")")), Closes(),
              FrontClearsEmpty()}},
        // Whether the user will hear of a failure: while its box is up or waits, not after.
        Case{"a failure is held while its box is up or waits",
             {Holds(kBusy + LR"("D:\s\Quirtle_1.bmp")", false),
              Fails(Warning(kBusy + LR"("D:\s\Quirtle_1.bmp")"), true),
              Holds(kBusy + LR"("D:\s\Quirtle_2.bmp")", true),
              Holds(kNoMemory + LR"("D:\s\Quirtle_2.bmp")", false),
              FailsBehindABox(Warning(kNoMemory + LR"("D:\s\Quirtle_2.bmp")")),
              Holds(kNoMemory + LR"("D:\s\Quirtle_3.bmp")", true), Closes(),
              Holds(kBusy + LR"("D:\s\Quirtle_3.bmp")", false),
              FrontClears(Warning(kNoMemory + LR"("D:\s\Quirtle_2.bmp")")),
              Holds(kNoMemory + LR"("D:\s\Quirtle_3.bmp")", true), Closes(),
              Holds(kNoMemory + LR"("D:\s\Quirtle_3.bmp")", false)}}),
    CaseName());

}  // namespace
}  // namespace quirtle
