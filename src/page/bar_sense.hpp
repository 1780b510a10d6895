#pragma once

#include <string>
#include <string_view>

#include "model/bar_model.hpp"

namespace quendravo::page {

// The speed of light in vacuum, metres per second: no bar reaches it.
inline constexpr float kSpeedOfLight = 299792458.0F;

// Why an input the console takes describes no real bar. The laboratory takes
// every such value, as the console does, and says so beside its field.
enum class InputSense {
    physical,
    // A length, a resistivity or a radius that is zero or negative.
    notPositive,
    // A speed whose magnitude is that of light or more.
    notBelowLight,
    // A positive resistivity below that of every conductor in the list
    // (silver's, the lowest of any metal at room temperature).
    belowAnyConductor,
};

InputSense lengthSense(float length);
InputSense speedSense(float speed);
InputSense resistivitySense(float resistivity);
InputSense radiusSense(float radius);

// Which of B, v and L is zero ("B", "v", "L", the first such), the reason a
// zero femmax separates no charge; "" when none is, though femmax may still
// round to zero from a product too small for a float.
std::string_view zeroFactorOf(const BarInputs& inputs);

// Whether a reading's instant comes before the motion starts, where the model
// only prolongs its curve backwards.
bool beforeStart(float instant);

// {"warnings": {"L": "notPositive", ...}, "zeroFactor": "B"}: the inputs
// outside physical sense, by their keys (only those), and zeroFactorOf.
std::string senseRecord(const BarInputs& inputs);

}  // namespace quendravo::page
