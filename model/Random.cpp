#include "model/Random.h"

#include <ctime>

namespace {

std::int32_t SystemClockSeconds() { return static_cast<std::int32_t>(std::time(nullptr)); }

constinit RandomClock currentClock = nullptr;

}  // namespace

void SetRandomClock(RandomClock clock) { currentClock = clock; }

std::int32_t RandomClockSeconds() { return currentClock ? currentClock() : SystemClockSeconds(); }

// Swaps the halves of t and drops its sign bit: t = 0x00012345 gives high 1, low 0x23450000 and
// the seed 0x23450001.
std::uint32_t ClockSeed(std::int32_t t)
{
    // Arithmetic shift of the signed time, then wrap-around addition.
    std::uint32_t high = static_cast<std::uint32_t>(t >> 16) & 0x7FFFu;
    std::uint32_t low = static_cast<std::uint32_t>(t) << 16;
    return high + low;
}

Random::Random() : state(ClockSeed(RandomClockSeconds())) {}

Random Random::RandomFromSeed(std::uint32_t seed) { return Random(SeedTag{}, seed); }

double Random::RandomNext()
{
    state = state * 1103515245u + 12345u;
    return static_cast<double>(state & 0x7FFFFFFFu) * (1.0 / 2147483648.0);
}

namespace {
constinit Random* globalStandIn = nullptr;
}  // namespace

Random& GlobalRandom()
{
    static Random global;
    return globalStandIn ? *globalStandIn : global;
}

void SetGlobalRandomStandIn(Random* standIn) { globalStandIn = standIn; }

namespace {
// Seed the global generator during start-up, as every other program-wide object.
[[maybe_unused]] Random& startupGlobalRandom = GlobalRandom();
}  // namespace

double NextRandom() { return GlobalRandom().RandomNext(); }

int RollDie(int n) { return static_cast<int>(NextRandom() * static_cast<double>(n) + 1.0); }

void SetRandomSeed(std::uint32_t seed) { GlobalRandom().SetState(seed); }

RandomPicker::RandomPicker() : random(std::make_unique<Random>()) {}

bool RandomPicker::Take()
{
    // The k-th candidate is taken with chance 1/k: the first always, the second by 1/2, the third
    // by 1/3. Each of three candidates thus ends as the choice with chance 1/3.
    double chance = 1.0 / static_cast<double>(count);
    ++count;
    return random->RandomNext() < chance;
}
