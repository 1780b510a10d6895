#include "model/rails_model.hpp"

#include <cmath>

#include "model/exponential.hpp"
#include "model/extended.hpp"

namespace quendravo {

namespace {

// Of 1/2 m v^2 and 1/2 a t^2.
constexpr float kHalf = 0.5F;

Extended widen(const float value) { return Extended(value); }

float store(const Extended& value) { return static_cast<float>(value); }

float speedOfRegime(const RailsInputs& inputs, const float terminalSpeed) {
    return inputs.regime == RailsRegime::pulled ? terminalSpeed : inputs.bar.speed;
}

// The exponential's argument t / tau_m.
Extended elapsedTimeConstants(const RailsQuantities& rails, const float instant) {
    return widen(instant) / widen(rails.mechanicalTime);
}

// Nothing brakes the bar (B L = 0, or an open circuit): tau_m and the
// terminal speed are infinite, and the pulled bar accelerates at F0 / m
// throughout. The let-go bar's formulas keep their limit there.
bool pulledWithoutBraking(const RailsQuantities& rails) {
    return rails.inputs.regime == RailsRegime::pulled && std::isinf(rails.mechanicalTime);
}

// 1 - e^-u, as u (1 - e^-u) / u where that loses digits, up to u = 1.
Extended oneMinusDecay(const Extended& elapsed) {
    if (static_cast<double>(elapsed) < 1.0) {
        return elapsed * exponentialTail(-elapsed, 1);
    }
    return Extended(1.0F) - exponential(-elapsed);
}

// v(t) / speed: 1 pushed, e^-u let go, 1 - e^-u pulled.
// It is exactly 1 at the start when let go, and at long times when pulled, so
// that the readings there are the stored quantities themselves.
Extended shareOfSpeed(const RailsQuantities& rails, const Extended& elapsed) {
    switch (rails.inputs.regime) {
        case RailsRegime::pushed:
            break;
        case RailsRegime::letGo:
            return exponential(-elapsed);
        case RailsRegime::pulled:
            return oneMinusDecay(elapsed);
    }
    return Extended(1.0F);
}

// The pulled bar's speed when nothing brakes it: F0 t / m.
Extended unbrakedSpeed(const RailsQuantities& rails, const float instant) {
    return widen(rails.startAcceleration) * widen(instant);
}

// The current B L v / R_tot at the speed v, for the pulled bar nothing
// brakes, where the stored current, at an infinite speed, is no number.
Extended currentAtSpeed(const RailsQuantities& rails, const Extended& speed) {
    const BarInputs& bar = rails.inputs.bar;
    return ((widen(bar.length) * speed) * widen(bar.magneticField)) / widen(rails.totalResistance);
}

Extended speedIn(const RailsQuantities& rails, const float instant) {
    if (pulledWithoutBraking(rails)) {
        return unbrakedSpeed(rails, instant);
    }
    return widen(rails.speed) * shareOfSpeed(rails, elapsedTimeConstants(rails, instant));
}

Extended distanceIn(const RailsQuantities& rails, const float instant) {
    const Extended time = widen(instant);
    const Extended speed = widen(rails.speed);
    switch (rails.inputs.regime) {
        case RailsRegime::pushed:
            break;
        case RailsRegime::letGo:
            // v0 tau_m (1 - e^-u) as v0 t (1 - e^-u) / u: v0 t with no braking.
            return speed * time * exponentialTail(-elapsedTimeConstants(rails, instant), 1);
        case RailsRegime::pulled: {
            if (pulledWithoutBraking(rails)) {
                return Extended(kHalf) * unbrakedSpeed(rails, instant) * time;
            }
            // v_t (t - tau_m (1 - e^-u)), up to u = 1 as v_t t u (e^-u - 1 + u) / u^2,
            // which loses no digits.
            const Extended elapsed = elapsedTimeConstants(rails, instant);
            if (static_cast<double>(elapsed) < 1.0) {
                return speed * time * (elapsed * exponentialTail(-elapsed, 2));
            }
            return speed * (time - widen(rails.mechanicalTime) * oneMinusDecay(elapsed));
        }
    }
    return speed * time;
}

Extended currentIn(const RailsQuantities& rails, const float instant) {
    if (pulledWithoutBraking(rails)) {
        return currentAtSpeed(rails, unbrakedSpeed(rails, instant));
    }
    return widen(rails.current) * shareOfSpeed(rails, elapsedTimeConstants(rails, instant));
}

// The pulled bar's heat over m v_t^2: the integral of (1 - e^-s)^2 from 0 to
// u, u - 2 (1 - e^-u) + (1 - e^-2u) / 2, which starts as u^3 / 3. Below
// u = 1 it is written with the series' tails, 2 u^3 (2 T3(-2u) - T3(-u)), so
// that the terms that cancel are never formed.
Extended pulledHeatShare(const Extended& elapsed) {
    const Extended one(1.0F);
    const Extended two(2.0F);
    const Extended half(kHalf);
    if (static_cast<double>(elapsed) < 1.0) {
        const Extended cube = elapsed * elapsed * elapsed;
        return two * cube * (two * exponentialTail(-(two * elapsed), 3) - exponentialTail(-elapsed, 3));
    }
    return elapsed - two * (one - exponential(-elapsed)) + half * (one - exponential(-(two * elapsed)));
}

RailsEnergies energiesFromHeat(const RailsQuantities& rails, const Extended& kinetic, const Extended& heat,
                               const Extended& work) {
    const Extended total = widen(rails.totalResistance);
    // No heat has nothing to share, even where the shares are no numbers
    // (an open circuit's infinite R_ext over an infinite R_tot).
    if (static_cast<double>(heat) == 0.0) {
        return RailsEnergies{.kinetic = store(kinetic), .heatResistor = 0.0F, .heatBar = 0.0F, .work = store(work)};
    }
    return RailsEnergies{
        .kinetic = store(kinetic),
        .heatResistor = store(heat * widen(rails.inputs.externalResistance) / total),
        .heatBar = store(heat * widen(rails.bar.resistance) / total),
        .work = store(work),
    };
}

RailsEnergies pushedEnergies(const RailsQuantities& rails, const float instant) {
    const Extended time = widen(instant);
    return RailsEnergies{
        .kinetic = rails.kineticEnergy,
        .heatResistor = store(widen(rails.resistorPower) * time),
        .heatBar = store(widen(rails.barPower) * time),
        .work = store(widen(rails.power) * time),
    };
}

RailsEnergies letGoEnergies(const RailsQuantities& rails, const float instant) {
    const Extended twice = Extended(2.0F) * elapsedTimeConstants(rails, instant);
    const Extended initial = widen(rails.kineticEnergy);
    const Extended heat = initial * oneMinusDecay(twice);
    return energiesFromHeat(rails, initial * exponential(-twice), heat, Extended(0.0F));
}

RailsEnergies pulledEnergies(const RailsQuantities& rails, const float instant) {
    const Extended mass = widen(rails.mass);
    const Extended speed = speedIn(rails, instant);
    const Extended kinetic = Extended(kHalf) * mass * speed * speed;
    const Extended work = widen(rails.inputs.pullingForce) * distanceIn(rails, instant);
    if (pulledWithoutBraking(rails)) {
        return energiesFromHeat(rails, kinetic, Extended(0.0F), work);
    }
    const Extended terminal = widen(rails.terminalSpeed);
    const Extended heat = mass * terminal * terminal * pulledHeatShare(elapsedTimeConstants(rails, instant));
    return energiesFromHeat(rails, kinetic, heat, work);
}

}  // namespace

RailsQuantities computeRailsQuantities(const RailsInputs& inputs) {
    const BarInputs& barInputs = inputs.bar;
    const BarQuantities bar = computeBarQuantities(barInputs);
    const Extended fieldTimesLength = widen(barInputs.magneticField) * widen(barInputs.length);
    const Extended fieldTimesLengthSquared = fieldTimesLength * fieldTimesLength;
    const float mass = store((widen(inputs.density) * widen(bar.baseArea)) * widen(barInputs.length));
    const float totalResistance = store(widen(bar.resistance) + widen(inputs.externalResistance));
    const float mechanicalTime = store((widen(mass) * widen(totalResistance)) / fieldTimesLengthSquared);
    const float terminalSpeed = store((widen(inputs.pullingForce) * widen(totalResistance)) / fieldTimesLengthSquared);
    const float startAcceleration = store(widen(inputs.pullingForce) / widen(mass));
    const float speed = speedOfRegime(inputs, terminalSpeed);
    // In the order of femmax, so that at the push's speed it is femmax itself.
    const float emf = store((widen(barInputs.length) * widen(speed)) * widen(barInputs.magneticField));
    const float current = store(widen(emf) / widen(totalResistance));
    const float pushingForce = store((widen(current) * widen(barInputs.length)) * widen(barInputs.magneticField));
    const Extended currentSquared = widen(current) * widen(current);
    const float kineticEnergy = store(((Extended(kHalf) * widen(mass)) * widen(speed)) * widen(speed));
    return RailsQuantities{
        .inputs = inputs,
        .bar = bar,
        .mass = mass,
        .totalResistance = totalResistance,
        .mechanicalTime = mechanicalTime,
        .terminalSpeed = terminalSpeed,
        .startAcceleration = startAcceleration,
        .speed = speed,
        .emf = emf,
        .current = current,
        .brakingForce = -pushingForce,
        .pushingForce = pushingForce,
        .power = store(currentSquared * widen(totalResistance)),
        .resistorPower = store(currentSquared * widen(inputs.externalResistance)),
        .barPower = store(currentSquared * widen(bar.resistance)),
        .resistorVoltage = store(widen(current) * widen(inputs.externalResistance)),
        .kineticEnergy = kineticEnergy,
        .stoppingDistance = store(widen(speed) * widen(mechanicalTime)),
        .charge = store((widen(mass) * widen(speed)) / fieldTimesLength),
        .heat = kineticEnergy,
        .heatResistor = store((widen(kineticEnergy) * widen(inputs.externalResistance)) / widen(totalResistance)),
        .heatBar = store((widen(kineticEnergy) * widen(bar.resistance)) / widen(totalResistance)),
    };
}

float railsSpeedAt(const RailsQuantities& rails, const float instant) { return store(speedIn(rails, instant)); }

float railsCurrentAt(const RailsQuantities& rails, const float instant) { return store(currentIn(rails, instant)); }

RailsMotion railsMotionAt(const RailsQuantities& rails, const float instant) {
    if (pulledWithoutBraking(rails)) {
        return RailsMotion{.speed = railsSpeedAt(rails, instant), .current = railsCurrentAt(rails, instant)};
    }
    // speedIn and currentIn, their share of the way worked out once.
    const Extended share = shareOfSpeed(rails, elapsedTimeConstants(rails, instant));
    return RailsMotion{.speed = store(widen(rails.speed) * share), .current = store(widen(rails.current) * share)};
}

float railsBrakingForceAt(const RailsQuantities& rails, const float instant) {
    if (pulledWithoutBraking(rails)) {
        const BarInputs& bar = rails.inputs.bar;
        return store(-((currentIn(rails, instant) * widen(bar.length)) * widen(bar.magneticField)));
    }
    return store(widen(rails.brakingForce) * shareOfSpeed(rails, elapsedTimeConstants(rails, instant)));
}

float railsDistanceAt(const RailsQuantities& rails, const float instant) { return store(distanceIn(rails, instant)); }

RailsEnergies railsEnergiesAt(const RailsQuantities& rails, const float instant) {
    switch (rails.inputs.regime) {
        case RailsRegime::pushed:
            break;
        case RailsRegime::letGo:
            return letGoEnergies(rails, instant);
        case RailsRegime::pulled:
            return pulledEnergies(rails, instant);
    }
    return pushedEnergies(rails, instant);
}

CurrentSense currentSenseOf(const float current) {
    if (current > 0.0F) {
        return CurrentSense::anticlockwise;
    }
    if (current < 0.0F) {
        return CurrentSense::clockwise;
    }
    return CurrentSense::none;
}

}  // namespace quendravo
