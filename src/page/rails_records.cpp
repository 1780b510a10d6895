#include "page/rails_records.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "exercises/materials.hpp"
#include "numbers/number_text.hpp"
#include "page/bar_records.hpp"
#include "page/json_record.hpp"

namespace quendravo::page {

namespace {

constexpr std::array kSenseNames{
    std::pair{CurrentSense::anticlockwise, "anticlockwise"},
    std::pair{CurrentSense::clockwise, "clockwise"},
    std::pair{CurrentSense::none, "none"},
};

std::string_view senseName(const CurrentSense sense) {
    for (const auto& [kind, name] : kSenseNames) {
        if (kind == sense) {
            return name;
        }
    }
    return "";
}

constexpr std::size_t kCopper = 1;
constexpr float kHundred = 100.0F;

// The curve's instants, from the start to kRailsCurveSpan mechanical times,
// each rounded once from its share of the span.
std::array<float, kCurvePoints> railsCurveInstants(const RailsQuantities& rails) {
    const double end = static_cast<double>(rails.mechanicalTime) * static_cast<double>(kRailsCurveSpan);
    std::array<float, kCurvePoints> instants{};
    for (std::size_t i = 0; i < kCurvePoints; ++i) {
        instants.at(i) = static_cast<float>(end * static_cast<double>(i) / static_cast<double>(kCurvePoints - 1));
    }
    return instants;
}

bool hasRailsCurves(const RailsQuantities& rails) {
    const float end = rails.mechanicalTime * kRailsCurveSpan;
    return std::isfinite(end) && end > 0.0F;
}

// How far along its way from the start to where it tends a value is at an
// instant, in per cent: 63.2 at one mechanical time, whether it falls or rises.
float percentOfWay(const float start, const float value, const float toward) {
    const double way = static_cast<double>(toward) - static_cast<double>(start);
    return static_cast<float>(kHundred * (static_cast<double>(value) - static_cast<double>(start)) / way);
}

// The model's value at an instant: railsSpeedAt or railsCurrentAt.
using ValueAt = float (*)(const RailsQuantities&, float);

// Both curves' points at the curve's instants, worked out together.
struct RailsCurvePoints {
    std::array<float, kCurvePoints> times{};
    std::array<float, kCurvePoints> speeds{};
    std::array<float, kCurvePoints> currents{};
};

RailsCurvePoints railsCurvePoints(const RailsQuantities& rails) {
    RailsCurvePoints points{.times = railsCurveInstants(rails)};
    for (std::size_t i = 0; i < kCurvePoints; ++i) {
        const RailsMotion motion = railsMotionAt(rails, points.times.at(i));
        points.speeds.at(i) = motion.speed;
        points.currents.at(i) = motion.current;
    }
    return points;
}

// Kept out of line: called for both curves, one copy is a third of a kilobyte less on the page.
[[gnu::noinline]] std::string railsCurveRecord(const RailsQuantities& rails, const float scale,
                                               const std::array<float, kCurvePoints>& times,
                                               const std::array<float, kCurvePoints>& values, const ValueAt valueAt) {
    const auto at = [&rails, valueAt](const float instant) { return valueAt(rails, instant); };
    const float start = at(0.0F);
    // Where it tends: 0 let go, the steady value pushed or pulled.
    const float toward = rails.inputs.regime == RailsRegime::letGo ? 0.0F : scale;
    const float tau = rails.mechanicalTime;
    const bool moves = start != toward;
    const std::array mark{
        JsonMember{"instant", jsonQuantity(tau)},
        JsonMember{"value", jsonQuantity(at(tau))},
        JsonMember{"percent", jsonQuantity(moves ? percentOfWay(start, at(tau), toward) : kHundred)},
    };
    const std::array axes{JsonMember{"time", axisRecord(times.back())}, JsonMember{"values", axisRecord(scale)}};
    const std::array members{
        JsonMember{"timeBits", jsonFloatBits(times)},
        JsonMember{"valueBits", jsonFloatBits(values)},
        JsonMember{"scale", jsonNumber(static_cast<double>(scale))},
        JsonMember{"axes", jsonRecord(axes)},
        JsonMember{"tau", jsonRecord(mark)},
    };
    return jsonRecord(members);
}

// The bar on rails is the page's alone: no console writes its digits, and
// its zeros are written 0 (pulled or let go backwards, at the start it has
// -0 m/s and has covered -0 m).
template <std::size_t N>
std::string railsQuantitiesRecord(std::array<NamedValue, N> values) {
    for (NamedValue& each : values) {
        each.value = withoutSignedZero(each.value);
    }
    return quantitiesRecord(values);
}

std::string energiesRecord(const RailsEnergies& energies) {
    const std::array values{
        NamedValue{"kinetic", energies.kinetic},
        NamedValue{"heatResistor", energies.heatResistor},
        NamedValue{"heatBar", energies.heatBar},
        NamedValue{"work", energies.work},
    };
    return railsQuantitiesRecord(values);
}

}  // namespace

std::size_t densityMaterialFor(const float resistivity) {
    if (!(resistivity > 0.0F) || !std::isfinite(resistivity)) {
        return kCopper;
    }
    const double logarithm = std::log10(static_cast<double>(resistivity));
    std::size_t nearest = kCopper;
    double nearestGap = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < kMaterials.size(); ++i) {
        const double gap = std::abs(std::log10(static_cast<double>(kMaterials.at(i).resistivity)) - logarithm);
        if (kMaterials.at(i).resistivity == resistivity) {
            return i;
        }
        if (gap < nearestGap) {
            nearestGap = gap;
            nearest = i;
        }
    }
    return nearest;
}

RailsInputs railsInputsOf(const BarInputs& bar, const float externalResistance, const float pullingForce,
                          const RailsRegime regime) {
    return RailsInputs{.bar = bar,
                       .externalResistance = externalResistance,
                       .density = kMaterials.at(densityMaterialFor(bar.resistivity)).density,
                       .pullingForce = pullingForce,
                       .regime = regime};
}

std::string railsReportRecord(const RailsInputs& inputs) {
    const RailsQuantities rails = computeRailsQuantities(inputs);
    const BarInputs& bar = inputs.bar;
    const std::array report{
        NamedValue{"B", bar.magneticField},
        NamedValue{"v", bar.speed},
        NamedValue{"L", bar.length},
        NamedValue{"rho", bar.resistivity},
        NamedValue{"r", bar.radius},
        NamedValue{"Rext", inputs.externalResistance},
        NamedValue{"F0", inputs.pullingForce},
        NamedValue{"density", inputs.density},
        NamedValue{"pi", static_cast<float>(kPi)},
        NamedValue{"radiusSquared", rails.bar.radiusSquared},
        NamedValue{"baseArea", rails.bar.baseArea},
        NamedValue{"resistance", rails.bar.resistance},
        NamedValue{"mass", rails.mass},
        NamedValue{"totalResistance", rails.totalResistance},
        NamedValue{"mechanicalTime", rails.mechanicalTime},
        NamedValue{"terminalSpeed", rails.terminalSpeed},
        NamedValue{"speed", rails.speed},
        NamedValue{"emf", rails.emf},
        NamedValue{"current", rails.current},
        NamedValue{"brakingForce", rails.brakingForce},
        NamedValue{"power", rails.power},
        NamedValue{"resistorPower", rails.resistorPower},
        NamedValue{"barPower", rails.barPower},
        NamedValue{"resistorVoltage", rails.resistorVoltage},
        NamedValue{"kineticEnergy", rails.kineticEnergy},
        NamedValue{"stoppingDistance", rails.stoppingDistance},
        NamedValue{"charge", rails.charge},
        NamedValue{"heat", rails.heat},
        NamedValue{"heatResistor", rails.heatResistor},
        NamedValue{"heatBar", rails.heatBar},
        NamedValue{"curveEnd", hasRailsCurves(rails) ? rails.mechanicalTime * kRailsCurveSpan : 0.0F},
    };
    return railsQuantitiesRecord(report);
}

std::string railsEvaluationRecord(const RailsInputs& inputs) {
    const RailsQuantities rails = computeRailsQuantities(inputs);
    const BarInputs& bar = inputs.bar;
    const Material& material = kMaterials.at(densityMaterialFor(bar.resistivity));
    // A curve is drawn only where it has a span and a scale that is a number other than 0.
    const bool drawn = hasRailsCurves(rails);
    const RailsCurvePoints points = drawn ? railsCurvePoints(rails) : RailsCurvePoints{};
    const auto curve = [&rails, &points, drawn](const float scale, const std::array<float, kCurvePoints>& values,
                                                const ValueAt valueAt) -> std::string {
        if (!drawn || !std::isfinite(scale) || scale == 0.0F) {
            return "null";
        }
        return railsCurveRecord(rails, scale, points.times, values, valueAt);
    };
    const std::array curves{
        JsonMember{"speed", curve(rails.speed, points.speeds, railsSpeedAt)},
        JsonMember{"current", curve(rails.current, points.currents, railsCurrentAt)},
    };
    const std::array members{
        JsonMember{"report", railsReportRecord(inputs)},
        JsonMember{"sense", jsonString(senseName(currentSenseOf(rails.current)))},
        JsonMember{"densityMaterial", jsonString(material.name)},
        JsonMember{"densityExact", jsonFlag(material.resistivity == bar.resistivity)},
        JsonMember{"curves", jsonRecord(curves)},
    };
    return jsonRecord(members);
}

std::string railsMomentRecord(const RailsInputs& inputs, const float time) {
    const RailsQuantities rails = computeRailsQuantities(inputs);
    const float instant = snapped(time);
    const float current = railsCurrentAt(rails, instant);
    const std::array moment{
        NamedValue{"time", instant},
        NamedValue{"speed", railsSpeedAt(rails, instant)},
        NamedValue{"current", current},
        NamedValue{"brakingForce", railsBrakingForceAt(rails, instant)},
        NamedValue{"distance", railsDistanceAt(rails, instant)},
    };
    const std::array members{
        JsonMember{"quantities", railsQuantitiesRecord(moment)},
        JsonMember{"energies", energiesRecord(railsEnergiesAt(rails, instant))},
        JsonMember{"sense", jsonString(senseName(currentSenseOf(current)))},
    };
    return jsonRecord(members);
}

}  // namespace quendravo::page
