#include "exercises/draw_random.hpp"

#include <string>

namespace quendravo {

namespace {

constexpr std::uint64_t kFnvPrime = 1099511628211U;
constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15U;
constexpr std::uint64_t kFirstMix = 0xBF58476D1CE4E5B9U;
constexpr std::uint64_t kSecondMix = 0x94D049BB133111EBU;
constexpr int kFirstShift = 30;
constexpr int kSecondShift = 27;
constexpr int kLastShift = 31;
constexpr std::size_t kBitsInByte = 8;
constexpr std::size_t kNumberBytes = 4;
constexpr std::uint32_t kByteMask = 0xFFU;

}  // namespace

std::uint64_t fnv1a64(const std::string_view bytes, std::uint64_t hash) {
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= kFnvPrime;
    }
    return hash;
}

std::uint64_t variantSeed(const std::string_view classCode, const std::uint32_t variantNumber) {
    // The zero byte, then the number.
    std::string tail(1, '\0');
    for (std::size_t i = 0; i < kNumberBytes; ++i) {
        tail += static_cast<char>((variantNumber >> (kBitsInByte * i)) & kByteMask);
    }
    return fnv1a64(tail, fnv1a64(classCode, kFnvOffsetBasis));
}

std::uint64_t nextBits(SplitMix64& generator) {
    generator.state += kGoldenGamma;
    std::uint64_t z = generator.state;
    z = (z ^ (z >> kFirstShift)) * kFirstMix;
    z = (z ^ (z >> kSecondShift)) * kSecondMix;
    return z ^ (z >> kLastShift);
}

std::uint64_t drawBelow(SplitMix64& generator, const std::uint64_t bound) {
    // 2^64 mod bound, in 64 bits: (2^64 - bound) mod bound.
    const std::uint64_t rejected = (0U - bound) % bound;
    for (;;) {
        const std::uint64_t bits = nextBits(generator);
        if (bits >= rejected) {
            return bits % bound;
        }
    }
}

int drawBetween(SplitMix64& generator, const int low, const int high) {
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1U;
    return static_cast<int>(static_cast<std::int64_t>(low) + static_cast<std::int64_t>(drawBelow(generator, span)));
}

}  // namespace quendravo
