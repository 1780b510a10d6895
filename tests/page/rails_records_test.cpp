/*
 * Checks the JSON records written about a bar on rails that is pushed, let go or pulled, and the
 * exercise records built on them. The evaluation and moment tests turn a BarInputs into
 * RailsInputs, ask for a record and search its text for fragments instead of parsing it, so they
 * depend on the order of members and on there being no spaces. Numbers are read back from the text
 * the record shows, through textOf.
 */
#include "page/rails_records.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/materials.hpp"
#include "page/exercise_records.hpp"

namespace quendravo::page {
namespace {

// Field and speed are both positive, so a test that needs the opposite sense or a still bar
// changes one member of a copy.
constexpr BarInputs kCopperBar{
    .magneticField = 0.5F, .speed = 10, .length = 2, .resistivity = 1.7e-8F, .radius = 0.01F};

// The text of the member `name` of the quantity record at `json`'s first
// member of that name.
std::string textOf(const std::string& json, const std::string_view name) {
    // The key takes in the opening of a quantity record, so a member of the same name that holds
    // something else, such as the curve under "speed", is passed over.
    const std::string key = R"(")" + std::string(name) + R"(":{"value":)";
    const std::size_t at = json.find(key);
    if (at == std::string::npos) {
        // Fails a comparison legibly, and makes std::stof throw where a number was wanted.
        return "missing";
    }
    constexpr std::string_view kText = R"("text":")";
    const std::size_t text = json.find(kText, at) + kText.size();
    // The text runs to the next quote, which holds as long as it contains no escaped one.
    return json.substr(text, json.find('"', text) - text);
}

TEST(DensityMaterial, TheMaterialOfThatResistivityElseTheNearestOnTheSlidersScale) {
    struct Case {
        float resistivity;
        std::string_view material;
    };
    // The first two rows are resistivities of listed materials, the next three take the nearest,
    // also past both ends of the list. Zero, a negative value, NaN and infinity have no place on
    // such a scale and are expected to give copper.
    const std::vector<Case> cases{
        {1.7e-8F, "rame"},
        {1.1e-6F, "nicromo"},
        {2.6e-8F, "alluminio"},
        {1e-3F, "grafite"},
        {1e-12F, "argento"},
        {0.0F, "rame"},
        {-1.7e-8F, "rame"},
        {std::numeric_limits<float>::quiet_NaN(), "rame"},
        {std::numeric_limits<float>::infinity(), "rame"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(kMaterials.at(densityMaterialFor(each.resistivity)).name, each.material) << each.resistivity;
    }
    // The density of the material found must reach the inputs: 8960 for copper.
    EXPECT_EQ(railsInputsOf(kCopperBar, 1, 0, RailsRegime::pushed).density, 8960.0F);
}

TEST(RailsEvaluationRecord, TheCurrentsSenseFollowsTheSignsOfBAndV) {
    // B into the sheet and v to the right: the flux grows, the current goes
    // anticlockwise to oppose it; each sign reversed turns it round.
    struct Case {
        float field;
        float speed;
        std::string_view sense;
    };
    // The sense goes by the sign of the product of field and speed, so two minus signs give the
    // same sense as two plus signs; a zero product gives none.
    const std::array cases{
        Case{0.5F, 10, R"("sense":"anticlockwise")"}, Case{-0.5F, 10, R"("sense":"clockwise")"},
        Case{0.5F, -10, R"("sense":"clockwise")"},    Case{-0.5F, -10, R"("sense":"anticlockwise")"},
        Case{0.0F, 10, R"("sense":"none")"},
    };
    for (const Case& each : cases) {
        BarInputs bar = kCopperBar;
        bar.magneticField = each.field;
        bar.speed = each.speed;
        const std::string record = railsEvaluationRecord(railsInputsOf(bar, 1, 0, RailsRegime::pushed));
        EXPECT_NE(record.find(each.sense), std::string::npos) << each.field << " " << each.speed;
    }
}

TEST(RailsEvaluationRecord, TheCurvesMarkTheMechanicalTimeAt63PerCentOfTheWay) {
    for (const RailsRegime regime : {RailsRegime::letGo, RailsRegime::pulled}) {
        const std::string record = railsEvaluationRecord(railsInputsOf(kCopperBar, 1, 2, regime));
        // "timeBits" marks the curve; a quantity record of the same name opens with "value".
        const std::size_t speed = record.find(R"("speed":{"timeBits")");
        ASSERT_NE(speed, std::string::npos) << record;
        // After one time constant an exponential has covered 1 - 1/e of its way, 63.2121 per cent.
        // The search for "tau" starts at the speed curve so as not to find an earlier one.
        EXPECT_EQ(textOf(record.substr(record.find("\"tau\":", speed)), "percent"), "63.2121");
        EXPECT_NE(record.find(R"("current":{"timeBits")"), std::string::npos);
    }
    // Nothing brakes a bar in no field: no curves.
    BarInputs still = kCopperBar;
    still.magneticField = 0;
    const std::string none = railsEvaluationRecord(railsInputsOf(still, 1, 2, RailsRegime::letGo));
    EXPECT_NE(none.find(R"("curves":{"speed":null,"current":null})"), std::string::npos) << none;
}

TEST(RailsMomentRecord, LetGoTheEnergiesAddToTheKineticEnergyItStartedWith) {
    const RailsInputs inputs = railsInputsOf(kCopperBar, 1, 0, RailsRegime::letGo);
    const std::string report = railsEvaluationRecord(inputs);
    const float start = std::stof(textOf(report, "kineticEnergy"));
    for (const float time : {0.0F, 0.5F, 3.0F, 60.0F}) {
        const std::string moment = railsMomentRecord(inputs, time);
        // Cut from "energies" on, so that the three names are looked up there and not in an
        // earlier member.
        const std::string energies = moment.substr(moment.find("\"energies\""));
        const float sum = std::stof(textOf(energies, "kinetic")) + std::stof(textOf(energies, "heatResistor")) +
                          std::stof(textOf(energies, "heatBar"));
        // The terms are read from rounded texts, so the sum can only agree within a relative
        // margin, here 1e-5 of the starting energy.
        EXPECT_NEAR(sum, start, start * 1e-5F) << time;
    }
}

TEST(RailsMomentRecord, AZeroIsWrittenWithoutASign) {
    // At the start a bar pulled backwards, or let go or pushed backwards,
    // has covered no way and, pulled, has no speed yet: their zeros carry the
    // sign of F0 or v, which the page does not write.
    BarInputs backwards = kCopperBar;
    backwards.speed = -10;
    const std::vector<RailsInputs> cases{
        railsInputsOf(kCopperBar, 1, -2, RailsRegime::pulled),
        railsInputsOf(backwards, 1, 0, RailsRegime::letGo),
        railsInputsOf(backwards, 1, 0, RailsRegime::pushed),
    };
    for (const RailsInputs& inputs : cases) {
        const std::string moment = railsMomentRecord(inputs, 0);
        EXPECT_EQ(textOf(moment, "distance"), "0") << moment;
        // The closing quote belongs to the pattern: "-0.5" is a proper value and does not match.
        // The whole record is searched, not the distance alone.
        EXPECT_EQ(moment.find(R"("text":"-0")"), std::string::npos) << moment;
    }
    // Speed and current are checked for the pulled bar only, as the other two start at a speed of
    // -10.
    const std::string pulled = railsMomentRecord(cases.front(), 0);
    EXPECT_EQ(textOf(pulled, "speed"), "0") << pulled;
    EXPECT_EQ(textOf(pulled, "current"), "0") << pulled;
}

TEST(RailsExerciseRecords, CarryTheRegimeTheStatedValuesAndNoShortCode) {
    // Regime 2 comes out as "pulled" below, and "current" among the quantities asked is what makes
    // this an exercise on rails.
    const PageSettings rails{.code = "4B",
                             .material = 1,
                             .reversals = 0,
                             .instants = "",
                             .asked = "current,femmax",
                             .tolerance = 1,
                             .regime = 2};
    const std::string record = variantRecord(rails, 1);
    EXPECT_NE(record.find(R"("key":"Rext")"), std::string::npos) << record;
    EXPECT_NE(record.find(R"("key":"F0")"), std::string::npos);
    EXPECT_NE(record.find(R"("regime":"pulled")"), std::string::npos);
    EXPECT_EQ(record.find(R"("railsWorked":null)"), std::string::npos);
    // No short code is given for a rails exercise; the record names the reason under "outside".
    EXPECT_EQ(shortCodesRecord(rails, 2), R"({"codes":[],"outside":["rails"]})");
    // The isolated bar's class, given a regime, is as it was: none of the rails in it.
    PageSettings isolated = rails;
    // Leaving "current" out is the only change: regime stays 2, yet the record must show it empty.
    isolated.asked = "femmax";
    const std::string plain = variantRecord(isolated, 1);
    EXPECT_EQ(plain.find(R"("key":"Rext")"), std::string::npos);
    EXPECT_NE(plain.find(R"("railsWorked":null,"regime":"")"), std::string::npos) << plain;
}

}  // namespace
}  // namespace quendravo::page
