/*
 * Checks the movement decisions of the computer opponent one at a time on the shared corridor. A
 * typical test places units, gives the division an order, calls one Ai method and then reads back
 * the path, the stacks or the report text. The methods return whether they acted, and on success
 * the tail of the path is the hex where the unit ended. In the positions array, 1 stands for the
 * first unit of the stack. Where chance plays a part, the draws are scripted or repeated from a
 * known seed, so that results stay exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/GameAiMove.h"
#include "tests/ai/AiCorridor.h"
#include "tests/rules/ScriptedRandom.h"

namespace {

using AiDecisionsTest = AiCorridorTest;

TEST_F(AiDecisionsTest, AnOrderAdvancesOnTheEnemyAndHoldsWhatIsOwn)
{
    // State 1 is the advance and state 2 the hold. Where the objective cell has no owner, the
    // nearest held hex decides: own at (9, 5) is 1 away and the enemy at (12, 5) is 2 away, which
    // gives 2; with the own unit moved to (5, 5), 5 away, the enemy is nearer and the result is 1.
    struct Case {
        const char* name;
        ObjectiveCell cell;
        Pair own, enemy;  // units placed near the objective (-1: none)
        int state;
    } cases[] = {
        {"own exit", {-1, FixtureRussian}, {-1, -1}, {-1, -1}, 1},
        {"enemy objective", {10, FixtureGerman}, {9, 5}, {-1, -1}, 1},
        {"own objective held", {10, FixtureRussian}, {10, 5}, {11, 5}, 2},
        {"nearest held hex own", {0, -1}, {9, 5}, {12, 5}, 2},
        {"nearest held hex the enemy's", {0, -1}, {5, 5}, {12, 5}, 1},
        {"nothing held within 10", {0, -1}, {-1, -1}, {-1, -1}, 2},
    };
    for (const Case& c : cases) {
        // The map is 30 columns wide here because the distant unit stands in column 25, beyond the
        // corridor's usual 20. It lies 15 from the objective and must not count as a holder within
        // 10.
        f.Resize(30, 10);
        f->objectives.At(10, 5) = c.cell;
        if (c.own.x != -1) f.Place(inf, c.own.x, c.own.y);
        if (c.enemy.x != -1) f.Place(gerInf, c.enemy.x, c.enemy.y);
        f.Place(inf, 25, 5);  // far outside the radius
        Order(10, 5);
        f->DecideOrderState();
        EXPECT_EQ(f->orderState, c.state) << c.name;
        // The order list is emptied so that the next case does not start with this case's order.
        f->EmptyAiOrderList(0);
    }
}

TEST_F(AiDecisionsTest, AHoldLineOfFiveHexesThroughTheObjective)
{
    EnemyLine();
    // Five units stand for five line hexes. The front ends set below are 9 apart, which just meets
    // the limit of 2 x 5 - 1 = 9, so the line does not count as too long.
    for (int y = 3; y <= 7; ++y) f.Place(inf, 4, y);
    Order(10, 5);
    f->currentOrder->SetFrontEnds(10, 0, 10, 9);
    f->BuildHoldLine();
    ASSERT_EQ(f->holdLine.Count(), 5u);
    EXPECT_FALSE(f->lineTooLong);
    EXPECT_EQ(f->unitsPerLineHex, 1);
    // Copied into a vector so the hexes can be compared by index. Index 2 is the middle of five
    // and must be the objective; the rows must rise strictly from index 0 to 4, but neighbouring
    // entries need not be adjacent rows.
    std::vector<Pair> line(f->holdLine.begin(), f->holdLine.end());
    EXPECT_EQ(line[2], (Pair{10, 5}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(line[i].x, 10) << i;
    EXPECT_LT(line[0].y, line[1].y);
    EXPECT_LT(line[1].y, 5);
    EXPECT_GT(line[3].y, 5);
    EXPECT_GT(line[4].y, line[3].y);
    EXPECT_EQ(f->lineCursor, f->holdLine.Head());
}

TEST_F(AiDecisionsTest, ALineTooLongCountsTheCombinedUnitsParts)
{
    EnemyLine();
    f.Place(inf, 4, 4);
    f.Place(inf, 4, 5);
    Unit& combined = f.Place(inf, 4, 6);
    // The combined unit carries two attached units, so three stacks hold 2 + 1 + 2 = 5 units in
    // all. The expected line has five hexes although just three hexes are occupied.
    combined.SetStatus(StatusCombined);
    combined.AttachUnit(inf);
    combined.AttachUnit(inf);
    Order(10, 5);
    f->currentOrder->SetFrontEnds(10, 1, 10, 9);  // 8 apart: more than 2 x 3 - 1
    f->BuildHoldLine();
    EXPECT_TRUE(f->lineTooLong);
    EXPECT_EQ(f->holdLine.Count(), 5u);
}

TEST_F(AiDecisionsTest, LineHexValues)
{
    EnemyLine();
    // Terrain combat modifiers are negative where they help the defender, and the line value turns
    // the sign round: -50 for forest gives 50 and -10 for rough gives 10.
    f->parameters.terrainCombat[TerrainForest] = -50;
    f->parameters.terrainCombat[TerrainRough] = -10;
    f.Terrain(5, 2, TerrainForest);
    f.Terrain(5, 3, TerrainRough);
    f.Terrain(5, 4, TerrainWater);
    f->SetHexFlags(5, 5, HexTrench);
    f->SetHexFlags(5, 6, HexMines1);
    f.Hexside(7, 2, Direction::UpRight, HexsideRiver);
    f.Hexside(7, 2, Direction::DownRight, HexsideRiver);
    f.Elevation(9, 2, 2);
    // EnemyLine built the maps before the terrain, hexsides and height above were set, so they are
    // built once more.
    f->RebuildAiMaps();
    struct Case {
        const char* name;
        Pair hex;
        int value;
    } cases[] = {
        {"open ground", {5, 8}, 0},          {"forest", {5, 2}, 50},     {"rough", {5, 3}, 10},
        {"water", {5, 4}, -1},               {"trench", {5, 5}, 100},    {"mines", {5, 6}, -1},
        {"behind a river", {7, 2}, 80},      {"above the enemy side", {9, 2}, 20},
        {"enemy held", {16, 2}, -1},         {"off the map", {-1, -1}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(f->LineHexValue(c.hex), c.value) << c.name;
}

TEST_F(AiDecisionsTest, EqualSideNeighboursAlwaysBreakTheSameWay)
{
    EnemyLine();
    IntList mobilities;
    mobilities.Append(MobilityFT);
    const Pair c{8, 5};
    // The hexes above and below (8, 5) are both 8 from the enemy column and both open, so nothing
    // but the tie-break separates them.
    const Pair first = f->ChooseLineNeighbour(c, Direction::Up, Direction::None, Direction::Down, mobilities);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f->ChooseLineNeighbour(c, Direction::Up, Direction::None, Direction::Down, mobilities), first);
    // The tie-break is repeated here with a generator of the same seed: a first draw below 0.5
    // means (8, 4), otherwise (8, 6). The repeated calls above would differ if the draws came from
    // one running sequence.
    Random tie = Random::RandomFromSeed(13);
    EXPECT_EQ(first, tie.RandomNext() < 0.5 ? (Pair{8, 4}) : (Pair{8, 6}));
}

TEST_F(AiDecisionsTest, ABrokenUnitRetreatsToFiveFromTheEnemy)
{
    EnemyLine();
    // The unit starts 3 from the enemy column, so it has to fall back, and it stops at distance 5
    // instead of running on.
    f.Place(inf, 13, 5).SetStatus(StatusBroken);
    Order(10, 5);
    int positions[1] = {1};
    PairList path;
    ASSERT_TRUE(f->AiAdvanceUnit(positions, 13, 5, path));
    const Pair end = path.Tail()->value;
    EXPECT_EQ(f->EnemyDistanceAt(end.x, end.y), 5);
}

TEST_F(AiDecisionsTest, ALineUnitOnANearObjectiveStays)
{
    EnemyLine();
    // The unit stands on an objective of its own side, 4 hexes short of the order's goal at (14,
    // 5). It must stay there, which shows as a false result, an unchanged stack and an empty path.
    f->objectives.At(10, 5) = ObjectiveCell{10, FixtureRussian};
    f.Place(inf, 10, 5);
    Order(14, 5);
    int positions[1] = {1};
    PairList path;
    EXPECT_FALSE(f->AiAdvanceLineUnit(positions, 10, 5, path));
    EXPECT_EQ(f->HexStackCell(10, 5).Count(), 1u);
    EXPECT_TRUE(path.Empty());
}

TEST_F(AiDecisionsTest, AnUnseenHqStaysHidden)
{
    EnemyLine();
    f.Place(hq, 15, 5);  // next to the enemy
    Order(10, 5);
    int positions[1] = {1};
    PairList path;
    EXPECT_FALSE(f->AiHqMove(positions, 15, 5, path));
    // Side 1 now sees the headquarters' hex. Nothing else changes between the two calls, so being
    // spotted is what makes it leave; standing next to the enemy was not enough.
    f->spotState[1].At(15, 5) = 1;
    EXPECT_TRUE(f->AiHqMove(positions, 15, 5, path));
    EXPECT_TRUE(f->HexStackCell(15, 5).Empty());
}

TEST_F(AiDecisionsTest, ReconnaissanceOnItsObjectiveFallsBackOnlyWithCompany)
{
    EnemyLine();
    f.Place(rec, 12, 5);
    Order(12, 5);
    int positions[1] = {1};
    PairList path;
    EXPECT_FALSE(f->AiReconMove(positions, 12, 5, path));
    // A second unit in the hex lets the reconnaissance unit go, since the objective is still held
    // after it leaves.
    f.Place(inf, 12, 5);
    ASSERT_TRUE(f->AiReconMove(positions, 12, 5, path));
    const Pair end = path.Tail()->value;
    // The objective is 4 from the enemy column, so the unit has to end at least 4 + 5 = 9 away.
    EXPECT_GE(f->EnemyDistanceAt(end.x, end.y), f->EnemyDistanceAt(12, 5) + 5);
}

TEST_F(AiDecisionsTest, AntiTankUnitsTakeDifferentHexesFacingTanks)
{
    OobUnit* tanks = f.UnitType(202, ger, ClassARM, MobilityTRK, 10, LevelC, "Panzer");
    OobUnit* at = Type(130, ClassAT, MobilityTRK);
    // The line is laid by hand instead of through EnemyLine, because rows 3 and 7 need tanks. For
    // the same reason the maps are built explicitly further down.
    for (int y = 0; y < 10; ++y) f.Place(y == 3 || y == 7 ? tanks : gerInf, 16, y);
    f.Place(inf, 15, 3);
    f.Place(inf, 15, 7);
    f.Place(at, 10, 4);
    f.Place(at, 10, 6);
    f->RebuildAiMaps();
    Order(15, 5);
    // An anti-tank position needs an own unit in the hex: (15, 3) has infantry facing the tanks,
    // while (15, 5) is just as close to the enemy column but holds nobody.
    ASSERT_TRUE(f->IsAntiTankHex(Pair{15, 3}, Pair{10, 4}));
    EXPECT_FALSE(f->IsAntiTankHex(Pair{15, 5}, Pair{10, 4}));  // empty
    int positions[1] = {1};
    PairList path;
    ASSERT_TRUE(f->AiAntiTankPosition(positions, 10, 4, path));
    const Pair first = path.Tail()->value;
    positions[0] = 1;
    ASSERT_TRUE(f->AiAntiTankPosition(positions, 10, 6, path));
    const Pair second = path.Tail()->value;
    // With two suitable hexes and two anti-tank units, the second unit must not choose the hex the
    // first has already taken.
    EXPECT_NE(first, second);
    // Within 2 of the enemy the unit looks for no new position.
    f.Place(at, 14, 5);
    positions[0] = 1;
    path.Clear();
    f->AiAntiTankPosition(positions, 14, 5, path);
    EXPECT_FALSE(f->HexStackCell(14, 5).Empty());
}

TEST_F(AiDecisionsTest, RailDamageOnlyAgainstAnEnemyWithRails)
{
    EnemyLine();
    f.Place(inf, 5, 5);
    Order(10, 5);
    int positions[1] = {1};
    PairList path;
    // None of the three pairs gives rail capacity to the enemy alone: both sides have it, then
    // just the moving side, then neither. The method has to refuse in each.
    for (const auto& [own, enemy] : {std::pair{5, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
        f->parameters.railCapacity[0] = own;
        f->parameters.railCapacity[1] = enemy;
        EXPECT_FALSE(f->AiDamageRail(positions, 5, 5, path)) << own << " " << enemy;
    }
}

TEST_F(AiDecisionsTest, ADeceivedDitchBridgeAttackIsStillTheAction)
{
    EnemyLine();
    OobUnit* engineers = Type(140, ClassENG, MobilityFT);
    f.Place(engineers, 8, 5);
    f->antiTankDitches.At(8, 5).AddDirections(Direction::UpRight);
    OobUnit* decoys = f.UnitType(230, ger, ClassINF, MobilityFT, 1, LevelC, "Decoys");
    decoys->flags = OobFlagDeception;
    // The decoys go into the deception cell of the hex and not into its ordinary stack. They are 2
    // from the engineers, inside the deception range of 3 set for side 1.
    AppendUnitCopy(f->DeceptionUnitCell(10, 5), Unit::UnitFromType(decoys));
    f->parameters.deceptionRange[1] = 3;
    f->parameters.deceptionDamage[1] = 50;
    Order(8, 5);
    int positions[1] = {1};
    PairList path;
    {
        // The single draw of 0.4 lies below the 50 percent deception chance, so the attempt is
        // deceived. The braces end the script before the report is checked.
        ScriptedRandom draws({0.4});
        ASSERT_TRUE(f->AiDitchEngineer(positions, 8, 5, path));
    }
    // The failed attempt still counts as the unit's action: the method returned true and the path
    // holds just the hex where the engineers stand.
    ASSERT_EQ(path.Count(), 1u);
    EXPECT_EQ(path.Head()->value, (Pair{8, 5}));
    const std::string name = f->UnitDisplayName(f->HexStackCell(8, 5).Head()->value, 8, 5, true).Std();
    EXPECT_EQ(f->reportText.Std(), "Damage attempt failed due to Deception at (8, 5)\n     " + name + "\n");
}

TEST_F(AiDecisionsTest, BridgeWorkPrefersAPassableFarBankAndKeepsClearOfOwnWork)
{
    EnemyLine();
    OobUnit* bridgers = Type(141, ClassENG, MobilityFT);
    bridgers->flags |= OobFlagBridgeEngineer;
    f.Place(bridgers, 8, 5);
    // Rivers on two sides; the far bank up is marsh.
    f.Hexside(8, 5, Direction::Up, HexsideRiver);
    f.Hexside(8, 5, Direction::Down, HexsideRiver);
    f.Terrain(8, 4, TerrainMarsh);
    Order(8, 5);
    int positions[1] = {1};
    PairList path;
    // Both hexsides carry a river, but Up leads to the marsh at (8, 4) and Down to open ground at
    // (8, 6). The engineer therefore has to face Down.
    ASSERT_TRUE(f->AiBridgeWork(positions, 8, 5, path));
    const Unit& unit = f->HexStackCell(8, 5).Head()->value;
    EXPECT_TRUE(unit.HasStatus(StatusBridgeOps));
    EXPECT_EQ(unit.facing, Direction(Direction::Down));
    // A search that may start at position 0 at the latest can match nowhere but at the beginning,
    // so this tests the prefix and leaves the rest of the report open.
    EXPECT_EQ(f->reportText.Std().rfind("Performing bridge operations at (8, 5)\n", 0), 0u);
    // Work already faces that hexside: a second engineer leaves it alone.
    EXPECT_TRUE(f->BridgeWorkNear(Pair{8, 5}, Pair{8, 6}));
    EXPECT_FALSE(f->BridgeWorkNear(Pair{3, 3}, Pair{3, 4}));
}

TEST_F(AiDecisionsTest, TheFirstStepIsNeverStoppedByTheStandOff)
{
    EnemyLine();
    // Reconnaissance keeps 2 from the enemy; it starts 2 away.
    Unit& u = f.Place(rec, 14, 5);
    u.status = StatusTravelMode;
    Order(16, 5);
    int positions[1] = {1};
    int count = 1;
    PairList path;
    Pair target{15, 5};
    // The move to (15, 5) brings the unit to 1 from the enemy, closer than its stand-off of 2, yet
    // it is allowed because it is the first step.
    ASSERT_TRUE(f->AiMoveAlongRoute(14, 5, target, positions, count, path));
    EXPECT_EQ(path.Tail()->value, (Pair{15, 5}));
    // From 3 away it is stopped before its second step.
    f.Place(rec, 13, 2).status = StatusTravelMode;
    target = Pair{15, 2};
    ASSERT_TRUE(f->AiMoveAlongRoute(13, 2, target, positions, count, path));
    // The first step takes it from 3 to 2 away. The next one, to (15, 2), would leave it 1 away,
    // so the move ends here short of its target.
    EXPECT_EQ(path.Tail()->value, (Pair{14, 2}));
}

}  // namespace
