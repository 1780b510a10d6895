#include "model/extended.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "model/bits_as.hpp"

namespace quendravo {

struct ExtendedArithmetic {
    using Kind = Extended::Kind;
    using Parts = Extended::Parts;
    static Parts parts(const Extended& value) { return value.parts_; }
    static Extended make(const Parts& parts) { return Extended(parts); }
};

namespace {

using Kind = ExtendedArithmetic::Kind;
using Parts = ExtendedArithmetic::Parts;

// --- Values ---

constexpr int kSignificandBits = 64;
constexpr int kTopBitIndex = kSignificandBits - 1;

constexpr std::uint64_t kTopBit = std::uint64_t{1} << kTopBitIndex;
constexpr std::uint64_t kQuietBit = kTopBit >> 1;
constexpr std::uint16_t kX87SignBit = 0x8000U;
constexpr std::uint16_t kX87SpecialExponent = 0x7FFFU;  // of infinities and NaNs
// The x87 "real indefinite": negative, with only the integer and quiet bits.
constexpr Parts kDefaultNaN{.kind = Kind::nan, .negative = true, .exponent = 0, .significand = kTopBit | kQuietBit};

constexpr Parts zeroOf(const bool negative) {
    return Parts{.kind = Kind::zero, .negative = negative, .exponent = 0, .significand = 0};
}

constexpr Parts infinityOf(const bool negative) {
    return Parts{.kind = Kind::infinity, .negative = negative, .exponent = 0, .significand = 0};
}

// --- Unsigned 128-bit integers ---

// In two halves, since standard C++ has none.
struct Uint128 {
    std::uint64_t high;
    std::uint64_t low;
};

constexpr int kHalfBits = 64;
constexpr int kUint128Bits = 2 * kHalfBits;

inline bool isZero(const Uint128& value) { return value.high == 0 && value.low == 0; }

// Both modulo 2^128: the halves wrap around, and the wrap of the low half is
// the carry or borrow into the high one.
inline Uint128 sum(const Uint128& left, const Uint128& right) {
    const std::uint64_t low = left.low + right.low;
    return Uint128{.high = left.high + right.high + (low < left.low ? 1U : 0U), .low = low};
}

inline Uint128 difference(const Uint128& left, const Uint128& right) {
    return Uint128{.high = left.high - right.high - (left.low < right.low ? 1U : 0U), .low = left.low - right.low};
}

inline Uint128 shiftedLeft(const Uint128& value, const int bits) {
    if (bits == 0) {
        return value;
    }
    if (bits >= kUint128Bits) {
        return Uint128{.high = 0, .low = 0};
    }
    if (bits < kHalfBits) {
        return Uint128{.high = (value.high << bits) | (value.low >> (kHalfBits - bits)), .low = value.low << bits};
    }
    return Uint128{.high = value.low << (bits - kHalfBits), .low = 0};
}

inline Uint128 shiftedRight(const Uint128& value, const int bits) {
    if (bits == 0) {
        return value;
    }
    if (bits >= kUint128Bits) {
        return Uint128{.high = 0, .low = 0};
    }
    if (bits < kHalfBits) {
        return Uint128{.high = value.high >> bits, .low = (value.low >> bits) | (value.high << (kHalfBits - bits))};
    }
    return Uint128{.high = 0, .low = value.high >> (bits - kHalfBits)};
}

// The lowest 1 to 128 bits.
inline Uint128 lowestBits(const Uint128& value, const int bits) {
    if (bits >= kUint128Bits) {
        return value;
    }
    if (bits > kHalfBits) {
        return Uint128{.high = value.high & ((std::uint64_t{1} << (bits - kHalfBits)) - 1), .low = value.low};
    }
    if (bits == kHalfBits) {
        return Uint128{.high = 0, .low = value.low};
    }
    return Uint128{.high = 0, .low = value.low & ((std::uint64_t{1} << bits) - 1)};
}

inline int leadingZeros(const Uint128& value) {
    return value.high != 0 ? std::countl_zero(value.high) : kHalfBits + std::countl_zero(value.low);
}

constexpr int kDigitBits = kHalfBits / 2;

inline Uint128 fullProduct(const std::uint64_t left, const std::uint64_t right) {
    constexpr std::uint64_t kDigitMask = (std::uint64_t{1} << kDigitBits) - 1;
    const std::uint64_t lowLow = (left & kDigitMask) * (right & kDigitMask);
    const std::uint64_t lowHigh = (left & kDigitMask) * (right >> kDigitBits);
    const std::uint64_t highLow = (left >> kDigitBits) * (right & kDigitMask);
    const std::uint64_t highHigh = (left >> kDigitBits) * (right >> kDigitBits);
    const std::uint64_t middle = (lowLow >> kDigitBits) + (lowHigh & kDigitMask) + (highLow & kDigitMask);
    return Uint128{.high = highHigh + (lowHigh >> kDigitBits) + (highLow >> kDigitBits) + (middle >> kDigitBits),
                   .low = (middle << kDigitBits) | (lowLow & kDigitMask)};
}

struct QuotientDigit {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// (high * 2^64 + low) / divisor for a divisor with its top bit set and
// high below it, so that the quotient fits: long division in 32-bit digits
// (Knuth's algorithm D, as in Hacker's Delight).
inline QuotientDigit divide128By64(const std::uint64_t high, const std::uint64_t low, const std::uint64_t divisor) {
    constexpr std::uint64_t kBase = std::uint64_t{1} << kDigitBits;
    const std::uint64_t divisorHigh = divisor >> kDigitBits;
    const std::uint64_t divisorLow = divisor & (kBase - 1);
    const std::uint64_t lowHigh = low >> kDigitBits;
    const std::uint64_t lowLow = low & (kBase - 1);

    std::uint64_t first = high / divisorHigh;
    std::uint64_t estimate = high - first * divisorHigh;
    while (first >= kBase || first * divisorLow > kBase * estimate + lowHigh) {
        --first;
        estimate += divisorHigh;
        if (estimate >= kBase) {
            break;
        }
    }
    // Modulo 2^64, as the digits' products are: the true partial remainder
    // is below the divisor, so the wrap-around of the terms cancels out.
    const std::uint64_t partial = high * kBase + lowHigh - first * divisor;

    std::uint64_t second = partial / divisorHigh;
    estimate = partial - second * divisorHigh;
    while (second >= kBase || second * divisorLow > kBase * estimate + lowLow) {
        --second;
        estimate += divisorHigh;
        if (estimate >= kBase) {
            break;
        }
    }
    // Modulo 2^64 again, for the same reason.
    return QuotientDigit{.quotient = first * kBase + second, .remainder = partial * kBase + lowLow - second * divisor};
}

// --- Rounding ---

// A binary interchange format, by the exponents of its largest and smallest
// normal numbers.
struct Format {
    int precision;
    std::int32_t minExponent;
    std::int32_t maxExponent;
};

constexpr Format kX87Format{.precision = kSignificandBits, .minExponent = -16382, .maxExponent = 16383};
constexpr Format kDoubleFormat{.precision = 53, .minExponent = -1022, .maxExponent = 1023};
constexpr Format kFloatFormat{.precision = 24, .minExponent = -126, .maxExponent = 127};

// magnitude * 2^unitExponent, the magnitude below 2^precision.
struct Rounded {
    std::uint64_t magnitude;
    std::int32_t unitExponent;
    bool overflow;
};

// Rounds significand * 2^(exponent - 127), the significand's top bit set, to
// nearest even in the format, its denormals included. A result that is not
// exact must arrive with its lowest bit set (sticky), and with the bits the
// format keeps at least two places above it.
inline Rounded roundedTo(const Format& format, const Uint128& significand, const std::int32_t exponent) {
    // The bits dropped from the high half; the format keeps at most 64.
    std::int32_t dropped = kHalfBits - format.precision;
    if (exponent < format.minExponent) {
        dropped = std::min(dropped + (format.minExponent - exponent), kHalfBits + 1);
    }
    std::uint64_t magnitude = 0;
    bool roundBit = false;
    bool sticky = significand.low != 0;
    if (dropped == 0) {
        magnitude = significand.high;
        roundBit = (significand.low >> kTopBitIndex) != 0;
        sticky = (significand.low << 1) != 0;
    } else if (dropped < kHalfBits) {
        magnitude = significand.high >> dropped;
        roundBit = ((significand.high >> (dropped - 1)) & 1U) != 0;
        sticky = sticky || (significand.high & ((std::uint64_t{1} << (dropped - 1)) - 1)) != 0;
    } else if (dropped == kHalfBits) {
        roundBit = (significand.high >> kTopBitIndex) != 0;
        sticky = sticky || (significand.high << 1) != 0;
    }
    Rounded rounded{.magnitude = magnitude, .unitExponent = exponent - kTopBitIndex + dropped, .overflow = false};
    if (roundBit && (sticky || (magnitude & 1U) != 0)) {
        ++rounded.magnitude;
        const std::uint64_t carried = format.precision == kSignificandBits ? 0 : std::uint64_t{1} << format.precision;
        if (rounded.magnitude == carried) {
            rounded.magnitude = std::uint64_t{1} << (format.precision - 1);
            ++rounded.unitExponent;
        }
    }
    rounded.overflow = rounded.magnitude != 0 &&
                       rounded.unitExponent + (kTopBitIndex - std::countl_zero(rounded.magnitude)) > format.maxExponent;
    return rounded;
}

inline Parts fromRounded(const Rounded& rounded, const bool negative) {
    if (rounded.overflow) {
        return infinityOf(negative);
    }
    if (rounded.magnitude == 0) {
        return zeroOf(negative);
    }
    const int zeros = std::countl_zero(rounded.magnitude);
    return Parts{.kind = Kind::finite,
                 .negative = negative,
                 .exponent = rounded.unitExponent + kTopBitIndex - zeros,
                 .significand = rounded.magnitude << zeros};
}

inline Parts roundedResult(const Uint128& significand, const std::int32_t exponent, const bool negative) {
    return fromRounded(roundedTo(kX87Format, significand, exponent), negative);
}

// --- Float and double ---

// An interchange format's bit fields.
struct Layout {
    Format format;
    int fractionBits;
    int exponentBits;
};

constexpr Layout kDoubleLayout{.format = kDoubleFormat, .fractionBits = 52, .exponentBits = 11};
constexpr Layout kFloatLayout{.format = kFloatFormat, .fractionBits = 23, .exponentBits = 8};

// Exact, as the x87 loads it: a signalling NaN is made quiet.
inline Parts decoded(const Layout& layout, const std::uint64_t bits) {
    const std::uint64_t fractionMask = (std::uint64_t{1} << layout.fractionBits) - 1;
    const std::uint64_t fraction = bits & fractionMask;
    const auto biased = static_cast<std::int32_t>((bits >> layout.fractionBits) & ((1U << layout.exponentBits) - 1));
    const bool negative = (bits >> (layout.fractionBits + layout.exponentBits)) != 0;
    const int fractionShift = kTopBitIndex - layout.fractionBits;
    const std::int32_t allOnes = layout.format.maxExponent * 2 + 1;
    if (biased != 0 && biased != allOnes) {
        return Parts{.kind = Kind::finite,
                     .negative = negative,
                     .exponent = biased - layout.format.maxExponent,
                     .significand = kTopBit | (fraction << fractionShift)};
    }
    if (biased == allOnes) {
        if (fraction == 0) {
            return infinityOf(negative);
        }
        return Parts{.kind = Kind::nan,
                     .negative = negative,
                     .exponent = 0,
                     .significand = kTopBit | kQuietBit | (fraction << fractionShift)};
    }
    if (fraction == 0) {
        return zeroOf(negative);
    }
    const int zeros = std::countl_zero(fraction);
    return Parts{.kind = Kind::finite,
                 .negative = negative,
                 .exponent = layout.format.minExponent - (zeros - fractionShift),
                 .significand = fraction << zeros};
}

// Rounded to nearest even, as the x87 stores it; a NaN keeps its sign and the
// top of its payload.
inline std::uint64_t encoded(const Layout& layout, const Parts& value) {
    const std::uint64_t sign = value.negative ? std::uint64_t{1} << (layout.fractionBits + layout.exponentBits) : 0;
    const std::uint64_t allOnes = (std::uint64_t{1} << layout.exponentBits) - 1;
    switch (value.kind) {
        case Kind::zero:
            return sign;
        case Kind::infinity:
            return sign | (allOnes << layout.fractionBits);
        case Kind::nan:
            return sign | (allOnes << layout.fractionBits) |
                   ((value.significand << 1) >> (kSignificandBits - layout.fractionBits));
        case Kind::finite:
            break;
    }
    const Rounded rounded = roundedTo(layout.format, Uint128{.high = value.significand, .low = 0}, value.exponent);
    if (rounded.overflow) {
        return sign | (allOnes << layout.fractionBits);
    }
    // A denormal, or zero, is its magnitude. A denormal that rounds up to the
    // smallest normal number comes out right either way.
    const std::uint64_t hidden = std::uint64_t{1} << layout.fractionBits;
    if (rounded.magnitude < hidden) {
        return sign | rounded.magnitude;
    }
    const auto biased = static_cast<std::uint64_t>(std::int64_t{rounded.unitExponent} + layout.fractionBits +
                                                   layout.format.maxExponent);
    return sign | (biased << layout.fractionBits) | (rounded.magnitude - hidden);
}

// --- The operations ---

inline Parts withSign(Parts value, const bool negative) {
    value.negative = negative;
    return value;
}

// Of two NaNs the one with the larger significand, and of two with the same
// significand the positive one, whatever the order of the operands.
inline Parts propagatedNaN(const Parts& left, const Parts& right) {
    if (left.kind != Kind::nan) {
        return right;
    }
    if (right.kind != Kind::nan || left.significand > right.significand) {
        return left;
    }
    if (right.significand > left.significand) {
        return right;
    }
    return withSign(left, left.negative && right.negative);
}

inline bool isNaN(const Parts& value) { return value.kind == Kind::nan; }

inline bool hasLargerMagnitude(const Parts& value, const Parts& other) {
    return value.exponent != other.exponent ? value.exponent > other.exponent : value.significand > other.significand;
}

Parts addedSpecial(const Parts& left, const Parts& right) {
    if (isNaN(left) || isNaN(right)) {
        return propagatedNaN(left, right);
    }
    if (left.kind == Kind::infinity) {
        return right.kind == Kind::infinity && right.negative != left.negative ? kDefaultNaN : left;
    }
    if (right.kind == Kind::infinity) {
        return right;
    }
    if (left.kind == Kind::zero) {
        return right.kind == Kind::zero ? withSign(left, left.negative && right.negative) : right;
    }
    return left;  // the right is zero
}

inline Parts added(Parts left, Parts right) {
    if (left.kind != Kind::finite || right.kind != Kind::finite) {
        return addedSpecial(left, right);
    }
    if (hasLargerMagnitude(right, left)) {
        std::swap(left, right);
    }
    // One bit of headroom above the larger for a carry; the smaller's bits
    // shifted out are kept as a sticky lowest bit.
    const Uint128 larger{.high = left.significand >> 1, .low = left.significand << kTopBitIndex};
    Uint128 smaller{.high = right.significand >> 1, .low = right.significand << kTopBitIndex};
    const std::int32_t distance = left.exponent - right.exponent;
    if (distance > 0) {
        const bool inexact = !isZero(lowestBits(smaller, distance));
        smaller = shiftedRight(smaller, distance);
        smaller.low |= inexact ? 1U : 0U;
    }
    const Uint128 total = left.negative == right.negative ? sum(larger, smaller) : difference(larger, smaller);
    if (isZero(total)) {
        return zeroOf(false);
    }
    const int zeros = leadingZeros(total);
    return roundedResult(shiftedLeft(total, zeros), left.exponent + 1 - zeros, left.negative);
}

Parts multipliedSpecial(const Parts& left, const Parts& right) {
    if (isNaN(left) || isNaN(right)) {
        return propagatedNaN(left, right);
    }
    const bool negative = left.negative != right.negative;
    if (left.kind == Kind::infinity || right.kind == Kind::infinity) {
        if (left.kind == Kind::zero || right.kind == Kind::zero) {
            return kDefaultNaN;
        }
        return infinityOf(negative);
    }
    return zeroOf(negative);
}

inline Parts multiplied(const Parts& left, const Parts& right) {
    if (left.kind != Kind::finite || right.kind != Kind::finite) {
        return multipliedSpecial(left, right);
    }
    const bool negative = left.negative != right.negative;
    const Uint128 product = fullProduct(left.significand, right.significand);
    const int zeros = leadingZeros(product);  // 0 or 1
    return roundedResult(shiftedLeft(product, zeros), left.exponent + right.exponent + 1 - zeros, negative);
}

Parts dividedSpecial(const Parts& left, const Parts& right) {
    if (isNaN(left) || isNaN(right)) {
        return propagatedNaN(left, right);
    }
    const bool negative = left.negative != right.negative;
    if (left.kind == right.kind && (left.kind == Kind::infinity || left.kind == Kind::zero)) {
        return kDefaultNaN;
    }
    if (left.kind == Kind::infinity || right.kind == Kind::zero) {
        return infinityOf(negative);
    }
    return zeroOf(negative);
}

inline Parts divided(const Parts& left, const Parts& right) {
    if (left.kind != Kind::finite || right.kind != Kind::finite) {
        return dividedSpecial(left, right);
    }
    const bool negative = left.negative != right.negative;
    // A 64-bit quotient with its top bit set: the dividend's significand is
    // placed 64 or 63 bits up, as it is below the divisor's or not. The
    // remainder against half the divisor gives the bits below; it is never
    // exactly half, which would need 2^64 or more to divide the divisor.
    const bool smaller = left.significand < right.significand;
    const std::uint64_t high = smaller ? left.significand : left.significand >> 1;
    const std::uint64_t low = smaller ? 0 : left.significand << kTopBitIndex;
    const QuotientDigit digit = divide128By64(high, low, right.significand);
    const std::uint64_t rest = right.significand - digit.remainder;
    std::uint64_t below = 0;
    if (digit.remainder != 0) {
        below = digit.remainder > rest ? kTopBit | 1U : 1U;
    }
    const Uint128 quotient{.high = digit.quotient, .low = below};
    return roundedResult(quotient, left.exponent - right.exponent - (smaller ? 1 : 0), negative);
}

}  // namespace

// --- Extended ---

Extended::Extended(const float value) : parts_(decoded(kFloatLayout, bitsAs<std::uint32_t>(value))) {}

Extended::Extended(const double value) : parts_(decoded(kDoubleLayout, bitsAs<std::uint64_t>(value))) {}

Extended::operator float() const { return bitsAs<float>(static_cast<std::uint32_t>(encoded(kFloatLayout, parts_))); }

Extended::operator double() const { return bitsAs<double>(encoded(kDoubleLayout, parts_)); }

Extended::X87Image Extended::x87Image() const {
    const std::uint16_t sign = parts_.negative ? kX87SignBit : 0U;
    switch (parts_.kind) {
        case Kind::zero:
            return X87Image{.significand = 0, .signAndExponent = sign};
        case Kind::infinity:
            return X87Image{.significand = kTopBit,
                            .signAndExponent = static_cast<std::uint16_t>(sign | kX87SpecialExponent)};
        case Kind::nan:
            return X87Image{.significand = parts_.significand,
                            .signAndExponent = static_cast<std::uint16_t>(sign | kX87SpecialExponent)};
        case Kind::finite:
            break;
    }
    if (parts_.exponent < kX87Format.minExponent) {
        // Rounded to the denormal's position already, so the shift is exact.
        return X87Image{.significand = parts_.significand >> (kX87Format.minExponent - parts_.exponent),
                        .signAndExponent = sign};
    }
    return X87Image{.significand = parts_.significand,
                    .signAndExponent = static_cast<std::uint16_t>(sign | (parts_.exponent + kX87Format.maxExponent))};
}

Extended operator-(const Extended& value) {
    const ExtendedArithmetic::Parts parts = ExtendedArithmetic::parts(value);
    return ExtendedArithmetic::make(withSign(parts, !parts.negative));
}

Extended operator+(const Extended& left, const Extended& right) {
    return ExtendedArithmetic::make(added(ExtendedArithmetic::parts(left), ExtendedArithmetic::parts(right)));
}

Extended operator-(const Extended& left, const Extended& right) {
    // A NaN subtrahend takes part with the sign it has.
    const ExtendedArithmetic::Parts subtrahend = ExtendedArithmetic::parts(right);
    return ExtendedArithmetic::make(added(ExtendedArithmetic::parts(left),
                                          isNaN(subtrahend) ? subtrahend : withSign(subtrahend, !subtrahend.negative)));
}

Extended operator*(const Extended& left, const Extended& right) {
    return ExtendedArithmetic::make(multiplied(ExtendedArithmetic::parts(left), ExtendedArithmetic::parts(right)));
}

Extended operator/(const Extended& left, const Extended& right) {
    return ExtendedArithmetic::make(divided(ExtendedArithmetic::parts(left), ExtendedArithmetic::parts(right)));
}

}  // namespace quendravo
