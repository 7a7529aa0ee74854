#pragma once
// The name of a parameterised test made from its case's `name`: letters and digits kept, any
// other character '_' (gtest takes no other).
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace quirtle {

struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    }
};

}  // namespace quirtle
