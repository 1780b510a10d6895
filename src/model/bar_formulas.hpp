#pragma once

#include <cmath>

#include "model/bar_model.hpp"

namespace quendravo {

// The bar formulas, written once for an intermediate type that is built
// explicitly from float and double and converts explicitly back to them. Every
// formula keeps its intermediate results in that type and rounds to single
// precision only once, when the result is stored in its field: the printed
// digits depend on it, and double in its place changes some of them. The
// model evaluates them in Extended; its tests also in the native x87 type, to
// compare the two.

// The power of the single-precision e, as the charging curve was always
// computed here; the exponential function would change printed digits. The C
// libraries disagree on the sign of the NaN a NaN exponent gives; this is the
// one glibc gives, the exponent itself.
inline double powerOfE(const double exponent) {
    return std::isnan(exponent) ? exponent : std::pow(static_cast<double>(kEulerE), exponent);
}

template <typename Intermediate>
BarQuantities barQuantitiesIn(const BarInputs& inputs) {
    const auto widen = [](const auto value) { return Intermediate(value); };
    const auto store = [](const Intermediate& value) { return static_cast<float>(value); };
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

template <typename Intermediate>
DdpReading ddpReadingIn(const BarQuantities& bar, const float instant) {
    // The time constant stays in extended precision: it is never stored.
    const Intermediate timeConstant = Intermediate(bar.resistance) * Intermediate(bar.capacitance);
    // The sign change is the last step: on the instant instead it would turn
    // a NaN quotient into a NaN of the other sign, printed differently.
    const double exponent = static_cast<double>(-(Intermediate(instant) / timeConstant));
    const float decay = static_cast<float>(powerOfE(exponent));
    const float computed = static_cast<float>((Intermediate(1.0F) - Intermediate(decay)) * Intermediate(bar.femmax));
    // The curve reaches femmax from below when femmax is positive and from
    // above when it is negative (a reversed field or motion: the same curve,
    // the other end positive). A NaN on either side fails the comparison and
    // gives the plain reading.
    const bool reached = bar.femmax < 0.0F ? computed <= bar.femmax : computed >= bar.femmax;
    if (reached) {
        return DdpReading{.value = bar.femmax, .clamped = true};
    }
    return DdpReading{.value = computed, .clamped = false};
}

}  // namespace quendravo
