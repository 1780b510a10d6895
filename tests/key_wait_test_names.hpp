#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// The key wait's tables of cases, each row of which is a test of its own,
// named by the row's name. Each row type's PrintTo prints that name, not the
// row's bytes or records, in GoogleTest's messages.

// A row's name as GoogleTest takes it: apostrophes dropped, and each run of
// other characters than letters and digits made one underscore.
inline std::string testName(const std::string& text) {
    const char* const name = text.c_str();
    std::string made;
    for (const char* at = name; *at != '\0'; ++at) {
        if (*at == '\'') {
            continue;
        }
        if (std::isalnum(static_cast<unsigned char>(*at)) != 0) {
            made += *at;
        } else if (!made.empty() && made.back() != '_') {
            made += '_';
        }
    }
    return made;
}

template <typename Row>
std::string rowName(const testing::TestParamInfo<Row>& info) {
    return testName(info.param.name);
}
