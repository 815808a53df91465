/*
 * Checks two 64-bit integer helpers, one against the compiler's own division by 100 and the other
 * against the limits of a 32-bit int.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "model/SharedServices.h"

// The multiply must agree with the plain division everywhere, the signs and
// the ends of the range above all.
TEST(SharedServices, DividedBy100MatchesTheDivision)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int64_t>::max();
    // Picks values on both sides of each step of the quotient: 99 gives 0, 100 gives 1, and -199
    // gives -1 because division truncates toward zero.
    for (const std::int64_t n : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{99},
                                 std::int64_t{-99}, std::int64_t{100}, std::int64_t{-100}, std::int64_t{101},
                                 std::int64_t{-101}, std::int64_t{199}, std::int64_t{-199}, lo, lo + 1, hi, hi - 1,
                                 hi - 99, lo + 99, std::int64_t{INT32_MAX} * INT32_MAX,
                                 std::int64_t{INT32_MIN} * INT32_MAX})
        EXPECT_EQ(DividedBy100(n), n / 100) << n;
    std::mt19937_64 draw(5);
    for (int i = 0; i < 200000; ++i) {
        // The shift spreads the draws over all magnitudes: a shift of 0 keeps the full 64 bits,
        // while 63 leaves only 0 or -1.
        const auto n = static_cast<std::int64_t>(draw()) >> (i % 64);
        ASSERT_EQ(DividedBy100(n), n / 100) << n;
        ASSERT_EQ(DividedBy100(-n), -n / 100) << -n;
    }
}

TEST(SharedServices, ClampToInt32SaturatesAtBothEnds)
{
    EXPECT_EQ(ClampToInt32(0), 0);
    EXPECT_EQ(ClampToInt32(-5), -5);
    EXPECT_EQ(ClampToInt32(std::int64_t{INT32_MAX}), INT32_MAX);
    // The braces widen before the addition, which would overflow in a 32-bit int.
    EXPECT_EQ(ClampToInt32(std::int64_t{INT32_MAX} + 1), INT32_MAX);
    EXPECT_EQ(ClampToInt32(std::int64_t{INT32_MIN}), INT32_MIN);
    EXPECT_EQ(ClampToInt32(std::int64_t{INT32_MIN} - 1), INT32_MIN);
    EXPECT_EQ(ClampToInt32(std::numeric_limits<std::int64_t>::max()), INT32_MAX);
    EXPECT_EQ(ClampToInt32(std::numeric_limits<std::int64_t>::min()), INT32_MIN);
}
