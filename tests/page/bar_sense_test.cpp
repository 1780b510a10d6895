#include "page/bar_sense.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "page/lab_records.hpp"

namespace quendravo::page {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(InputSense, EachInputOutsidePhysicalSenseAndTheEdgesThatStillHaveIt) {
    struct Case {
        float value;
        InputSense length, speed, resistivity, radius;
    };
    constexpr auto ok = InputSense::physical;
    constexpr auto notPositive = InputSense::notPositive;
    const std::vector<Case> cases{
        {2.0F, ok, ok, InputSense::physical, ok},
        {0.0F, notPositive, ok, notPositive, notPositive},
        {-0.0F, notPositive, ok, notPositive, notPositive},
        {-2.0F, notPositive, ok, notPositive, notPositive},
        {1.7e-8F, ok, ok, ok, ok},
        // Silver's own resistivity is a conductor's; anything below it is none's.
        {1.59e-8F, ok, ok, ok, ok},
        {1.58e-8F, ok, ok, InputSense::belowAnyConductor, ok},
        {2.99e8F, ok, ok, ok, ok},
        {kSpeedOfLight, ok, InputSense::notBelowLight, ok, ok},
        {-kSpeedOfLight, notPositive, InputSense::notBelowLight, notPositive, notPositive},
        {kInfinity, ok, InputSense::notBelowLight, ok, ok},
        // A NaN is a value without meaning, said as such, not one outside sense.
        {kNaN, ok, ok, ok, ok},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(lengthSense(each.value), each.length) << each.value;
        EXPECT_EQ(speedSense(each.value), each.speed) << each.value;
        EXPECT_EQ(resistivitySense(each.value), each.resistivity) << each.value;
        EXPECT_EQ(radiusSense(each.value), each.radius) << each.value;
    }
}

TEST(SenseRecord, NamesTheWarnedInputsAndTheZeroFactor) {
    struct Case {
        BarInputs bar;
        std::string_view record;
    };
    const std::vector<Case> cases{
        {{.magneticField = 0.5F, .speed = 10, .length = 2, .resistivity = 1.7e-8F, .radius = 0.01F},
         R"({"warnings":{},"zeroFactor":""})"},
        {{.magneticField = 0, .speed = 0, .length = -2, .resistivity = 1e-9F, .radius = 0},
         R"({"warnings":{"L":"notPositive","rho":"belowAnyConductor","r":"notPositive"},"zeroFactor":"B"})"},
        {{.magneticField = 0.5F, .speed = 3e8F, .length = 0, .resistivity = -1, .radius = 0.01F},
         R"({"warnings":{"v":"notBelowLight","L":"notPositive","rho":"notPositive"},"zeroFactor":"L"})"},
        // femmax rounds to zero with no factor zero: no factor to blame.
        {{.magneticField = 1e-20F, .speed = 1e-20F, .length = 1e-20F, .resistivity = 1.7e-8F, .radius = 0.01F},
         R"({"warnings":{},"zeroFactor":""})"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(senseRecord(each.bar), each.record);
        EXPECT_NE(evaluationRecord(each.bar).find(std::string(R"("sense":)") + std::string(each.record)),
                  std::string::npos);
    }
}

TEST(InstantRecord, AnInstantBeforeTheStartKeepsTheConsolesReadingAndSaysSo) {
    constexpr BarInputs kCopperBar{
        .magneticField = 0.5F, .speed = 10, .length = 2, .resistivity = 1.7e-8F, .radius = 0.01F};
    const std::string before = instantRecord(kCopperBar, -1e-19F);
    EXPECT_NE(before.find(R"("beforeStart":true)"), std::string::npos) << before;
    EXPECT_NE(before.find(R"("text":"-9.4327")"), std::string::npos) << before;
    for (const float instant : {0.0F, -0.0F, 1e-19F}) {
        EXPECT_NE(instantRecord(kCopperBar, instant).find(R"("beforeStart":false)"), std::string::npos) << instant;
    }
}

}  // namespace
}  // namespace quendravo::page
