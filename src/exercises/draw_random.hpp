#pragma once

#include <cstdint>
#include <string_view>

namespace quendravo {

// The exercises' pseudo-random numbers, in integer arithmetic alone so that
// a class code gives the same bars on every platform, compiler and C++
// library (whose distributions differ).
//
// The seed of a variant is the 64-bit FNV-1a hash (offset basis
// 14695981039346656037, prime 1099511628211) of the class code's bytes as
// typed, one zero byte, and the variant number as four bytes, least
// significant first.
//
// The generator is SplitMix64: the state advances by 0x9E3779B97F4A7C15 and
// each output is the new state mixed by
//   z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9
//   z = (z ^ (z >> 27)) * 0x94D049BB133111EB
//   z =  z ^ (z >> 31)
// all modulo 2^64.
//
// A number below a bound is taken by rejection: outputs below
// 2^64 mod bound are drawn again, and the rest taken modulo the bound, so
// every number below it is equally likely.
struct SplitMix64 {
    std::uint64_t state;
};

inline constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037U;

// Goes on hashing `bytes` from `hash`: kFnvOffsetBasis to start.
std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash);

std::uint64_t variantSeed(std::string_view classCode, std::uint32_t variantNumber);

std::uint64_t nextBits(SplitMix64& generator);

// A number from 0 to bound - 1; bound is at least 1.
std::uint64_t drawBelow(SplitMix64& generator, std::uint64_t bound);

// A whole number from low to high, both included; low is at most high.
int drawBetween(SplitMix64& generator, int low, int high);

}  // namespace quendravo
