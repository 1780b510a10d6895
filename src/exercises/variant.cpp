#include "exercises/variant.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "exercises/draw_random.hpp"
#include "exercises/materials.hpp"
#include "exercises/quantities.hpp"
#include "numbers/number_text.hpp"

namespace quendravo {

namespace {

// A value as a textbook gives it: a whole number from `low` to `high`
// divided by `divisor`, so two or three significant digits.
struct RoundRange {
    int low;
    int high;
    int divisor;
};

constexpr RoundRange kFieldRange{.low = 10, .high = 200, .divisor = 100};   // 0.1 to 2 T
constexpr RoundRange kSpeedRange{.low = 5, .high = 300, .divisor = 10};     // 0.5 to 30 m/s
constexpr RoundRange kLengthRange{.low = 10, .high = 300, .divisor = 100};  // 0.1 to 3 m
// On rails: 0.5 to 20 ohm, and 0.1 to 5 N.
constexpr RoundRange kExternalResistanceRange{.low = 5, .high = 200, .divisor = 10};
constexpr RoundRange kPullingForceRange{.low = 1, .high = 50, .divisor = 10};
// In half millimetres: 0.5 to 10 mm.
constexpr RoundRange kRadiusHalves{.low = 1, .high = 20, .divisor = 2};
constexpr int kHalfMillimetresPerMetre = 2000;
// Far more than any settings that can be met need: every draw meets them but
// for a clash with an earlier variant, which is rare.
constexpr int kMostAttempts = 200;

// The quotient is correctly rounded, and its written text read back, so the
// value is the one its text gives on every platform.
float roundValue(const int count, const int divisor) {
    return snapped(static_cast<float>(static_cast<double>(count) / static_cast<double>(divisor)));
}

float drawRound(SplitMix64& generator, const RoundRange& range) {
    return roundValue(drawBetween(generator, range.low, range.high), range.divisor);
}

float reversedMaybe(SplitMix64& generator, const bool mayReverse, const float value) {
    return mayReverse && drawBelow(generator, 2) == 1 ? -value : value;
}

Variant drawCandidate(SplitMix64& generator, const ClassSettings& settings, const int number) {
    // The material and the signs are drawn last, so that settings that change
    // only them keep the class's other values.
    const float field = drawRound(generator, kFieldRange);
    const float speed = drawRound(generator, kSpeedRange);
    const float length = drawRound(generator, kLengthRange);
    const int radiusHalves = drawBetween(generator, kRadiusHalves.low, kRadiusHalves.high);
    const std::size_t material = settings.material.has_value()
                                     ? *settings.material
                                     : static_cast<std::size_t>(drawBelow(generator, kMaterials.size()));
    const float signedField = reversedMaybe(generator, settings.fieldMayReverse, field);
    const float signedSpeed = reversedMaybe(generator, settings.motionMayReverse, speed);
    // Drawn only on rails, and last, so that a class without them draws as before.
    const float externalResistance = settings.rails ? drawRound(generator, kExternalResistanceRange) : 0.0F;
    const float pullingForce = settings.rails ? drawRound(generator, kPullingForceRange) : 0.0F;
    return Variant{
        .number = number,
        .material = material,
        .inputs = BarInputs{.magneticField = signedField,
                            .speed = signedSpeed,
                            .length = length,
                            .resistivity = kMaterials.at(material).resistivity,
                            .radius = roundValue(radiusHalves, kHalfMillimetresPerMetre)},
        .radiusInMillimetres = roundValue(radiusHalves, kRadiusHalves.divisor),
        .instants = {},
        .regime = settings.rails.value_or(RailsRegime::pushed),
        .externalResistance = externalResistance,
        .pullingForce = pullingForce,
    };
}

float instantOf(const AskedInstant& asked, const BarQuantities& bar) {
    if (asked.kind == InstantKind::seconds) {
        return snapped(asked.amount);
    }
    // The multiple as a link writes it, so that the key, the link and the
    // student's page draw the same instant from it. Both factors are floats,
    // so the product in double is exact and rounds once.
    const float amount = snapped(asked.amount);
    return snapped(static_cast<float>(static_cast<double>(amount) * static_cast<double>(timeConstantOf(bar))));
}

bool isUsable(const float value) { return std::isfinite(value) && value != 0.0F; }

constexpr std::array kReportQuantities{
    Quantity::baseArea,         Quantity::resistance,   Quantity::femmax,       Quantity::capacitance,
    Quantity::distanceToDdpMax, Quantity::timeToDdpMax, Quantity::timeConstant,
};

constexpr std::array kRailsQuantities{
    Quantity::mass,
    Quantity::current,
    Quantity::brakingForce,
    Quantity::power,
    Quantity::resistorVoltage,
    Quantity::mechanicalTime,
    Quantity::stoppingDistance,
    Quantity::charge,
    Quantity::heat,
    Quantity::terminalSpeed,
};

bool railsAnswersUsable(const Variant& candidate, const ClassSettings& settings) {
    if (!settings.rails.has_value()) {
        return true;
    }
    const RailsQuantities rails = computeRailsQuantities(railsInputsOf(candidate));
    return std::all_of(kRailsQuantities.begin(), kRailsQuantities.end(),
                       [&rails](const Quantity q) { return isUsable(railsQuantityOf(rails, q)); });
}

bool everyAnswerUsable(const BarQuantities& bar, const std::vector<float>& instants) {
    const bool reportUsable = std::all_of(kReportQuantities.begin(), kReportQuantities.end(),
                                          [&bar](Quantity q) { return isUsable(quantityOf(bar, q, 0.0F)); });
    return reportUsable && std::all_of(instants.begin(), instants.end(), [&bar](const float instant) {
               return std::isfinite(instant) && isUsable(quantityOf(bar, Quantity::ddp, instant));
           });
}

bool sameValues(const Variant& one, const Variant& other) {
    const BarInputs& a = one.inputs;
    const BarInputs& b = other.inputs;
    return a.magneticField == b.magneticField && a.speed == b.speed && a.length == b.length &&
           a.resistivity == b.resistivity && a.radius == b.radius &&
           one.externalResistance == other.externalResistance && one.pullingForce == other.pullingForce;
}

std::optional<Variant> drawNext(const ClassSettings& settings, const std::vector<Variant>& earlier) {
    const int number = static_cast<int>(earlier.size()) + 1;
    SplitMix64 generator{variantSeed(settings.classCode, static_cast<std::uint32_t>(number))};
    for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
        Variant candidate = drawCandidate(generator, settings, number);
        const BarQuantities bar = computeBarQuantities(candidate.inputs);
        for (const AskedInstant& asked : settings.instants) {
            candidate.instants.push_back(instantOf(asked, bar));
        }
        const bool repeats = std::any_of(earlier.begin(), earlier.end(),
                                         [&candidate](const Variant& each) { return sameValues(each, candidate); });
        if (!repeats && everyAnswerUsable(bar, candidate.instants) && railsAnswersUsable(candidate, settings)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace

RailsInputs railsInputsOf(const Variant& variant) {
    return RailsInputs{.bar = variant.inputs,
                       .externalResistance = variant.externalResistance,
                       .density = kMaterials.at(variant.material).density,
                       .pullingForce = variant.pullingForce,
                       .regime = variant.regime};
}

std::vector<Variant> drawClass(const ClassSettings& settings, const int count) {
    if (count < 1 || count > kMostVariants ||
        (settings.material.has_value() && *settings.material >= kMaterials.size())) {
        return {};
    }
    std::vector<Variant> variants;
    variants.reserve(static_cast<std::size_t>(count));
    while (static_cast<int>(variants.size()) < count) {
        std::optional<Variant> next = drawNext(settings, variants);
        if (!next.has_value()) {
            return {};
        }
        variants.push_back(std::move(*next));
    }
    return variants;
}

std::optional<Variant> drawVariant(const ClassSettings& settings, const int number) {
    std::vector<Variant> variants = drawClass(settings, number);
    if (variants.empty()) {
        return std::nullopt;
    }
    return std::move(variants.back());
}

}  // namespace quendravo
