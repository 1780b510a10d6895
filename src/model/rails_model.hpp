#pragma once

#include "model/bar_model.hpp"

namespace quendravo {

// The bar on rails: two parallel rails the bar's length L apart, closed at
// one end by a resistor R_ext, the bar sliding along them across a uniform
// field B perpendicular to their plane. The rails' resistance, friction and
// the circuit's self-inductance are neglected; the bar's own charging (its
// time constant is the isolated bar's, rho epsilon0) is over long before
// anything here moves.
//
// Signs, as the picture has them: the resistor at the left end, the bar to
// its right; B positive into the sheet; v, forces and distances positive to
// the right, away from the resistor. The current is positive going up
// through the bar, that is anticlockwise round the circuit. Negative B or v
// pass through as signs, as in the isolated bar; so do a negative length,
// radius (which gives the same area) or resistance, unphysical as they are.
// Degenerate values give the infinities and NaNs IEEE arithmetic gives: no
// braking at all (B L = 0) makes the mechanical time infinite.

// How the bar moves along the rails.
enum class RailsRegime {
    // Pushed at the constant speed v: the quantities are constant.
    pushed,
    // Given the speed v0 and let go, nothing pushing: v = v0 e^(-t / tau_m).
    letGo,
    // Pulled from rest by the constant force F0 (a hanging weight, gravity
    // along a slope): v = v_t (1 - e^(-t / tau_m)).
    pulled,
};

struct RailsInputs {
    // B, L, rho and r as for the isolated bar; its speed is the push's v,
    // or v0 when let go, and is not used when pulled (from rest).
    BarInputs bar;
    float externalResistance;  // ohm, R_ext
    float density;             // kilograms per cubic metre, of the bar's material
    float pullingForce;        // newton, F0, used when pulled
    RailsRegime regime;
};

// Each field is its formula in extended precision on the fields above it,
// as the report shows them substituted, rounded once to single precision.
// From `speed` to `kineticEnergy` they are at the regime's speed: the push's
// throughout, the let-go bar's at the instant it is let go (the largest),
// the pulled bar's once it has reached its terminal speed (the steady state,
// the braking force then -F0).
struct RailsQuantities {
    RailsInputs inputs;       // as given, for the motion at an instant
    BarQuantities bar;        // the isolated bar's: its area, R = rho L / A, femmax = B L v
    float mass;               // kilograms, m = d A L
    float totalResistance;    // ohm, R_tot = R + R_ext
    float mechanicalTime;     // seconds, tau_m = m R_tot / (B L)^2
    float terminalSpeed;      // metres per second, v_t = F0 R_tot / (B L)^2, from F0 in every regime
    float startAcceleration;  // metres per second squared, F0 / m: the pulled bar's at the start
    float speed;              // metres per second, the regime's: v, v0 or v_t
    float emf;                // volt, B L speed
    float current;            // ampere, I = emf / R_tot, positive anticlockwise
    float brakingForce;       // newton, -B I L along the rails: against the speed (Lenz's law)
    float pushingForce;       // newton, B I L: what the push must give to keep the speed
    float power;              // watt, P = I^2 R_tot (= F v)
    float resistorPower;      // watt, I^2 R_ext
    float barPower;           // watt, I^2 R
    float resistorVoltage;    // volt, V_R = I R_ext
    float kineticEnergy;      // joule, 1/2 m speed^2
    // Were the bar let go at the regime's speed (the let-go bar's own, v0;
    // for the others, were the push or the pull to stop):
    float stoppingDistance;  // metres, speed tau_m, still covered after it is let go
    float charge;            // coulomb, m speed / (B L), with the current's sign
    float heat;              // joule, 1/2 m speed^2, all of the kinetic energy (kineticEnergy)
    float heatResistor;      // joule, heat R_ext / R_tot
    float heatBar;           // joule, heat R / R_tot
};

RailsQuantities computeRailsQuantities(const RailsInputs& inputs);

// The motion `instant` seconds after the start (the push's start, the
// letting go, the start of the pull), from the stored quantities: at
// instant = mechanicalTime the exponential's argument is exactly 1. Each
// value is rounded once.

// Metres per second, positive to the right.
float railsSpeedAt(const RailsQuantities& rails, float instant);

// Ampere, positive anticlockwise.
float railsCurrentAt(const RailsQuantities& rails, float instant);

// The speed and the current at one instant, each as railsSpeedAt and
// railsCurrentAt give it, from one working of the exponential: a curve's
// points ask both at the same instants.
struct RailsMotion {
    float speed;    // m/s
    float current;  // A
};
RailsMotion railsMotionAt(const RailsQuantities& rails, float instant);

// Newton, the braking force -B I L along the rails.
float railsBrakingForceAt(const RailsQuantities& rails, float instant);

// Metres covered since the start, the integral of the speed: v t pushed,
// v0 tau_m (1 - e^(-t/tau_m)) let go, v_t (t - tau_m (1 - e^(-t/tau_m)))
// pulled. Written so that no braking (tau_m infinite) gives v0 t, and
// 1/2 (F0 / m) t^2 when pulled.
float railsDistanceAt(const RailsQuantities& rails, float instant);

// Joules, since the start.
struct RailsEnergies {
    float kinetic;       // 1/2 m v(t)^2
    float heatResistor;  // heat in R_ext
    float heatBar;       // heat in the bar
    // The work given: by the push (P t), none when let go, by the pull
    // (F0 x(t)). It is the heat, and the kinetic energy gained when pulled;
    // when let go, the kinetic energy and the heat add to 1/2 m v0^2.
    float work;
};

RailsEnergies railsEnergiesAt(const RailsQuantities& rails, float instant);

// Which way the current goes round the circuit, for the picture's arrows:
// as seen with the resistor at the left, B into the sheet positive and v to
// the right positive. None for no current, or none that is a number.
enum class CurrentSense { anticlockwise, clockwise, none };

CurrentSense currentSenseOf(float current);

}  // namespace quendravo
