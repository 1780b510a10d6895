#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

// The key wait's tables of cases, each row of which is a test of its own:
// GoogleTest names each instance by the row's name and prints that name,
// not the row's bytes or records, in its messages.

// A row's name as GoogleTest takes it: apostrophes dropped, and each run of
// other characters than letters and digits made one underscore.
inline std::string testName(const char* name) {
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

template <typename Row>
void printRow(const Row& row, std::ostream* out) {
    *out << row.name;
}
