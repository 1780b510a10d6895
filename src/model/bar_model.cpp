#include "model/bar_model.hpp"

#include <cmath>

#include "model/bar_formulas.hpp"
#include "model/extended.hpp"

namespace quendravo {

BarQuantities computeBarQuantities(const BarInputs& inputs) { return barQuantitiesIn<Extended>(inputs); }

DdpReading ddpAt(const BarQuantities& bar, const float instant) { return ddpReadingIn<Extended>(bar, instant); }

namespace {

bool isFinitePositive(const float value) { return std::isfinite(value) && value > 0.0F; }

}  // namespace

float timeConstantOf(const BarQuantities& bar) {
    // The product of two floats is exact in double, so this rounds once.
    return static_cast<float>(static_cast<double>(bar.resistance) * static_cast<double>(bar.capacitance));
}

float distanceCovered(const BarInputs& inputs, const float instant) {
    return static_cast<float>(static_cast<double>(inputs.speed) * static_cast<double>(instant));
}

bool hasChargingCurve(const BarQuantities& bar) {
    return isFinitePositive(bar.resistance) && isFinitePositive(bar.capacitance) &&
           isFinitePositive(bar.timeToDdpMax) && isFinitePositive(bar.femmax);
}

}  // namespace quendravo
