#pragma once

// The rows of a table as GoogleTest's parameterised cases, each run, passed, failed or skipped on
// its own as a QtTest row is:
//
//     INSTANTIATE_TEST_SUITE_P(, SomeTest, testing::ValuesIn(Rows), RowName());
//
// for rows with a `name` member (and an operator<< that prints it).

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

// The row's name as a case name: each run of characters other than letters and digits as one
// '_', none at the end.
inline std::string TestNameOf(std::string_view name) {
    std::string result;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            result += c;
        } else if (!result.empty() && result.back() != '_') {
            result += '_';
        }
    }
    while (!result.empty() && result.back() == '_') {
        result.pop_back();
    }
    return result.empty() ? "_" : result;
}

struct RowName {
    template <class Row> std::string operator()(const testing::TestParamInfo<Row>& info) const {
        return TestNameOf(info.param.name);
    }
};
