#include <gtest/gtest.h>

#include "system/exception.h"

namespace quirtle {
namespace {

TEST(ErrorBoxText, AppendsAFullStopOnlyAfterCharactersThatSortAfterIt) {
    struct Case {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Invalid filename", "Invalid filename."},
        {"Disk full.", "Disk full."},
        {"I/O error 123", "I/O error 123."},   // '3' sorts after '.'
        {"ends with space ", "ends with space "},  // ' ' sorts before '.'
        {"ends with dash-", "ends with dash-"},    // '-' sorts before '.'
        {"ends with slash/", "ends with slash/."},
        {"", ""},
        {"\xB4\xED\xCE\xF3", "\xB4\xED\xCE\xF3."},  // a double-byte character's last byte is above '.'
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
    }
}

}  // namespace
}  // namespace quirtle
