#pragma once

#include <cstdint>

#include "model/float_evaluation_checks.hpp"

namespace quendravo {

// A binary floating-point number with a 64-bit significand, done in integer
// arithmetic so that it gives the same bits on every processor and with every
// compiler: those of the x87 extended type with 64-bit precision control and
// round to nearest, ties to even. It does what the bar formulas need and no
// more: exact construction from float and double, the four operations and
// negation, and correctly rounded conversion back to float and double.
//
// Range: the formulas combine at most three float or double factors, any of
// them a divisor, and a double lies within 2^-1074 .. 2^1024, so no result's
// magnitude lies outside 2^-3222 .. 2^3222, far inside the x87 range of
// normal numbers, 2^-16382 .. 2^16384. Should one ever leave it, the result
// is still what the x87 gives: rounding to its denormals below the range,
// infinity above it.
//
// NaNs follow the x87 rules too, so that the sign a NaN prints with is the
// same everywhere: an invalid operation (0/0, inf - inf, 0 * inf, inf / inf)
// gives the negative default NaN; a single NaN operand comes out as it went
// in; of two NaN operands the one with the larger significand wins, and of
// two with the same significand the positive one. These are the x87's rules
// for values already loaded into its registers, which is what an Extended
// holds: a float's or double's payload moved to the top of the 64 bits, a
// signalling NaN made quiet by the load.
class Extended {
public:
    explicit Extended(float value);
    explicit Extended(double value);

    explicit operator float() const;
    explicit operator double() const;

    friend Extended operator-(const Extended& value);
    friend Extended operator+(const Extended& left, const Extended& right);
    friend Extended operator-(const Extended& left, const Extended& right);
    friend Extended operator*(const Extended& left, const Extended& right);
    friend Extended operator/(const Extended& left, const Extended& right);

    // The value in the x87 memory layout: the significand with its explicit
    // integer bit, and the sign bit above the 15-bit biased exponent.
    struct X87Image {
        std::uint64_t significand;
        std::uint16_t signAndExponent;
        friend bool operator==(const X87Image&, const X87Image&) = default;
    };
    [[nodiscard]] X87Image x87Image() const;

private:
    enum class Kind : std::uint8_t { zero, finite, infinity, nan };
    // A finite value is significand * 2^(exponent - 63), the significand's
    // top bit set; a NaN keeps its x87 significand, quiet bit included.
    struct Parts {
        Kind kind;
        bool negative;
        std::int32_t exponent;
        std::uint64_t significand;
    };
    explicit Extended(const Parts& parts) : parts_(parts) {}
    friend struct ExtendedArithmetic;

    Parts parts_;
};

}  // namespace quendravo
