#pragma once

namespace quendravo {

inline constexpr float kElementaryCharge = 1.6e-19F;      // coulomb
inline constexpr float kVacuumPermittivity = 8.854e-12F;  // farad per metre
inline constexpr float kEulerE = 2.7182817F;
// Pi to eight decimals, on purpose not the full-precision value.
inline constexpr double kPi = 3.14159265;
// Time constants after which the ends count as having reached ddpmax.
inline constexpr double kTimeConstantsToDdpMax = 4.6;

struct BarInputs {
    float magneticField;  // tesla
    float speed;          // metres per second
    float length;         // metres
    float resistivity;    // ohm metres
    float radius;         // metres
};

struct BarQuantities {
    float radiusSquared;     // square metres
    float baseArea;          // square metres
    float resistance;        // ohm
    float femmax;            // volt
    float chargeForce;       // newton, on one elementary charge
    float inducedField;      // volt per metre
    float capacitance;       // farad
    float timeToDdpMax;      // seconds
    float distanceToDdpMax;  // metres
};

struct DdpReading {
    float value;   // volt
    bool clamped;  // the charging curve reached femmax and value is femmax itself
};

BarQuantities computeBarQuantities(const BarInputs& inputs);

// Potential difference between the bar's ends `instant` seconds after the
// start of the motion, along the charging curve of the bar's own RC circuit.
DdpReading ddpAt(const BarQuantities& bar, float instant);

// The bar's time constant R C, rounded once to single precision: a value to
// show beside the report. ddpAt keeps the product unrounded.
float timeConstantOf(const BarQuantities& bar);

// The distance the bar has covered `instant` seconds after the start, rounded
// once, as the distance to ddpmax is.
float distanceCovered(const BarInputs& inputs, float instant);

// Whether the ends charge along a curve worth drawing: a finite, positive
// resistance, capacitance, time to ddpmax and femmax. A NaN fails them all.
bool hasChargingCurve(const BarQuantities& bar);

}  // namespace quendravo
