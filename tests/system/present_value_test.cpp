#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <string>

#include "system/ini_file.h"

namespace quirtle {
namespace {

// A profile reader over one stored key (or none). As the system documents for its profile
// functions, the default comes back with its trailing blanks stripped; `stripsDefault` false
// models a reader that hands it back untouched.
struct ProfileReader {
    std::optional<std::string> stored;
    bool stripsDefault = true;
    int reads = 0;

    std::string operator()(const char* defaultValue) {
        ++reads;
        if (stored)
            return *stored;
        std::string text = defaultValue;
        while (stripsDefault && !text.empty() &&
               std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        return text;
    }
};

std::optional<std::string> Read(ProfileReader& reader) {
    return ReadPresentValue([&](const char* defaultValue) { return reader(defaultValue); });
}

TEST(ReadPresentValueTest, AnAbsentKeyIsToldApartWhateverTheReaderDoesToItsDefault) {
    for (const bool strips : {true, false}) {
        SCOPED_TRACE(strips ? "reader strips trailing blanks" : "reader keeps the default");
        ProfileReader reader{std::nullopt, strips};
        EXPECT_EQ(Read(reader), std::nullopt);
    }
}

TEST(ReadPresentValueTest, EveryStoredTextComesBackAsItIs) {
    const char* const stored[] = {"", "Ctrl+Alt+X", " ", "\t", "<absent:A>", "<absent:B>", "0"};
    for (const char* text : stored) {
        SCOPED_TRACE('"' + std::string(text) + '"');
        ProfileReader reader{std::string(text)};
        EXPECT_EQ(Read(reader), std::optional<std::string>(text));
    }
}

TEST(ReadPresentValueTest, AnOrdinaryValueCostsOneRead) {
    ProfileReader reader{std::string("PrintScreen")};
    Read(reader);
    EXPECT_EQ(reader.reads, 1);
}

}  // namespace
}  // namespace quirtle
