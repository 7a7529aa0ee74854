/*
 * Runs a table of texts through the monitor setting's parser, which has an answer for any text in
 * it and falls back to the primary monitor.
 */
#include "settings/monitor_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace quirtle {
namespace {

// The whole value has to match: "al" and "alls" are as foreign as a number, an empty text or bytes
// outside ASCII.
TEST(MonitorChoiceTest, OnlyAllAndCursorInAnyCaseLeaveThePrimaryMonitor) {
    const struct {
        std::string value;
        MonitorChoice expected;
    } cases[] = {
        {"all", MonitorChoice::All},         {"ALL", MonitorChoice::All},
        {"All", MonitorChoice::All},         {"cursor", MonitorChoice::Cursor},
        {"Cursor", MonitorChoice::Cursor},   {"primary", MonitorChoice::Primary},
        {"", MonitorChoice::Primary},        {"alls", MonitorChoice::Primary},
        {"al", MonitorChoice::Primary},      {"1", MonitorChoice::Primary},
        {"cursor2", MonitorChoice::Primary}, {"\xC8\xAB\xB2\xBF", MonitorChoice::Primary},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMonitorChoice(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace quirtle
