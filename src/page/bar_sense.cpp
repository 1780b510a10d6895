/*
 * Tests a bar's inputs against physical sense and writes the findings as JSON for the page. Each
 * input has its own test; senseRecord turns the results other than physical into warnings keyed by
 * input, and adds the zero factor that zeroFactorOf finds. Values are described, not changed or
 * rejected, and no state is kept, so the functions may be called in any order.
 */
#include "page/bar_sense.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "exercises/materials.hpp"
#include "page/json_record.hpp"

namespace quendravo::page {

namespace {

// NaN compares false both ways: it is said as a value without meaning, not
// as one outside sense.
InputSense positiveSense(const float value) { return value <= 0.0F ? InputSense::notPositive : InputSense::physical; }

// Scans the whole list, so its order does not matter, but starts from front(), so kMaterials must
// not be empty.
constexpr float lowestConductor() {
    float lowest = kMaterials.front().resistivity;
    for (const Material& material : kMaterials) {
        lowest = std::min(lowest, material.resistivity);
    }
    return lowest;
}

std::string_view senseName(const InputSense sense) {
    switch (sense) {
        case InputSense::notPositive:
            return "notPositive";
        case InputSense::notBelowLight:
            return "notBelowLight";
        case InputSense::belowAnyConductor:
            return "belowAnyConductor";
        case InputSense::physical:
            break;
    }
    return "";
}

}  // namespace

InputSense lengthSense(const float length) { return positiveSense(length); }

// The direction does not count: -299792458 gives notBelowLight as 299792458 does, while zero
// passes and is left to zeroFactorOf.
InputSense speedSense(const float speed) {
    return std::fabs(speed) >= kSpeedOfLight ? InputSense::notBelowLight : InputSense::physical;
}

InputSense resistivitySense(const float resistivity) {
    // The sign is tested first: a negative resistivity also lies below the lowest conductor and
    // would otherwise be reported as belowAnyConductor.
    if (positiveSense(resistivity) != InputSense::physical) {
        return InputSense::notPositive;
    }
    return resistivity < lowestConductor() ? InputSense::belowAnyConductor : InputSense::physical;
}

InputSense radiusSense(const float radius) { return positiveSense(radius); }

std::string_view zeroFactorOf(const BarInputs& inputs) {
    const std::array factors{std::pair{"B", inputs.magneticField}, std::pair{"v", inputs.speed},
                             std::pair{"L", inputs.length}};
    // The order of the factors decides: with v and L both zero the answer is "v". A -0 compares
    // equal to 0 and counts too.
    for (const auto& [key, value] : factors) {
        if (value == 0.0F) {
            return key;
        }
    }
    return "";
}

bool beforeStart(const float instant) { return instant < 0.0F; }

std::string senseRecord(const BarInputs& inputs) {
    const std::array senses{
        std::pair{"v", speedSense(inputs.speed)},
        std::pair{"L", lengthSense(inputs.length)},
        std::pair{"rho", resistivitySense(inputs.resistivity)},
        std::pair{"r", radiusSense(inputs.radius)},
    };
    std::vector<JsonMember> warnings;
    for (const auto& [key, sense] : senses) {
        if (sense != InputSense::physical) {
            warnings.push_back(JsonMember{key, jsonString(senseName(sense))});
        }
    }
    const std::array members{
        JsonMember{"warnings", jsonRecord(warnings)},
        JsonMember{"zeroFactor", jsonString(zeroFactorOf(inputs))},
    };
    return jsonRecord(members);
}

}  // namespace quendravo::page
