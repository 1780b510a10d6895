#pragma once

#include <optional>
#include <string_view>

#include "exercises/quantities.hpp"

namespace quendravo {

// The SI unit each asked quantity is given in.
enum class Unit {
    squareMetre,
    ohm,
    volt,
    farad,
    metre,
    second,
    // The bar on rails'.
    kilogram,
    ampere,
    newton,
    watt,
    coulomb,
    joule,
    metrePerSecond,
};

Unit unitOf(Quantity quantity);

// The unit's symbol in UTF-8: "m²", "Ω", "V", "F", "m", "s", "kg", "A", "N",
// "W", "C", "J", "m/s".
std::string_view unitSymbol(Unit unit);

// Why an answer was not read. The page words each one; the key names it.
enum class Refusal {
    none,
    empty,             // nothing but blanks
    notANumber,        // no number at the start, or a number written in no form taken
    badExponent,       // an exponent begun and not finished: "1e", "2·10^", "3×10"
    outOfRange,        // beyond the range of the program's numbers
    unknownUnit,       // after the number, something that is no unit taken
    wrongUnit,         // a unit, but not the one the quantity is in
    prefixNotAllowed,  // an SI prefix outside those taken, or centi on a unit that is no length
};

// "empty", "not-a-number", "bad-exponent", "out-of-range", "unknown-unit",
// "wrong-unit", "prefix-not-allowed"; "" for none.
std::string_view refusalKey(Refusal refusal);

struct AnswerRead {
    // The answer in the SI unit, when it was read.
    std::optional<double> value;
    Refusal refusal;
    // What was read: the number as the program reads it, the power of ten
    // of the prefix (0 with none), and whether a unit was written.
    float number;
    int prefixPowerOfTen;
    bool unitGiven;
};

// Reads an answer as a student writes it, for a quantity in `expected`:
//   - blanks (space, tab, no-break spaces) around it;
//   - a sign (+, - or the minus sign U+2212), digits with a decimal point or
//     a decimal comma (one, and no grouping of thousands);
//   - optionally an exponent: e-8 or E-8, or a times sign (·, ⋅, ×, x, X or *)
//     and 10, blanks allowed around the times sign, then ^ and the power
//     (signed, in parentheses or not) or the power in superscript digits
//     (⁻⁸);
//   - optionally, after blanks or none, the expected unit (V; Ω, ohm or Ohm;
//     F; m; m², m^2 or mq; s), with one SI prefix before it: f, p, n, µ (or
//     μ, or u), m or k, and c for a length or an area alone, as centimetres
//     are usual and centivolts are not. On an area the prefix is squared:
//     1 cm² is 1e-4 m². Femto is taken since capacitances here come in fF.
//     The bar on rails' units: kg (and g, with its prefixes: 1 g is 1e-3 kg),
//     A, N, W, C, J and m/s (km/s, with the prefix on the metre).
// The number is read by the program's own reader, then scaled by the prefix.
AnswerRead readAnswer(std::string_view text, Unit expected);

}  // namespace quendravo
