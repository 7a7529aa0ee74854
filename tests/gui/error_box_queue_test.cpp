#include "gui/error_box_queue.h"

#include <gtest/gtest.h>

#include "tests/case_name.h"

#include <optional>
#include <string>
#include <vector>

namespace quirtle {
namespace {

// One step: a failure (shown now, or not), the box on screen closing, or the boxes in front
// having gone (the next waiting failure is shown, or none).
struct Step {
    enum Kind { Failure, FailureBehindABox, BoxClosed, FrontClear } kind;
    std::string text;                  // failures: their text
    std::optional<std::string> shown;  // what appears on screen at this step
};

Step Fails(std::string text, std::optional<std::string> shown) {
    return {Step::Failure, std::move(text), std::move(shown)};
}
Step FailsBehindABox(std::string text) {
    return {Step::FailureBehindABox, std::move(text), std::nullopt};
}
Step Closes() {
    return {Step::BoxClosed, {}, std::nullopt};
}
Step FrontClears(std::optional<std::string> shown) {
    return {Step::FrontClear, {}, std::move(shown)};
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
        std::optional<std::string> shown;
        switch (step.kind) {
            case Step::Failure:
            case Step::FailureBehindABox:
                if (queue.Report(step.text, step.kind == Step::Failure))
                    shown = step.text;
                break;
            case Step::BoxClosed:
                queue.Closed();
                break;
            case Step::FrontClear:
                shown = queue.Next();
                break;
        }
        EXPECT_EQ(shown, step.shown) << "step " << i;
    }
    EXPECT_FALSE(queue.AnyWaiting());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ErrorBoxQueueTest,
    testing::Values(
        Case{"failure with nothing in front is shown at once",
             {Fails("Disk full.", "Disk full."), Closes(), Fails("Disk full.", "Disk full."),
              Closes()}},
        // The About box (or the settings dialog) is up: the failure is shown once it closes.
        Case{"failure behind another box waits for it",
             {FailsBehindABox("Disk full."), FrontClears("Disk full."), Closes(),
              FrontClears(std::nullopt)}},
        // A held key or quick presses into a broken folder while its box is up.
        Case{"identical failures while the box is up add nothing",
             {Fails("Invalid filename.", "Invalid filename."), Fails("Invalid filename.", {}),
              FailsBehindABox("Invalid filename."), Closes(), FrontClears(std::nullopt)}},
        Case{"identical failures behind another box are one box",
             {FailsBehindABox("Disk full."), FailsBehindABox("Disk full."),
              FailsBehindABox("Disk full."), FrontClears("Disk full."), Closes(),
              FrontClears(std::nullopt)}},
        // Presses into a read-only folder: each names its own picture, and it is one failure.
        Case{"failures that differ only in a quoted name are one box",
             {Fails(R"(Cannot create file "D:\s\Quirtle_1.bmp". Access is denied.)",
                    R"(Cannot create file "D:\s\Quirtle_1.bmp". Access is denied.)"),
              Fails(R"(Cannot create file "D:\s\Quirtle_1_2.bmp". Access is denied.)", {}),
              FailsBehindABox(R"(Cannot create file "D:\s\Quirtle_2.bmp". Access is denied.)"),
              Fails(R"(Cannot create file "D:\s\Quirtle_2.bmp". The disk is full.)", {}),
              Fails(R"(Cannot create file "D:\s\Quirtle_3.bmp")", {}), Closes(),
              FrontClears(R"(Cannot create file "D:\s\Quirtle_2.bmp". The disk is full.)"),
              Closes(), FrontClears(R"(Cannot create file "D:\s\Quirtle_3.bmp")"), Closes(),
              FrontClears(std::nullopt)}},
        // Different failures each get their box, in order, never two at once.
        Case{"different failures come one after another",
             {FailsBehindABox("Disk full."), FailsBehindABox("File access denied."),
              FailsBehindABox("Disk full."), FrontClears("Disk full."), FrontClears(std::nullopt),
              Closes(), FrontClears("File access denied."), Closes(), FrontClears(std::nullopt)}},
        // A failure that may show itself now still waits while one of these boxes is up.
        Case{"a different failure during an error box waits for it",
             {Fails("Disk full.", "Disk full."), Fails("File access denied.", {}), Closes(),
              FrontClears("File access denied."), Closes()}}),
    CaseName());

}  // namespace
}  // namespace quirtle
