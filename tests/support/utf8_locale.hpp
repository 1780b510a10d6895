#pragma once

#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale and uselocale are POSIX, not in <clocale>

#include <gtest/gtest.h>

namespace quendravo::testing {

// The line editor decodes and measures characters in C.UTF-8 whatever the
// environment says; so do the tests of its units, on this thread only, from
// set-up to tear-down.
class Utf8Locale : public ::testing::Test {
protected:
    void SetUp() override {
        locale_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        ASSERT_NE(locale_, static_cast<locale_t>(nullptr));
        previous_ = uselocale(locale_);
    }
    void TearDown() override {
        if (locale_ != static_cast<locale_t>(nullptr)) {
            uselocale(previous_);
            freelocale(locale_);
        }
    }

private:
    locale_t locale_ = static_cast<locale_t>(nullptr);
    locale_t previous_ = static_cast<locale_t>(nullptr);
};

}  // namespace quendravo::testing
