#include "tests/rules/TurnEventsFixture.h"

namespace {

class PhaseAdvanceTest : public TurnEventsTest {
protected:
    PhaseAdvanceTest()
    {
        f->turnState.date = DateTime{1943, 7, 5, 12};
        f->firstSide = 0;
    }
    std::vector<std::pair<int, int>> AdvanceAll(int limit = 100)
    {
        std::vector<std::pair<int, int>> steps;
        while (limit-- > 0 && f->AdvanceGamePhase())
            steps.emplace_back(f->turnState.sideToMove, f->turnState.phase);
        return steps;
    }
};

TEST_F(PhaseAdvanceTest, PhasedPlayRunsSevenPhasesInTheLastTurn)
{
    f->optionalRules = RuleManualDefensiveFire;
    f->turnState.lastTurn = 1;
    const auto steps = AdvanceAll();
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 1}, {0, 2}, {0, 3}, {1, 0}, {0, 1}, {1, 2}, {1, 3}}));
    EXPECT_EQ(f->turnState.date.hour, 12);  // no new turn began
    EXPECT_EQ(f->turnState.turn, 1);
}

TEST_F(PhaseAdvanceTest, TheDateMovesOncePerTurnByTheLengthOfTheTurnThatEnds)
{
    f->optionalRules = RuleManualDefensiveFire;
    f->turnState.lastTurn = 3;
    f->parameters.dayTurnHours = 2;
    f->parameters.nightTurnHours = 4;
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(f->AdvanceGamePhase());
    EXPECT_EQ(f->turnState.date.hour, 12);
    ASSERT_TRUE(f->AdvanceGamePhase());
    EXPECT_EQ(f->turnState.turn, 2);
    EXPECT_EQ(f->turnState.date.hour, 14);
    // A night turn lasts longer.
    f->turnState.date.hour = 22;
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(f->AdvanceGamePhase());
    EXPECT_EQ(f->turnState.turn, 3);
    EXPECT_EQ(f->turnState.date.hour, 2);
}

TEST_F(PhaseAdvanceTest, UnphasedPlayAlternatesTheSides)
{
    f->firstSide = 1;
    f->turnState.sideToMove = 1;
    f->turnState.lastTurn = 1;
    EXPECT_EQ(AdvanceAll(), (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(PhaseAdvanceTest, MovementPhaseStartClearsTheUnitsTurnState)
{
    f->turnState.lastTurn = 5;
    Unit& moved = Put(Type(0, ClassINF), 2, 2, StatusFired | StatusAssaulted | StatusSaveMoveCosts | StatusDeploying |
                                                   StatusDisrupted);
    moved.usedMovement = 4;
    Unit& rested = Put(Type(1, ClassINF), 3, 3);
    AppendUnitCopy(f->DeceptionUnitCell(4, 4), Unit::UnitFromType(Type(0, ClassINF)))->value.usedMovement = 9;
    f->airStrikes.At(5, 5) = 12;
    ASSERT_TRUE(f->AdvanceGamePhase());
    EXPECT_EQ(moved.usedMovement, 0);
    EXPECT_EQ(moved.status, StatusDisrupted | StatusActive);
    EXPECT_EQ(rested.status, 0u);
    EXPECT_EQ(f->DeceptionUnitCell(4, 4).Head()->value.usedMovement, 0);
    EXPECT_EQ(f->airStrikes.At(5, 5), 0);
}

TEST_F(PhaseAdvanceTest, TheBattleEndsWhenTheSideWithAGoalHasNothingLeft)
{
    f->turnState.lastTurn = 9;
    // No objective at all: the battle goes on even without units.
    EXPECT_TRUE(f->BattleGoesOn());
    // An objective held by side 1's nation is a goal of side 0, which has no units.
    f->objectives.At(3, 3) = ObjectiveCell{10, FixtureGerman};
    Put(Type(1, ClassINF), 5, 5);
    const TurnState before = f->turnState;
    EXPECT_FALSE(f->AdvanceGamePhase());
    EXPECT_EQ(f->turnState.sideToMove, before.sideToMove);
    EXPECT_EQ(f->turnState.turn, before.turn);
    // A reinforcement still to come keeps it going; units waiting among the
    // arrived groups do not.
    UnitGroup group;
    AppendUnitCopy(group.units, Unit::UnitFromType(Type(0, ClassINF)));
    f->ArrivedGroups(0).Append(group);
    EXPECT_FALSE(f->BattleGoesOn());
    f.AddReinforcement(DateTime{1943, 7, 6, 0}, {Type(0, ClassINF)});
    EXPECT_TRUE(f->BattleGoesOn());
    // An exit hex (value <= 0) is a goal of its own side.
    f->objectives.At(3, 3) = ObjectiveCell{0, FixtureGerman};
    f->reinforcements.Clear();
    EXPECT_TRUE(f->BattleGoesOn());  // side 1 has units on the map
}

TEST_F(PhaseAdvanceTest, ObjectivePointsAndCategoryLosses)
{
    f->objectives.At(0, 0) = ObjectiveCell{25, FixtureRussian};
    f->objectives.At(0, 1) = ObjectiveCell{40, FixtureGerman};  // held by the enemy: nothing
    f->objectives.At(0, 2) = ObjectiveCell{-1201, FixtureRussian};
    f->objectives.At(0, 3) = ObjectiveCell{-501, FixtureGerman};
    EXPECT_EQ(f->ObjectivePoints(), 25 + 12 - 5);
    f->pointValueLost[0][0] = 250;
    f->pointValueLost[1][1] = 25;
    f->pointValueLost[3][0] = 7;
    f->pointValueLost[4][1] = 3;
    f->pointsLost[4][1] = 2;
    std::int32_t losses[TargetCategoryCount][2], points[TargetCategoryCount][2];
    f->CategoryLosses(losses, points);
    EXPECT_EQ(points[0][0], 2);
    EXPECT_EQ(points[1][1], 2);
    EXPECT_EQ(points[3][0], 3);
    EXPECT_EQ(points[4][1], 3);
    EXPECT_EQ(losses[4][1], 2);
    // Victory points: the objectives, plus what the other side lost, less the own losses.
    f->pointValueLost[5][1] = 4;
    EXPECT_EQ(f->VictoryPoints(), 32 + (2 + 3 + 4) - (2 + 3));
    f->firstSide = 1;
    EXPECT_EQ(f->VictoryPoints(), (40 + 5 - 12) + (2 + 3) - (2 + 3 + 4));
}

TEST_F(PhaseAdvanceTest, NuclearTerminationOnlyOnTheSecondSidesTurnFromMidBattle)
{
    f->optionalRules = RuleNuclearScenarioTermination;
    f->turnState.lastTurn = 1;
    f->victoryLevels[1] = -10;  // minor defeat
    f->victoryLevels[2] = 10;   // minor victory
    f->objectives.At(1, 1) = ObjectiveCell{10, FixtureRussian};
    Put(Type(0, ClassINF), 1, 1);
    EXPECT_FALSE(f->NuclearTerminationCheck());  // the first side's turn
    f->turnState.sideToMove = 1;
    EXPECT_TRUE(f->NuclearTerminationCheck());   // 10 >= the minor-victory level
    EXPECT_FALSE(f->AdvanceGamePhase());
    f->objectives.At(1, 1).value = 9;
    EXPECT_FALSE(f->NuclearTerminationCheck());
    f->pointValueLost[0][0] = 1900;  // the first side lost 19 points
    EXPECT_TRUE(f->NuclearTerminationCheck());  // 9 - 19 = -10, the minor-defeat level
    // Later in a longer battle only; in phased play only in the Assault Phase.
    f->turnState.lastTurn = 12;
    f->turnState.turn = 5;
    EXPECT_FALSE(f->NuclearTerminationCheck());
    f->turnState.turn = 6;
    EXPECT_TRUE(f->NuclearTerminationCheck());
    f->optionalRules |= RuleManualDefensiveFire;
    EXPECT_FALSE(f->NuclearTerminationCheck());
    f->turnState.phase = AssaultPhase;
    EXPECT_TRUE(f->NuclearTerminationCheck());
}

}  // namespace
