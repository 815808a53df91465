#pragma once
// The battle's random draws: one 32-bit linear congruential generator. Two
// machines that start from the same seed draw the same battle, so the rule and
// the order of draws must never change.

#include <cstdint>
#include <memory>

// Calendar time in seconds, the only seed source of clock-seeded generators.
// Tests replace it to fix the seeds; null restores the system clock.
using RandomClock = std::int32_t (*)();
void SetRandomClock(RandomClock clock);
std::int32_t RandomClockSeconds();

// The seed a clock-seeded generator takes from time t.
std::uint32_t ClockSeed(std::int32_t t);

class Random {
public:
    Random();  // seeded from the clock
    virtual ~Random() = default;
    Random(const Random&) = default;
    Random& operator=(const Random&) = default;

    static Random RandomFromSeed(std::uint32_t seed);

    // state := state * 1103515245 + 12345; the low 31 bits scaled into [0, 1).
    virtual double RandomNext();

    std::uint32_t State() const { return state; }
    void SetState(std::uint32_t s) { state = s; }

private:
    struct SeedTag {};
    Random(SeedTag, std::uint32_t seed) : state(seed) {}
    std::uint32_t state;
};

// The one program-wide generator, seeded from the clock at start-up.
Random& GlobalRandom();
// Tests stand a generator of their own in for the global one (not owned);
// null puts the global one back.
void SetGlobalRandomStandIn(Random* standIn);
double NextRandom();
// 1..n for n >= 1.
int RollDie(int n);
void SetRandomSeed(std::uint32_t seed);

// Uniform choice among candidates met one after another: offer each candidate
// in turn and keep the last one that Take accepted.
class RandomPicker {
public:
    RandomPicker();
    ~RandomPicker() = default;
    RandomPicker(const RandomPicker&) = delete;
    RandomPicker& operator=(const RandomPicker&) = delete;

    // One draw per candidate; true when this candidate replaces the earlier choice.
    bool Take();

    Random& Generator() { return *random; }
    std::int32_t Count() const { return count; }

private:
    std::unique_ptr<Random> random;
    std::int32_t count = 1;
};
