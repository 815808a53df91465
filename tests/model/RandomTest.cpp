#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "model/Random.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

std::int32_t fixedTime = 0;
std::int32_t FixedClock() { return fixedTime; }

// Fixes the clock at a time each test chooses; the globals are reset afterwards.
class RandomFixedClock : public ModelGlobalsTest {
protected:
    void SetUp() override
    {
        ModelGlobalsTest::SetUp();
        SetRandomClock(FixedClock);
    }
};
using RandomGlobal = ModelGlobalsTest;

constexpr double twoPowMinus31 = 1.0 / 2147483648.0;

}  // namespace

TEST(Random, SeedZeroGivesTheExactStateSequence)
{
    Random r = Random::RandomFromSeed(0);
    // state(n+1) = state(n) * 1103515245 + 12345 mod 2^32, computed independently.
    const std::uint32_t states[] = {12345u, 3554416254u, 2802067423u, 3596950572u, 229283573u};
    for (std::uint32_t expected : states) {
        double v = r.RandomNext();
        EXPECT_EQ(r.State(), expected);
        EXPECT_EQ(v, static_cast<double>(expected & 0x7FFFFFFFu) * twoPowMinus31);
    }
    Random first = Random::RandomFromSeed(0);
    EXPECT_EQ(first.RandomNext(), 12345.0 * twoPowMinus31);
}

TEST(Random, HighBitOfTheStateIsDropped)
{
    // 3554416254 has bit 31 set; the draw uses the low 31 bits only.
    Random r = Random::RandomFromSeed(12345u);
    double v = r.RandomNext();
    EXPECT_EQ(r.State(), 3554416254u);
    EXPECT_LT(v, 1.0);
    EXPECT_EQ(v, (3554416254.0 - 2147483648.0) * twoPowMinus31);
}

TEST_F(RandomFixedClock, ClockSeedFormula)
{
    EXPECT_EQ(ClockSeed(0), 0u);
    EXPECT_EQ(ClockSeed(0x12345678), 0x56780000u + 0x1234u);
    // Negative time: arithmetic shift, then only 15 bits of the high half.
    EXPECT_EQ(ClockSeed(-1), 0xFFFF0000u + 0x7FFFu);
    fixedTime = 0x12345678;
    Random r;
    EXPECT_EQ(r.State(), ClockSeed(0x12345678));
}

TEST_F(RandomFixedClock, GeneratorsBuiltInTheSameSecondAgree)
{
    fixedTime = 1700000000;
    Random a;
    Random b;
    RandomPicker p;
    RandomPicker q;
    for (int i = 0; i < 5; ++i) {
        double va = a.RandomNext();
        EXPECT_EQ(va, b.RandomNext());
        EXPECT_EQ(va, p.Generator().RandomNext());
        EXPECT_EQ(va, q.Generator().RandomNext());
    }
}

TEST_F(RandomGlobal, GeneratorAndDie)
{
    SetRandomSeed(0);
    EXPECT_EQ(NextRandom(), 12345.0 * twoPowMinus31);
    EXPECT_EQ(GlobalRandom().State(), 12345u);

    // Seeds whose next state gives the smallest and the largest draw:
    // solve s * a + 12345 = target (mod 2^32) with the inverse of the odd multiplier.
    const std::uint32_t a = 1103515245u;
    std::uint32_t inverse = 1;
    for (int i = 0; i < 5; ++i) inverse *= 2u - a * inverse;
    std::uint32_t seedForZero = (0x80000000u - 12345u) * inverse;
    SetRandomSeed(seedForZero);
    EXPECT_EQ(RollDie(6), 1);
    EXPECT_EQ(GlobalRandom().State(), 0x80000000u);  // bit 31 only: the draw is 0

    std::uint32_t seedForLargest = (0xFFFFFFFFu - 12345u) * inverse;
    SetRandomSeed(seedForLargest);
    EXPECT_EQ(RollDie(6), 6);
    EXPECT_EQ(GlobalRandom().State(), 0xFFFFFFFFu);  // the draw is 1 - 2^-31

    SetRandomSeed(7);
    for (int i = 0; i < 2000; ++i) {
        int d = RollDie(6);
        ASSERT_GE(d, 1);
        ASSERT_LE(d, 6);
    }
}

TEST_F(RandomFixedClock, PickerTakesEachCandidateByItsChance)
{
    fixedTime = 4242;
    RandomPicker single;
    EXPECT_TRUE(single.Take());
    EXPECT_EQ(single.Count(), 2);

    // Replay the picker's draws with a twin generator and check every decision.
    for (std::int32_t t : {1, 99, 4242, 1700000000, -5}) {
        fixedTime = t;
        Random twin;
        RandomPicker picker;
        for (int k = 1; k <= 6; ++k) {
            bool expected = twin.RandomNext() < 1.0 / k;
            EXPECT_EQ(picker.Take(), expected) << "time " << t << " candidate " << k;
        }
        EXPECT_EQ(picker.Count(), 7);
    }
}
