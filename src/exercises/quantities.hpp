#pragma once

#include <string_view>

#include "model/bar_model.hpp"

namespace quendravo {

// What an exercise asks: the quantities of the laboratory's report, named as
// its data-quantity hooks are, and the ddp at an instant.
enum class Quantity {
    baseArea,
    resistance,
    femmax,
    capacitance,
    distanceToDdpMax,
    timeToDdpMax,
    timeConstant,
    ddp,
};

// "baseArea", "resistance", ..., "timeConstant", and "ddp".
std::string_view quantityKey(Quantity quantity);

// The model's value of a quantity for five values; `instant` is read only for
// the ddp. The one place an answer's value comes from, for the right answer
// and for the answer a mistake gives alike.
float quantityOf(const BarInputs& inputs, Quantity quantity, float instant);

// The quantity's value once the bar is computed.
float quantityOf(const BarQuantities& bar, Quantity quantity, float instant);

}  // namespace quendravo
