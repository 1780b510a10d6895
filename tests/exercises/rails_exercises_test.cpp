#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exercises/class_settings.hpp"
#include "exercises/judging.hpp"
#include "exercises/materials.hpp"
#include "exercises/variant.hpp"
#include "exercises/variant_record.hpp"

namespace quendravo {
namespace {

// Graphite, whose bar's resistance is comparable with R_ext, so that leaving
// either out is a mistake the tolerance sees.
constexpr std::size_t kGraphite = 8;

ClassSettings railsClass(const std::optional<RailsRegime> rails) {
    return ClassSettings{.classCode = "5C-binari",
                         .material = kGraphite,
                         .fieldMayReverse = false,
                         .motionMayReverse = false,
                         .instants = {},
                         .rails = rails};
}

AnswerRead answerOf(const double value) {
    return AnswerRead{
        .value = value, .refusal = Refusal::none, .number = 0.0F, .prefixPowerOfTen = 0, .unitGiven = false};
}

// The bar on rails worked by hand, in double, from the variant's values.
struct ByHand {
    double area, resistance, total, mass, fieldLength, speed, current;
};

ByHand byHand(const Variant& variant) {
    const BarInputs& bar = variant.inputs;
    ByHand hand{};
    hand.area = kPi * static_cast<double>(bar.radius) * static_cast<double>(bar.radius);
    hand.resistance = static_cast<double>(bar.resistivity) * static_cast<double>(bar.length) / hand.area;
    hand.total = hand.resistance + static_cast<double>(variant.externalResistance);
    hand.mass =
        static_cast<double>(kMaterials.at(variant.material).density) * hand.area * static_cast<double>(bar.length);
    hand.fieldLength = static_cast<double>(bar.magneticField) * static_cast<double>(bar.length);
    hand.speed = variant.regime == RailsRegime::pulled
                     ? static_cast<double>(variant.pullingForce) * hand.total / (hand.fieldLength * hand.fieldLength)
                     : static_cast<double>(bar.speed);
    hand.current = hand.fieldLength * hand.speed / hand.total;
    return hand;
}

TEST(RailsVariants, DrawTheResistorAndThePullAfterTheRestSoTheBarsStayTheClasss) {
    const std::vector<Variant> isolated = drawClass(railsClass(std::nullopt), 12);
    const std::vector<Variant> pulled = drawClass(railsClass(RailsRegime::pulled), 12);
    ASSERT_EQ(isolated.size(), 12U);
    ASSERT_EQ(pulled.size(), 12U);
    for (std::size_t i = 0; i < isolated.size(); ++i) {
        const BarInputs& a = isolated[i].inputs;
        const BarInputs& b = pulled[i].inputs;
        EXPECT_EQ(a.magneticField, b.magneticField) << i;
        EXPECT_EQ(a.speed, b.speed) << i;
        EXPECT_EQ(a.radius, b.radius) << i;
        EXPECT_EQ(isolated[i].externalResistance, 0.0F);
        EXPECT_GE(pulled[i].externalResistance, 0.5F);
        EXPECT_LE(pulled[i].externalResistance, 20.0F);
        EXPECT_GE(pulled[i].pullingForce, 0.1F);
        EXPECT_LE(pulled[i].pullingForce, 5.0F);
        EXPECT_EQ(pulled[i].regime, RailsRegime::pulled);
    }
}

TEST(RailsVariants, TheExpectedValuesAreTheFormulasWorkedByHand) {
    for (const RailsRegime regime : {RailsRegime::pushed, RailsRegime::letGo, RailsRegime::pulled}) {
        for (const Variant& variant : drawClass(railsClass(regime), 5)) {
            const ByHand hand = byHand(variant);
            const double squared = hand.fieldLength * hand.fieldLength;
            const std::vector<std::pair<Quantity, double>> cases{
                {Quantity::mass, hand.mass},
                {Quantity::current, hand.current},
                {Quantity::brakingForce, -hand.fieldLength * hand.current},
                {Quantity::power, hand.current * hand.current * hand.total},
                {Quantity::resistorVoltage, hand.current * static_cast<double>(variant.externalResistance)},
                {Quantity::mechanicalTime, hand.mass * hand.total / squared},
                {Quantity::stoppingDistance, hand.speed * hand.mass * hand.total / squared},
                {Quantity::charge, hand.mass * hand.speed / hand.fieldLength},
                {Quantity::heat, 0.5 * hand.mass * hand.speed * hand.speed},
                {Quantity::terminalSpeed, static_cast<double>(variant.pullingForce) * hand.total / squared},
            };
            for (const auto& [quantity, value] : cases) {
                const double expected = expectedValue(variant, Asked{.quantity = quantity, .instant = 0});
                EXPECT_NEAR(expected, value, std::fabs(value) * 1e-5) << quantityKey(quantity) << " " << variant.number;
            }
        }
    }
}

TEST(RailsJudging, NamesEachMistakeByItsValueWorkedByHand) {
    const Variant variant = drawClass(railsClass(RailsRegime::letGo), 3).at(2);
    const ByHand hand = byHand(variant);
    const double external = static_cast<double>(variant.externalResistance);
    const double emf = hand.fieldLength * hand.speed;
    struct Case {
        Quantity quantity;
        double answer;
        Verdict verdict;
    };
    const std::vector<Case> cases{
        {Quantity::current, emf / external, Verdict::externalForTotal},
        {Quantity::current, emf / hand.resistance, Verdict::barForTotal},
        {Quantity::brakingForce, hand.fieldLength * hand.current, Verdict::forceSign},
        {Quantity::power, hand.current * hand.current * external, Verdict::resistorPowerOnly},
        {Quantity::mechanicalTime, hand.mass * hand.total / hand.fieldLength, Verdict::notSquared},
        {Quantity::stoppingDistance, hand.speed * hand.mass * hand.total / hand.fieldLength, Verdict::notSquared},
        {Quantity::mass, hand.mass * 4.0, Verdict::diameter},
        {Quantity::mass, hand.mass / kPi, Verdict::noPi},
        {Quantity::resistorVoltage, -hand.current * external, Verdict::sign},
        {Quantity::charge, hand.mass * hand.speed / hand.fieldLength * 1e3, Verdict::powerOfTen},
        {Quantity::heat, 0.5 * hand.mass * hand.speed * hand.speed, Verdict::ok},
        {Quantity::heat, hand.mass * hand.speed * hand.speed * 0.37, Verdict::wrong},
        // The resistance of a bar of twice the radius is a quarter, carried into the current.
        {Quantity::current, emf / (hand.resistance / 4.0 + external), Verdict::diameter},
    };
    for (const Case& each : cases) {
        const Asked asked{.quantity = each.quantity, .instant = 0};
        EXPECT_EQ(verdictKey(judgeAnswer(variant, asked, answerOf(each.answer), Tolerance::tenthOfPerCent)),
                  verdictKey(each.verdict))
            << quantityKey(each.quantity) << " " << each.answer;
    }
}

TEST(RailsRecords, StateTheResistorThePullAndTheDensityAndNameTheMistakes) {
    const ClassSettings settings = railsClass(RailsRegime::pulled);
    const Variant variant = drawClass(settings, 1).at(0);
    const std::vector<Asked> asked = askedIn("current,brakingForce,terminalSpeed", 0);
    const VariantRecord record = recordOf(variant, settings, asked, Tolerance::onePerCent);
    ASSERT_EQ(record.railsInputs.size(), 3U);
    EXPECT_EQ(record.railsInputs[0].key, "Rext");
    EXPECT_EQ(record.railsInputs[1].key, "F0");
    EXPECT_EQ(record.railsInputs[2].key, "d");
    EXPECT_EQ(record.railsInputs[2].stated.text, "2200");
    ASSERT_EQ(record.answers.size(), 3U);
    EXPECT_EQ(record.answers[0].key, "terminalSpeed");
    EXPECT_EQ(record.answers[0].unit, "m/s");
    EXPECT_EQ(record.answers[2].key, "brakingForce");
    EXPECT_EQ(record.answers[2].unit, "N");
    const std::vector<MistakeRecord>& force = record.answers[2].mistakes;
    EXPECT_EQ(verdictKey(force.at(0).verdict), "force-sign");
    // Its sign's value repeats force-sign's, and is left out.
    EXPECT_TRUE(
        std::none_of(force.begin(), force.end(), [](const MistakeRecord& m) { return m.verdict == Verdict::sign; }));
    // The isolated bar's class states none of them.
    const ClassSettings isolated = railsClass(std::nullopt);
    EXPECT_TRUE(recordOf(drawClass(isolated, 1).at(0), isolated, askedIn("femmax", 0), Tolerance::onePerCent)
                    .railsInputs.empty());
}

}  // namespace
}  // namespace quendravo
