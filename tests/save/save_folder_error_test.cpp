#include <gtest/gtest.h>

#include <string>

#include "save/save_folder_error.h"

namespace quirtle {
namespace {

TEST(InOutErrorMessage, NamedCodesAndTheRestByNumber) {
    struct Case {
        int code;
        std::string message;
    };
    const Case cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {123, "I/O error 123"},  // characters not allowed in a file name
        {183, "I/O error 183"},  // a file already has the folder's name
        {1, "I/O error 1"},
        {6, "I/O error 6"},
        {105, "I/O error 105"},
        {0, "I/O error 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InOutErrorMessage(c.code), c.message) << "code " << c.code;
}

}  // namespace
}  // namespace quirtle
