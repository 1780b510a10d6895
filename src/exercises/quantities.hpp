#pragma once

#include <string_view>

#include "model/bar_model.hpp"
#include "model/rails_model.hpp"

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
    // The bar on rails', at its regime's speed (rails_model.hpp).
    mass,
    current,
    brakingForce,
    power,
    resistorVoltage,
    mechanicalTime,
    stoppingDistance,
    charge,
    heat,
    terminalSpeed,
};

// Whether the quantity is the bar on rails'.
bool isRailsQuantity(Quantity quantity);

// The bar on rails' quantity once it is computed; 0 for one of the isolated
// bar's.
float railsQuantityOf(const RailsQuantities& rails, Quantity quantity);

// "baseArea", "resistance", ..., "timeConstant", "ddp", and the bar on rails'
// as the laboratory's hooks name them: "mass", ..., "terminalSpeed".
std::string_view quantityKey(Quantity quantity);

// The model's value of a quantity for five values; `instant` is read only for
// the ddp. The one place an answer's value comes from, for the right answer
// and for the answer a mistake gives alike.
float quantityOf(const BarInputs& inputs, Quantity quantity, float instant);

// The quantity's value once the bar is computed.
float quantityOf(const BarQuantities& bar, Quantity quantity, float instant);

}  // namespace quendravo
