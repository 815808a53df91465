#pragma once
// The nearest of candidates met one after another; equally near ones are
// decided as a RandomPicker would, the tie count starting again at 2 whenever
// a strictly nearer candidate is met. The generator is clock-seeded.

#include <cstdint>
#include <limits>

#include "model/Random.h"

class NearestChoice {
public:
    NearestChoice() = default;
    // Candidates farther than the start are never taken; one at the start is a tie.
    explicit NearestChoice(std::int64_t start) : best(start) {}

    // True when the candidate at distance d becomes the choice.
    bool Offer(std::int64_t d)
    {
        if (d < best) {
            best = d;
            count = 2;
            found = true;
            return true;
        }
        if (d != best) return false;
        const double chance = 1.0 / static_cast<double>(count);
        ++count;
        if (random.RandomNext() < chance) {
            found = true;
            return true;
        }
        return false;
    }
    bool Found() const { return found; }
    std::int64_t Best() const { return best; }

private:
    Random random;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    std::int32_t count = 2;
    bool found = false;
};
