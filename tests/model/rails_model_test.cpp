#include "model/rails_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/bits_as.hpp"

namespace quendravo {
namespace {

std::string printed(const float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// A copper bar 0.5 m long of radius 1 mm on rails closed by 0.1 ohm, across
// 0.5 T, at 2 m/s, pulled (when pulled) by 0.1 N.
constexpr BarInputs kCopperBar{
    .magneticField = 0.5F, .speed = 2, .length = 0.5F, .resistivity = 1.7e-8F, .radius = 0.001F};

constexpr RailsInputs railsOf(const BarInputs& bar, const RailsRegime regime) {
    return RailsInputs{.bar = bar, .externalResistance = 0.1F, .density = 8960, .pullingForce = 0.1F, .regime = regime};
}

// Relative difference, in single-precision last places (2^-23 of the larger).
float placesApart(const float value, const float expected) {
    const float scale = std::fmax(std::fabs(value), std::fabs(expected));
    return scale == 0.0F ? 0.0F : std::fabs(value - expected) / scale * 0x1p23F;
}

// Pushed at 2 m/s:
//   A = pi (1e-3)^2 = 3.14159e-6 m^2; R = 1.7e-8 * 0.5 / A = 2.70563e-3 ohm
//   R_tot = 0.1 + 0.00270563 = 0.102706 ohm; femmax = 0.5 * 0.5 * 2 = 0.5 V
//   I = 0.5 / 0.102706 = 4.86828 A; F = B I L = 0.5 * 4.86828 * 0.5 = 1.21707 N
//   P = I^2 R_tot = 23.6001 * 0.102706 = 2.43414 W, of which I^2 R_ext =
//   2.37002 W in the resistor and I^2 R = 0.064124 W in the bar;
//   V_R = 4.86828 * 0.1 = 0.486828 V.
// Let go at 2 m/s, the same bar:
//   m = 8960 * 3.14159e-6 * 0.5 = 0.0140743 kg
//   tau_m = m R_tot / (B L)^2 = 0.0140743 * 0.102706 / 0.0625 = 0.0231282 s
//   distance v0 tau_m = 0.0462564 m; charge m v0 / (B L) = 0.112595 C
//   heat 1/2 m v0^2 = 0.0281487 J, R_ext / R_tot = 0.973656 of it in the
//   resistor (0.0274071 J), the rest in the bar (0.000741537 J).
// Pulled by 0.1 N from rest:
//   v_t = F0 R_tot / (B L)^2 = 0.1 * 0.102706 / 0.0625 = 0.164329 m/s,
//   where I = F0 / (B L) = 0.4 A and the braking force is -F0.
// The digits were also worked in decimal arithmetic to 50 digits, each
// rounded to single precision where the model stores it.
struct QuantitiesCase {
    RailsRegime regime;
    const char* speed;
    const char* current;
    const char* brakingForce;
    const char* power;
    const char* resistorPower;
    const char* barPower;
    const char* resistorVoltage;
};

TEST(RailsQuantities, HandWorkedValues) {
    const RailsQuantities pushed = computeRailsQuantities(railsOf(kCopperBar, RailsRegime::pushed));
    EXPECT_EQ(printed(pushed.bar.resistance), "0.00270563");
    EXPECT_EQ(printed(pushed.totalResistance), "0.102706");
    EXPECT_EQ(printed(pushed.mass), "0.0140743");
    EXPECT_EQ(printed(pushed.mechanicalTime), "0.0231282");
    EXPECT_EQ(printed(pushed.terminalSpeed), "0.164329");
    EXPECT_EQ(printed(pushed.startAcceleration), "7.10513");
    EXPECT_EQ(printed(pushed.stoppingDistance), "0.0462564");
    EXPECT_EQ(printed(pushed.charge), "0.112595");
    EXPECT_EQ(printed(pushed.heat), "0.0281487");
    EXPECT_EQ(printed(pushed.heatResistor), "0.0274071");
    EXPECT_EQ(printed(pushed.heatBar), "0.000741537");
    EXPECT_EQ(pushed.emf, pushed.bar.femmax);

    const QuantitiesCase cases[] = {
        {RailsRegime::pushed, "2", "4.86828", "-1.21707", "2.43414", "2.37002", "0.064124", "0.486828"},
        {RailsRegime::letGo, "2", "4.86828", "-1.21707", "2.43414", "2.37002", "0.064124", "0.486828"},
        {RailsRegime::pulled, "0.164329", "0.4", "-0.1", "0.0164329", "0.016", "0.000432901", "0.04"},
    };
    for (const QuantitiesCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.regime));
        const RailsQuantities rails = computeRailsQuantities(railsOf(kCopperBar, c.regime));
        EXPECT_EQ(printed(rails.speed), c.speed);
        EXPECT_EQ(printed(rails.current), c.current);
        EXPECT_EQ(printed(rails.brakingForce), c.brakingForce);
        EXPECT_EQ(rails.pushingForce, -rails.brakingForce);
        EXPECT_EQ(printed(rails.power), c.power);
        EXPECT_EQ(printed(rails.resistorPower), c.resistorPower);
        EXPECT_EQ(printed(rails.barPower), c.barPower);
        EXPECT_EQ(printed(rails.resistorVoltage), c.resistorVoltage);
    }
}

struct InstantCase {
    RailsRegime regime;
    float timeConstants;
    const char* speed;
    const char* distance;
    const char* kinetic;
    const char* heatResistor;
    const char* heatBar;
};

// Let go: v(tau_m) = v0 / e = 0.735759 m/s, x(tau_m) = v0 tau_m (1 - 1/e) =
// 0.0292396 m. Pulled: v(tau_m) = v_t (1 - 1/e) = 0.103876 m/s, x(tau_m) =
// v_t tau_m / e = 0.00139818 m, the heat m v_t^2 (1 - 2 (1 - 1/e) + (1 -
// 1/e^2) / 2) = 6.38853e-05 J. Instants are in mechanical times, the first
// the stored tau_m itself, where the exponential's argument is exactly 1.
TEST(RailsMotion, HandWorkedInstants) {
    const InstantCase cases[] = {
        {RailsRegime::letGo, 1, "0.735759", "0.0292396", "0.00380951", "0.023698", "0.000641181"},
        {RailsRegime::letGo, 3, "0.0995741", "0.0439535", "6.97736e-05", "0.0273392", "0.000739699"},
        {RailsRegime::pulled, 1, "0.103876", "0.00139818", "7.59323e-05", "6.22024e-05", "1.68297e-06"},
        {RailsRegime::pulled, 3, "0.156148", "0.0077905", "0.000171581", "0.000591466", "1.60029e-05"},
        {RailsRegime::pushed, 1, "2", "0.0462564", "0.0281487", "0.0548143", "0.00148307"},
    };
    for (const InstantCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.regime) << " at " << c.timeConstants);
        const RailsQuantities rails = computeRailsQuantities(railsOf(kCopperBar, c.regime));
        const float instant = c.timeConstants * rails.mechanicalTime;
        EXPECT_EQ(printed(railsSpeedAt(rails, instant)), c.speed);
        EXPECT_EQ(printed(railsDistanceAt(rails, instant)), c.distance);
        const RailsEnergies energies = railsEnergiesAt(rails, instant);
        EXPECT_EQ(printed(energies.kinetic), c.kinetic);
        EXPECT_EQ(printed(energies.heatResistor), c.heatResistor);
        EXPECT_EQ(printed(energies.heatBar), c.heatBar);
    }
}

// Bars of other sizes, materials and signs, for the identities.
const RailsInputs kVariedRails[] = {
    railsOf(kCopperBar, RailsRegime::pushed),
    {{1.2F, -7.5F, 0.25F, 2.65e-8F, 0.004F}, 3.3F, 2700, 0.02F, RailsRegime::pushed},
    {{-0.05F, 0.3F, 1.5F, 1.1e-6F, 0.0005F}, 0.0F, 8400, 2e-4F, RailsRegime::letGo},
    {{-2.0F, -40.0F, 0.1F, 3.5e-5F, 0.01F}, 1e3F, 2200, 5.0F, RailsRegime::letGo},
    {{0.8F, 0.0F, 0.6F, 9.7e-8F, 0.002F}, 0.47F, 7870, -0.3F, RailsRegime::pulled},
    {{-0.3F, 5.0F, 2.0F, 5.6e-8F, 0.0015F}, 12.0F, 19300, 1.5F, RailsRegime::pulled},
};

TEST(RailsQuantities, PowerBalances) {
    for (const RailsInputs& inputs : kVariedRails) {
        const RailsQuantities rails = computeRailsQuantities(inputs);
        SCOPED_TRACE(testing::Message() << "B " << inputs.bar.magneticField << " v " << rails.speed);
        // P = I^2 R_tot = F v, shared between the resistor and the bar.
        EXPECT_LE(placesApart(rails.pushingForce * rails.speed, rails.power), 2.0F);
        EXPECT_LE(placesApart(rails.resistorPower + rails.barPower, rails.power), 2.0F);
        EXPECT_LE(placesApart(rails.heatResistor + rails.heatBar, rails.heat), 2.0F);
        EXPECT_GE(rails.power, 0.0F);
        // Lenz: the braking force is against the motion, and the current has
        // the sign of the charge that flows.
        EXPECT_LE(rails.brakingForce * rails.speed, 0.0F);
        EXPECT_EQ(std::signbit(rails.charge), std::signbit(rails.current));
    }
}

TEST(RailsMotion, EnergyBalancesAtEveryInstant) {
    for (const RailsInputs& inputs : kVariedRails) {
        const RailsQuantities rails = computeRailsQuantities(inputs);
        for (const float timeConstants : {0.0F, 1e-6F, 0.01F, 0.5F, 1.0F, 2.0F, 7.0F, 40.0F}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(inputs.regime) << " at " << timeConstants);
            const float instant = timeConstants * rails.mechanicalTime;
            const RailsEnergies energies = railsEnergiesAt(rails, instant);
            const float heat = energies.heatResistor + energies.heatBar;
            switch (inputs.regime) {
                case RailsRegime::pushed:
                    EXPECT_LE(placesApart(heat, energies.work), 2.0F);
                    EXPECT_EQ(energies.kinetic, rails.kineticEnergy);
                    break;
                case RailsRegime::letGo:
                    EXPECT_LE(placesApart(energies.kinetic + heat, rails.heat), 3.0F);
                    EXPECT_EQ(energies.work, 0.0F);
                    break;
                case RailsRegime::pulled:
                    // The pull's work against the stored F0 and v_t, each
                    // rounded on its own: a few places more.
                    EXPECT_LE(placesApart(energies.kinetic + heat, energies.work), 6.0F);
                    break;
            }
        }
    }
}

// The distance is the speed's integral: Simpson's rule on the readings.
TEST(RailsMotion, DistanceIsTheIntegralOfTheSpeed) {
    for (const RailsInputs& inputs : kVariedRails) {
        const RailsQuantities rails = computeRailsQuantities(inputs);
        for (const float timeConstants : {0.05F, 1.0F, 4.0F}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(inputs.regime) << " to " << timeConstants);
            const double end = timeConstants * static_cast<double>(rails.mechanicalTime);
            constexpr int kIntervals = 400;
            const double step = end / kIntervals;
            double sum = 0.0;
            for (int i = 0; i <= kIntervals; ++i) {
                const double weight = (i == 0 || i == kIntervals) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
                sum += weight * railsSpeedAt(rails, static_cast<float>(i * step));
            }
            const double integral = sum * step / 3.0;
            const double distance = railsDistanceAt(rails, static_cast<float>(end));
            EXPECT_NEAR(integral, distance, 2e-6 * std::fabs(distance));
        }
    }
}

TEST(RailsMotion, ReachesTheTerminalSpeedAndComesToRest) {
    const RailsQuantities pulled = computeRailsQuantities(railsOf(kCopperBar, RailsRegime::pulled));
    const float late = 60.0F * pulled.mechanicalTime;
    EXPECT_EQ(railsSpeedAt(pulled, late), pulled.terminalSpeed);
    EXPECT_EQ(railsCurrentAt(pulled, late), pulled.current);
    EXPECT_EQ(railsBrakingForceAt(pulled, late), pulled.brakingForce);
    EXPECT_LE(placesApart(pulled.brakingForce, -kCopperBar.speed * 0.05F), 1.0F);  // -F0
    EXPECT_EQ(railsSpeedAt(pulled, 0.0F), 0.0F);
    EXPECT_EQ(railsCurrentAt(pulled, 0.0F), 0.0F);

    const RailsQuantities letGo = computeRailsQuantities(railsOf(kCopperBar, RailsRegime::letGo));
    EXPECT_EQ(railsSpeedAt(letGo, 0.0F), letGo.speed);
    EXPECT_EQ(railsCurrentAt(letGo, 0.0F), letGo.current);
    EXPECT_EQ(railsBrakingForceAt(letGo, 0.0F), letGo.brakingForce);
    const float much = 60.0F * letGo.mechanicalTime;
    EXPECT_LT(railsSpeedAt(letGo, much), 1e-25F);
    EXPECT_EQ(railsDistanceAt(letGo, much), letGo.stoppingDistance);
    const RailsEnergies spent = railsEnergiesAt(letGo, much);
    EXPECT_EQ(spent.heatResistor, letGo.heatResistor);
    EXPECT_EQ(spent.heatBar, letGo.heatBar);
}

// Short instants lose no digits to differences of nearly equal numbers: the
// pulled bar starts as if nothing braked it, its heat as m v_t^2 u^3 / 3.
TEST(RailsMotion, ShortInstantsKeepTheirDigits) {
    const RailsQuantities pulled = computeRailsQuantities(railsOf(kCopperBar, RailsRegime::pulled));
    const float instant = 1e-7F * pulled.mechanicalTime;
    const double acceleration = pulled.startAcceleration;
    EXPECT_NEAR(railsSpeedAt(pulled, instant), acceleration * instant, 1e-6 * acceleration * instant);
    const double freeDistance = 0.5 * acceleration * instant * instant;
    EXPECT_NEAR(railsDistanceAt(pulled, instant), freeDistance, 1e-6 * freeDistance);
    const RailsEnergies energies = railsEnergiesAt(pulled, instant);
    const double elapsed = static_cast<double>(instant) / pulled.mechanicalTime;
    const double heat = pulled.mass * static_cast<double>(pulled.terminalSpeed) * pulled.terminalSpeed * elapsed *
                        elapsed * elapsed / 3.0;
    EXPECT_NEAR(energies.heatResistor + energies.heatBar, heat, 1e-5 * heat);

    const RailsQuantities letGo = computeRailsQuantities(railsOf(kCopperBar, RailsRegime::letGo));
    const double heatLetGo = 2.0 * letGo.heat * (static_cast<double>(instant) / letGo.mechanicalTime);
    const RailsEnergies early = railsEnergiesAt(letGo, instant);
    EXPECT_NEAR(early.heatResistor + early.heatBar, heatLetGo, 1e-5 * heatLetGo);
}

// A reversed field or motion reverses the current, and the braking force
// stays against the motion; both reversed, the current is as before.
TEST(RailsQuantities, SignsAndTheCurrentsSense) {
    struct SignCase {
        float field;
        float speed;
        CurrentSense sense;
    };
    const SignCase cases[] = {
        {0.5F, 2.0F, CurrentSense::anticlockwise}, {-0.5F, 2.0F, CurrentSense::clockwise},
        {0.5F, -2.0F, CurrentSense::clockwise},    {-0.5F, -2.0F, CurrentSense::anticlockwise},
        {0.0F, 2.0F, CurrentSense::none},          {0.5F, 0.0F, CurrentSense::none},
        {std::nanf(""), 2.0F, CurrentSense::none},
    };
    const RailsQuantities reference = computeRailsQuantities(railsOf(kCopperBar, RailsRegime::letGo));
    for (const SignCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "B " << c.field << " v " << c.speed);
        BarInputs bar = kCopperBar;
        bar.magneticField = c.field;
        bar.speed = c.speed;
        const RailsQuantities rails = computeRailsQuantities(railsOf(bar, RailsRegime::letGo));
        EXPECT_EQ(currentSenseOf(rails.current), c.sense);
        EXPECT_EQ(currentSenseOf(railsCurrentAt(rails, 0.5F * rails.mechanicalTime)), c.sense);
        if (c.sense != CurrentSense::none) {
            EXPECT_EQ(std::fabs(rails.current), reference.current);
            EXPECT_EQ(std::signbit(rails.brakingForce), !std::signbit(c.speed));
            EXPECT_EQ(rails.mechanicalTime, reference.mechanicalTime);
            EXPECT_EQ(railsDistanceAt(rails, 1.0F), std::copysign(reference.stoppingDistance, c.speed));
        }
    }
    // A pull to the left reaches a terminal speed to the left.
    RailsInputs leftwards = railsOf(kCopperBar, RailsRegime::pulled);
    leftwards.pullingForce = -0.1F;
    const RailsQuantities pulledLeft = computeRailsQuantities(leftwards);
    EXPECT_EQ(printed(pulledLeft.terminalSpeed), "-0.164329");
    EXPECT_GT(pulledLeft.brakingForce, 0.0F);
    EXPECT_EQ(currentSenseOf(pulledLeft.current), CurrentSense::clockwise);
}

// The curves' speed and current worked out together are the very bits each gives alone, in every
// regime, braked or not, at the start, at short and long instants and past the curve's end.
TEST(RailsMotion, TogetherAsEachAlone) {
    RailsInputs unbraked = railsOf(kCopperBar, RailsRegime::pulled);
    unbraked.bar.magneticField = 0.0F;
    std::vector<RailsInputs> cases(std::begin(kVariedRails), std::end(kVariedRails));
    cases.push_back(unbraked);
    cases.push_back(railsOf(kCopperBar, RailsRegime::letGo));
    cases.push_back(railsOf(kCopperBar, RailsRegime::pulled));
    for (const RailsInputs& inputs : cases) {
        const RailsQuantities rails = computeRailsQuantities(inputs);
        for (const float share : {0.0F, 1e-7F, 0.01F, 0.5F, 1.0F, 2.3F, 7.0F, 40.0F}) {
            const float instant = std::isfinite(rails.mechanicalTime) ? share * rails.mechanicalTime : share;
            SCOPED_TRACE(testing::Message() << static_cast<int>(inputs.regime) << " at " << instant);
            const RailsMotion motion = railsMotionAt(rails, instant);
            EXPECT_EQ(bitsAs<std::uint32_t>(motion.speed), bitsAs<std::uint32_t>(railsSpeedAt(rails, instant)));
            EXPECT_EQ(bitsAs<std::uint32_t>(motion.current), bitsAs<std::uint32_t>(railsCurrentAt(rails, instant)));
        }
    }
}

TEST(RailsQuantities, NothingBrakesWithoutAFieldOrWithAnOpenCircuit) {
    BarInputs noField = kCopperBar;
    noField.magneticField = 0.0F;
    RailsInputs open = railsOf(kCopperBar, RailsRegime::letGo);
    open.externalResistance = std::numeric_limits<float>::infinity();
    for (const RailsInputs& letGoInputs : {railsOf(noField, RailsRegime::letGo), open}) {
        SCOPED_TRACE(letGoInputs.externalResistance);
        const RailsQuantities letGo = computeRailsQuantities(letGoInputs);
        EXPECT_TRUE(std::isinf(letGo.mechanicalTime));
        EXPECT_EQ(letGo.current, 0.0F);
        EXPECT_EQ(letGo.brakingForce, 0.0F);
        EXPECT_EQ(railsSpeedAt(letGo, 3.0F), 2.0F);
        EXPECT_EQ(railsDistanceAt(letGo, 3.0F), 6.0F);
        const RailsEnergies energies = railsEnergiesAt(letGo, 3.0F);
        EXPECT_EQ(energies.kinetic, letGo.heat);
        EXPECT_EQ(energies.heatResistor + energies.heatBar, 0.0F);

        RailsInputs pulledInputs = letGoInputs;
        pulledInputs.regime = RailsRegime::pulled;
        const RailsQuantities pulled = computeRailsQuantities(pulledInputs);
        EXPECT_TRUE(std::isinf(pulled.terminalSpeed));
        // F0 / m throughout: 7.10513 m/s^2.
        EXPECT_EQ(railsSpeedAt(pulled, 2.0F), 2.0F * pulled.startAcceleration);
        EXPECT_EQ(railsDistanceAt(pulled, 2.0F), 2.0F * pulled.startAcceleration);
        EXPECT_EQ(railsCurrentAt(pulled, 2.0F), 0.0F);
        EXPECT_EQ(railsBrakingForceAt(pulled, 2.0F), 0.0F);
        const RailsEnergies pulledEnergies = railsEnergiesAt(pulled, 2.0F);
        EXPECT_EQ(pulledEnergies.heatResistor + pulledEnergies.heatBar, 0.0F);
        EXPECT_LE(placesApart(pulledEnergies.kinetic, pulledEnergies.work), 2.0F);
    }
}

TEST(RailsQuantities, DegenerateCircuits) {
    // No resistor: the rails short the bar, R_tot = R, nothing heats R_ext.
    RailsInputs shorted = railsOf(kCopperBar, RailsRegime::letGo);
    shorted.externalResistance = 0.0F;
    const RailsQuantities shortedRails = computeRailsQuantities(shorted);
    EXPECT_EQ(shortedRails.totalResistance, shortedRails.bar.resistance);
    EXPECT_EQ(shortedRails.resistorVoltage, 0.0F);
    EXPECT_EQ(shortedRails.resistorPower, 0.0F);
    EXPECT_EQ(shortedRails.heatResistor, 0.0F);
    EXPECT_EQ(shortedRails.heatBar, shortedRails.heat);
    EXPECT_EQ(printed(shortedRails.current), "184.8");

    // No resistance at all: an infinite current, a bar stopped at once.
    RailsInputs ideal = shorted;
    ideal.bar.resistivity = 0.0F;
    const RailsQuantities idealRails = computeRailsQuantities(ideal);
    EXPECT_TRUE(std::isinf(idealRails.current));
    EXPECT_EQ(idealRails.mechanicalTime, 0.0F);
    EXPECT_EQ(railsSpeedAt(idealRails, 1.0F), 0.0F);
    EXPECT_EQ(railsDistanceAt(idealRails, 1.0F), 0.0F);

    // A massless bar: no time constant, the pull's terminal speed at once.
    RailsInputs massless = railsOf(kCopperBar, RailsRegime::pulled);
    massless.density = 0.0F;
    const RailsQuantities masslessRails = computeRailsQuantities(massless);
    EXPECT_EQ(masslessRails.mass, 0.0F);
    EXPECT_TRUE(std::isinf(masslessRails.startAcceleration));
    EXPECT_EQ(railsSpeedAt(masslessRails, 1e-3F), masslessRails.terminalSpeed);
    EXPECT_EQ(railsDistanceAt(masslessRails, 2.0F), 2.0F * masslessRails.terminalSpeed);

    // Zero over zero: no field and no pull; the let-go bar's charge, derived
    // for a bar that stops, is infinite when nothing stops it.
    BarInputs noField = kCopperBar;
    noField.magneticField = 0.0F;
    RailsInputs still = railsOf(noField, RailsRegime::pulled);
    still.pullingForce = 0.0F;
    EXPECT_TRUE(std::isnan(computeRailsQuantities(still).terminalSpeed));
    EXPECT_TRUE(std::isinf(computeRailsQuantities(railsOf(noField, RailsRegime::letGo)).charge));
}

// Every bit of the quantities and a curve of each regime, folded into one number: the same on
// every platform, since the motion is computed in Extended alone. A change
// of the formulas changes it on purpose (take the new value from any build);
// a platform that alone gives another rounds differently from the rest.
TEST(RailsMotion, TheSameBitsOnEveryPlatform) {
    std::uint64_t fold = 0xCBF29CE484222325U;  // FNV-1a
    const auto add = [&fold](const float value) { fold = (fold ^ bitsAs<std::uint32_t>(value)) * 0x100000001B3U; };
    for (const RailsInputs& inputs : kVariedRails) {
        const RailsQuantities rails = computeRailsQuantities(inputs);
        for (const float value : {rails.mass, rails.mechanicalTime, rails.terminalSpeed, rails.current, rails.power,
                                  rails.resistorPower, rails.stoppingDistance, rails.charge, rails.heatResistor}) {
            add(value);
        }
        for (int i = 0; i <= 64; ++i) {
            const float instant = static_cast<float>(i) * 0.125F * rails.mechanicalTime;
            add(railsSpeedAt(rails, instant));
            add(railsCurrentAt(rails, instant));
            add(railsDistanceAt(rails, instant));
            const RailsEnergies energies = railsEnergiesAt(rails, instant);
            add(energies.kinetic);
            add(energies.heatResistor);
            add(energies.heatBar);
            add(energies.work);
        }
    }
    EXPECT_EQ(fold, 11944625524958601679U);
}

}  // namespace
}  // namespace quendravo
