#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/judging.hpp"
#include "exercises/variant.hpp"
#include "numbers/number_text.hpp"

namespace quendravo {

inline constexpr std::size_t kInputCount = 5;

// One of the five values as a sheet states it: its key ("B", "v", "L",
// "rho", "r", as the page's data-input hooks), its value in SI units, and
// the value in the unit stated ("mm" for the radius, the SI unit for the
// rest: "T", "m/s", "m", "Ω·m"). The resistivity is stated with the
// materials list's text, which reads back as the same value.
struct StatedInput {
    std::string_view key;
    WrittenValue value;
    WrittenValue stated;
    std::string_view statedUnit;
};

// The numbers a worked solution puts into the formulas, as the laboratory's
// report hands them over and in its order; workedNumberKey names each with
// the laboratory's key.
enum class WorkedNumber {
    magneticField,
    speed,
    length,
    resistivity,
    radius,
    radiusSquared,
    baseArea,
    resistance,
    femmax,
    chargeForce,
    inducedField,
    capacitance,
    timeToDdpMax,
    distanceToDdpMax,
    timeConstant,
    pi,
    elementaryCharge,
    vacuumPermittivity,
    timeConstantsToDdpMax,
};

inline constexpr std::size_t kWorkedNumberCount = 19;

std::string_view workedNumberKey(WorkedNumber number);

// An asked instant: its multiple of τ as set (for an instant set so), the
// instant in seconds and the ddp then.
struct InstantRecord {
    InstantKind kind;
    WrittenValue amount;
    WrittenValue instant;
    WrittenValue ddp;
    bool clamped;
};

// A wrong answer a question names: the mistake, its value and the absolute
// tolerance around it, as the right answer's.
struct MistakeRecord {
    Verdict verdict;
    WrittenValue value;
    WrittenValue tolerance;
};

// The right value times 10^k for k = ±1 … ±kMistakenPowers is named a
// power-of-ten mistake among a question's mistakes (the judge names any k).
inline constexpr int kMistakenPowers = 6;

// One question: its key ("baseArea", ..., "ddp-1" for the first instant),
// the program's value with its absolute tolerance, both written, and the unit;
// then the named mistakes, in the judge's order, and the powers of ten from
// 10^1 to 10^6 and 10^-1 to 10^-6. A mistake's interval is kept clear of the
// right one's (cut to the part outside it, or left out where none is), so
// that an answer within the right interval is never taken for a mistake
// whichever is tried first; a mistake whose value an earlier one repeats is
// left out.
struct AnswerRecord {
    Asked asked;
    std::string key;
    WrittenValue answer;
    WrittenValue tolerance;
    std::string_view unit;
    std::vector<MistakeRecord> mistakes;
};

// Everything the key, a student's sheet and a Moodle question show of a
// variant.
struct VariantRecord {
    int number;
    std::string_view material;
    std::array<StatedInput, kInputCount> inputs;
    // On rails, beside the five: R_ext ("Rext", in ohm), the pull ("F0", in
    // newton) when pulled, and the density ("d", in kg/m³, the materials
    // list's text).
    std::vector<StatedInput> railsInputs;
    std::vector<InstantRecord> instants;
    std::vector<AnswerRecord> answers;
    std::array<WrittenValue, kWorkedNumberCount> worked;
};

// The key of an asked question: the quantity's, or "ddp-N" (N from 1).
std::string askedKey(Asked asked);

// The record of a variant for the questions asked (each ddp instant an index
// into the variant's instants) and the class's tolerance. The instants' kinds
// and amounts are the settings'.
VariantRecord recordOf(const Variant& variant, const ClassSettings& settings, std::span<const Asked> asked,
                       Tolerance tolerance);

}  // namespace quendravo
