#include "page/bar_records.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "numbers/number_text.hpp"
#include "page/axis_ticks.hpp"
#include "page/bar_sense.hpp"
#include "page/json_record.hpp"

namespace quendravo::page {

namespace {

// The names the page knows each kind of charging by.
constexpr std::array kChargingNames{
    std::pair{Charging::alongCurve, "alongCurve"},
    std::pair{Charging::noForce, "noForce"},
    std::pair{Charging::noValue, "noValue"},
    std::pair{Charging::noFiniteTime, "noFiniteTime"},
};

std::string_view chargingName(const Charging charging) {
    for (const auto& [kind, name] : kChargingNames) {
        if (kind == charging) {
            return name;
        }
    }
    return "";
}

// The ddp at one marked instant of the curve, its per cent of femmax, and
// that per cent to a whole number, for the mark's short label.
std::string markRecord(const BarQuantities& bar, const float instant) {
    const DdpReading reading = ddpAt(bar, instant);
    const float percent = percentOfFemmax(reading.value, bar.femmax);
    const std::array members{
        JsonMember{"instant", jsonQuantity(instant)},
        JsonMember{"ddp", jsonQuantity(reading.value)},
        JsonMember{"percent", jsonQuantity(percent)},
        JsonMember{"wholePercent", jsonQuantity(std::nearbyint(percent))},
    };
    return jsonRecord(members);
}

std::string curveRecord(const BarQuantities& bar) {
    // The drawing's instants as the model spaces them, unlike the data
    // table's, each snapped to its written form: the points are drawn, and
    // are never shown as text nor read back, so they keep the even spacing.
    const std::array<float, kCurvePoints> times = curveInstants(bar);
    std::array<float, kCurvePoints> volts{};
    std::transform(times.begin(), times.end(), volts.begin(),
                   [&bar](const float instant) { return ddpAt(bar, instant).value; });
    const float end = curveEnd(bar);
    const std::array axes{JsonMember{"time", axisRecord(end)}, JsonMember{"volts", axisRecord(bar.femmax)}};
    const std::array marks{JsonMember{"tau", markRecord(bar, timeConstantOf(bar))},
                           JsonMember{"ddpmax", markRecord(bar, bar.timeToDdpMax)}};
    const std::array members{
        JsonMember{"timeBits", jsonFloatBits(times)},
        JsonMember{"voltBits", jsonFloatBits(volts)},
        JsonMember{"femmax", jsonNumber(static_cast<double>(bar.femmax))},
        JsonMember{"timeToDdpMax", jsonNumber(static_cast<double>(bar.timeToDdpMax))},
        JsonMember{"timeConstant", jsonNumber(static_cast<double>(timeConstantOf(bar)))},
        JsonMember{"axes", jsonRecord(axes)},
        JsonMember{"marks", jsonRecord(marks)},
    };
    return jsonRecord(members);
}

}  // namespace

std::string axisRecord(const float end) {
    constexpr double kTenfold = 10.0;
    const AxisTicks axis = axisTicks(end);
    const double scale = std::pow(kTenfold, axis.exponent);
    std::vector<std::string> labels(axis.ticks.size());
    std::transform(axis.ticks.begin(), axis.ticks.end(), labels.begin(), [scale](const float tick) {
        return jsonString(writtenText(static_cast<float>(static_cast<double>(tick) / scale)));
    });
    const std::array members{
        JsonMember{"ticks", jsonNumbers(axis.ticks)},
        JsonMember{"power", jsonString(powerOfTen(axis.exponent))},
        JsonMember{"labels", jsonArray(labels)},
    };
    return jsonRecord(members);
}

std::string jsonQuantity(const float value) {
    const std::array members{
        JsonMember{"value", jsonNumber(static_cast<double>(value))},
        JsonMember{"text", jsonString(writtenText(value))},
    };
    return jsonRecord(members);
}

std::string quantitiesRecord(const std::span<const NamedValue> values) {
    std::vector<JsonMember> members(values.size());
    std::transform(values.begin(), values.end(), members.begin(), [](const NamedValue& each) {
        return JsonMember{each.name, jsonQuantity(each.value)};
    });
    return jsonRecord(members);
}

std::string chargingRecord(const BarQuantities& bar) {
    const Charging charging = chargingOf(bar);
    const std::array members{
        JsonMember{"charging", jsonString(chargingName(charging))},
        JsonMember{"curve", hasChargingCurve(charging) ? curveRecord(bar) : "null"},
    };
    return jsonRecord(members);
}

std::string dialogueBarRecord(const BarInputs& inputs, const BarQuantities& bar) {
    const std::array values{
        NamedValue{"B", inputs.magneticField}, NamedValue{"v", inputs.speed},  NamedValue{"L", inputs.length},
        NamedValue{"rho", inputs.resistivity}, NamedValue{"r", inputs.radius},
    };
    const std::array members{
        JsonMember{"inputs", quantitiesRecord(values)},
        JsonMember{"charging", chargingRecord(bar)},
    };
    return jsonRecord(members);
}

std::string readingRecord(const float instant, const DdpReading& reading) {
    const std::array members{
        JsonMember{"instant", jsonQuantity(instant)},
        JsonMember{"ddp", jsonQuantity(reading.value)},
        JsonMember{"clamped", jsonFlag(reading.clamped)},
        JsonMember{"beforeStart", jsonFlag(beforeStart(instant))},
    };
    return jsonRecord(members);
}

}  // namespace quendravo::page
