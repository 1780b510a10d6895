#include "model/extended.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "model/bar_formulas.hpp"
#include "model/bar_model.hpp"
#include "model/bits_as.hpp"

namespace quendravo {
namespace {

using Image = Extended::X87Image;

std::uint32_t bitsOf(const float value) { return bitsAs<std::uint32_t>(value); }
std::uint64_t bitsOf(const double value) { return bitsAs<std::uint64_t>(value); }

constexpr std::uint64_t kIndefinite = 0xC000000000000000U;  // the default NaN's significand
constexpr std::uint16_t kNegativeSpecial = 0xFFFFU;         // sign and exponent of -inf and -NaN
constexpr std::uint16_t kPositiveSpecial = 0x7FFFU;

// Results worked out by hand, and seen on the x87, checked on every platform.
TEST(Extended, RoundsAndConvertsAsTheX87) {
    const Extended one(1.0F);
    const Extended third = one / Extended(3.0F);
    EXPECT_EQ(third.x87Image(), (Image{0xAAAAAAAAAAAAAAABU, 0x3FFD}));  // 1/3 rounds up
    EXPECT_EQ(bitsOf(static_cast<float>(third)), 0x3EAAAAABU);
    EXPECT_EQ(bitsOf(static_cast<double>(third)), 0x3FD5555555555555U);

    // 1 + 2^-64 is a tie between 1 and its successor: to even, 1.
    const Extended tiny(0x1p-64);
    EXPECT_EQ((one + tiny).x87Image(), (Image{0x8000000000000000U, 0x3FFF}));
    // 1 + 3 * 2^-64 is a tie the other way, and anything above a tie goes up.
    EXPECT_EQ((one + Extended(0x3p-64)).x87Image(), (Image{0x8000000000000002U, 0x3FFF}));
    EXPECT_EQ((one + Extended(0x1.000001p-64)).x87Image(), (Image{0x8000000000000001U, 0x3FFF}));
    // Just below 1: the subtraction needs the bit shifted out.
    EXPECT_EQ((one - tiny).x87Image(), (Image{0xFFFFFFFFFFFFFFFFU, 0x3FFE}));
    EXPECT_EQ((one - Extended(0x1p-200)).x87Image(), (Image{0x8000000000000000U, 0x3FFF}));

    // Into the float denormals, ties to even, and up to the smallest normal.
    EXPECT_EQ(bitsOf(static_cast<float>(Extended(0x1.8p-149) * Extended(1.0))), 0x00000002U);
    EXPECT_EQ(bitsOf(static_cast<float>(Extended(0x1p-150))), 0x00000000U);
    EXPECT_EQ(bitsOf(static_cast<float>(-Extended(0x1.000001p-150))), 0x80000001U);
    EXPECT_EQ(bitsOf(static_cast<float>(Extended(0x1.fffffep-127))), 0x00800000U);
    EXPECT_EQ(bitsOf(static_cast<double>(-(Extended(0x1.4p-1000) * Extended(0x1p-73)))), 0x8000000000000002U);
    EXPECT_EQ(bitsOf(static_cast<float>(Extended(0x1.fffffffp127))), 0x7F800000U);  // overflows
    EXPECT_EQ(bitsOf(static_cast<float>(Extended(0x1.fffffefp127))), 0x7F7FFFFFU);

    // Exact in extended, far outside double: a double's range squared.
    const Extended huge = Extended(0x1p1000) * Extended(0x1p1000);
    EXPECT_EQ(huge.x87Image(), (Image{0x8000000000000000U, 0x3FFF + 2000}));
    EXPECT_EQ(bitsOf(static_cast<double>(huge / Extended(0x1p1000))), bitsOf(0x1p1000));
}

TEST(Extended, SignedZeros) {
    const Extended zero(0.0F);
    const Extended negativeZero(-0.0F);
    const Extended one(1.0F);
    EXPECT_EQ((zero + negativeZero).x87Image().signAndExponent, 0x0000U);
    EXPECT_EQ((negativeZero + negativeZero).x87Image().signAndExponent, 0x8000U);
    EXPECT_EQ((negativeZero - zero).x87Image().signAndExponent, 0x8000U);
    EXPECT_EQ((one - one).x87Image().signAndExponent, 0x0000U);
    EXPECT_EQ((negativeZero * one).x87Image().signAndExponent, 0x8000U);
    EXPECT_EQ((one / -Extended(std::numeric_limits<float>::infinity())).x87Image().signAndExponent, 0x8000U);
    EXPECT_EQ(bitsOf(static_cast<double>(-zero)), 0x8000000000000000U);
}

// The finite normal x87 value of an image, made exactly from doubles: the
// significand in two 32-bit halves, each scaled by powers of two.
Extended fromImage(const Image& image) {
    constexpr int kBias = 0x3FFF;
    const auto scaled = [](Extended value, int exponent) {
        for (; exponent > 1000; exponent -= 1000) {
            value = value * Extended(0x1p1000);
        }
        for (; exponent < -1000; exponent += 1000) {
            value = value * Extended(0x1p-1000);
        }
        return value * Extended(std::ldexp(1.0, exponent));
    };
    const int exponent = (image.signAndExponent & 0x7FFF) - kBias - 63;
    const Extended magnitude = scaled(Extended(static_cast<double>(image.significand >> 32)), exponent + 32) +
                               scaled(Extended(static_cast<double>(image.significand & 0xFFFFFFFFU)), exponent);
    return (image.signAndExponent & 0x8000U) != 0 ? -magnitude : magnitude;
}

// Cases that the random operands of the differential test below miss, each
// of which a one-line fault in the rounding gets wrong: the x87's results.
TEST(Extended, HardCasesFromTheX87) {
    // The subtrahend's lowest bit, shifted out, must still round the
    // difference down, below the power of two.
    const Image minuend{0x8000000000000001U, 0xBF82};
    const Image subtrahend{0x8000000000000000U, 0xBFC3};
    ASSERT_EQ(fromImage(minuend).x87Image(), minuend);
    EXPECT_EQ((fromImage(minuend) - fromImage(subtrahend)).x87Image(), (Image{0xFFFFFFFFFFFFFFFFU, 0x3FC2}));

    // A product exactly halfway between two x87 denormals goes to the even one.
    const Image left{0xABDF800000000000U, 0x9F18};
    const Image right{0xBD21397B1CF30000U, 0xA0E7};
    ASSERT_EQ(fromImage(left).x87Image(), left);
    ASSERT_EQ(fromImage(right).x87Image(), right);
    EXPECT_EQ((fromImage(left) * fromImage(right)).x87Image(), (Image{0x7EFA4FE6EB521726U, 0x0000}));
}

struct NaNCase {
    const char* name;
    Extended result;
    Image expected;
};

TEST(Extended, NaNsFollowTheX87Rules) {
    const Extended zero(0.0F);
    const Extended one(1.0F);
    const Extended infinity(std::numeric_limits<double>::infinity());
    const Extended indefinite = zero / zero;
    const Extended positive = -indefinite;
    // A NaN with a larger significand than the default one, of each sign.
    const Extended payload(bitsAs<float>(0x7FC00001U));
    const Extended negativePayload(bitsAs<float>(0xFFC00001U));
    const Image indefiniteImage{kIndefinite, kNegativeSpecial};
    const Image positiveImage{kIndefinite, kPositiveSpecial};
    const Image payloadImage{kIndefinite | (std::uint64_t{1} << 40), kPositiveSpecial};
    const Image negativePayloadImage{kIndefinite | (std::uint64_t{1} << 40), kNegativeSpecial};
    const std::array cases{
        NaNCase{"0 / 0", indefinite, indefiniteImage},
        NaNCase{"inf - inf", infinity - infinity, indefiniteImage},
        NaNCase{"-inf + inf", -infinity + infinity, indefiniteImage},
        NaNCase{"0 * inf", zero * infinity, indefiniteImage},
        NaNCase{"inf / -inf", infinity / -infinity, indefiniteImage},
        NaNCase{"one NaN keeps its sign", one - indefinite, indefiniteImage},
        NaNCase{"one NaN keeps its sign, as divisor", one / positive, positiveImage},
        NaNCase{"negation changes a NaN's sign", positive, positiveImage},
        NaNCase{"equal significands: the positive one", indefinite + positive, positiveImage},
        NaNCase{"equal significands, other order", positive * indefinite, positiveImage},
        NaNCase{"equal significands, both negative", indefinite - indefinite, indefiniteImage},
        NaNCase{"larger significand wins", indefinite / payload, payloadImage},
        NaNCase{"larger significand wins, other order", negativePayload - positive, negativePayloadImage},
        NaNCase{"a signalling NaN is made quiet", Extended(bitsAs<double>(0xFFF0000000000001U)),
                Image{kIndefinite | 0x800U, kNegativeSpecial}},
    };
    for (const NaNCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.x87Image(), c.expected);
    }
    EXPECT_EQ(bitsOf(static_cast<float>(indefinite)), 0xFFC00000U);
    EXPECT_EQ(bitsOf(static_cast<double>(payload)), 0x7FF8000020000000U);
}

// The differential test: Extended against the native x87 long double, bit for
// bit, where long double is that type.

constexpr bool kNativeIsX87 = std::numeric_limits<long double>::digits == 64;

Image imageOf(const long double value) {
    // The x87 layout: significand in the first 8 bytes, then sign and exponent.
    std::array<unsigned char, sizeof(long double)> bytes{};
    std::memcpy(bytes.data(), &value, sizeof value);
    Image image{};
    std::memcpy(&image.significand, bytes.data(), sizeof image.significand);
    std::memcpy(&image.signAndExponent, bytes.data() + sizeof image.significand, sizeof image.signAndExponent);
    return image;
}

// The native type with the interface the bar formulas need.
struct NativeX87 {
    long double value;
    explicit NativeX87(const float f) : value(f) {}
    explicit NativeX87(const double d) : value(d) {}
    explicit NativeX87(const long double l) : value(l) {}
    explicit operator float() const { return static_cast<float>(value); }
    explicit operator double() const { return static_cast<double>(value); }
};

NativeX87 operator-(const NativeX87& left, const NativeX87& right) { return NativeX87(left.value - right.value); }
NativeX87 operator*(const NativeX87& left, const NativeX87& right) { return NativeX87(left.value * right.value); }
NativeX87 operator/(const NativeX87& left, const NativeX87& right) { return NativeX87(left.value / right.value); }
NativeX87 operator-(const NativeX87& operand) {
    // Held in memory, or the optimiser moves the sign change into the
    // operation before it, which changes the sign of a NaN result.
    const volatile long double held = operand.value;
    return NativeX87(-held);
}

// Random operands drawn from a fixed sequence (the generator's output is the
// same on every platform; its distributions would not be).
class Operands {
public:
    struct Pair {
        Extended ours;
        long double native;
    };

    Pair next() {
        const std::uint64_t choice = random_() % 10;
        if (choice < 6) {
            return single(choice);
        }
        // A result of an earlier operation.
        const Pair left = single(random_() % 6);
        const Pair right = single(random_() % 6);
        switch (choice) {
            case 6:
                return Pair{left.ours * right.ours, left.native * right.native};
            case 7:
                return Pair{left.ours / right.ours, left.native / right.native};
            case 8:
                return Pair{left.ours + right.ours, left.native + right.native};
            default:
                return Pair{left.ours - right.ours, left.native - right.native};
        }
    }

    float nextFloat() {
        const std::uint64_t choice = random_() % 4;
        if (choice == 0) {
            return special<float>();
        }
        if (choice == 1) {
            return bitsAs<float>(static_cast<std::uint32_t>(random_()));
        }
        // Within a few binades of 1, where the bar's quantities usually are.
        const auto bits = static_cast<std::uint32_t>((random_() & 0x807FFFFFU) | ((120U + random_() % 16) << 23));
        return bitsAs<float>(bits);
    }

private:
    template <typename T>
    Pair pairOf(const T value) {
        return Pair{Extended(value), static_cast<long double>(value)};
    }

    template <typename T>
    T special() {
        constexpr std::array<double, 8> kSpecials{0.0,
                                                  -0.0,
                                                  std::numeric_limits<double>::infinity(),
                                                  -std::numeric_limits<double>::infinity(),
                                                  std::numeric_limits<double>::quiet_NaN(),
                                                  -std::numeric_limits<double>::quiet_NaN(),
                                                  1.0,
                                                  -1.0};
        const std::uint64_t choice = random_() % 12;
        if (choice < kSpecials.size()) {
            return static_cast<T>(kSpecials.at(choice));
        }
        // Denormals, the largest and the smallest normal.
        switch (choice) {
            case 8:
                if constexpr (sizeof(T) == sizeof(std::uint32_t)) {
                    return bitsAs<T>(static_cast<std::uint32_t>(random_() & 0x807FFFFFU));
                } else {
                    return bitsAs<T>(random_() & 0x800FFFFFFFFFFFFFU);
                }
            case 9:
                return std::numeric_limits<T>::max();
            case 10:
                return -std::numeric_limits<T>::min();
            default:
                return std::numeric_limits<T>::denorm_min();
        }
    }

    Pair single(const std::uint64_t choice) {
        switch (choice) {
            case 0:
                return pairOf(bitsAs<float>(static_cast<std::uint32_t>(random_())));
            case 1:
                return pairOf(bitsAs<double>(random_()));
            case 2:
                return pairOf(special<float>());
            case 3:
                return pairOf(special<double>());
            case 4: {
                // Few significant bits, so that sums and products hit ties.
                const std::uint64_t bits = random_();
                const int kept = static_cast<int>(random_() % 53);
                return pairOf(bitsAs<double>(bits & ~((std::uint64_t{1} << kept) - 1)));
            }
            default:
                return pairOf(nextFloat());
        }
    }

    std::mt19937_64 random_{20261220};
};

class ExtendedAgainstX87 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kNativeIsX87) {
            GTEST_SKIP()
                << "long double has no 64-bit significand on this platform, so there is no x87 to compare with";
        }
    }
};

void expectSame(const Extended& ours, const long double native, long& differences) {
    const bool same = ours.x87Image() == imageOf(native) &&
                      bitsOf(static_cast<float>(ours)) == bitsOf(static_cast<float>(native)) &&
                      bitsOf(static_cast<double>(ours)) == bitsOf(static_cast<double>(native));
    if (!same && ++differences <= 10) {
        const Image image = ours.x87Image();
        const Image expected = imageOf(native);
        ADD_FAILURE() << std::hex << "ours " << image.signAndExponent << ':' << image.significand << ", x87 "
                      << expected.signAndExponent << ':' << expected.significand;
    }
}

TEST_F(ExtendedAgainstX87, EveryOperationBitForBit) {
    constexpr int kPairs = 2'000'000;
    Operands operands;
    long differences = 0;
    for (int i = 0; i < kPairs; ++i) {
        const Operands::Pair left = operands.next();
        const Operands::Pair right = operands.next();
        expectSame(left.ours, left.native, differences);
        expectSame(-left.ours, -left.native, differences);
        expectSame(left.ours + right.ours, left.native + right.native, differences);
        expectSame(left.ours - right.ours, left.native - right.native, differences);
        expectSame(left.ours * right.ours, left.native * right.native, differences);
        expectSame(left.ours / right.ours, left.native / right.native, differences);
    }
    EXPECT_EQ(differences, 0);
}

// The number reader makes no NaN, and with one among the inputs the native
// evaluation stops being the x87's: a float product is exact in extended
// precision, so the compiler may do it in single precision on SSE instead,
// whose rule for two NaNs is another. NaNs still arise inside, from invalid
// operations; an input that would be one is an infinity instead.
float notNaN(const float value) { return std::isnan(value) ? std::copysign(INFINITY, value) : value; }

// Beyond anything the formulas reach: chains of products and quotients of
// doubles that run into the x87's own denormals and past its largest number.
TEST_F(ExtendedAgainstX87, BeyondTheExtendedRange) {
    constexpr int kChains = 20'000;
    constexpr int kLinks = 48;
    std::mt19937_64 random(20261221);
    long differences = 0;
    for (int chain = 0; chain < kChains; ++chain) {
        const bool down = chain % 2 == 0;
        const auto start = bitsAs<double>((random() & 0x800FFFFFFFFFFFFFU) | 0x3FF0000000000000U);
        Extended ours(start);
        long double native = start;
        for (int link = 0; link < kLinks; ++link) {
            // A random double of magnitude 2^-1000 to 1, or 1 to 2^1000: steps
            // small enough to land in the 64 binades of denormals.
            const std::uint64_t exponent = down ? 23 + random() % 1000 : 1023 + random() % 1000;
            const auto factor = bitsAs<double>((random() & 0x800FFFFFFFFFFFFFU) | (exponent << 52));
            if (link % 3 == 2) {
                ours = ours / Extended(1.0 / factor);
                native = native / static_cast<long double>(1.0 / factor);
            } else {
                ours = ours * Extended(factor);
                native = native * static_cast<long double>(factor);
            }
            expectSame(ours, native, differences);
        }
    }
    EXPECT_EQ(differences, 0);
}

bool sameBits(const BarQuantities& left, const BarQuantities& right) {
    constexpr std::array kFields{
        &BarQuantities::radiusSquared, &BarQuantities::baseArea,     &BarQuantities::resistance,
        &BarQuantities::femmax,        &BarQuantities::chargeForce,  &BarQuantities::inducedField,
        &BarQuantities::capacitance,   &BarQuantities::timeToDdpMax, &BarQuantities::distanceToDdpMax};
    static_assert(kFields.size() * sizeof(float) == sizeof(BarQuantities), "every field compared");
    return std::all_of(kFields.begin(), kFields.end(),
                       [&](const auto field) { return bitsOf(left.*field) == bitsOf(right.*field); });
}

TEST_F(ExtendedAgainstX87, BarFormulasBitForBit) {
    constexpr int kBars = 1'000'000;
    Operands operands;
    long differences = 0;
    for (int i = 0; i < kBars; ++i) {
        const BarInputs inputs{.magneticField = notNaN(operands.nextFloat()),
                               .speed = notNaN(operands.nextFloat()),
                               .length = notNaN(operands.nextFloat()),
                               .resistivity = notNaN(operands.nextFloat()),
                               .radius = notNaN(operands.nextFloat())};
        const BarQuantities bar = computeBarQuantities(inputs);
        const BarQuantities native = barQuantitiesIn<NativeX87>(inputs);
        // An instant around the time to ddpmax, or anywhere.
        const float instant = notNaN(i % 2 == 0 ? bar.timeToDdpMax * operands.nextFloat() : operands.nextFloat());
        const DdpReading reading = ddpAt(bar, instant);
        const DdpReading nativeReading = ddpReadingIn<NativeX87>(native, instant);
        const bool same = sameBits(bar, native) && bitsOf(reading.value) == bitsOf(nativeReading.value) &&
                          reading.clamped == nativeReading.clamped;
        if (!same && ++differences <= 10) {
            ADD_FAILURE() << std::hexfloat << "inputs " << inputs.magneticField << ' ' << inputs.speed << ' '
                          << inputs.length << ' ' << inputs.resistivity << ' ' << inputs.radius << ", instant "
                          << instant;
        }
    }
    EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace quendravo
