#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ai/GameAiMove.h"
#include "tests/ai/AiDemoBattle.h"
#include "model/HexMap.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

// A Russian corps with a division of a regiment, a battalion and a company
// (side 0) against an Axis division.
class AiMoveTest : public ModelGlobalsTest {
protected:
    AiMoveTest() : f(9, 9)
    {
        corps = f.Organization(100, FixtureRussian, LevelK, nullptr, "Corps");
        div = f.Organization(110, FixtureRussian, LevelD, corps, "Div");
        divHq = f.UnitType(111, div, ClassHQ, MobilityMOT, 5, -1, "Div HQ");
        reg = f.Organization(120, FixtureRussian, LevelR, div, "Reg");
        inf = f.UnitType(121, reg, ClassINF, MobilityFT, 10, LevelC, "Rifles");
        bat = f.Organization(130, FixtureRussian, LevelB, div, "Bn");
        coy = f.Organization(140, FixtureRussian, LevelC, div, "Coy");
        ger = f.Organization(200, FixtureGerman, LevelD, nullptr, "Pz");
        gerInf = f.UnitType(201, ger, ClassINF, MobilityFT, 10, LevelC, "Grenadiers");
        f->turnState.sideToMove = 0;
    }

    // Axis units down column 0: the distance map then counts columns, and
    // every column is a front line.
    void EnemyColumn()
    {
        for (int y = 0; y < 9; ++y) f.Place(gerInf, 0, y);
        f->RebuildAiMaps();
    }

    std::uint32_t Flags(OobNode* formation) { return FindAiOrder(formation, f->aiOrders[0])->value.flags; }

    BattleFixture<GameAiMove> f;
    OobOrganization *corps, *div, *reg, *bat, *coy, *ger;
    OobUnit *divHq, *inf, *gerInf;
};

TEST_F(AiMoveTest, ActionTextNamesUnitsOnlyWhereTheOpponentMaySee)
{
    f.Place(inf, 3, 3);
    f.Place(divHq, 3, 3);  // the top of the stack
    const std::string top = f->UnitDisplayName(f->HexStackCell(3, 3).Head()->value, 3, 3, true).Std();
    const std::string bottom = f->UnitDisplayName(f->HexStackCell(3, 3).Tail()->value, 3, 3, true).Std();
    const int positions[] = {1, 0};
    f->ReportCombining(positions, 2, 3, 3);
    EXPECT_EQ(f->reportText.Std(), "Combining units at (3, 3)\n     " + top + "\n     " + bottom + "\n");

    f->fogOfWar[0] = true;
    f->spotState[1].At(3, 3) = 1;
    f->ReportDiggingIn(positions, 2, 3, 3);
    EXPECT_EQ(f->reportText.Std(), "Units toggle Digging-In at (3, 3)\n");

    f->spotState[1].At(3, 3) = 2;  // contact is not a sight
    f->ReportPlacing(positions, 2, 3, 3);
    EXPECT_EQ(f->reportText.Std(), "Moving units at unknown location\nto hex at unknown location");
}

TEST_F(AiMoveTest, ClearingTheMarksKeepsEveryOtherFlag)
{
    Unit& a = f.Place(inf, 1, 1);
    a.phaseFlags = 0xFFu;
    a.status = 0x6;
    Unit& b = f.Place(gerInf, 5, 5);
    b.phaseFlags = 0x4;
    f->ClearAiUnitMarks();
    EXPECT_EQ(a.phaseFlags, 0xD9u);
    EXPECT_EQ(a.status, 0x6u);
    EXPECT_EQ(b.phaseFlags, 0u);
}

TEST_F(AiMoveTest, IssuedAndDeletedOrdersRestartAtTheHead)
{
    f.Place(inf, 4, 4);
    f->IssueAiOrder(div, 4, 2, true);
    f->IssueAiOrder(reg, 5, 2, true);
    ASSERT_EQ(f->aiOrders[0].Count(), 2u);
    // The regiment's order stands before its division's.
    EXPECT_EQ(f->aiOrders[0].Head()->value.formation, reg);
    EXPECT_EQ(f->currentOrder, &f->aiOrders[0].Head()->value);
    EXPECT_EQ(f->orderScan, (Pair{4, 4}));
    EXPECT_EQ(f->moveTarget, (Pair{5, 2}));
    f->classPhase = 3;
    f->DeleteAiOrder(reg);
    EXPECT_EQ(f->currentOrder, &f->aiOrders[0].Head()->value);
    EXPECT_EQ(f->classPhase, 0);
    EXPECT_EQ(f->moveTarget, (Pair{4, 2}));
    // Emptying the list that holds the current order forgets it.
    f->EmptyAiOrderList(0);
    EXPECT_EQ(f->currentOrder, nullptr);
    EXPECT_EQ(f->ResetOrderScan(), -1);
}

TEST_F(AiMoveTest, RadiusByLevel)
{
    const int expected[] = {60, 30, 15, 7, 3, 2, 1, 0, 5, 3, 3, 3};
    for (int level = 0; level < OobLevelCount; ++level) EXPECT_EQ(GameAiMove::FormationRadius(level), expected[level]);
    EXPECT_EQ(GameAiMove::FormationRadius(-1), 0);
    EXPECT_EQ(GameAiMove::FormationRadius(OobLevelCount), 0);
}

TEST_F(AiMoveTest, FrontLinesFollowTheDistanceMap)
{
    EnemyColumn();
    f->IssueAiOrder(bat, 4, 4, true);
    const AiOrder& b = FindAiOrder(bat, f->aiOrders[0])->value;
    // One hex each way along the column, whichever end comes first.
    const std::pair<Pair, Pair> ends{{b.front1X, b.front1Y}, {b.front2X, b.front2Y}};
    EXPECT_TRUE(ends == std::pair(Pair{4, 3}, Pair{4, 5}) || ends == std::pair(Pair{4, 5}, Pair{4, 3}))
        << b.front1X << "," << b.front1Y << " " << b.front2X << "," << b.front2Y;

    f->IssueAiOrder(coy, 4, 4, true);
    const AiOrder& c = FindAiOrder(coy, f->aiOrders[0])->value;
    EXPECT_EQ((Pair{c.front1X, c.front1Y}), (Pair{4, 4}));
    EXPECT_EQ((Pair{c.front2X, c.front2Y}), (Pair{4, 4}));

    // An objective on an enemy hex: both ends on it, the front's scan.
    f->IssueAiOrder(div, 0, 4, true);
    const AiOrder& d = FindAiOrder(div, f->aiOrders[0])->value;
    EXPECT_EQ((Pair{d.front1X, d.front1Y}), (Pair{0, 4}));
    EXPECT_EQ((Pair{d.front2X, d.front2Y}), (Pair{0, 4}));
    EXPECT_EQ(d.scanCode, 5);

    // Orders from files and peers toward no hex of the map issue nothing.
    f->IssueAiOrder(reg, f->map.columns, 4, true);
    EXPECT_EQ(FindAiOrder(reg, f->aiOrders[0]), nullptr);
    f->IssueAiOrder(reg, -1, 4, true);
    EXPECT_EQ(FindAiOrder(reg, f->aiOrders[0]), nullptr);
    f->IssueAiOrder(nullptr, 4, 4, true);
    EXPECT_EQ(FindAiOrder(reg, f->aiOrders[0]), nullptr);
}

TEST_F(AiMoveTest, ReplacingAnOrderKeepsTheScenarioHoldFlag)
{
    f.Place(inf, 4, 4);
    f->IssueAiOrder(div, -1, -1, true);
    FindAiOrder(div, f->aiOrders[0])->value.flags = AiOrderFromScenarioHold;
    f->IssueAiOrder(div, 3, 3, false);
    EXPECT_TRUE(FindAiOrder(div, f->aiOrders[0])->value.IsHoldObjective());
    f->IssueAiOrder(div, 3, 3, true);
    const AiOrder& order = FindAiOrder(div, f->aiOrders[0])->value;
    EXPECT_EQ(order.objectiveX, 3);
    EXPECT_EQ(order.area, (HexRect{4, 4, 4, 4}));
    EXPECT_EQ(order.flags, AiOrderFromScenarioHold);
    // The flag survives only a replacement of a hold order.
    f->IssueAiOrder(div, 5, 5, true);
    EXPECT_EQ(Flags(div), 0u);
}

TEST_F(AiMoveTest, AListInFileOrderGetsNoSecondOrder)
{
    // The division's order stands before its regiment's, as a file may hold them.
    AddAiOrderRecord(f->aiOrders[0], AiOrder(div, 2, 2, HexRect{}, Unit{}, -1, -1, 0));
    AddAiOrderRecord(f->aiOrders[0], AiOrder(reg, 3, 3, HexRect{}, Unit{}, -1, -1, 0));
    f->IssueAiOrder(reg, 6, 6, true);
    ASSERT_EQ(f->aiOrders[0].Count(), 2u);
    EXPECT_EQ(f->aiOrders[0].Tail()->value.formation, reg);
    EXPECT_EQ(f->aiOrders[0].Tail()->value.objectiveX, 6);
}

TEST_F(AiMoveTest, TheOtherSidesOrderIsTracedOnItsOwnMaps)
{
    EnemyColumn();
    f.Place(inf, 6, 2);
    f.Place(inf, 6, 6);
    OobUnit* gerHq = f.UnitType(202, ger, ClassHQ, MobilityMOT, 5, -1, "Pz HQ");
    f.Place(gerHq, 0, 4);
    // Units that came in after the side to move's maps were built.
    OobOrganization* ger2 = f.Organization(300, FixtureGerman, LevelD, nullptr, "Pz 2");
    f.Place(f.UnitType(301, ger2, ClassINF, MobilityFT, 10, LevelC, "Grenadiers 2"), 3, 7);
    const std::vector<std::int32_t> distance = f->enemyDistance.cells;
    const std::vector<double> reach = f->ownReach.cells;
    // Side 0 moves; the Axis division is ordered toward column 6, as a
    // remote player's order record would arrive in the middle of the phase.
    f->IssueAiOrder(ger, 0, 4, true);
    const AiOrder& order = f->aiOrders[1].Head()->value;
    EXPECT_EQ(order.area, (HexRect{0, 0, 0, 8}));
    EXPECT_EQ(order.hqY, 4);
    // On the Axis maps column 0 lies 6 hexes from the Russians: the front
    // runs along it, not into the own units.
    EXPECT_EQ(order.front1X, 0);
    EXPECT_EQ(order.front2X, 0);
    EXPECT_NE(order.front1Y, order.front2Y);
    // The side to move's maps are the ones its phase began with.
    EXPECT_EQ(f->EnemyDistanceAt(0, 4), 0);
    EXPECT_EQ(f->enemyDistance.cells, distance);
    EXPECT_EQ(f->ownReach.cells, reach);
    EXPECT_EQ(f->currentOrder, nullptr);
}

using AiMoveDemoTest = AiDemoBattleTest;

TEST_F(AiMoveDemoTest, TheEngineerCursorFollowsTheScenarioHeld)
{
    EXPECT_EQ(battle.engineerTask, battle.aiBridgeOrders.Head());
    battle.aiBridgeOrders.Append(AiBridgeOrder{});
    std::ostringstream saved;
    ASSERT_TRUE(battle.WriteScenario(saved));

    battle.ResetAiMove();
    EXPECT_TRUE(battle.aiBridgeOrders.Empty());
    EXPECT_EQ(battle.engineerTask, nullptr);

    std::istringstream in(saved.str());
    ASSERT_TRUE(battle.ReadAiMoveState(in, false)) << battle.scenarioError.Text();
    ASSERT_FALSE(battle.aiBridgeOrders.Empty());
    EXPECT_EQ(battle.engineerTask, battle.aiBridgeOrders.Head());
}

TEST_F(AiMoveDemoTest, TheCurrentOrderBelongsToTheSideToMove)
{
    battle.turnState.sideToMove = 0;
    battle.RebuildAiMaps();
    FormationTallyList tallies;
    battle.TallyFormations(tallies);
    ASSERT_FALSE(tallies.Empty());
    battle.IssueAiOrder(tallies.Head()->value.formation, -1, -1, true);
    ASSERT_NE(battle.currentOrder, nullptr);
    // The other side's phase: it holds no orders, so there is no current order.
    battle.turnState.sideToMove = 1;
    battle.turnState.phase = DefensiveFirePhase;
    String report;
    PairList hexes;
    IntList reinforced, released, supplied, restored, air, withdrawn;
    battle.StartPhaseAiMove(report, hexes, reinforced, released, supplied, restored, air, withdrawn);
    EXPECT_EQ(battle.currentOrder, nullptr);
    // Back on the owning side's Movement phase its head is current again.
    battle.turnState.sideToMove = 0;
    battle.turnState.phase = MovementPhase;
    battle.StartPhaseAiMove(report, hexes, reinforced, released, supplied, restored, air, withdrawn);
    EXPECT_EQ(battle.currentOrder, &battle.aiOrders[0].Head()->value);
}

}  // namespace
