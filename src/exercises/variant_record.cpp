#include "exercises/variant_record.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <utility>

#include "exercises/materials.hpp"
#include "exercises/power_of_ten.hpp"
#include "exercises/quantities.hpp"
#include "model/bar_model.hpp"

namespace quendravo {

namespace {

constexpr std::array<std::string_view, kWorkedNumberCount> kWorkedNumberKeys{
    "B",
    "v",
    "L",
    "rho",
    "r",
    "radiusSquared",
    "baseArea",
    "resistance",
    "femmax",
    "chargeForce",
    "inducedField",
    "capacitance",
    "timeToDdpMax",
    "distanceToDdpMax",
    "timeConstant",
    "pi",
    "charge",
    "permittivity",
    "constantsToDdpMax",
};

std::array<StatedInput, kInputCount> statedInputs(const Variant& variant, const Material& material) {
    const BarInputs& inputs = variant.inputs;
    const auto stated = [](const std::string_view key, const float value, const std::string_view unit) {
        return StatedInput{.key = key, .value = writtenValue(value), .stated = writtenValue(value), .statedUnit = unit};
    };
    StatedInput radius = stated("r", inputs.radius, "mm");
    radius.stated = writtenValue(variant.radiusInMillimetres);
    StatedInput resistivity = stated("rho", inputs.resistivity, "\u03a9\u00b7m");
    // The material's own text, which its value reads back from.
    resistivity.stated.text = std::string(material.resistivityText);
    return {stated("B", inputs.magneticField, "T"), stated("v", inputs.speed, "m/s"), stated("L", inputs.length, "m"),
            resistivity, radius};
}

std::vector<StatedInput> statedRailsInputs(const Variant& variant, const Material& material) {
    const auto stated = [](const std::string_view key, const float value, const std::string_view unit) {
        return StatedInput{.key = key, .value = writtenValue(value), .stated = writtenValue(value), .statedUnit = unit};
    };
    std::vector<StatedInput> inputs{stated("Rext", variant.externalResistance, "\u03a9")};
    if (variant.regime == RailsRegime::pulled) {
        inputs.push_back(stated("F0", variant.pullingForce, "N"));
    }
    StatedInput density = stated("d", material.density, "kg/m\u00b3");
    density.stated.text = std::string(material.densityText);
    inputs.push_back(density);
    return inputs;
}

std::array<WrittenValue, kWorkedNumberCount> workedNumbers(const BarInputs& inputs, const BarQuantities& bar) {
    const std::array<float, kWorkedNumberCount> values{inputs.magneticField,
                                                       inputs.speed,
                                                       inputs.length,
                                                       inputs.resistivity,
                                                       inputs.radius,
                                                       bar.radiusSquared,
                                                       bar.baseArea,
                                                       bar.resistance,
                                                       bar.femmax,
                                                       bar.chargeForce,
                                                       bar.inducedField,
                                                       bar.capacitance,
                                                       bar.timeToDdpMax,
                                                       bar.distanceToDdpMax,
                                                       timeConstantOf(bar),
                                                       static_cast<float>(kPi),
                                                       kElementaryCharge,
                                                       kVacuumPermittivity,
                                                       static_cast<float>(kTimeConstantsToDdpMax)};
    std::array<WrittenValue, kWorkedNumberCount> written;
    for (std::size_t i = 0; i < values.size(); ++i) {
        written.at(i) = writtenValue(values.at(i));
    }
    return written;
}

struct Interval {
    double low;
    double high;
};

// The interval as a reader of the written file takes it: each text read as
// a double, not as the float the program wrote it from.
Interval intervalOf(const WrittenValue& value, const WrittenValue& tolerance) {
    const double centre = std::strtod(value.text.c_str(), nullptr);
    const double around = std::strtod(tolerance.text.c_str(), nullptr);
    return Interval{.low = centre - around, .high = centre + around};
}

bool intervalsMeet(const Interval& one, const Interval& other) {
    return one.low <= other.high && other.low <= one.high;
}

// The part of a mistake's interval outside the right one's, as a written
// value and tolerance whose interval, as the written numbers give it, keeps
// clear of the right one: an answer there is judged right first, so the
// mistake names the same answers either way. Where the right interval
// splits the mistake's in two, the larger part; none where nothing is left
// but a sliver.
std::optional<MistakeRecord> clearOfRight(const MistakeRecord& mistake, const Interval& right) {
    Interval part = intervalOf(mistake.value, mistake.tolerance);
    if (!intervalsMeet(part, right)) {
        return mistake;
    }
    // A part thinner than this share of the interval is the rounding of a
    // mistake with no bearing on the quantity (the radius for 4.6 R C), not
    // answers the mistake gives.
    constexpr double kThinnestShare = 0.01;
    const double below = right.low - part.low;
    const double above = part.high - right.high;
    if (std::max(below, above) < kThinnestShare * (part.high - part.low)) {
        return std::nullopt;
    }
    part =
        below > above ? Interval{.low = part.low, .high = right.low} : Interval{.low = right.high, .high = part.high};
    // The written digits may round the ends back into the right interval:
    // the tolerance is narrowed until they do not.
    constexpr double kNarrowing = 1.0 - 1e-4;
    constexpr int kMostNarrowings = 8;
    const double centre = std::midpoint(part.low, part.high);
    double half = part.high - centre;
    for (int i = 0; i < kMostNarrowings; ++i, half *= kNarrowing) {
        const MistakeRecord cleared{.verdict = mistake.verdict,
                                    .value = writtenValue(static_cast<float>(centre)),
                                    .tolerance = writtenValue(static_cast<float>(half))};
        if (cleared.tolerance.value > 0.0F && !intervalsMeet(intervalOf(cleared.value, cleared.tolerance), right)) {
            return cleared;
        }
    }
    return std::nullopt;
}

std::vector<MistakeRecord> mistakesOf(const Variant& variant, const Asked asked, const AnswerRecord& right,
                                      const Tolerance tolerance) {
    std::vector<MistakenValue> candidates = namedMistakes(variant, asked);
    const auto expected = static_cast<double>(right.answer.value);
    for (const int sign : {1, -1}) {
        for (int power = 1; power <= kMistakenPowers; ++power) {
            candidates.push_back(MistakenValue{
                .verdict = Verdict::powerOfTen,
                .value = static_cast<float>(expected * powerOfTen(sign * power)),
            });
        }
    }
    const Interval rightInterval = intervalOf(right.answer, right.tolerance);
    std::vector<MistakeRecord> mistakes;
    for (const MistakenValue& candidate : candidates) {
        if (!std::isfinite(candidate.value) || candidate.value == 0.0F) {
            continue;
        }
        const std::optional<MistakeRecord> mistake =
            clearOfRight(MistakeRecord{.verdict = candidate.verdict,
                                       .value = writtenValue(candidate.value),
                                       .tolerance = absoluteTolerance(candidate.value, tolerance)},
                         rightInterval);
        const bool repeats = mistake.has_value() &&
                             std::any_of(mistakes.begin(), mistakes.end(), [&mistake](const MistakeRecord& earlier) {
                                 return earlier.value.text == mistake->value.text;
                             });
        if (mistake.has_value() && !repeats) {
            mistakes.push_back(*mistake);
        }
    }
    return mistakes;
}

}  // namespace

std::string_view workedNumberKey(const WorkedNumber number) {
    return kWorkedNumberKeys.at(static_cast<std::size_t>(number));
}

std::string askedKey(const Asked asked) {
    if (asked.quantity == Quantity::ddp) {
        return "ddp-" + std::to_string(asked.instant + 1);
    }
    return std::string(quantityKey(asked.quantity));
}

VariantRecord recordOf(const Variant& variant, const ClassSettings& settings, const std::span<const Asked> asked,
                       const Tolerance tolerance) {
    const Material& material = kMaterials.at(variant.material);
    const BarQuantities bar = computeBarQuantities(variant.inputs);
    VariantRecord record{
        .number = variant.number,
        .material = material.name,
        .inputs = statedInputs(variant, material),
        .railsInputs = settings.rails.has_value() ? statedRailsInputs(variant, material) : std::vector<StatedInput>{},
        .instants = {},
        .answers = {},
        .worked = workedNumbers(variant.inputs, bar),
    };
    for (std::size_t i = 0; i < variant.instants.size() && i < settings.instants.size(); ++i) {
        const DdpReading reading = ddpAt(bar, variant.instants[i]);
        record.instants.push_back(InstantRecord{.kind = settings.instants[i].kind,
                                                .amount = writtenValue(snapped(settings.instants[i].amount)),
                                                .instant = writtenValue(variant.instants[i]),
                                                .ddp = writtenValue(reading.value),
                                                .clamped = reading.clamped});
    }
    for (const Asked& each : asked) {
        const float value = expectedValue(variant, each);
        AnswerRecord answer{.asked = each,
                            .key = askedKey(each),
                            .answer = writtenValue(value),
                            .tolerance = absoluteTolerance(value, tolerance),
                            .unit = unitSymbol(unitOf(each.quantity)),
                            .mistakes = {}};
        answer.mistakes = mistakesOf(variant, each, answer, tolerance);
        record.answers.push_back(std::move(answer));
    }
    return record;
}

}  // namespace quendravo
