/*
 * Pins down the combat arithmetic: losses, the shift of a loss range by an advantage, rubble,
 * morale, disruption, rally and fatigue. Tests with chance in them script their draws and compare
 * exact results, often right at a threshold or with extreme values as a data file could hold them.
 * The last test turns to ScriptedRandom itself, because the others rely on it to report a wrong
 * number of draws.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <climits>

#include "model/Oob.h"
#include "model/ParameterData.h"
#include "model/Unit.h"
#include "rules/CombatFormulas.h"
#include "tests/model/ModelGlobalsFixture.h"
#include "tests/rules/ScriptedRandom.h"

namespace {

class CombatTest : public ModelGlobalsTest {
protected:
    CombatTest() : type(FixtureNation, LevelC, nullptr)
    {
        type.unitClass = ClassINF;
        type.mobility = MobilityFT;
        type.strength = 10;
        type.morale = 3;
        // The unit refers to the fixture's type, so a test can change type.morale or type.mobility
        // and the unit follows at once.
        unit.type = &type;
        unit.strength = 10;
    }
    static constexpr int FixtureNation = 5;
    OobUnit type;
    Unit unit;
};

// The range lo..hi is in per mille of the fire value F after the modifier m in percent. The first
// draw r1 picks the point x in the range, and r2 rounds x up if it is below the fraction of x. For
// F 100 and r1 0.8 in 10..50, x is 1 + 0.8 * 4 = 4.2.
struct LossCase {
    int F, m, lo, hi;
    double r1, r2;
    int expected;
};

TEST_F(CombatTest, CombatLossDrawsThePointThenRoundsItsFraction)
{
    // The upside-down range is not swapped: it runs from 5.0 down by 0.9 * 4 to 1.4, which a draw
    // of 0.0 rounds up to 2. Swapped ends would give 4.6 and so 5.
    const LossCase cases[] = {
        {0, 0, 10, 50, 0.9, 0.0, 0},        // no fire value, no loss
        {100, -100, 10, 50, 0.9, 0.0, 0},   // a modifier of -100 cancels everything
        {100, -250, 10, 50, 0.9, 0.0, 0},
        {100, 0, 10, 50, 0.0, 0.99, 1},     // x = 1.0: nothing to round up
        {100, 0, 10, 50, 0.75, 0.0, 4},     // x = 4.0 exactly
        {100, 0, 10, 50, 0.8, 0.1, 5},      // x = 4.2, fraction beats the draw
        {100, 0, 10, 50, 0.8, 0.3, 4},
        {100, 100, 10, 50, 0.5, 0.99, 6},   // doubled: 2..10, x = 6
        {100, 0, 50, 10, 0.9, 0.0, 2},      // an upside-down range still gives a loss in it
        {100, 0, -90, -10, 0.5, 0.0, 0},    // a negative range never gives strength back
        {1, INT32_MAX, 10, 50, 0.0, 0.99, 214748},  // a file's modifier at the limit: k = 21474837.47
    };
    for (const LossCase& c : cases) {
        // Both draws must be used in every case, even when the fire value is 0, or the leftover
        // draw fails the test.
        ScriptedRandom draws({c.r1, c.r2});
        EXPECT_EQ(CombatLoss(c.F, c.m, c.lo, c.hi), c.expected)
            << "F " << c.F << " m " << c.m << " range " << c.lo << ".." << c.hi << " draws " << c.r1 << ", " << c.r2;
    }
}

// A positive advantage lowers the high end for side 0 and raises the low end for side 1; a
// negative one does the reverse. The end moves by that percentage of the width, so 50 percent of
// 40 turns 10..50 into 10..30 or 30..50.
struct ShiftCase {
    int side, advantage, lo, hi;
};

TEST_F(CombatTest, AdvantageShiftMovesTheRangeForOneSideAndIsBounded)
{
    const ShiftCase cases[] = {
        {0, 0, 10, 50},     {1, 0, 10, 50},
        {0, 50, 10, 30},    {1, 50, 30, 50},
        {1, -50, 10, 30},   {0, -50, 30, 50},
        {0, 100, 10, 10},   {1, 100, 50, 50},
        {0, 250, 10, 10},   {1, 250, 50, 50},   // beyond 100 counts as 100
        {0, -1000, 50, 50}, {1, -1000, 10, 10},
        {-1, 50, 30, 50},                        // any other side takes the raised low end
    };
    for (const ShiftCase& c : cases) {
        int lo = 10;
        int hi = 50;
        AdvantageShift(c.side, c.advantage, lo, hi);
        EXPECT_EQ(lo, c.lo) << "side " << c.side << " advantage " << c.advantage;
        EXPECT_EQ(hi, c.hi) << "side " << c.side << " advantage " << c.advantage;
    }
}

TEST_F(CombatTest, AnAdvantageFromAFileBeyondAHundredNeverMakesLossesNegative)
{
    ParameterData p;
    {
        // Without the bound, side 0's range would be 10..-110.
        ScriptedRandom draws({0.99, 0.99});
        EXPECT_EQ(FireLossPoints(p, 100, 0, 0, 400), 1);
    }
    {
        ScriptedRandom draws({0.99, 0.99});
        // Side 1 is left with 50..50, so x is exactly 5.0 and even a high first draw changes
        // nothing.
        EXPECT_EQ(FireLossPoints(p, 100, 0, 1, 400), 5);
    }
    {
        // The defender pair of the parameter data: 20..100 per mille.
        ScriptedRandom draws({0.5, 0.0});
        // The middle of 20..100 is 60 per mille, which makes 6 points of 100.
        EXPECT_EQ(DefenderLossPoints(p, 100, 0, 0, 0), 6);
    }
    {
        ScriptedRandom draws({0.0, 0.0});
        EXPECT_EQ(AttackerLossPoints(p, 100, 0, 1, 0), 4);
    }
}

TEST_F(CombatTest, RubbleTestWeighsTheFireAgainstTheRubbleValue)
{
    ParameterData p;  // rubbleFireValue 1000
    {
        // Fire equal to the rubble value gives an even chance, and the draw must be strictly below
        // it: 0.49 succeeds, 0.5 does not.
        ScriptedRandom draws({0.49});
        EXPECT_TRUE(RubbleTest(p, 1000, 0));
    }
    {
        ScriptedRandom draws({0.5});
        EXPECT_FALSE(RubbleTest(p, 1000, 0));
    }
    {
        ScriptedRandom draws({0.0});
        EXPECT_FALSE(RubbleTest(p, 1000, -100));  // still one draw
    }
    {
        ScriptedRandom draws({0.99});
        EXPECT_TRUE(RubbleTest(p, 1, INT32_MAX));  // 21474837 against 1000
    }
}

TEST_F(CombatTest, EffectiveMoraleAndTheMoraleCheck)
{
    type.morale = 2;
    unit.fatigue = 300;
    unit.SetStatus(StatusLowFuel);
    EXPECT_EQ(EffectiveMorale(unit), 0);
    {
        // A check passes when the roll is not above the morale, so at morale 0 even a 1 fails. At
        // morale 3, further down, a 3 passes and a 4 fails.
        ScriptedRandom draws({ScriptedRandom::Die(1)});
        EXPECT_FALSE(MoraleCheck(unit));  // morale 0 always fails
    }
    unit = Unit();
    // The fresh Unit has lost its link to the type, which must be restored before the morale is
    // read.
    unit.type = &type;
    type.morale = 6;
    EXPECT_EQ(EffectiveMorale(unit), 6);
    unit.fatigue = 150;
    EXPECT_EQ(EffectiveMorale(unit), 5);
    unit.fatigue = 200;
    unit.SetStatus(StatusBroken | StatusIsolated | StatusOutOfSupply);
    EXPECT_EQ(EffectiveMorale(unit), 1);
    unit = Unit();
    unit.type = &type;
    type.morale = 3;
    {
        ScriptedRandom draws({ScriptedRandom::Die(3), ScriptedRandom::Die(4)});
        EXPECT_TRUE(MoraleCheck(unit));
        EXPECT_FALSE(MoraleCheck(unit));
    }
}

TEST_F(CombatTest, DisruptOrBreakAndRally)
{
    unit.SetStatus(StatusDiggingIn);
    unit.phaseFlags = PhaseAttacking;
    // Disruption also ends the digging in and clears the phase flags, so the status is compared as
    // a whole.
    EXPECT_TRUE(DisruptOrBreak(unit));
    EXPECT_EQ(unit.status, StatusDisrupted);
    EXPECT_EQ(unit.phaseFlags, 0u);

    unit.fatigue = 299;
    // A disrupted unit breaks only from fatigue 300 on; at 299 nothing changes and the result is
    // false.
    EXPECT_FALSE(DisruptOrBreak(unit));
    EXPECT_EQ(unit.status, StatusDisrupted);

    unit.fatigue = 300;
    unit.SetStatus(StatusBridgeOps | StatusHasBridge);
    // Breaking drops the bridge states as well, leaving StatusBroken alone.
    EXPECT_TRUE(DisruptOrBreak(unit));
    EXPECT_EQ(unit.status, StatusBroken);
    EXPECT_FALSE(DisruptOrBreak(unit));  // a broken unit stays as it is

    RallyStep(unit);
    EXPECT_EQ(unit.status, StatusDisrupted);  // broken rallies to disrupted, not to fit
    RallyStep(unit);
    EXPECT_EQ(unit.status, 0u);

    type.mobility = MobilityNAV;
    unit.status = StatusDisrupted;
    EXPECT_FALSE(DisruptOrBreak(unit));  // ships never break
}

TEST_F(CombatTest, FatigueFromFireAndFromAssaultsIsCappedAndMarksTheUnit)
{
    unit.fatigue = 280;
    // 280 + 50 would be 330, but fatigue stops at 300.
    AddFireFatigue(unit, 50);
    EXPECT_EQ(unit.fatigue, 300);
    EXPECT_EQ(unit.status, StatusInCombat | StatusActive);
    unit = Unit();
    unit.type = &type;
    // With true as the last argument the 20 points count double, giving 40; with false they are
    // added once, giving 60.
    AddCombatFatigue(unit, 20, true);
    EXPECT_EQ(unit.fatigue, 40);
    EXPECT_EQ(unit.status, StatusMoved | StatusAssaulted | StatusActive);
    AddCombatFatigue(unit, 20, false);
    EXPECT_EQ(unit.fatigue, 60);
}

TEST(ScriptedRandomTest, FailsWhenDrawnTooOftenOrTooRarely)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedRandom draws({0.5});
            NextRandom();
            NextRandom();
        },
        "drawn too often");
    // Leftover draws can only be noticed when the script goes out of scope, so the object has to
    // live inside the braces of the macro.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedRandom draws({0.5, 0.5});
            NextRandom();
        },
        "drawn too rarely");
    // Die(6) supplies the draw that makes RollDie(6) return 6, which shows that dice and plain
    // draws share one script.
    ScriptedRandom draws({0.25, ScriptedRandom::Die(6)});
    EXPECT_EQ(NextRandom(), 0.25);
    EXPECT_EQ(RollDie(6), 6);
}

}  // namespace
