/*
 * Checks the bar model numerically: a BarInputs goes through computeBarQuantities, and the
 * resulting BarQuantities either is compared field by field or feeds timeConstantOf, chargingOf
 * and ddpAt. Two kinds of comparison are mixed: printed text, which tolerates errors below the
 * sixth digit, and float equality or bit patterns, which tolerate none. The later tests walk the
 * charging curve from before the start until it reaches femmax, for bars of either sign, and then
 * feed it bars whose quantities are zero, infinite or NaN.
 */
#include "model/bar_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "model/bits_as.hpp"

namespace quendravo {
namespace {

// The report shows each value as the output stream writes a float by
// default, so that is the form in which the digits are checked.
std::string printed(const float value) {
    // A new stream for each call keeps the default precision of six significant digits, with
    // trailing zeros dropped, so 10.0F gives "10" and negative zero gives "-0".
    std::ostringstream text;
    text << value;
    return text.str();
}

// With every input 1, the base area is pi and femmax is 1. Speed 1 also makes the distance and the
// time to ddpmax the same number, so a mix-up of the two shows up in the copper bar, whose speed
// is 10.
constexpr BarInputs kUnitBar{.magneticField = 1, .speed = 1, .length = 1, .resistivity = 1, .radius = 1};
// Femmax is 0.5 * 10 * 2 = 10. Many expectations below are worked from these values, so changing
// one means recomputing them all.
constexpr BarInputs kCopperBar{
    .magneticField = 0.5F, .speed = 10, .length = 2, .resistivity = 1.7e-8F, .radius = 0.01F};

// Inputs with the expected digits as text. In each row the time is 4.6 times resistance *
// capacitance, for copper 4.6 * 1.50518e-19 = 6.92383e-19, and the distance is that time
// multiplied by the speed.
struct ReportCase {
    const char* name;
    BarInputs inputs;
    const char* baseArea;
    const char* resistance;
    const char* femmax;
    const char* capacitance;
    const char* distanceToDdpMax;
    const char* timeToDdpMax;
};

// The last three rows come out one digit different when the intermediates
// are held in double instead of extended precision; their digits were
// checked against exact rational arithmetic rounded to a 64-bit significand.
const ReportCase kReportCases[] = {
    {"unit", kUnitBar, "3.14159", "0.31831", "1", "2.78157e-11", "4.07284e-11", "4.07284e-11"},
    {"copper", kCopperBar, "0.000314159", "0.000108225", "10", "1.39078e-15", "6.92383e-18", "6.92383e-19"},
    {"extended 11.71",
     {1, 1, 11.71F, 1.72572836e-08F, 0.01F},
     "0.000314159",
     "0.00064325",
     "11.71",
     "2.37538e-16",
     "7.02862e-19",
     "7.02862e-19"},
    {"extended 20.88",
     {1, 1, 20.88F, 1.43810697e-08F, 0.01F},
     "0.000314159",
     "0.00095581",
     "20.88",
     "1.33217e-16",
     "5.85718e-19",
     "5.85718e-19"},
    {"extended 24.67",
     {1, 1, 24.67F, 1.05461178e-08F, 0.01F},
     "0.000314159",
     "0.000828155",
     "24.67",
     "1.12751e-16",
     "4.29526e-19",
     "4.29526e-19"},
};

TEST(BarQuantities, ReportDigits) {
    for (const ReportCase& c : kReportCases) {
        SCOPED_TRACE(c.name);
        const BarQuantities bar = computeBarQuantities(c.inputs);
        // The left side is a std::string, so the text is compared, not the pointers.
        EXPECT_EQ(printed(bar.baseArea), c.baseArea);
        EXPECT_EQ(printed(bar.resistance), c.resistance);
        EXPECT_EQ(printed(bar.femmax), c.femmax);
        EXPECT_EQ(printed(bar.capacitance), c.capacitance);
        EXPECT_EQ(printed(bar.distanceToDdpMax), c.distanceToDdpMax);
        EXPECT_EQ(printed(bar.timeToDdpMax), c.timeToDdpMax);
    }
}

// The force is 1.6e-19 * speed 10 * field 0.5 = 8e-19, and the induced field is femmax 10 over
// length 2 = 5.
TEST(BarQuantities, ForceOnOneChargeIsStoredOnTheWay) {
    const BarQuantities bar = computeBarQuantities(kCopperBar);
    EXPECT_EQ(printed(bar.chargeForce), "8e-19");
    EXPECT_EQ(bar.inducedField, 5.0F);
    // Two 24-bit significands multiply exactly in double, so the cast does the one rounding and
    // the comparison can be exact.
    EXPECT_EQ(bar.radiusSquared, static_cast<float>(0.01F * static_cast<double>(0.01F)));
}

// Length and base area cancel in resistance * capacitance, which leaves resistivity * 8.854e-12;
// with resistivity 1 the constant itself is printed.
TEST(BarQuantities, TimeConstantDependsOnlyOnTheMaterial) {
    const BarQuantities bar = computeBarQuantities(kUnitBar);
    EXPECT_EQ(printed(bar.resistance * bar.capacitance), "8.854e-12");
}

// The radius enters these four fields through its square, so its sign must vanish without changing
// a single bit; hence exact equality.
TEST(BarQuantities, NegativeRadiusGivesTheSameBar) {
    BarInputs negative = kCopperBar;
    negative.radius = -kCopperBar.radius;
    const BarQuantities expected = computeBarQuantities(kCopperBar);
    const BarQuantities bar = computeBarQuantities(negative);
    EXPECT_EQ(bar.radiusSquared, expected.radiusSquared);
    EXPECT_EQ(bar.baseArea, expected.baseArea);
    EXPECT_EQ(bar.resistance, expected.resistance);
    EXPECT_EQ(bar.capacitance, expected.capacitance);
}

// Femmax, the force and the induced field follow the sign of the field. The capacitance is a
// quotient whose two halves both change sign, so it stays positive.
TEST(BarQuantities, SignsPassThroughUnchanged) {
    BarInputs reversedField = kCopperBar;
    reversedField.magneticField = -0.5F;
    const BarQuantities bar = computeBarQuantities(reversedField);
    EXPECT_EQ(printed(bar.femmax), "-10");
    EXPECT_EQ(printed(bar.chargeForce), "-8e-19");
    EXPECT_EQ(printed(bar.inducedField), "-5");
    EXPECT_EQ(printed(bar.capacitance), "1.39078e-15");
}

TEST(BarQuantities, DegenerateInputsGiveInfinitiesAndNaNs) {
    BarInputs noRadius = kCopperBar;
    noRadius.radius = 0;
    // The zero base area divides the resistance up to positive infinity and brings the capacitance
    // to zero, and the time multiplies the two. Nothing is rejected or replaced on the way.
    const BarQuantities flat = computeBarQuantities(noRadius);
    EXPECT_EQ(flat.baseArea, 0.0F);
    EXPECT_TRUE(std::isinf(flat.resistance) && flat.resistance > 0);
    EXPECT_EQ(flat.capacitance, 0.0F);
    EXPECT_TRUE(std::isnan(flat.timeToDdpMax));  // infinity times zero

    BarInputs noField = kCopperBar;
    noField.magneticField = 0;
    const BarQuantities still = computeBarQuantities(noField);
    EXPECT_EQ(still.femmax, 0.0F);
    EXPECT_TRUE(std::isnan(still.capacitance));  // zero over zero
    EXPECT_TRUE(std::isnan(still.distanceToDdpMax));

    // Already the product of two inputs, 1e60, is far above the largest float, about 3.4e38, so
    // the stored results must become infinities.
    const BarInputs huge{
        .magneticField = 1e30F, .speed = 1e30F, .length = 1e30F, .resistivity = 1e30F, .radius = 1e30F};
    const BarQuantities giant = computeBarQuantities(huge);
    EXPECT_TRUE(std::isinf(giant.radiusSquared));
    EXPECT_TRUE(std::isinf(giant.femmax));
    EXPECT_TRUE(std::isinf(giant.chargeForce) || std::isinf(giant.inducedField));
}

TEST(BarQuantities, TimeConstantIsTheProductRoundedOnce) {
    EXPECT_EQ(printed(timeConstantOf(computeBarQuantities(kCopperBar))), "1.50518e-19");
    EXPECT_EQ(printed(timeConstantOf(computeBarQuantities(kUnitBar))), "8.854e-12");
    // Rounded once: the product of the two stored floats, not a float times a float.
    const BarQuantities bar = computeBarQuantities(kCopperBar);
    // The double product of two floats is exact, so the cast is the one place where rounding
    // happens.
    EXPECT_EQ(timeConstantOf(bar), static_cast<float>(static_cast<double>(bar.resistance) * bar.capacitance));
}

// The two checks above that restate the formula, as the bits it gives: the
// digits of the report show six figures, these every bit.
TEST(BarQuantities, SquareAndTimeConstantBits) {
    const BarQuantities copper = computeBarQuantities(kCopperBar);
    EXPECT_EQ(bitsAs<std::uint32_t>(copper.radiusSquared), 0x38D1B717U);                            // 9.99999975e-05
    EXPECT_EQ(bitsAs<std::uint32_t>(timeConstantOf(copper)), 0x2031B345U);                          // 1.50517985e-19
    EXPECT_EQ(bitsAs<std::uint32_t>(timeConstantOf(computeBarQuantities(kUnitBar))), 0x2D1BC2DFU);  // 8.854e-12
}

// The first check is exact: distanceCovered must round just as computeBarQuantities does, or the
// distance reached at timeToDdpMax would differ from the stored one.
TEST(BarQuantities, DistanceCoveredReachesTheDistanceToDdpMax) {
    const BarQuantities bar = computeBarQuantities(kCopperBar);
    EXPECT_EQ(distanceCovered(kCopperBar, bar.timeToDdpMax), bar.distanceToDdpMax);
    EXPECT_EQ(printed(distanceCovered(kCopperBar, 1.5e-19F)), "1.5e-18");
    EXPECT_EQ(distanceCovered(kCopperBar, 0.0F), 0.0F);
}

// The unnamed initialisers follow the order field, speed, length, resistivity, radius. Zero femmax
// takes precedence over NaN: the zero field bar has a NaN capacitance, yet counts as noForce and
// not noValue. In the infinite time row the resistance, about 6e41, overflows; in the negative
// time row the resistivity's sign carries over to the time.
TEST(BarQuantities, HowTheEndsChargeDecidesTheCurve) {
    struct ChargingCase {
        const char* name;
        BarInputs inputs;
        Charging charging;
    };
    const ChargingCase cases[] = {
        {"copper", kCopperBar, Charging::alongCurve},
        {"unit", kUnitBar, Charging::alongCurve},
        {"reversed field", {-0.5F, 10, 2, 1.7e-8F, 0.01F}, Charging::alongCurve},
        {"reversed speed", {0.5F, -10, 2, 1.7e-8F, 0.01F}, Charging::alongCurve},
        {"negative length", {0.5F, 10, -2, 1.7e-8F, 0.01F}, Charging::alongCurve},
        {"zero field", {0, 10, 2, 1.7e-8F, 0.01F}, Charging::noForce},
        {"zero speed", {0.5F, 0, 2, 1.7e-8F, 0.01F}, Charging::noForce},
        {"zero length", {0.5F, 10, 0, 1.7e-8F, 0.01F}, Charging::noForce},
        {"zero radius", {0.5F, 10, 2, 1.7e-8F, 0}, Charging::noValue},
        {"nan", {0.5F, 10, 2, std::nanf(""), 0.01F}, Charging::noValue},
        {"nan field", {std::nanf(""), 10, 2, 1.7e-8F, 0.01F}, Charging::noValue},
        {"overflow", {1e30F, 1e30F, 1e30F, 1e30F, 1e30F}, Charging::noValue},
        {"infinite time", {0.5F, 10, 2, 1e38F, 0.01F}, Charging::noFiniteTime},
        {"negative time", {0.5F, 10, 2, -1.7e-8F, 0.01F}, Charging::noFiniteTime},
    };
    for (const ChargingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Charging charging = chargingOf(computeBarQuantities(c.inputs));
        EXPECT_EQ(charging, c.charging);
        // The predicate must hold for alongCurve and for no other outcome in the table.
        EXPECT_EQ(hasChargingCurve(charging), c.charging == Charging::alongCurve);
    }
}

// A reversed field, motion or length swaps which end is positive and nothing
// else: every reading, clamped or not, is the positive bar's with its sign
// changed, up to and past the instant the curve reaches femmax.
TEST(DdpAt, AReversedBarChargesAlongTheMirroredCurve) {
    const BarQuantities positive = computeBarQuantities(kCopperBar);
    for (const BarInputs& inputs : {BarInputs{-0.5F, 10, 2, 1.7e-8F, 0.01F}, BarInputs{0.5F, -10, 2, 1.7e-8F, 0.01F},
                                    BarInputs{0.5F, 10, -2, 1.7e-8F, 0.01F}}) {
        const BarQuantities reversed = computeBarQuantities(inputs);
        // A fatal check, since the mirrored readings mean nothing if the two limits differ.
        ASSERT_EQ(reversed.femmax, -positive.femmax);
        constexpr int kSteps = 200;
        bool reachedFemmax = false;
        for (int i = -kSteps / 10; i <= kSteps; ++i) {
            // Runs from -0.5 to 5 times timeToDdpMax. For copper the end is about 3.46e-18, beyond
            // the 2.54e-18 or so where the single reaches femmax.
            const float instant = positive.timeToDdpMax * 5.0F * static_cast<float>(i) / kSteps;
            SCOPED_TRACE(instant);
            const DdpReading expected = ddpAt(positive, instant);
            const DdpReading reading = ddpAt(reversed, instant);
            EXPECT_EQ(reading.value, -expected.value);
            EXPECT_EQ(reading.clamped, expected.clamped);
            reachedFemmax = reachedFemmax || reading.clamped;
        }
        // Guards the loop itself: without a clamped step, a shorter range would pass without
        // testing the clamp.
        EXPECT_TRUE(reachedFemmax);
    }
}

// The flag is checked apart from the text because six digits cannot tell a value just below femmax
// from femmax.
struct ReadingCase {
    const char* name;
    BarInputs inputs;
    float instant;
    const char* value;
    bool clamped;
};

constexpr BarInputs kReversedCopperBar{
    .magneticField = -0.5F, .speed = 10, .length = 2, .resistivity = 1.7e-8F, .radius = 0.01F};

// Values follow femmax * (1 - exp(-instant / time constant)). Copper at 1e-19 has the exponent
// -0.66437, so 10 * (1 - 0.514596) = 4.85404. Passing timeToDdpMax does not clamp: copper at 1e-18
// is later than 6.92383e-19 and still reads 9.98698. Before the start the exponential exceeds 1,
// so the sign is opposite to femmax.
const ReadingCase kReadingCases[] = {
    {"start", kUnitBar, 0.0F, "0", false},
    {"unit 1e-12", kUnitBar, 1e-12F, "0.106799", false},
    {"unit one time constant", kUnitBar, 8.854e-12F, "0.632121", false},
    {"unit 1e-10", kUnitBar, 1e-10F, "0.999988", false},
    {"unit 1e-9", kUnitBar, 1e-9F, "1", true},
    {"copper 1e-19", kCopperBar, 1e-19F, "4.85404", false},
    {"copper 6.9e-19", kCopperBar, 6.9e-19F, "9.89788", false},
    {"copper 1e-18", kCopperBar, 1e-18F, "9.98698", false},
    {"copper 1", kCopperBar, 1.0F, "10", true},
    {"copper before the start", kCopperBar, -1e-19F, "-9.4327", false},
    {"reversed field at 0", kReversedCopperBar, 0.0F, "-0", false},
    {"reversed field 1e-19", kReversedCopperBar, 1e-19F, "-4.85404", false},
    {"reversed field 6.9e-19", kReversedCopperBar, 6.9e-19F, "-9.89788", false},
    {"reversed field 1e-18", kReversedCopperBar, 1e-18F, "-9.98698", false},
    {"reversed field 1", kReversedCopperBar, 1.0F, "-10", true},
    {"reversed field before the start", kReversedCopperBar, -1e-19F, "9.4327", false},
    // Either side of the first instant whose computed single is femmax itself
    // (2.5375341e-18): just above it, unclamped though it prints as femmax.
    {"reversed field just before femmax", kReversedCopperBar, 2.5e-18F, "-10", false},
    {"reversed field where the curve reaches femmax", kReversedCopperBar, 2.6e-18F, "-10", true},
};

TEST(DdpAt, ReadingsAlongTheChargingCurve) {
    for (const ReadingCase& c : kReadingCases) {
        SCOPED_TRACE(c.name);
        const DdpReading reading = ddpAt(computeBarQuantities(c.inputs), c.instant);
        EXPECT_EQ(printed(reading.value), c.value);
        EXPECT_EQ(reading.clamped, c.clamped);
    }
}

TEST(DdpAt, ClampedReadingIsFemmaxItself) {
    const BarQuantities bar = computeBarQuantities(kCopperBar);
    const DdpReading reading = ddpAt(bar, 1.0F);
    EXPECT_TRUE(reading.clamped);
    // Exact equality: a clamped reading carries the stored femmax, not a neighbouring float.
    EXPECT_EQ(reading.value, bar.femmax);
}

TEST(DdpAt, DegenerateBarsNeverClampOnNaN) {
    BarInputs noField = kCopperBar;
    noField.magneticField = 0;
    const DdpReading undefined = ddpAt(computeBarQuantities(noField), 1e-19F);
    EXPECT_TRUE(std::isnan(undefined.value));
    EXPECT_FALSE(undefined.clamped);
    // The capacitance is 0/0, a NaN with the sign bit set; the exponent
    // changes that sign last, so the reading prints as "nan", not "-nan".
    EXPECT_EQ(printed(undefined.value), "nan");

    // A zero time constant: at the start zero over zero, later the curve is
    // already at femmax.
    BarQuantities instantaneous = computeBarQuantities(kCopperBar);
    // The other fields keep their copper values, so the outcomes below show that ddpAt takes its
    // time constant from resistance and capacitance, not from timeToDdpMax.
    instantaneous.capacitance = 0;
    EXPECT_FALSE(ddpAt(instantaneous, 0.0F).clamped);
    EXPECT_TRUE(std::isnan(ddpAt(instantaneous, 0.0F).value));
    EXPECT_TRUE(ddpAt(instantaneous, 1e-30F).clamped);

    // Long before the start the power overflows single precision.
    const DdpReading overflow = ddpAt(computeBarQuantities(kUnitBar), -1e-9F);
    // -1e-9 / 8.854e-12 is about -113, and exp(113) is near 1e49, beyond a float. The reading is
    // then minus infinity, with the sign opposite to femmax, so it must not count as having
    // reached it.
    EXPECT_TRUE(std::isinf(overflow.value) && overflow.value < 0);
    EXPECT_FALSE(overflow.clamped);
}

}  // namespace
}  // namespace quendravo
