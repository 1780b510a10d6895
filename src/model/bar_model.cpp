#include "model/bar_model.hpp"

#include <cmath>

namespace quendravo {

namespace {

Extended widen(const float value) { return static_cast<Extended>(value); }

Extended widen(const double value) { return static_cast<Extended>(value); }

float store(const Extended value) { return static_cast<float>(value); }

}  // namespace

BarQuantities computeBarQuantities(const BarInputs& inputs) {
    // The square goes through the double power function; squaring a single
    // in double is exact, so its result does not depend on the library.
    const float radiusSquared = static_cast<float>(std::pow(static_cast<double>(inputs.radius), 2.0));
    const float baseArea = store(widen(kPi) * widen(radiusSquared));
    const float resistance = store((widen(inputs.length) / widen(baseArea)) * widen(inputs.resistivity));
    const float femmax = store((widen(inputs.length) * widen(inputs.speed)) * widen(inputs.magneticField));
    const float chargeForce = store((widen(kElementaryCharge) * widen(inputs.speed)) * widen(inputs.magneticField));
    const float inducedField = store(widen(chargeForce) / widen(kElementaryCharge));
    const float capacitance =
        store(((widen(inducedField) * widen(baseArea)) * widen(kVacuumPermittivity)) / widen(femmax));
    const float timeToDdpMax = store((widen(kTimeConstantsToDdpMax) * widen(resistance)) * widen(capacitance));
    const float distanceToDdpMax = store(widen(inputs.speed) * widen(timeToDdpMax));
    return BarQuantities{
        .radiusSquared = radiusSquared,
        .baseArea = baseArea,
        .resistance = resistance,
        .femmax = femmax,
        .chargeForce = chargeForce,
        .inducedField = inducedField,
        .capacitance = capacitance,
        .timeToDdpMax = timeToDdpMax,
        .distanceToDdpMax = distanceToDdpMax,
    };
}

DdpReading ddpAt(const BarQuantities& bar, const float instant) {
    // The time constant stays in extended precision: it is never stored.
    const Extended timeConstant = widen(bar.resistance) * widen(bar.capacitance);
    // Held in memory so that the sign change stays the last step: an
    // optimiser may move it onto the instant, which is exact for numbers but
    // turns a NaN quotient into a NaN of the other sign, printed differently.
    const volatile Extended quotient = widen(instant) / timeConstant;
    const double exponent = static_cast<double>(-quotient);
    // The power of the single-precision e, as the charging curve was always
    // computed here; the exponential function would change printed digits.
    const float decay = static_cast<float>(std::pow(static_cast<double>(kEulerE), exponent));
    const float computed = store((Extended{1} - widen(decay)) * widen(bar.femmax));
    // A NaN on either side fails the comparison and gives the plain reading.
    if (computed >= bar.femmax) {
        return DdpReading{.value = bar.femmax, .clamped = true};
    }
    return DdpReading{.value = computed, .clamped = false};
}

}  // namespace quendravo
