#pragma once

#include "dialogue/console_text.hpp"
#include "model/bar_model.hpp"

namespace quendravo {

// Offers the potential difference at instants of the user's choice for as
// long as the answer is yes. Ends with proceed on any other answer.
Flow runInstantQueries(const Console& console, const BarQuantities& bar);

}  // namespace quendravo
