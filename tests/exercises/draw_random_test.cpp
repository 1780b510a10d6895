#include "exercises/draw_random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace quendravo {
namespace {

// The published test values of both algorithms, so that the generator is
// the documented one and not merely a stable one.
TEST(DrawRandom, FnvOneAHashesAsPublished) {
    EXPECT_EQ(fnv1a64("", kFnvOffsetBasis), 0xcbf29ce484222325U);
    EXPECT_EQ(fnv1a64("a", kFnvOffsetBasis), 0xaf63dc4c8601ec8cU);
    EXPECT_EQ(fnv1a64("foobar", kFnvOffsetBasis), 0x85944171f73967e8U);
    // Hashing on from a hash is hashing the bytes joined.
    EXPECT_EQ(fnv1a64("bar", fnv1a64("foo", kFnvOffsetBasis)), 0x85944171f73967e8U);
}

TEST(DrawRandom, SplitMixFromZeroGivesThePublishedOutputs) {
    SplitMix64 generator{0};
    EXPECT_EQ(nextBits(generator), 0xe220a8397b1dcdafU);
    EXPECT_EQ(nextBits(generator), 0x6e789e6aa1b965f4U);
    EXPECT_EQ(nextBits(generator), 0x06c45d188009454fU);
}

TEST(DrawRandom, VariantSeedHashesTheCodeAZeroAndTheNumberLittleEndian) {
    constexpr std::string_view kBytes("3B-2026\0\x01\x00\x00\x00", 12);
    EXPECT_EQ(variantSeed("3B-2026", 1), fnv1a64(kBytes, kFnvOffsetBasis));
    EXPECT_EQ(variantSeed("3B-2026", 1), 0xe0eedf62bc798502U);
    constexpr std::string_view kLarge("x\0\x04\x03\x02\x01", 6);
    EXPECT_EQ(variantSeed("x", 0x01020304U), fnv1a64(kLarge, kFnvOffsetBasis));
    EXPECT_NE(variantSeed("3B-2026", 1), variantSeed("3B-2026", 2));
    EXPECT_NE(variantSeed("3B", 1), variantSeed("3b", 1));
}

TEST(DrawRandom, NumbersBetweenBoundsReachBothEndsAndNothingBeyond) {
    SplitMix64 generator{variantSeed("bounds", 1)};
    std::array<int, 5> seen{};
    for (int i = 0; i < 1000; ++i) {
        const int drawn = drawBetween(generator, -2, 2);
        ASSERT_GE(drawn, -2);
        ASSERT_LE(drawn, 2);
        const int index = drawn + 2;
        ++seen.at(static_cast<std::size_t>(index));
    }
    for (const int count : seen) {
        // 200 expected each; far outside this only for a broken draw.
        EXPECT_GT(count, 120);
        EXPECT_LT(count, 280);
    }
    EXPECT_EQ(drawBelow(generator, 1), 0U);
    // A bound just above half the range rejects almost half the outputs.
    const std::uint64_t bound = (std::uint64_t{1} << 63U) + 1U;
    for (int i = 0; i < 100; ++i) {
        ASSERT_LT(drawBelow(generator, bound), bound);
    }
}

}  // namespace
}  // namespace quendravo
