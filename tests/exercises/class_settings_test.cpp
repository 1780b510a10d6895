#include "exercises/class_settings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace quendravo {
namespace {

struct InstantsCase {
    std::string_view text;
    std::string link;  // "" when refused
    InstantsRefusal refusal;
    std::string refused;
};

void expectRead(const InstantsRead& read, const InstantsCase& each) {
    EXPECT_EQ(read.refusal, each.refusal) << each.text;
    EXPECT_EQ(read.refused, each.refused) << each.text;
    EXPECT_EQ(instantsText(read.instants), each.link) << each.text;
    if (each.refusal != InstantsRefusal::none) {
        EXPECT_TRUE(read.instants.empty()) << each.text;
    }
}

constexpr InstantsRefusal kNone = InstantsRefusal::none;
constexpr InstantsRefusal kUnread = InstantsRefusal::unreadable;
constexpr InstantsRefusal kEmpty = InstantsRefusal::emptyItem;

TEST(InstantsIn, EveryFormATeacherTypesTakenAsMeantOrRefused) {
    const std::vector<InstantsCase> cases{
        {"0.5\xcf\x84; 1 tau;2e-19 s 3", "0.5\xcf\x84,1\xcf\x84,2e-19s,3s", kNone, ""},
        {"  ", "", kNone, ""},
        {"0.1234567s", "0.123457s", kNone, ""},
        // The comma is a decimal comma, whatever follows the amount.
        {"1,5\xcf\x84", "1.5\xcf\x84", kNone, ""},
        {"1.5\xcf\x84", "1.5\xcf\x84", kNone, ""},
        {"1,5 tau", "1.5\xcf\x84", kNone, ""},
        {"2,5e-19 s", "2.5e-19s", kNone, ""},
        {"0,5\xcf\x84 2\xcf\x84\t3 s", "0.5\xcf\x84,2\xcf\x84,3s", kNone, ""},
        // A comma that may be a separator, or two decimal marks, is never guessed at.
        {"0,5\xcf\x84, 2\xcf\x84", "", kUnread, "0,5\xcf\x84,"},
        {"1\xcf\x84,2\xcf\x84", "", kUnread, "1\xcf\x84,2\xcf\x84"},
        {"1,000.5s", "", kUnread, "1,000.5s"},
        {"1,5,5\xcf\x84", "", kUnread, "1,5,5\xcf\x84"},
        {",1\xcf\x84", "", kUnread, ",1\xcf\x84"},
        {"1,\xcf\x84", "", kUnread, "1,\xcf\x84"},
        // An empty item drops no question silently.
        {"1\xcf\x84;;2\xcf\x84", "", kEmpty, ""},
        {";1\xcf\x84", "", kEmpty, ""},
        {"1\xcf\x84; ;2\xcf\x84", "", kEmpty, ""},
        {"1\xcf\x84;", "", kEmpty, ""},
        {";", "", kEmpty, ""},
        {"1\xcf\x84; 0.5 x", "", kUnread, "x"},
        {"\xcf\x84 2", "", kUnread, "\xcf\x84"},
        {"1e39s", "", kUnread, "1e39s"},
        {"2 s s", "", kUnread, "s"},
        {"1tau\xcf\x84", "", kUnread, "1tau\xcf\x84"},
    };
    for (const InstantsCase& each : cases) {
        expectRead(instantsIn(each.text), each);
    }
}

TEST(InstantsInLink, EveryLinkMadeStillOpensAndAnEmptyItemIsRefused) {
    const std::vector<InstantsCase> cases{
        {"0.5\xcf\x84,1\xcf\x84,2e-19s,3s", "0.5\xcf\x84,1\xcf\x84,2e-19s,3s", kNone, ""},
        {"0.5\xcf\x84;2tau", "0.5\xcf\x84,2\xcf\x84", kNone, ""},
        {"", "", kNone, ""},
        {"1\xcf\x84,,2\xcf\x84", "", kEmpty, ""},
        {",1\xcf\x84", "", kEmpty, ""},
        {",", "", kEmpty, ""},
        // In a link the comma always separated, and still does.
        {"1,5\xcf\x84", "1s,5\xcf\x84", kNone, ""},
        {"0.5\xcf\x84,x", "", kUnread, "x"},
    };
    for (const InstantsCase& each : cases) {
        expectRead(instantsInLink(each.text), each);
    }
}

TEST(InstantsIn, TakesTheFirstHundredAndCountsTheRestInLinearTime) {
    std::string typed;
    std::string linked;
    for (int i = 1; i <= 20000; ++i) {
        typed += std::to_string(i) + " tau ";
        linked += std::to_string(i) + "\xcf\x84,";
    }
    linked.pop_back();
    for (const InstantsRead& read : {instantsIn(typed), instantsInLink(linked)}) {
        EXPECT_EQ(read.refusal, InstantsRefusal::none);
        ASSERT_EQ(read.instants.size(), kMostInstants);
        EXPECT_EQ(read.instants.back().amount, 100.0F);
        EXPECT_EQ(read.left, 20000 - kMostInstants);
    }
    EXPECT_EQ(instantsIn("1 2 3").left, 0U);
}

TEST(InstantsIn, TellsMultiplesOfTauFromSeconds) {
    const InstantsRead read = instantsIn("0.5tau 2e-19");
    ASSERT_EQ(read.instants.size(), 2U);
    EXPECT_EQ(read.instants[0].kind, InstantKind::timeConstants);
    EXPECT_EQ(read.instants[0].amount, 0.5F);
    EXPECT_EQ(read.instants[1].kind, InstantKind::seconds);
    EXPECT_EQ(read.instants[1].amount, 2e-19F);
}

TEST(AskedIn, WholeKeysInTheReportsOrderThenOneDdpForEachInstant) {
    const std::vector<Asked> asked = askedIn("timeConstant,femmaxx,resistance,,femmax,resistance,ddp", 2);
    std::vector<std::string_view> keys(asked.size());
    std::transform(asked.begin(), asked.end(), keys.begin(),
                   [](const Asked& each) { return quantityKey(each.quantity); });
    EXPECT_EQ(keys, (std::vector<std::string_view>{"resistance", "femmax", "timeConstant", "ddp", "ddp"}));
    EXPECT_EQ(asked[3].instant, 0U);
    EXPECT_EQ(asked[4].instant, 1U);
    EXPECT_TRUE(askedIn("", 0).empty());
}

}  // namespace
}  // namespace quendravo
