#include "exercises/judging.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "exercises/power_of_ten.hpp"

namespace quendravo {

namespace {

constexpr double kTenthOfPerCent = 0.001;
constexpr double kOnePerCent = 0.01;
constexpr double kFivePerCent = 0.05;
// Beyond any ratio of two floats' magnitudes.
constexpr int kFarthestPowerOfTen = 90;
constexpr float kDiameterPerRadius = 2.0F;
constexpr float kMillimetresAsMetres = 1000.0F;
constexpr float kCentimetresAsMetres = 100.0F;

float instantOf(const Variant& variant, const Asked asked) {
    return asked.quantity == Quantity::ddp && asked.instant < variant.instants.size() ? variant.instants[asked.instant]
                                                                                      : 0.0F;
}

// The asked quantity of the variant's bar with another radius, on rails as
// isolated: the mistake carries through the mass and the resistance.
float withRadius(const Variant& variant, const Asked asked, const float radius) {
    Variant mistaken = variant;
    mistaken.inputs.radius = radius;
    return expectedValue(mistaken, asked);
}

float timesRadius(const Variant& variant, const Asked asked, const float factor) {
    return withRadius(variant, asked,
                      static_cast<float>(static_cast<double>(factor) * static_cast<double>(variant.inputs.radius)));
}

// What each named mistake gives for the asked quantity; none where the
// mistake has no bearing on it.
using MistakeValue = std::optional<float> (*)(const Variant&, Asked);

std::optional<float> signMistake(const Variant& variant, const Asked asked) { return -expectedValue(variant, asked); }

std::optional<float> diameterMistake(const Variant& variant, const Asked asked) {
    return timesRadius(variant, asked, kDiameterPerRadius);
}

std::optional<float> millimetresMistake(const Variant& variant, const Asked asked) {
    return timesRadius(variant, asked, kMillimetresAsMetres);
}

std::optional<float> centimetresMistake(const Variant& variant, const Asked asked) {
    return timesRadius(variant, asked, kCentimetresAsMetres);
}

// The model has one area formula, π r²; r / √π in it gives r², the area
// without π, and the model carries it through every quantity that follows.
std::optional<float> noPiMistake(const Variant& variant, const Asked asked) {
    const double radius = static_cast<double>(variant.inputs.radius) / std::sqrt(kPi);
    return withRadius(variant, asked, static_cast<float>(radius));
}

std::optional<float> tauMistake(const Variant& variant, const Asked asked) {
    const BarQuantities bar = computeBarQuantities(variant.inputs);
    switch (asked.quantity) {
        case Quantity::timeConstant:
            return bar.timeToDdpMax;
        case Quantity::timeToDdpMax:
            return timeConstantOf(bar);
        case Quantity::distanceToDdpMax:
            return distanceCovered(variant.inputs, timeConstantOf(bar));
        default:
            return std::nullopt;
    }
}

// The ddp asked at the time to ddpmax, 4.6 τ, answered with femmax, which the
// curve only comes near then.
std::optional<float> femmaxMistake(const Variant& variant, const Asked asked) {
    if (asked.quantity != Quantity::ddp) {
        return std::nullopt;
    }
    const BarQuantities bar = computeBarQuantities(variant.inputs);
    const auto instant = static_cast<double>(instantOf(variant, asked));
    if (!withinTolerance(instant, static_cast<double>(bar.timeToDdpMax), Tolerance::tenthOfPerCent)) {
        return std::nullopt;
    }
    return bar.femmax;
}

// The bar on rails' mistakes, each none where it has no bearing.

// R_ext alone for R_tot, the bar's resistance forgotten: a bar of no
// resistivity.
std::optional<float> externalOnlyMistake(const Variant& variant, const Asked asked) {
    if (!isRailsQuantity(asked.quantity)) {
        return std::nullopt;
    }
    Variant mistaken = variant;
    mistaken.inputs.resistivity = 0.0F;
    return expectedValue(mistaken, asked);
}

// The bar's R alone for R_tot, the resistor forgotten.
std::optional<float> barOnlyMistake(const Variant& variant, const Asked asked) {
    if (!isRailsQuantity(asked.quantity)) {
        return std::nullopt;
    }
    Variant mistaken = variant;
    mistaken.externalResistance = 0.0F;
    return expectedValue(mistaken, asked);
}

// The braking force as B I L, without the sign that sets it against v.
std::optional<float> forceSignMistake(const Variant& variant, const Asked asked) {
    if (asked.quantity != Quantity::brakingForce) {
        return std::nullopt;
    }
    return computeRailsQuantities(railsInputsOf(variant)).pushingForce;
}

// The power as the resistor's I^2 R_ext alone.
std::optional<float> resistorPowerMistake(const Variant& variant, const Asked asked) {
    if (asked.quantity != Quantity::power) {
        return std::nullopt;
    }
    return computeRailsQuantities(railsInputsOf(variant)).resistorPower;
}

// (B L)^2 written B L, in tau_m, the terminal speed and the distance v tau_m:
// each the model's value times B L, rounded once.
std::optional<float> notSquaredMistake(const Variant& variant, const Asked asked) {
    if (asked.quantity != Quantity::mechanicalTime && asked.quantity != Quantity::terminalSpeed &&
        asked.quantity != Quantity::stoppingDistance) {
        return std::nullopt;
    }
    const double fieldTimesLength =
        static_cast<double>(variant.inputs.magneticField) * static_cast<double>(variant.inputs.length);
    return static_cast<float>(static_cast<double>(expectedValue(variant, asked)) * fieldTimesLength);
}

struct NamedMistake {
    Verdict verdict;
    MistakeValue valueOf;
};

constexpr std::array kNamedMistakes{
    NamedMistake{Verdict::forceSign, forceSignMistake},
    NamedMistake{Verdict::sign, signMistake},
    // Before the radius's mistakes: a radius taken in millimetres as metres
    // all but removes the bar's resistance, as forgetting it does, and the
    // likelier mistake is named.
    NamedMistake{Verdict::externalForTotal, externalOnlyMistake},
    NamedMistake{Verdict::barForTotal, barOnlyMistake},
    NamedMistake{Verdict::diameter, diameterMistake},
    NamedMistake{Verdict::unitsOfRadius, millimetresMistake},
    NamedMistake{Verdict::unitsOfRadius, centimetresMistake},
    NamedMistake{Verdict::noPi, noPiMistake},
    NamedMistake{Verdict::tauForDdpMax, tauMistake},
    NamedMistake{Verdict::femmaxAtDdpMax, femmaxMistake},
    NamedMistake{Verdict::resistorPowerOnly, resistorPowerMistake},
    NamedMistake{Verdict::notSquared, notSquaredMistake},
};

bool isPowerOfTenAway(const double answer, const double expected, const Tolerance tolerance) {
    const double ratio = answer / expected;
    if (!std::isfinite(ratio) || ratio <= 0.0) {
        return false;
    }
    // The logarithm only picks the powers to try; the test is the tolerance's,
    // on powers of ten that are the same everywhere.
    const long nearest = std::lround(std::log10(ratio));
    for (long power = nearest - 1; power <= nearest + 1; ++power) {
        if (power != 0 && std::labs(power) <= kFarthestPowerOfTen &&
            withinTolerance(answer, expected * powerOfTen(static_cast<int>(power)), tolerance)) {
            return true;
        }
    }
    return false;
}

}  // namespace

double relativeTolerance(const Tolerance tolerance) {
    switch (tolerance) {
        case Tolerance::tenthOfPerCent:
            return kTenthOfPerCent;
        case Tolerance::onePerCent:
            return kOnePerCent;
        case Tolerance::fivePerCent:
            break;
    }
    return kFivePerCent;
}

bool withinTolerance(const double answer, const double expected, const Tolerance tolerance) {
    // An infinite value would take every answer within it.
    return std::isfinite(expected) &&
           std::fabs(answer - expected) <= relativeTolerance(tolerance) * std::fabs(expected);
}

WrittenValue absoluteTolerance(const float value, const Tolerance tolerance) {
    return writtenValue(static_cast<float>(std::fabs(static_cast<double>(value)) * relativeTolerance(tolerance)));
}

std::string_view verdictKey(const Verdict verdict) {
    switch (verdict) {
        case Verdict::ok:
            return "ok";
        case Verdict::powerOfTen:
            return "power-of-ten";
        case Verdict::sign:
            return "sign";
        case Verdict::diameter:
            return "diameter";
        case Verdict::unitsOfRadius:
            return "units-of-radius";
        case Verdict::noPi:
            return "no-pi";
        case Verdict::tauForDdpMax:
            return "tau-for-ddpmax";
        case Verdict::femmaxAtDdpMax:
            return "femmax-at-ddpmax";
        case Verdict::externalForTotal:
            return "rext-for-rtot";
        case Verdict::barForTotal:
            return "r-for-rtot";
        case Verdict::forceSign:
            return "force-sign";
        case Verdict::resistorPowerOnly:
            return "power-rext-only";
        case Verdict::notSquared:
            return "bl-not-squared";
        case Verdict::wrong:
            return "wrong";
        case Verdict::unreadable:
            break;
    }
    return "unreadable";
}

float expectedValue(const Variant& variant, const Asked asked) {
    if (isRailsQuantity(asked.quantity)) {
        return railsQuantityOf(computeRailsQuantities(railsInputsOf(variant)), asked.quantity);
    }
    return quantityOf(variant.inputs, asked.quantity, instantOf(variant, asked));
}

std::vector<MistakenValue> namedMistakes(const Variant& variant, const Asked asked) {
    std::vector<MistakenValue> values;
    for (const NamedMistake& mistake : kNamedMistakes) {
        if (const std::optional<float> mistaken = mistake.valueOf(variant, asked); mistaken.has_value()) {
            values.push_back(MistakenValue{.verdict = mistake.verdict, .value = *mistaken});
        }
    }
    return values;
}

Verdict judgeAnswer(const Variant& variant, const Asked asked, const AnswerRead& answer, const Tolerance tolerance) {
    if (!answer.value.has_value()) {
        return Verdict::unreadable;
    }
    const double given = *answer.value;
    const auto expected = static_cast<double>(expectedValue(variant, asked));
    if (withinTolerance(given, expected, tolerance)) {
        return Verdict::ok;
    }
    const std::vector<MistakenValue> mistakes = namedMistakes(variant, asked);
    const auto named = std::find_if(mistakes.begin(), mistakes.end(), [given, tolerance](const MistakenValue& each) {
        return withinTolerance(given, static_cast<double>(each.value), tolerance);
    });
    if (named != mistakes.end()) {
        return named->verdict;
    }
    return isPowerOfTenAway(given, expected, tolerance) ? Verdict::powerOfTen : Verdict::wrong;
}

}  // namespace quendravo
