#include "page/lab_records.hpp"

#include <array>
#include <optional>
#include <sstream>
#include <vector>

#include "dialogue/prompts.hpp"
#include "exercises/materials.hpp"
#include "numbers/number_text.hpp"
#include "page/bar_records.hpp"
#include "page/bar_sense.hpp"
#include "page/data_table.hpp"
#include "page/json_record.hpp"
#include "page/slider_scale.hpp"

namespace quendravo::page {

namespace {

// The line the console writes on standard error for a refused token, without
// the line ends around it.
std::string refusalOf(const TokenText& token) {
    std::ostringstream err;
    reportRejectedToken(err, token);
    const std::string line = err.str();
    const std::size_t first = line.find_first_not_of('\n');
    const std::size_t last = line.find_last_not_of('\n');
    return first == std::string::npos ? std::string() : line.substr(first, last + 1 - first);
}

std::string readRecord(const TokenText& token) {
    const std::optional<float> number = numberIn(token);
    const std::array members{
        JsonMember{"accepted", jsonFlag(number.has_value())},
        JsonMember{"blank", jsonFlag(token.length == 0)},
        JsonMember{"value", jsonNumber(static_cast<double>(number.value_or(0.0F)))},
        JsonMember{"text", jsonString(number ? writtenText(*number) : refusalOf(token))},
    };
    return jsonRecord(members);
}

}  // namespace

std::string fieldRecord(const std::string_view text) { return readRecord(tokenOf(trimmed(text))); }

std::string snapRecord(const float value) { return readRecord(tokenOf(writtenText(value))); }

std::string slideRecord(const int position, const int lowDecade) {
    return snapRecord(static_cast<float>(sliderMagnitude(position, lowDecade)));
}

std::string materialsRecord() {
    std::vector<std::string> list;
    for (const Material& material : kMaterials) {
        const std::array members{
            JsonMember{"name", jsonString(material.name)},
            JsonMember{"text", jsonString(material.resistivityText)},
            JsonMember{"value", jsonNumber(static_cast<double>(material.resistivity))},
        };
        list.push_back(jsonRecord(members));
    }
    return jsonArray(list);
}

std::string evaluationRecord(const BarInputs& inputs) {
    const BarQuantities bar = computeBarQuantities(inputs);
    const std::array report{
        NamedValue{"B", inputs.magneticField},
        NamedValue{"v", inputs.speed},
        NamedValue{"L", inputs.length},
        NamedValue{"rho", inputs.resistivity},
        NamedValue{"r", inputs.radius},
        NamedValue{"radiusSquared", bar.radiusSquared},
        NamedValue{"baseArea", bar.baseArea},
        NamedValue{"resistance", bar.resistance},
        NamedValue{"femmax", bar.femmax},
        NamedValue{"chargeForce", bar.chargeForce},
        NamedValue{"inducedField", bar.inducedField},
        NamedValue{"capacitance", bar.capacitance},
        NamedValue{"timeToDdpMax", bar.timeToDdpMax},
        NamedValue{"distanceToDdpMax", bar.distanceToDdpMax},
        NamedValue{"timeConstant", timeConstantOf(bar)},
        NamedValue{"pi", static_cast<float>(kPi)},
        NamedValue{"charge", kElementaryCharge},
        NamedValue{"permittivity", kVacuumPermittivity},
        NamedValue{"constantsToDdpMax", static_cast<float>(kTimeConstantsToDdpMax)},
        NamedValue{"curveEnd", curveEnd(bar)},
        NamedValue{"atomDiameter", static_cast<float>(kAtomDiameter)},
    };
    const std::array members{
        JsonMember{"report", quantitiesRecord(report)},
        JsonMember{"sense", senseRecord(inputs)},
    };
    return jsonRecord(members);
}

std::string labChargingRecord(const BarInputs& inputs) { return chargingRecord(computeBarQuantities(inputs)); }

std::string instantRecord(const BarInputs& inputs, const float instant) {
    const BarQuantities bar = computeBarQuantities(inputs);
    const DdpReading reading = ddpAt(bar, instant);
    const std::array members{
        JsonMember{"instant", jsonQuantity(instant)},
        JsonMember{"ddp", jsonQuantity(reading.value)},
        JsonMember{"clamped", jsonFlag(reading.clamped)},
        JsonMember{"percent", jsonQuantity(percentOfFemmax(reading.value, bar.femmax))},
        JsonMember{"beforeStart", jsonFlag(beforeStart(instant))},
    };
    return jsonRecord(members);
}

std::string momentRecord(const BarInputs& inputs, const float time) {
    const BarQuantities bar = computeBarQuantities(inputs);
    const float instant = snapped(time);
    const DdpReading reading = ddpAt(bar, instant);
    const float distance = withoutSignedZero(distanceCovered(inputs, instant));
    const std::array moment{
        NamedValue{"time", instant},
        NamedValue{"ddp", reading.value},
        NamedValue{"percent", percentOfFemmax(reading.value, bar.femmax)},
        NamedValue{"distance", distance},
        NamedValue{"atoms", atomDiametersIn(distance)},
    };
    const std::array members{
        JsonMember{"quantities", quantitiesRecord(moment)},
        JsonMember{"clamped", jsonFlag(reading.clamped)},
    };
    return jsonRecord(members);
}

std::string dataTableRecord(const BarInputs& inputs, const std::span<const float> instants,
                            const std::string_view words) {
    const std::array members{
        JsonMember{"text", jsonString(dataTable(inputs, instants, dataTableWordsFrom(words)))},
    };
    return jsonRecord(members);
}

std::string spreadsheetRecord(const std::string_view cells) {
    const std::array members{JsonMember{"text", jsonString(spreadsheetOf(cells))}};
    return jsonRecord(members);
}

}  // namespace quendravo::page
