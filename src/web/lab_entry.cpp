// What the laboratory's instance of the page's module calls (exported by the
// link; that instance never runs main). Each call returns its answer, a JSON
// record the page frees once read: nothing is kept between calls.

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/number_reader.hpp"
#include "dialogue/prompts.hpp"
#include "exercises/materials.hpp"
#include "model/bar_model.hpp"
#include "web/data_table.hpp"
#include "web/json_record.hpp"
#include "web/page_records.hpp"
#include "web/slider_scale.hpp"

namespace quendravo::web::lab {

namespace {

// The blanks the console skips around a number.
constexpr std::string_view kBlanks = " \t\n\r\v\f";

// A field's text as the console would take it for one token: the blanks
// around it dropped, the rest whole, so that a blank inside is refused.
TokenText fieldToken(const std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    const std::string_view kept = first == std::string_view::npos
                                      ? std::string_view()
                                      : text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
    TokenText token;
    token.length = std::min(kept.size(), kLongestNumberToken);
    token.overLong = kept.size() > kLongestNumberToken;
    std::copy_n(kept.begin(), token.length, token.bytes.begin());
    token.bytes.at(token.length) = '\0';
    return token;
}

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

// The reading of a token: whether it was taken, whether it was blanks only
// (which the console skips, still waiting for a number), the value, and its
// written form or the console's refusal.
std::string readRecord(const TokenText& token) {
    const std::optional<float> number = numberIn(token);
    const std::array members{
        JsonMember{"accepted", jsonFlag(number.has_value())},
        JsonMember{"blank", jsonFlag(token.length == 0)},
        JsonMember{"value", jsonNumber(static_cast<double>(number.value_or(0.0F)))},
        JsonMember{"text", jsonString(number ? written(*number) : refusalOf(token))},
    };
    return jsonRecord(members);
}

BarInputs barOf(const float magneticField, const float speed, const float length, const float resistivity,
                const float radius) {
    return BarInputs{
        .magneticField = magneticField, .speed = speed, .length = length, .resistivity = resistivity, .radius = radius};
}

}  // namespace

}  // namespace quendravo::web::lab

extern "C" {

// `count` bytes of text read as the console reads a number.
char* quendravo_lab_read(const char* text, const int count) {
    using namespace quendravo::web;
    using namespace quendravo::web::lab;
    const std::string_view given(text, static_cast<std::size_t>(std::max(count, 0)));
    return handedOver(readRecord(fieldToken(given)));
}

// The value whose written form reads back as itself, nearest to `value`.
char* quendravo_lab_snap(const float value) {
    using namespace quendravo::web;
    using namespace quendravo::web::lab;
    return handedOver(readRecord(fieldToken(written(value))));
}

// How many stops a slider has in each decade.
int quendravo_lab_slider_stops() { return quendravo::web::kSliderStopsPerDecade; }

// The value at a slider's position (the slider starting at ten to
// `lowDecade`), the nearest whose written form reads back as itself.
char* quendravo_lab_slide(const int position, const int lowDecade) {
    using namespace quendravo::web;
    using namespace quendravo::web::lab;
    return handedOver(readRecord(fieldToken(written(static_cast<float>(sliderMagnitude(position, lowDecade))))));
}

// The slider's position nearest to `value`.
int quendravo_lab_slider_position(const float value, const int lowDecade, const int highDecade) {
    return quendravo::web::sliderPosition(value, lowDecade, highDecade);
}

// The conductors offered for the resistivity, from the one list the exercises
// draw from too: each one's name, its resistivity as typed, and that value.
char* quendravo_lab_materials() {
    using namespace quendravo;
    using web::JsonMember;
    std::vector<std::string> list;
    for (const Material& material : kMaterials) {
        const std::array members{
            JsonMember{"name", web::jsonString(material.name)},
            JsonMember{"text", web::jsonString(material.resistivityText)},
            JsonMember{"value", web::jsonNumber(static_cast<double>(material.resistivity))},
        };
        list.push_back(web::jsonRecord(members));
    }
    return web::handedOver(web::jsonArray(list));
}

// The report of one bar, by the names the page shows them under, and how it
// charges, with its curve.
char* quendravo_lab_evaluate(const float magneticField, const float speed, const float length, const float resistivity,
                             const float radius) {
    using namespace quendravo;
    using web::JsonMember;
    using web::NamedValue;
    const BarInputs inputs = web::lab::barOf(magneticField, speed, length, resistivity, radius);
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
        NamedValue{"curveEnd", bar.timeToDdpMax * web::kCurveSpan},
        NamedValue{"atomDiameter", static_cast<float>(kAtomDiameter)},
    };
    const std::array members{
        JsonMember{"report", web::quantitiesRecord(report)},
        JsonMember{"charging", web::chargingRecord(bar)},
    };
    return web::handedOver(web::jsonRecord(members));
}

// The ddp of one bar at one instant.
char* quendravo_lab_reading(const float magneticField, const float speed, const float length, const float resistivity,
                            const float radius, const float instant) {
    using namespace quendravo;
    using web::JsonMember;
    const BarQuantities bar = computeBarQuantities(web::lab::barOf(magneticField, speed, length, resistivity, radius));
    const DdpReading reading = ddpAt(bar, instant);
    const std::array members{
        JsonMember{"instant", web::jsonQuantity(instant)},
        JsonMember{"ddp", web::jsonQuantity(reading.value)},
        JsonMember{"clamped", web::jsonFlag(reading.clamped)},
        JsonMember{"percent", web::jsonQuantity(percentOfFemmax(reading.value, bar.femmax))},
    };
    return web::handedOver(web::jsonRecord(members));
}

// The bar's data as a spreadsheet opens it: its inputs, its readings at the
// `count` instants at `instants`, and its curve, under the page's words (one
// a line, `wordsLength` bytes at `words`).
char* quendravo_lab_csv(const float magneticField, const float speed, const float length, const float resistivity,
                        const float radius, const float* const instants, const int count, const char* const words,
                        const int wordsLength) {
    using namespace quendravo;
    const BarInputs inputs = web::lab::barOf(magneticField, speed, length, resistivity, radius);
    const std::span<const float> asked(instants, static_cast<std::size_t>(std::max(count, 0)));
    const std::string_view given(words, static_cast<std::size_t>(std::max(wordsLength, 0)));
    const std::array members{
        web::JsonMember{"text", web::jsonString(web::dataTable(inputs, asked, web::dataTableWordsFrom(given)))},
    };
    return web::handedOver(web::jsonRecord(members));
}

// The bar at one moment, for the picture in motion: the time nearest to
// `time` whose written form reads back as itself, the ddp then, its share of
// femmax, the distance covered, that distance in diameters of an atom, and
// whether the reading is clamped.
char* quendravo_lab_moment(const float magneticField, const float speed, const float length, const float resistivity,
                           const float radius, const float time) {
    using namespace quendravo;
    using web::NamedValue;
    const BarInputs inputs = web::lab::barOf(magneticField, speed, length, resistivity, radius);
    const BarQuantities bar = computeBarQuantities(inputs);
    const float instant = numberIn(web::lab::fieldToken(web::written(time))).value_or(time);
    const DdpReading reading = ddpAt(bar, instant);
    const float distance = distanceCovered(inputs, instant);
    const std::array moment{
        NamedValue{"time", instant},
        NamedValue{"ddp", reading.value},
        NamedValue{"percent", percentOfFemmax(reading.value, bar.femmax)},
        NamedValue{"distance", distance},
        NamedValue{"atoms", atomDiametersIn(distance)},
    };
    const std::array members{
        web::JsonMember{"quantities", web::quantitiesRecord(moment)},
        web::JsonMember{"clamped", web::jsonFlag(reading.clamped)},
    };
    return web::handedOver(web::jsonRecord(members));
}
}
