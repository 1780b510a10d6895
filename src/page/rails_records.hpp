#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "model/rails_model.hpp"

namespace quendravo::page {

// The bar on rails as the laboratory shows it. The page gives the bar as
// for the isolated bar, with R_ext, F0 and the regime; the bar's density is
// its material's, found here from its resistivity.

// The conductor whose density the bar is given: the one of that
// resistivity, or else the one whose resistivity is nearest on the
// logarithmic scale the slider has (a resistivity that is no material's
// still makes a bar of some mass). Copper's for a resistivity that is not a
// positive number.
std::size_t densityMaterialFor(float resistivity);

// The inputs the model takes, the density from densityMaterialFor.
RailsInputs railsInputsOf(const BarInputs& bar, float externalResistance, float pullingForce, RailsRegime regime);

// The curves run from the start to this many mechanical times, where the
// let-go bar has lost, and the pulled one gained, all but 0.7 % of its way.
inline constexpr float kRailsCurveSpan = 5.0F;

// The bar on rails' report alone: its inputs and quantities, by the names
// the page shows them under.
std::string railsReportRecord(const RailsInputs& inputs);

// The report of the bar on rails, by the names the page shows them under;
// which way the current goes round the circuit ("anticlockwise",
// "clockwise", "none"); the material whose density it has; and the curves
// v(t) and I(t), each null where there is none to draw.
std::string railsEvaluationRecord(const RailsInputs& inputs);

// The bar on rails at one moment: the time nearest to `time` whose written
// form reads back as itself, the speed, the current, the braking force, the
// distance covered and the energies then, and which way the current goes.
std::string railsMomentRecord(const RailsInputs& inputs, float time);

}  // namespace quendravo::page
