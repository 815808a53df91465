#pragma once
// Finds a seed of the global generator whose next draws fall into given
// ranges, so that a test names the draws it wants ("below 0.2, then at or
// above 0.5") instead of depending on one seed's sequence.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "model/Random.h"

struct DrawRange {
    double low;   // inclusive
    double high;  // exclusive
};

// The first seed from 1 on whose draws match every range in order; 0 when
// none is found within the search limit.
inline std::uint32_t SeedForDraws(std::initializer_list<DrawRange> ranges, std::uint32_t limit = 50000000)
{
    const std::vector<DrawRange> wanted(ranges);
    for (std::uint32_t seed = 1; seed < limit; ++seed) {
        Random r = Random::RandomFromSeed(seed);
        bool ok = true;
        for (const DrawRange& w : wanted) {
            const double d = r.RandomNext();
            if (d < w.low || d >= w.high) {
                ok = false;
                break;
            }
        }
        if (ok) return seed;
    }
    return 0;
}

// Seeds the global generator so that its next draws fall into the ranges.
inline bool SeedDraws(std::initializer_list<DrawRange> ranges)
{
    const std::uint32_t seed = SeedForDraws(ranges);
    if (seed == 0) return false;
    SetRandomSeed(seed);
    return true;
}

// How many draws the global generator has taken since it was seeded with `seed`.
inline int DrawsSince(std::uint32_t seed)
{
    const std::uint32_t now = GlobalRandom().State();
    Random r = Random::RandomFromSeed(seed);
    for (int n = 0; n < 100000; ++n) {
        if (r.State() == now) return n;
        r.RandomNext();
    }
    return -1;
}
