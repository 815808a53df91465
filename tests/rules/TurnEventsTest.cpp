#include <sstream>

#include "tests/rules/TurnEventsFixture.h"

namespace {

class CursorTest : public TurnEventsTest {
protected:
    CursorTest() : TurnEventsTest(4, 3) {}
};

TEST_F(CursorTest, NoHexOfTheSideToMoveEndsAtOnceAndStartsAgain)
{
    Put(Type(1, ClassINF), 2, 1);
    EXPECT_EQ(f->NextUnitToAct(true), (Pair{-1, -1}));
    EXPECT_EQ(f->UnitCursor(), (Pair{-1, -1}));
    // The second call starts from (0, 0) again, with the same answer.
    Put(Type(0, ClassINF), 0, 0);
    EXPECT_EQ(f->NextUnitToAct(true), (Pair{0, 0}));
}

TEST_F(CursorTest, OffersTheUnitsOfAHexOneByOneThenMovesOn)
{
    OobUnit* a = Type(0, ClassINF);
    OobUnit* b = Type(0, ClassINF);
    OobUnit* c = Type(0, ClassINF);
    Put(a, 1, 1);
    Put(b, 1, 1);
    Put(c, 1, 1);
    Put(Type(0, ClassINF), 3, 0);
    int index = -1, found = -1;
    for (int expected = 0; expected < 3; ++expected) {
        EXPECT_EQ(f->NextUnitToAct(true, &index, &found), (Pair{1, 1}));
        EXPECT_EQ(index, expected);
        EXPECT_EQ(found, 1);
    }
    EXPECT_EQ(f->NextUnitToAct(true, &index, &found), (Pair{3, 0}));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(f->NextUnitToAct(true, &index, &found), (Pair{-1, -1}));
    EXPECT_EQ(found, 0);
}

// In the two fire phases a unit is offered when it can fire at a hex of the
// other side within its range; one that cannot is passed over.
TEST_F(CursorTest, FirePhasesOfferUnitsThatCanFire)
{
    OobUnit* rifles = Type(0, ClassINF);
    rifles->softAttack = 5;
    rifles->softRange = 1;
    OobUnit* unarmed = Type(0, ClassINF);
    Put(rifles, 0, 0);   // nothing in range
    Put(unarmed, 2, 1);  // in range, but nothing to fire with
    Put(rifles, 2, 2);   // in range
    Put(Type(1, ClassINF), 3, 2);
    f->SetOptionalRules(RuleManualDefensiveFire);
    for (int phase : {DefensiveFirePhase, OffensiveFirePhase}) {
        f->turnState.phase = phase;
        f->ClearUnitCursor();
        EXPECT_EQ(f->NextUnitToAct(false), (Pair{2, 2})) << phase;
        EXPECT_EQ(f->NextUnitToAct(false), (Pair{-1, -1})) << phase;
    }
}

// A held hex whose units can no longer act is passed over (it used to hold
// the cursor for ever), and the cursor never leaves the map: the last hex of
// the map is offered, then the end.
TEST_F(CursorTest, PassesHeldHexesWithoutAHitAndStaysOnTheMap)
{
    Unit& moved = Put(Type(0, ClassINF), 0, 0);
    moved.usedMovement = 2;
    Put(Type(0, ClassINF), 0, 1, StatusFixed);
    Put(Type(0, ClassINF), 3, 2);
    EXPECT_EQ(f->NextUnitToAct(true), (Pair{3, 2}));
    EXPECT_EQ(f->NextUnitToAct(true), (Pair{-1, -1}));
    // Without outputs each call first steps on: from (0, 0) the next call
    // skips the fixed unit and finds the last hex.
    f->ClearUnitCursor();
    int index = 0, found = 0;
    EXPECT_EQ(f->NextUnitToAct(true, &index, &found), (Pair{3, 2}));
    EXPECT_EQ(f->NextUnitToAct(true, &index, &found), (Pair{-1, -1}));
}

TEST_F(CursorTest, PhaseAdvanceAndResetsClearTheCursor)
{
    Put(Type(0, ClassINF), 1, 1);
    Put(Type(0, ClassINF), 1, 1);
    int index = 0;
    f->NextUnitToAct(true, &index);
    EXPECT_FALSE(f->visitedUnits.Empty());
    f->turnState.lastTurn = 5;
    ASSERT_TRUE(f->AdvanceGamePhase());
    EXPECT_EQ(f->UnitCursor(), (Pair{-1, -1}));
    EXPECT_TRUE(f->visitedUnits.Empty());
    f->NextUnitToAct(true, &index);
    f->ResetTurnEvents();
    EXPECT_EQ(f->UnitCursor(), (Pair{-1, -1}));
}

class AssaultCursorTest : public TurnEventsTest {
protected:
    AssaultCursorTest() : TurnEventsTest(6, 6)
    {
        f->optionalRules = RuleManualDefensiveFire;
        f->turnState.phase = AssaultPhase;
        OobUnit* inf = Type(0, ClassINF);
        inf->assault = 5;
        OobUnit* enemy = Type(1, ClassINF);
        Put(enemy, 2, 2);
        Put(enemy, 4, 4);
        Put(inf, 2, 3);
        Put(inf, 4, 3);
        Put(inf, 4, 3);
        f->parameters.maxStacking = 100;
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 6; ++y) f->spotState[0].At(x, y) = 1;
    }
};

// The player's assault under way survives the cursor's trial commitments.
TEST_F(AssaultCursorTest, ProbingLeavesThePlayersAssaultAsItWas)
{
    ASSERT_TRUE(f->CheckAssaultHex(4, 4));
    ASSERT_TRUE(f->CommitAssaultUnit(4, 3, Top(4, 3)));
    f->RecomputeAssault();
    const std::int32_t attackers = f->AttackerCount;
    AssaultErrorText = "earlier error";

    EXPECT_EQ(f->NextUnitToAct(false), (Pair{2, 3}));
    EXPECT_EQ(f->NextUnitToAct(false), (Pair{4, 3}));

    EXPECT_EQ(f->DefendingHex, (Pair{4, 4}));
    EXPECT_TRUE(Top(4, 3).phaseFlags & PhaseAttacking);
    EXPECT_FALSE(f->HexStackCell(4, 3).Tail()->value.phaseFlags & PhaseAttacking);
    EXPECT_FALSE(Top(2, 3).phaseFlags & PhaseAttacking);
    EXPECT_EQ(f->AttackerCount, attackers);
    EXPECT_STREQ(AssaultErrorText, "earlier error");
}

TEST_F(AssaultCursorTest, WithoutAnAssaultUnderWayNothingStaysCommitted)
{
    EXPECT_EQ(f->NextUnitToAct(false), (Pair{2, 3}));
    EXPECT_FALSE(f->HasDefendingHex());
    EXPECT_FALSE(Top(2, 3).phaseFlags & PhaseAttacking);
}

TEST_F(TurnEventsTest, UnitsCentreHexCases)
{
    EXPECT_EQ(f->UnitsCentreHex(nullptr), (Pair{0, 0}));
    EXPECT_EQ(f->UnitsCentreHex(rus), (Pair{-1, -1}));
    Put(Type(0, ClassINF), 1, 1);
    Put(Type(0, ClassINF), 5, 4);
    Put(Type(1, ClassINF), 3, 2);
    // Mean of (1,1), (5,4), (3,2) is (3, 2), which holds units: its first free
    // neighbour clockwise from Up.
    EXPECT_EQ(f->UnitsCentreHex(nullptr), (Pair{3, 1}));
    // For an organisation the mean hex itself.
    EXPECT_EQ(f->UnitsCentreHex(rus), (Pair{3, 2}));
    EXPECT_EQ(f->UnitsCentreHex(ger), (Pair{3, 2}));
}

TEST_F(TurnEventsTest, FindUnitByIdLooksInOneStack)
{
    OobUnit* a = Type(0, ClassINF);
    Put(a, 2, 2);
    EXPECT_EQ(f->FindUnitById(2, 2, a->id), &Top(2, 2));
    EXPECT_EQ(f->FindUnitById(2, 3, a->id), nullptr);
    EXPECT_EQ(f->FindUnitById(-1, 90, a->id), nullptr);
}

TEST_F(TurnEventsTest, StatusTextNamesTheTimeOfDay)
{
    f->turnState.date.hour = 12;
    EXPECT_TRUE(Text(f->StatusText()).ends_with(", Day")) << Text(f->StatusText());
    f->turnState.date.hour = f->parameters.dawnHour;
    EXPECT_TRUE(Text(f->StatusText()).ends_with(", Dawn"));
    f->turnState.date.hour = f->parameters.duskHour;
    EXPECT_TRUE(Text(f->StatusText()).ends_with(", Dusk"));
    f->turnState.date.hour = 0;
    EXPECT_TRUE(Text(f->StatusText()).ends_with(", Night"));
    EXPECT_TRUE(Text(f->StatusText()).starts_with(Text(f->BaseStatusText())));
}

}  // namespace

namespace {

TEST_F(TurnEventsTest, ResetAndReadClearsTheCursorAndTheAssault)
{
    Put(Type(0, ClassINF), 1, 1);
    f->NextUnitToAct(true);
    ASSERT_NE(f->UnitCursor(), (Pair{-1, -1}));
    f->DefendingHex = Pair{2, 2};
    std::istringstream garbage("this is no scenario");
    EXPECT_FALSE(f->ResetAndReadScenario(garbage, false));
    EXPECT_EQ(f->UnitCursor(), (Pair{-1, -1}));
    EXPECT_FALSE(f->HasDefendingHex());
}

}  // namespace
