#include <gtest/gtest.h>

#include <climits>

#include "tests/settings/fake_ini_file.h"

namespace quirtle {
namespace {

struct IntegerCase {
    const char* stored;  // nullptr: the key is absent
    int32_t expected;
};

class ReadIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ReadIntegerTest, ReadsTheStoredTextOrGivesTheDefault) {
    FakeIniFile ini;
    if (GetParam().stored)
        ini.Set("S", "k", GetParam().stored);
    EXPECT_EQ(ini.ReadInteger("S", "k", 77), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadIntegerTest,
                         ::testing::Values(IntegerCase{nullptr, 77}, IntegerCase{"", 77},
                                           IntegerCase{"5", 5}, IntegerCase{"-1", -1},
                                           IntegerCase{"0x1", 1}, IntegerCase{"0X1F", 31},
                                           IntegerCase{"0x", 77}, IntegerCase{"0xFFFFFFFF", -1},
                                           IntegerCase{"0x0x1", 77}, IntegerCase{"$1", 1},
                                           IntegerCase{"1a", 77}, IntegerCase{" 0x10", 16},
                                           IntegerCase{"-0x10", -16},
                                           IntegerCase{"4294967295", 77}));

TEST(WriteIntegerTest, WritesPlainDecimal) {
    FakeIniFile ini;
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {{1, "1"}, {0, "0"}, {2, "2"}, {-1, "-1"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        ini.WriteInteger("Save", "PicFormat", c.value);
        EXPECT_EQ(ini.Values().at({"Save", "PicFormat"}), c.text);
        EXPECT_EQ(ini.ReadInteger("Save", "PicFormat", 99), c.value);
    }
}

}  // namespace
}  // namespace quirtle
