/*
 * Checks the maps and lists from which the computer opponent plans: distance to the enemy, own
 * reach, frontier and depth, bridge sites, the orders of each side, formation tallies and the scan
 * over the map. The maps are snapshots for the side to move, so tests place units or change what
 * is seen, call RebuildAiMaps and then read single hexes. Orders live in one list per side and are
 * inserted, refreshed from the units on the map, removed, and written and read as text. Random
 * choices are checked by repeating them with a generator seeded from the tests' clock of 1000.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <utility>

#include "ai/GameAiMaps.h"
#include "model/Random.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

constexpr std::int32_t U = GameAiMaps::Unreached;

class AiMapsTest : public ModelGlobalsTest {
protected:
    AiMapsTest() : f(8, 8)
    {
        // The corps is the parent of both divisions. The second division is given no headquarters,
        // and the tests on tallies depend on that difference.
        corps = f.Organization(100, FixtureRussian, LevelK, nullptr, "Corps");
        corpsHq = f.UnitType(101, corps, ClassHQ, MobilityMOT, 5);
        div = f.Organization(110, FixtureRussian, LevelD, corps, "Div");
        divHq = f.UnitType(111, div, ClassHQ, MobilityMOT, 5);
        inf = f.UnitType(112, div, ClassINF, MobilityFT, 10);
        div2 = f.Organization(120, FixtureRussian, LevelD, corps, "Div 2");
        inf2 = f.UnitType(121, div2, ClassINF, MobilityFT, 10);
        ger = f.Organization(200, FixtureGerman, LevelD, nullptr, "Pz");
        gerInf = f.UnitType(201, ger, ClassINF, MobilityFT, 10);
        f->turnState.sideToMove = 0;
    }

    AiOrder Order(OobNode* formation, int x, int y, std::uint32_t flags = 0)
    {
        // The area, the headquarters and its hex are left blank, as they are what a refresh fills
        // in from the units on the map.
        return AiOrder(formation, x, y, HexRect{}, Unit{}, -1, -1, flags);
    }

    BattleFixture<GameAiMaps> f;
    OobOrganization *corps, *div, *div2, *ger;
    OobUnit *corpsHq, *divHq, *inf, *inf2, *gerInf;
};

TEST_F(AiMapsTest, UnseenEnemyLeavesTheDistanceMapEmpty)
{
    f.Place(inf, 2, 2);
    f.Place(gerInf, 6, 6);
    f->fogOfWar[1] = true;
    // The index is the side that looks. A state of 2 is a contact, which does not reveal the
    // units; the 1 set further down does.
    f->spotState[0].At(6, 6) = 2;  // contact only
    EXPECT_FALSE(f->AreHexUnitsVisibleToOtherSide(6, 6));
    // The hex does hold a unit, but under fog the answer must be no, also when the question is
    // asked through the base class.
    EXPECT_FALSE(static_cast<GameBase&>(f.B()).HexHasUnits(6, 6));
    EXPECT_TRUE(f->HexHasUnits(2, 2));  // side 0 plays without fog
    f->RebuildAiMaps();
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) ASSERT_EQ(f->EnemyDistanceAt(x, y), U);
    // With no enemy known, nothing limits the own reach. The own hex gets the largest 32-bit
    // integer as its value, and it does not spread: the neighbouring hex stays at 0.
    EXPECT_EQ(f->OwnReachAt(2, 2), 2147483647.0);
    EXPECT_EQ(f->OwnReachAt(2, 3), 0.0);
    EXPECT_TRUE(f->IsFrontierHex(2, 2));
    EXPECT_FALSE(f->IsFrontierHex(2, 3));
    // Depth is 0 on the frontier and negative outside the own area, counting the hexes to it: (2,
    // 3) is 1 away and gives -1, (2, 5) is 3 away and gives -3.
    EXPECT_EQ(f->FrontDepthAt(2, 2), 0);
    EXPECT_EQ(f->FrontDepthAt(2, 3), -1);
    EXPECT_EQ(f->FrontDepthAt(2, 5), -3);

    f->spotState[0].At(6, 6) = 1;
    EXPECT_TRUE(f->AreHexUnitsVisibleToOtherSide(6, 6));
    // The change in spotting reaches the maps through this rebuild. The enemy hex then has
    // distance 0, and (6, 2), four rows above it, has 4.
    f->RebuildAiMaps();
    EXPECT_EQ(f->EnemyDistanceAt(6, 6), 0);
    EXPECT_EQ(f->EnemyDistanceAt(6, 2), 4);
}

TEST_F(AiMapsTest, OwnAreaGrowsAwayFromTheEnemy)
{
    f.Place(inf, 3, 3);
    f.Place(gerInf, 3, 2);  // directly Up
    f->RebuildAiMaps();
    EXPECT_EQ(f->EnemyDistanceAt(3, 2), 0);
    EXPECT_EQ(f->EnemyDistanceAt(3, 3), 1);
    // The reach starts at the enemy distance of the own hex, here 1. Each further hex takes the
    // previous value p to p + 1 - 0.5 / p: 1 gives 1.5, and 1.5 gives about 2.17. The origin value
    // stays at the 1.0 of the hex where it began.
    EXPECT_EQ(f->OwnReachAt(3, 3), 1.0);
    EXPECT_EQ(f->ReachOriginAt(3, 3), 1.0);
    EXPECT_EQ(f->EnemyDistanceAt(3, 4), 2);
    EXPECT_EQ(f->OwnReachAt(3, 4), 1.5);
    EXPECT_EQ(f->ReachOriginAt(3, 4), 1.0);
    EXPECT_DOUBLE_EQ(f->OwnReachAt(3, 5), 1.5 + 1.0 - 0.5 / 1.5);
    EXPECT_FALSE(f->IsInOwnReach(3, 2));
    EXPECT_TRUE(f->IsFrontierHex(3, 3));
    EXPECT_EQ(f->FrontDepthAt(3, 3), 0);
    EXPECT_EQ(f->FrontDepthAt(3, 2), -1);
    // Behind the frontier, on the side away from the enemy, the depth is positive.
    EXPECT_GT(f->FrontDepthAt(3, 7), 0);
    // Water is never a frontier.
    f.Terrain(3, 3, TerrainWater);
    // No rebuild comes between the change of terrain and this call, so the frontier test looks at
    // the terrain as it is now.
    EXPECT_FALSE(f->IsFrontierHex(3, 3));
}

TEST_F(AiMapsTest, EnemyReinforcementsCountOnlyWithoutFog)
{
    f.Place(inf, 0, 0);
    f.AddReinforcement(DateTime{1942, 7, 13, 6}, {gerInf}, 7, 7);
    f.AddReinforcement(DateTime{1942, 7, 13, 6}, {gerInf});  // no entry hex
    f->RebuildAiMaps();
    // The entry hex (7, 7) of the first group counts as if the enemy already stood there. The
    // second group has no hex and must not disturb the map.
    EXPECT_EQ(f->EnemyDistanceAt(7, 7), 0);
    f->fogOfWar[1] = true;
    f->RebuildAiMaps();
    // Fog now hides the only enemy with a place on the map, so no distance is left at all.
    EXPECT_EQ(f->EnemyDistanceAt(7, 7), U);
}

TEST_F(AiMapsTest, StepsTowardTheEnemyAvoidBlockedHexes)
{
    f.Place(inf, 2, 6);
    f.Place(gerInf, 2, 1);
    f->RebuildAiMaps();
    // The descent follows falling distances all the way to the enemy at 0, whereas StepTowardEnemy
    // goes a single hex, from 5 to 4.
    const Pair down = f->DescendEnemyDistance(2, 6);
    EXPECT_EQ(f->EnemyDistanceAt(down.x, down.y), 0);
    const Pair step = f->StepTowardEnemy(2, 6);
    EXPECT_EQ(f->EnemyDistanceAt(step.x, step.y), f->EnemyDistanceAt(2, 6) - 1);

    // Every lower neighbour of the own hex is Marsh.
    Pair n;
    // The maps are deliberately not rebuilt after the marsh is laid, so the distances still point
    // through these hexes and just the terrain blocks the way.
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (f->map.NeighborHex(d, 2, 6, n) && f->EnemyDistanceAt(n.x, n.y) < f->EnemyDistanceAt(2, 6))
            f.Terrain(n.x, n.y, TerrainMarsh);
    // The three methods answer a blocked start differently: the single step gives (-1, -1), the
    // descent stays on its own hex, and the target search still names the enemy's hex (2, 1). A
    // start off the map gives (-1, -1) as well.
    EXPECT_EQ(f->StepTowardEnemy(2, 6), (Pair{-1, -1}));
    EXPECT_EQ(f->DescendEnemyDistance(2, 6), (Pair{2, 6}));
    EXPECT_EQ(f->AiTargetTowardEnemy(2, 6), (Pair{2, 1}));
    EXPECT_EQ(f->StepTowardEnemy(-1, 3), (Pair{-1, -1}));
}

TEST_F(AiMapsTest, NearestEnemyTieBreak)
{
    f.Place(gerInf, 1, 4);
    f.Place(gerInf, 5, 4);
    f.Place(gerInf, 3, 0);  // farther
    f.Place(gerInf, 3, 7);  // as near, but Swamp
    f.Terrain(3, 7, TerrainSwamp);
    // (1, 4) and (5, 4) are both 2 away and tie. One draw settles it: below 0.5 the later one, (5,
    // 4), replaces the earlier. The enemy is found from the units themselves, so this test needs
    // no rebuild.
    Random r = Random::RandomFromSeed(ClockSeed(1000));
    const Pair expected = r.RandomNext() < 0.5 ? Pair{5, 4} : Pair{1, 4};
    EXPECT_EQ(f->NearestEnemyHex(3, 4), expected);
    // From side 1's view the enemy is side 0, which has no units here. The method then returns the
    // hex it was asked about.
    f->turnState.sideToMove = 1;
    EXPECT_EQ(f->NearestEnemyHex(3, 4), (Pair{3, 4}));  // side 0 holds nothing
}

TEST_F(AiMapsTest, CrossingTargetUsesTheEngineerBridge)
{
    f.Place(gerInf, 2, 0);
    // The river lies between (2, 3) and (2, 2), directly on the way to the enemy in row 0.
    f.Hexside(2, 3, Direction::Up, HexsideRiver);
    f->RebuildAiMaps();
    EXPECT_EQ(f->CrossingTargetToward(2, 3), (Pair{2, 3}));  // no bridge
    OobUnit* eng = f.UnitType(113, div, ClassENG, MobilityMOT, 5);
    Unit& bridge = f.Place(eng, 2, 3);
    // The bridge consists of the status and the facing together: the facing names the hexside it
    // spans, here the river toward (2, 2).
    bridge.SetStatus(StatusHasBridge);
    bridge.facing = Direction::Up;
    EXPECT_EQ(f->CrossingTargetToward(2, 3), (Pair{2, 0}));
    // Ditches all round the far bank stop the walk there.
    f->antiTankDitches.At(2, 2) = DirectionSet(63);
    // The walk still crosses the bridge but gets no farther than the far bank. The value 63 has
    // the six lowest bits set, one for each side of the hex.
    EXPECT_EQ(f->CrossingTargetToward(2, 3), (Pair{2, 2}));
}

TEST_F(AiMapsTest, BridgeSites)
{
    f.Place(gerInf, 2, 0);
    f.Hexside(2, 3, Direction::Up, HexsideRiver);
    f.Hexside(2, 3, Direction::Down, HexsideRiver);
    // The distances from (2, 0) are 2, 3 and 4 for the hexes (2, 2), (2, 3) and (2, 4), with a
    // river on both sides of the middle one.
    f->RebuildAiMaps();
    // A bank is a site when the far bank lies farther from the enemy.
    EXPECT_TRUE(f->IsBridgeSite(2, 2));
    EXPECT_TRUE(f->IsBridgeSite(2, 3));
    // The bank across from (2, 4) is (2, 3), at 3 and so nearer to the enemy than 4; this hex is
    // no site. (5, 5) has no river beside it.
    EXPECT_FALSE(f->IsBridgeSite(2, 4));
    EXPECT_FALSE(f->IsBridgeSite(5, 5));
    f.Place(f.UnitType(113, div, ClassENG, MobilityMOT, 5), 2, 4).SetStatus(StatusBridgeOps);
    EXPECT_TRUE(f->HasBridgeWorkUnit(2, 4));
    // A unit already at work on a bridge makes the hex a site, although the distances still speak
    // against it.
    EXPECT_TRUE(f->IsBridgeSite(2, 4));
    Unit& bridge = f.Place(f.UnitType(114, div, ClassENG, MobilityMOT, 5), 2, 3);
    bridge.SetStatus(StatusHasBridge);
    bridge.facing = Direction::Down;
    EXPECT_FALSE(f->IsBridgeSite(2, 3));  // an engineer bridge spans one of its sides
}

TEST_F(AiMapsTest, OrdersOfSubFormationsComeFirst)
{
    // The corps order goes in first and must still end up last, behind those of its divisions. The
    // two divisions, neither above the other, keep the order in which they were inserted.
    f->InsertAiOrder(Order(corps, -1, -1, AiOrderFromScenarioHold), true);
    f->InsertAiOrder(Order(div, 2, 2), true);
    f->InsertAiOrder(Order(div2, 3, 3), true);
    f->InsertAiOrder(Order(ger, 4, 4), true);
    // An order without a formation belongs to no side and is dropped, which leaves three orders
    // for side 0 and one for side 1.
    f->InsertAiOrder(Order(nullptr, 4, 4), true);
    const AiOrderList& list = f->AiOrderListOf(0);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Head()->value.formation, div);
    EXPECT_EQ(list.Head()->next->value.formation, div2);
    EXPECT_EQ(list.Tail()->value.formation, corps);
    EXPECT_EQ(f->AiOrderListOf(1).Count(), 1u);

    // No replacement asked for: the order stays.
    f->InsertAiOrder(Order(corps, 5, 5), false);
    EXPECT_EQ(list.Tail()->value.objectiveX, -1);
    // A replacement of a scenario hold order keeps its hold flag.
    f->InsertAiOrder(Order(corps, 5, 5, AiOrderFromScenarioHex), true);
    EXPECT_EQ(list.Tail()->value.objectiveX, 5);
    EXPECT_EQ(list.Tail()->value.flags, AiOrderFromScenarioHex | AiOrderFromScenarioHold);
    // Once the objective is a hex, a new replacement drops it.
    f->InsertAiOrder(Order(corps, 6, 6), true);
    // The order replaced here already has the hex (5, 5) as its objective, so neither of the old
    // flags is carried over.
    EXPECT_EQ(list.Tail()->value.flags, 0u);
    EXPECT_EQ(list.Count(), 3u);

    f->RemoveAiOrder(div2);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(FindAiOrder(div2, list), nullptr);
    f->RemoveAiOrder(div2);  // gone already
    EXPECT_EQ(list.Count(), 2u);
}

TEST_F(AiMapsTest, RefreshFindsAreaAndHq)
{
    // The area and headquarters given here are wrong on purpose, so the checks below can pass only
    // if the refresh replaces them.
    f->InsertAiOrder(AiOrder(div, 7, 7, HexRect{0, 7, 0, 7}, Unit::UnitFromType(inf), 7, 7, 0), true);
    f->InsertAiOrder(Order(corps, 7, 7), true);
    f.Place(divHq, 1, 1);
    f.Place(inf, 3, 4);
    f.Place(corpsHq, 6, 0);
    f.Place(gerInf, 7, 7);
    UnitGroup placed;
    AppendUnitCopy(placed.units, Unit::UnitFromType(inf));
    placed.column = 5;
    placed.row = 5;
    AppendArrivedGroup(f->arrivedGroups[0], placed);
    UnitGroup nowhere;
    AppendUnitCopy(nowhere.units, Unit::UnitFromType(inf));
    // This arrived group has no hex. It must add nothing to the area of the division.
    AppendArrivedGroup(f->arrivedGroups[0], nowhere);

    f->RefreshAiOrders();
    const AiOrder& d = FindAiOrder(div, f->AiOrderListOf(0))->value;
    // The rectangle lists the columns from and to, then the rows. The division's units are at (1,
    // 1) and (3, 4), and the arrived group at (5, 5) widens the area to 1 to 5 both ways.
    EXPECT_EQ(d.area, (HexRect{1, 5, 1, 5}));
    EXPECT_EQ(d.hq.type, divHq);
    EXPECT_EQ(d.hqX, 1);
    EXPECT_EQ(d.hqY, 1);
    const AiOrder& c = FindAiOrder(corps, f->AiOrderListOf(0))->value;
    // The corps takes in its divisions' units as well as its own headquarters at (6, 0), which
    // stretches the columns to 6 and the rows up to 0.
    EXPECT_EQ(c.area, (HexRect{1, 6, 0, 5}));
    EXPECT_EQ(c.hq.type, corpsHq);  // the division's HQ is not the corps'

    AiOrder one = Order(div, 0, 0);
    // This variant looks at one hex alone. The area shrinks to (3, 4), and since the headquarters
    // stands elsewhere its hex stays at -1.
    f->RefreshAiOrderAtHex(3, 4, one);
    EXPECT_EQ(one.area, (HexRect{3, 3, 4, 4}));
    EXPECT_EQ(one.hqX, -1);
}

TEST_F(AiMapsTest, TalliesPerOrganisation)
{
    f.Place(divHq, 1, 1);
    f.Place(inf, 2, 1);
    f.Place(inf2, 4, 3);
    f->SetHexFlags(4, 3, HexTrench);
    f.Place(gerInf, 7, 7);
    // This group is still to come but has an entry hex, so it counts for the second division and
    // widens its area. The German unit and group must not appear, as side 0 is to move.
    f.AddReinforcement(DateTime{1942, 7, 13, 6}, {inf2}, 6, 3);
    f.AddReinforcement(DateTime{1942, 7, 13, 6}, {gerInf}, 0, 7);
    UnitGroup arrived;
    AppendUnitCopy(arrived.units, Unit::UnitFromType(inf));
    arrived.column = 0;
    arrived.row = 5;
    AppendArrivedGroup(f->arrivedGroups[0], arrived);

    FormationTallyList tallies;
    f->TallyFormations(tallies);
    ASSERT_EQ(tallies.Count(), 3u);  // div, corps, div 2 in the order met
    EXPECT_EQ(tallies.Head()->value.formation, div);
    const FormationTally& d = FindAiOrder(div, tallies)->value;
    // The three are the headquarters, the infantry on the map and the arrived infantry. The second
    // division has two, one placed and one expected, and the corps counts all five.
    EXPECT_EQ(d.count, 3);
    EXPECT_TRUE(d.arrived);
    EXPECT_FALSE(d.fortified);
    EXPECT_EQ(d.hq.type, divHq);
    const FormationTally& d2 = FindAiOrder(div2, tallies)->value;
    EXPECT_EQ(d2.count, 2);
    EXPECT_TRUE(d2.fortified);
    // The columns run from the placed unit at 4 to the entry hex at 6, both in row 3.
    EXPECT_EQ(d2.area, (HexRect{4, 6, 3, 3}));
    const FormationTally& c = FindAiOrder(corps, tallies)->value;
    EXPECT_EQ(c.count, 5);
    EXPECT_EQ(c.hqX, 1);  // no HQ of its own: the first HQ met
    EXPECT_TRUE(IsFormationOnMap(div, tallies));
    EXPECT_FALSE(IsFormationOnMap(div2, tallies));  // without an HQ unit
    EXPECT_FALSE(IsFormationOnMap(ger, tallies));
}

TEST_F(AiMapsTest, ScanOrderWalksTheWholeMap)
{
    f->NewScanOrder();
    Random r = Random::RandomFromSeed(ClockSeed(1000));
    // The draw lies from 0 up to but not including 1, so the scan code is one of 0 to 7.
    const int code = static_cast<int>(r.RandomNext() * 8.0);
    EXPECT_EQ(f->scanCode, code);
    EXPECT_EQ(f->ScanCursor(), ScanStart(code, HexRect{0, 7, 0, 7}));
    std::set<std::pair<int, int>> seen;
    // The 8 x 8 map has 64 hexes. Collecting them in a set shows that 64 steps visit each hex
    // once, because a repeated hex would leave the set smaller.
    for (int i = 0; i < 64; ++i) {
        const Pair h = f->ScanCursor();
        ASSERT_TRUE(f->map.IsOnMap(h.x, h.y)) << i;
        seen.insert({h.x, h.y});
        f->NextScanHex();
    }
    EXPECT_EQ(seen.size(), 64u);
    EXPECT_EQ(f->ScanCursor(), (Pair{-1, -1}));
    // A step beyond the end must keep the cursor at (-1, -1) and not begin a new round.
    f->NextScanHex();
    EXPECT_EQ(f->ScanCursor(), (Pair{-1, -1}));
}

TEST_F(AiMapsTest, MapsFollowANewMapSize)
{
    f.Resize(6, 7);
    EXPECT_EQ(f->enemyDistance.columns, 6);
    EXPECT_EQ(f->frontDepth.rows, 7);
    // The maps have 6 x 7 = 42 cells, and before any rebuild the distances already read as
    // Unreached.
    EXPECT_EQ(f->ownReach.cells.size(), 42u);
    EXPECT_EQ(f->EnemyDistanceAt(5, 6), U);
    f.Place(inf, 4, 6);
    f.Place(gerInf, 0, 0);
    f->RebuildAiMaps();
    // With one enemy on an open map, the distance found by the search equals the plain hex
    // distance.
    EXPECT_EQ(f->EnemyDistanceAt(4, 6), HexDistance(0, 0, 4, 6));
}

TEST_F(AiMapsTest, FogTests)
{
    EXPECT_FALSE(f->HasFogOfWar(0));
    // There is no side 7, and the answer for such a number is no fog instead of an access outside
    // the array.
    EXPECT_FALSE(f->HasFogOfWar(7));
    f->fogOfWar[0] = true;
    EXPECT_TRUE(f->HasFogOfWar(0));
    f.Place(inf, 2, 2);
    EXPECT_FALSE(f->AreHexUnitsVisibleToOtherSide(2, 2));
    EXPECT_FALSE(f->AreHexUnitsVisibleToOtherSide(2, 3));  // empty
    EXPECT_FALSE(f->AreHexUnitsVisibleToOtherSide(-1, 3));
    EXPECT_FALSE(f->IsHexShownToOpponent(2, 2));
    EXPECT_FALSE(f->IsHexShownToOpponent(9, 9));
    // Side 1 has now spotted the hex. Until here the fog of side 0 kept it hidden from the
    // opponent.
    f->spotState[1].At(2, 2) = 1;
    EXPECT_TRUE(f->AreHexUnitsVisibleToOtherSide(2, 2));
    EXPECT_TRUE(f->IsHexShownToOpponent(2, 2));
    f->turnState.sideToMove = 1;  // side 1 plays without fog
    // The fog of the side to move is what counts, so with side 1 moving even an empty, unspotted
    // hex is shown.
    EXPECT_TRUE(f->IsHexShownToOpponent(0, 0));
}

TEST_F(AiMapsTest, OrderListTextKeepsOrdersOnTheMap)
{
    f->InsertAiOrder(AiOrder(div, 3, 4, HexRect{1, 2, 1, 2}, Unit::UnitFromType(divHq), 1, 1, 1), true);
    f->InsertAiOrder(Order(corps, -1, -1, AiOrderFromScenarioHold), true);
    std::ostringstream out;
    f->WriteAiOrderList(out, 0);
    f->WriteAiOrderList(out, 1);

    f->aiOrders[0].Clear();
    std::istringstream in(out.str());
    // The two lists follow one another in the same text, so they have to be read in the order in
    // which they were written.
    ASSERT_TRUE(f->ReadAiOrderList(in, 0));
    ASSERT_TRUE(f->ReadAiOrderList(in, 1));
    EXPECT_EQ(f->AiOrderListOf(0).Count(), 2u);
    EXPECT_EQ(f->AiOrderListOf(1).Count(), 0u);
    EXPECT_EQ(f->AiOrderListOf(0).Head()->value.hq.type, divHq);
    std::ostringstream again;
    f->WriteAiOrderList(again, 0);
    f->WriteAiOrderList(again, 1);
    // Writing the lists once more and comparing the text covers all the written fields without
    // naming them one by one.
    EXPECT_EQ(again.str(), out.str());

    // A record off this map is dropped alone, between two good ones of side 0
    // and before side 1's list; a record that does not read ends its list.
    const std::string good0 = "110 1 1 -1 -1 -1 -1 -1 1 1 0 0 0 0 0 -1 -1 0 -1 -1 -1 -1\n";
    const std::string good0b = "120 3 3 -1 -1 -1 -1 -1 1 1 0 0 0 0 0 -1 -1 0 -1 -1 -1 -1\n";
    const std::string good1 = "200 2 2 -1 -1 -1 -1 -1 1 1 0 0 0 0 0 -1 -1 0 -1 -1 -1 -1\n";
    // Each text claims a number of records for side 0 and, apart from the last, continues with
    // side 1's list. A record that reads but does not fit the map costs just itself: of three, two
    // remain, the result is true and side 1 still gets its order. In the cut text one record
    // remains, the result is false and nothing is left for side 1.
    struct Case {
        const char* name;
        std::string text;
        size_t side0;
        bool result0;
        size_t side1;
    } cases[] = {
        {"objective off the map", "3\n" + good0 + "110 9 2 -1 -1 -1 -1 -1 1 1 0 0 0 0 0 -1 -1 0 -1 -1 -1 -1\n" + good0b + "1\n" + good1, 2, true, 1},
        {"area off the map", "3\n" + good0 + "110 -1 -1 0 8 0 1 -1 1 1 0 0 0 0 0 -1 -1 0 -1 -1 -1 -1\n" + good0b + "1\n" + good1, 2, true, 1},
        {"area inside out", "3\n" + good0 + "110 -1 -1 3 1 0 1 -1 1 1 0 0 0 0 0 -1 -1 0 -1 -1 -1 -1\n" + good0b + "1\n" + good1, 2, true, 1},
        {"HQ hex half set", "3\n" + good0 + "110 -1 -1 -1 -1 -1 -1 -1 1 1 0 0 0 0 0 2 -1 0 -1 -1 -1 -1\n" + good0b + "1\n" + good1, 2, true, 1},
        {"front end off the map", "3\n" + good0 + "110 -1 -1 -1 -1 -1 -1 -1 1 1 0 0 0 0 0 -1 -1 0 -1 -1 20 3\n" + good0b + "1\n" + good1, 2, true, 1},
        {"scan code 8", "3\n" + good0 + "110 -1 -1 -1 -1 -1 -1 -1 1 1 0 0 0 0 8 -1 -1 0 -1 -1 -1 -1\n" + good0b + "1\n" + good1, 2, true, 1},
        {"list cut inside a record", "3\n" + good0 + "110 -1 -1 -1", 1, false, 0},
    };
    for (const Case& c : cases) {
        BattleFixture<GameAiMaps> h(8, 8);
        std::istringstream in2(c.text);
        EXPECT_EQ(h->ReadAiOrderList(in2, 0), c.result0) << c.name;
        h->ReadAiOrderList(in2, 1);
        EXPECT_EQ(h->AiOrderListOf(0).Count(), c.side0) << c.name;
        EXPECT_EQ(h->AiOrderListOf(1).Count(), c.side1) << c.name;
        // The good records have objective columns 1 and 3, so this shows that the right ones were
        // kept, and in their order.
        int expectX = 1;
        for (const AiOrder& order : h->AiOrderListOf(0)) {
            EXPECT_EQ(order.objectiveX, expectX) << c.name;
            expectX = 3;
        }
    }
    BattleFixture<GameAiMaps> h(8, 8);
    std::istringstream hold("1\n110 -1 5 -1 -1 -1 -1 -1 1 1 0 0 0 0 0 -1 -1 2 -1 -1 -1 -1\n");
    EXPECT_TRUE(h->ReadAiOrderList(hold, 0));
    // Lists exist for the sides 0 and 1, so reading for side 5 is refused.
    EXPECT_FALSE(h->ReadAiOrderList(hold, 5));
}

}  // namespace
