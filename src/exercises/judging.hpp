#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "exercises/answer_reader.hpp"
#include "exercises/quantities.hpp"
#include "exercises/variant.hpp"
#include "numbers/number_text.hpp"

namespace quendravo {

// How far an answer may lie from the program's value, relative to it.
enum class Tolerance { tenthOfPerCent, onePerCent, fivePerCent };

double relativeTolerance(Tolerance tolerance);

// |answer - expected| <= relative tolerance * |expected|.
bool withinTolerance(double answer, double expected, Tolerance tolerance);

// The tolerance as an absolute error around `value`, as Moodle's numerical
// answers take it: |value| times the relative tolerance, rounded once, and
// its written text.
WrittenValue absoluteTolerance(float value, Tolerance tolerance);

// A question of a variant: a quantity, and for the ddp which of the
// settings' instants (from 0).
struct Asked {
    Quantity quantity;
    std::size_t instant;
};

enum class Verdict {
    ok,
    powerOfTen,
    sign,
    diameter,
    unitsOfRadius,
    noPi,
    tauForDdpMax,
    femmaxAtDdpMax,
    // The bar on rails'.
    externalForTotal,
    barForTotal,
    forceSign,
    resistorPowerOnly,
    notSquared,
    wrong,
    unreadable,
};

// "ok", "power-of-ten", "sign", "diameter", "units-of-radius", "no-pi",
// "tau-for-ddpmax", "femmax-at-ddpmax", "rext-for-rtot", "r-for-rtot",
// "force-sign", "power-rext-only", "bl-not-squared", "wrong", "unreadable":
// the page's data-verdict values.
std::string_view verdictKey(Verdict verdict);

// The program's value of the asked quantity for the variant.
float expectedValue(const Variant& variant, Asked asked);

// Judges an answer: ok within the tolerance of the program's value; else the
// first named mistake whose own value, recomputed by the model with the
// mistake made, the answer matches within the tolerance, in this order:
//   sign             the right value with the other sign;
//   rext-for-rtot    on rails, R_ext alone for R_tot (the bar's resistance
//                    forgotten: a bar of no resistivity);
//   r-for-rtot       on rails, the bar's R alone (no resistor);
//   diameter         the radius doubled;
//   units-of-radius  the radius in millimetres taken as metres (1000 r), or
//                    in centimetres (100 r);
//   no-pi            π left out of the base area, and so of all that follows;
//   tau-for-ddpmax   4.6 τ where τ is asked, τ where 4.6 τ is asked, and
//                    the distance covered in τ where that in 4.6 τ is;
//   femmax-at-ddpmax femmax where the ddp at 4.6 τ is asked (the ddp then
//                    is 1 - e^-4.6, 99 %, of femmax);
//   power-rext-only  the power as I² R_ext alone;
//   bl-not-squared   B L for (B L)² in τ_m, the terminal speed and v τ_m;
// and, tried first of all, force-sign: the braking force as B I L, without
// the sign that sets it against v (before sign, which it would repeat);
// else power-of-ten if the answer is the right value times 10^k for a whole
// k other than 0, within the tolerance; else wrong. An answer not read is
// unreadable. A mistake that leaves the asked quantity as it is (the radius
// for femmax) never names an answer, since the right value is checked first.
// A named mistake's value for an asked quantity.
struct MistakenValue {
    Verdict verdict;
    float value;
};

// The named mistakes' values that bear on the asked quantity, in the order
// judgeAnswer tries them (power-of-ten aside).
std::vector<MistakenValue> namedMistakes(const Variant& variant, Asked asked);

Verdict judgeAnswer(const Variant& variant, Asked asked, const AnswerRead& answer, Tolerance tolerance);

}  // namespace quendravo
