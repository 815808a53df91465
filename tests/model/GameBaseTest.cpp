/*
 * Checks the battle object itself: its defaults and reset, the grids that follow the map, queries
 * on single hexes, and the changes it makes to the order of battle and the unit lists. Most tests
 * build their pieces with BattleFixture or with Forces, which adds a small order of battle for
 * both sides. They then set public fields directly, call one method, and look at what changed and
 * at what had to stay. Two rules recur: the grids must match the map's shape, and a fact recorded
 * on both sides of a link, such as parent and child or the two sides of a hexside, must stay in
 * agreement.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/GameBase.h"
#include "model/OobFile.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

// A layer above the base that plays sides under fog of war.
class FogBattle : public GameBase {
public:
    bool fog[2] = {false, false};
    // The range check comes before the lookup, so a side such as -1 has no fog and does not index
    // the array. The base class answers false for both sides.
    bool HasFogOfWar(int side) const override { return (side == 0 || side == 1) && fog[side]; }
};

class GameBaseTest : public ModelGlobalsTest {};

// 10 corps (K) { 11 HQ, 12 division (D) { 13 INF, 14 SUP, 15 DES/NAV } }, side 0;
// 20 German corps (K) { 21 HQ, 22 INF }, side 1.
template <typename Battle = GameBase>
struct Forces {
    // The template lets the same order of battle serve a plain GameBase or a FogBattle. The
    // strengths chosen here, 5, 10, 3 and 5 for side 0 and 5 and 8 for side 1, return in the sums
    // the tests expect.
    explicit Forces(int columns = 6, int rows = 5) : f(columns, rows)
    {
        corps = f.Organization(10, FixtureRussian, LevelK, nullptr, "Corps");
        hq = f.UnitType(11, corps, ClassHQ, MobilityMOT, 5);
        division = f.Organization(12, FixtureRussian, LevelD, corps, "Division");
        infantry = f.UnitType(13, division, ClassINF, MobilityFT, 10);
        supply = f.UnitType(14, division, ClassSUP, MobilityTRK, 3);
        ship = f.UnitType(15, division, ClassDES, MobilityNAV, 5);
        enemyCorps = f.Organization(20, FixtureGerman, LevelK, nullptr, "Enemy");
        enemyHq = f.UnitType(21, enemyCorps, ClassHQ, MobilityMOT, 5);
        enemy = f.UnitType(22, enemyCorps, ClassINF, MobilityFT, 8);
    }
    BattleFixture<Battle> f;
    OobOrganization* corps;
    OobOrganization* division;
    OobOrganization* enemyCorps;
    OobUnit* hq;
    OobUnit* infantry;
    OobUnit* supply;
    OobUnit* ship;
    OobUnit* enemyHq;
    OobUnit* enemy;
};

// Tests the link from both ends: the node must appear exactly once among the parent's children and
// must point back to that parent. Counting, rather than stopping at the first match, also catches
// a node that is listed twice.
bool IsChildOf(const OobNode* node, const OobOrganization* parent)
{
    int owners = 0;
    for (const OobNode* child : parent->children)
        if (child == node) ++owners;
    return owners == 1 && node->parent == parent;
}

}  // namespace

TEST_F(GameBaseTest, NewBattleObjectHoldsTheDefaults)
{
    GameBase b;
    // Before a map is loaded the map and its grids have a single cell, so hex (0, 0) can be asked
    // about at once.
    EXPECT_EQ(b.map.columns, 1);
    EXPECT_EQ(b.unitStacks.columns, 1);
    EXPECT_EQ(b.airStrikes.rows, 1);
    EXPECT_EQ(b.fileVersion, 12);
    EXPECT_EQ(b.supplyLevel[0], 100);
    EXPECT_EQ(b.supplyLevel[1], 100);
    EXPECT_EQ(b.minVisibility, 1);
    EXPECT_EQ(b.maxVisibility, 5);
    EXPECT_EQ(b.visibility, 5);
    EXPECT_EQ(b.visibilityTrend, 0);
    EXPECT_EQ(b.objectives.At(0, 0).nation, -1);
    EXPECT_EQ(b.supplySources.At(0, 0).side, -1);
    EXPECT_FALSE(b.HasFogOfWar(0));
    EXPECT_FALSE(b.HasFogOfWar(1));
    EXPECT_FALSE(b.HexHasUnits(0, 0));
    EXPECT_EQ(b.ReservedQuery(7), 0);
    EXPECT_EQ(b.StatusText().Std(), "12:00 1 January 1939 Russian Turn, Turn 1 of 1, Normal Conditions");
    // With manual defensive fire the turn is made up of named phases, and the text says Movement
    // Phase where it said Turn before.
    b.optionalRules = RuleManualDefensiveFire;
    b.conditions = ConditionsMud;
    EXPECT_EQ(b.StatusText().Std(), "12:00 1 January 1939 Russian Movement Phase, Turn 1 of 1, Mud Conditions");

    // The global is read while a battle object is being built, so it has to be set before the next
    // one is declared.
    DefaultVisibility = 7;
    GameBase wider;
    EXPECT_EQ(wider.maxVisibility, 7);
    EXPECT_EQ(wider.visibility, 7);
}

// Gives the fields and lists values other than their defaults first, because a field already at
// its default would pass whether it was reset or not. What describes the map and the order of
// battle has to survive.
TEST_F(GameBaseTest, ResetScenarioEmptiesEverythingButMapOrderOfBattleAndNames)
{
    Forces<> s;
    GameBase& b = s.f.B();
    b.fileVersion = 4;
    b.title.AssignText("Old");
    b.mapFileName.AssignText("old.map");
    b.optionalRules = 0xffff;
    b.firstSide = 1;
    b.supplyLevel[1] = 40;
    b.chemicalLimit[0] = 3;
    b.turnState.turn = 5;
    b.victoryLevels[2] = 9;
    b.visibility = 2;
    b.conditions = 3;
    b.pointsLost[4][1] = 2;
    b.pointValueLost[0][0] = 50;
    s.f.Place(s.infantry, 1, 1);
    AppendUnitCopy(b.DeceptionUnitCell(2, 2), Unit::UnitFromType(s.infantry));
    b.SetHexFlags(1, 1, HexTrench);
    b.spotState[1].At(2, 2) = 2;
    s.f.AddReinforcement(DateTime(), {s.infantry});
    AppendArrivedGroup(b.arrivedGroups[1], UnitGroup());
    AppendRelease(b.releases, Release());
    AppendSixWordNode(b.withdrawals, Withdrawal());
    AppendUnitCopy(b.removedUnits, Unit::UnitFromType(s.infantry));
    AppendUnitCopy(b.eliminatedUnits, Unit::UnitFromType(s.infantry));
    s.f.AddAirUnit(s.infantry);
    AppendAirAvailabilityChange(b.airChanges, AirAvailabilityChange());
    AppendTripleNode(b.corpsAttachments, CorpsAttachment());
    AppendSupplyVariation(b.supplyVariations, SupplyVariation());
    AppendTripleNode(b.presetAiOrders, PresetAiOrder());
    AppendSixWordNode(b.aiBridgeOrders, AiBridgeOrder());
    b.deceptionHexes.AppendPair(1, 2);
    AppendStrategy(b.strategies, Strategy());

    b.ResetScenario();

    EXPECT_EQ(b.fileVersion, 12);
    EXPECT_TRUE(b.title.Empty());
    EXPECT_EQ(b.optionalRules, 0u);
    EXPECT_EQ(b.firstSide, 0);
    EXPECT_EQ(b.supplyLevel[1], 100);
    EXPECT_EQ(b.chemicalLimit[0], 0);
    EXPECT_EQ(b.turnState.turn, 1);
    EXPECT_EQ(b.victoryLevels[2], 0);
    EXPECT_EQ(b.minVisibility, 1);
    EXPECT_EQ(b.maxVisibility, 5);
    EXPECT_EQ(b.visibility, 5);
    EXPECT_EQ(b.conditions, 0);
    EXPECT_EQ(b.pointsLost[4][1], 0);
    EXPECT_EQ(b.pointValueLost[0][0], 0);
    EXPECT_FALSE(b.HexHasUnits(1, 1));
    EXPECT_TRUE(b.DeceptionUnitCell(2, 2).Empty());
    EXPECT_EQ(b.HexFlags(1, 1), 0u);
    EXPECT_EQ(b.spotState[1].At(2, 2), 0);
    EXPECT_TRUE(b.reinforcements.Empty());
    EXPECT_TRUE(b.arrivedGroups[1].Empty());
    EXPECT_TRUE(b.releases.Empty());
    EXPECT_TRUE(b.withdrawals.Empty());
    EXPECT_TRUE(b.removedUnits.Empty());
    EXPECT_TRUE(b.eliminatedUnits.Empty());
    EXPECT_TRUE(b.airUnits.Empty());
    EXPECT_TRUE(b.airChanges.Empty());
    EXPECT_TRUE(b.corpsAttachments.Empty());
    EXPECT_TRUE(b.supplyVariations.Empty());
    EXPECT_TRUE(b.presetAiOrders.Empty());
    EXPECT_TRUE(b.aiBridgeOrders.Empty());
    EXPECT_TRUE(b.deceptionHexes.Empty());
    EXPECT_TRUE(b.strategies.Empty());
    // Kept: the header that follows replaces these.
    EXPECT_EQ(b.mapFileName.Std(), "old.map");
    EXPECT_EQ(b.map.columns, 6);
    // Still the same node, not one rebuilt with the same id, so the order of battle was left
    // untouched.
    EXPECT_EQ(b.oob.FindOobById(13), s.infantry);
}

TEST_F(GameBaseTest, GridsFollowTheMapShapeAndClear)
{
    // 20 by 10 and 10 by 20 both make 200 cells. A grid fitted by comparing cell counts alone
    // would keep the wrong shape.
    BattleFixture<> f(20, 10);
    GameBase& b = f.B();
    OobOrganization* org = f.Organization(1, FixtureRussian, LevelD);
    OobUnit* type = f.UnitType(2, org, ClassINF, MobilityFT, 5);
    // This hex is the last one of the old shape and lies outside the new one.
    f.Place(type, 19, 9);
    b.SetHexFlags(3, 4, HexBunker);
    b.objectives.At(5, 5) = ObjectiveCell{10, 5};
    b.SetBridgeCountdown(2, 2, 1, 3);

    // Same cell count, another shape.
    f.Resize(10, 20);
    // The grids of plain integers share a type, so one loop can check their shape. The others hold
    // different cell types and are checked one at a time below.
    const HexGrid<std::int32_t>* intGrids[] = {&b.hexCounters, &b.spotState[0], &b.spotState[1], &b.firedStrength,
                                               &b.bridgingCountdown[0], &b.bridgingCountdown[1], &b.airStrikes};
    for (const auto* g : intGrids) {
        EXPECT_EQ(g->columns, 10);
        EXPECT_EQ(g->rows, 20);
        EXPECT_EQ(g->cells.size(), 200u);
    }
    EXPECT_EQ(b.unitStacks.rows, 20);
    EXPECT_EQ(b.deceptionUnits.columns, 10);
    EXPECT_EQ(b.hexFlags.rows, 20);
    EXPECT_EQ(b.objectives.columns, 10);
    EXPECT_EQ(b.supplySources.rows, 20);
    EXPECT_EQ(b.samSites.rows, 20);
    EXPECT_EQ(b.bridgeDamage.rows, 20);
    EXPECT_EQ(b.antiTankDitches.rows, 20);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 20; ++y) {
            // Refitting also empties the grids. A value kept from the old shape could turn up
            // under another hex, because a cell number means a different place once the number of
            // rows changes.
            ASSERT_FALSE(b.HexHasUnits(x, y));
            ASSERT_EQ(b.HexFlags(x, y), 0u);
            ASSERT_EQ(b.objectives.At(x, y), ObjectiveCell{});
            ASSERT_EQ(b.BridgeCountdown(x, y, 1), 0);
        }
    EXPECT_EQ(GridColumn(b.hexFlags, 3), &b.hexFlags.At(3, 0));
    // One cell index serves every grid and the map.
    EXPECT_EQ(&b.hexFlags.cells[b.CellOf(3, 7)], &b.hexFlags.At(3, 7));
    EXPECT_EQ(&b.unitStacks.cells[b.CellOf(9, 19)], &b.unitStacks.At(9, 19));
    EXPECT_EQ(&b.antiTankDitches.cells[b.CellOf(1, 0)], &b.antiTankDitches.At(1, 0));
    EXPECT_EQ(&b.map.records.cells[b.CellOf(4, 12)], &b.map.RecordOf(4, 12));
}

TEST_F(GameBaseTest, LoadDataFiles)
{
    BattleFixture<> f(8, 6);
    GameBase& b = f.B();

    // No names: nothing is loaded and the grids keep the current map's shape.
    EXPECT_TRUE(b.LoadDataFiles());
    EXPECT_EQ(b.unitStacks.columns, 8);
    EXPECT_EQ(b.unitStacks.rows, 6);

    // A file that cannot be opened fails, and the grids are still fitted.
    b.mapFileName.AssignText(TARVEL_TEST_DATA "/no-such.map");
    EXPECT_FALSE(b.LoadDataFiles());
    // The comparison is with the map as it is now, not with 8 by 6, since what matters after a
    // failed load is that map and grids still agree.
    EXPECT_EQ(b.hexFlags.columns, b.map.columns);
    EXPECT_EQ(b.hexFlags.rows, b.map.rows);

    // The map's name is cleared first; otherwise the bad map file would make the next load fail as
    // well.
    b.mapFileName.AssignText("");
    b.oobFileName.AssignText(TARVEL_TEST_DATA "/oob/full.oob");
    EXPECT_TRUE(b.LoadDataFiles());
    EXPECT_NE(b.oob.FindOobById(101), nullptr);

    b.oobFileName.AssignText(TARVEL_TEST_DATA "/oob/missing_begin.oob");
    EXPECT_FALSE(b.LoadDataFiles());
}

TEST_F(GameBaseTest, HexQueries)
{
    Forces<FogBattle> s;
    FogBattle& b = s.f.B();
    // Placed first, so it is at the top of the stack and decides who holds the hex.
    s.f.Place(s.enemy, 1, 1);
    s.f.Place(s.infantry, 1, 1);  // below the enemy: the top unit holds the hex
    s.f.Place(s.infantry, 3, 3);

    EXPECT_EQ(b.HexHolder(1, 1), 1);
    EXPECT_EQ(b.HexHolder(3, 3), 0);
    EXPECT_EQ(b.HexHolder(0, 0), -1);

    // What the holder's opponent has seen; an empty hex is 0 whatever the grids say.
    b.spotState[0].At(1, 1) = 2;
    b.spotState[1].At(1, 1) = 1;
    b.spotState[0].At(0, 0) = 2;
    EXPECT_EQ(b.HexSpotState(1, 1), 2);
    EXPECT_EQ(b.HexSpotState(3, 3), 0);
    EXPECT_EQ(b.HexSpotState(0, 0), 0);

    // A unit whose side is not known (a type of nation -1) leaves the hex unseen.
    OobUnit* stray = s.f.UnitType(90, nullptr, ClassINF, MobilityFT, 3);
    // Set by hand, because the fixture gives its types a nation. Without a known side there is no
    // opponent whose grid could be read.
    stray->nation = -1;
    s.f.Place(stray, 4, 4);
    b.spotState[0].At(4, 4) = 1;
    EXPECT_EQ(b.HexSpotState(4, 4), 0);

    // Revealed: always without fog; with fog on both sides only what the
    // holder's opponent spotted.
    for (int x = 0; x < b.map.columns; ++x)
        for (int y = 0; y < b.map.rows; ++y) ASSERT_TRUE(b.IsHexRevealed(x, y));
    b.fog[0] = b.fog[1] = true;
    // Side 0 has spotted (1, 1), so it is shown. Side 1 has not spotted (3, 3), and (0, 0) is
    // empty, so its mark from side 0 does not help while both sides have fog.
    EXPECT_TRUE(b.IsHexRevealed(1, 1));
    EXPECT_FALSE(b.IsHexRevealed(3, 3));
    EXPECT_FALSE(b.IsHexRevealed(0, 0));
    b.fog[0] = false;  // side 0 plays openly: its own hexes and what it marked
    // With side 0 in the open, (3, 3) shows because side 0 holds it and (0, 0) because side 0
    // marked it. Nothing of the kind is true of (2, 2).
    EXPECT_TRUE(b.IsHexRevealed(3, 3));
    EXPECT_TRUE(b.IsHexRevealed(0, 0));
    EXPECT_FALSE(b.IsHexRevealed(2, 2));

    b.SetHexFlags(2, 2, HexMines2 | HexRubble);
    // HexAnyMines is a group of flags, and one of them being set is enough for the test to
    // succeed.
    EXPECT_TRUE(b.TestHexFlag(2, 2, HexAnyMines));
    EXPECT_FALSE(b.TestHexFlag(2, 2, HexObstacles));
    b.ClearHexFlags(2, 2, HexMines2);
    EXPECT_EQ(b.HexFlags(2, 2), static_cast<std::uint32_t>(HexRubble));

    s.f.Terrain(2, 3, TerrainSwamp);
    EXPECT_EQ(b.HexTerrain(2, 3), TerrainSwamp);
    // The conditions change how the map is read, not what it stores. In frost the swamp reads as
    // forest and the stream disappears; once conditions are normal again, the stream is back.
    b.conditions = ConditionsFrozen;
    EXPECT_EQ(b.HexTerrain(2, 3), TerrainForest);
    s.f.Hexside(2, 3, Direction::Up, HexsideStream);
    EXPECT_TRUE(b.HexsideDirections(2, 3, HexsideStream).DirectionSetEmpty());
    b.conditions = ConditionsNormal;
    EXPECT_TRUE(b.HexsideDirections(2, 3, HexsideStream).HasDirection(Direction::Up));

    AppendUnitCopy(b.DeceptionUnitCell(4, 1), Unit::UnitFromType(s.enemy));
    EXPECT_TRUE(b.HasDeployedDeception(4, 1, 1));
    EXPECT_FALSE(b.HasDeployedDeception(4, 1, 0));

    // Side 0 has its own countdown; every other side number shares side 1's.
    b.SetBridgeCountdown(1, 2, 0, 4);
    // Side 7 writes to the same cell as side 1, so the 2 is read back for side 1 and for side -1,
    // while side 0 keeps its 4.
    b.SetBridgeCountdown(1, 2, 7, 2);
    EXPECT_EQ(b.BridgeCountdown(1, 2, 0), 4);
    EXPECT_EQ(b.BridgeCountdown(1, 2, 1), 2);
    EXPECT_EQ(b.BridgeCountdown(1, 2, -1), 2);
}

TEST_F(GameBaseTest, PerTurnHexValues)
{
    BattleFixture<> f(4, 4);
    GameBase& b = f.B();
    b.hexCounters.At(1, 1) = 3;
    b.firedStrength.At(2, 3) = 12;
    b.airStrikes.At(2, 3) = 5;
    // Clears the hex counters and the fired strength but leaves the air strikes, which have to
    // outlast this call.
    b.ClearTurnHexValues();
    EXPECT_EQ(b.hexCounters.At(1, 1), 0);
    EXPECT_EQ(b.firedStrength.At(2, 3), 0);
    EXPECT_EQ(b.airStrikes.At(2, 3), 5);

    b.SetHexFlags(3, 0, HexFireMarked | HexTrench);
    b.SetHexFlags(0, 2, HexFireMarked);
    b.SetHexFlags(1, 1, HexFireMarked);
    PairList hexes;
    // The hex is in the list before the call. It must not be added again, yet its mark still has
    // to be cleared.
    hexes.AppendPair(1, 1);
    b.CollectMarkedHexes(hexes);
    std::vector<Pair> got(hexes.begin(), hexes.end());
    // New hexes are added behind the existing entry in column order, so (0, 2) comes before (3, 0)
    // although it was marked later.
    EXPECT_EQ(got, (std::vector<Pair>{{1, 1}, {0, 2}, {3, 0}}));
    // Collecting takes away the mark alone, and other flags of the hex stay.
    EXPECT_EQ(b.HexFlags(3, 0), static_cast<std::uint32_t>(HexTrench));
    EXPECT_FALSE(b.TestHexFlag(1, 1, HexFireMarked));
}

TEST_F(GameBaseTest, ArrivedGroupsOfTheSideToMove)
{
    Forces<> s;
    GameBase& b = s.f.B();
    UnitGroup g;
    AppendUnitCopy(g.units, Unit::UnitFromType(s.enemy));
    AppendArrivedGroup(b.ArrivedGroups(1), g);
    // Side -1 stands for the side to move, which is 0 here and becomes 1 further down.
    EXPECT_EQ(&b.ArrivedGroups(-1), &b.arrivedGroups[0]);
    // The waiting group belongs to side 1, so there is nothing to place while side 0 moves.
    EXPECT_FALSE(b.HasArrivedGroupsToPlace());
    b.turnState.sideToMove = 1;
    EXPECT_EQ(&b.ArrivedGroups(-1), &b.arrivedGroups[1]);
    EXPECT_TRUE(b.HasArrivedGroupsToPlace());
    // Groups can be placed in the movement phase; in the offensive fire phase the answer is no,
    // even though the group is still waiting.
    b.turnState.phase = OffensiveFirePhase;
    EXPECT_FALSE(b.HasArrivedGroupsToPlace());
}

TEST_F(GameBaseTest, FindUnitOnMapGivesTheStackPosition)
{
    Forces<> s;
    GameBase& b = s.f.B();
    s.f.Place(s.infantry, 0, 4);  // scanned first but holds no HQ
    s.f.Place(s.enemy, 2, 1);
    s.f.Place(s.infantry, 2, 1);
    s.f.Place(s.hq, 2, 1);
    s.f.Place(s.hq, 5, 0);
    Pair hex{-1, -1};
    // The HQ lies third in the stack at (2, 1), below the enemy and the infantry. The map is
    // searched by column, so this hex is found before the other HQ at (5, 0).
    EXPECT_EQ(b.FindUnitOnMap(s.hq, hex), 3);
    EXPECT_EQ(hex, (Pair{2, 1}));
    // Positions start at 1, which leaves 0 free to mean not found. A caller must test for it,
    // because UnitAtStackPosition takes 0 as the bottom unit.
    EXPECT_EQ(b.FindUnitOnMap(s.ship, hex), 0);
}

TEST_F(GameBaseTest, OrganizationStrengthsTallyUpTheTree)
{
    Forces<> s;
    GameBase& b = s.f.B();
    s.f.Place(s.infantry, 1, 1).strength = 7;
    s.f.Place(s.ship, 2, 2);  // turrets: one per unit
    // Reinforcements count at their full strength: 10 for the infantry and 5 for the HQ, which
    // stands nowhere else.
    s.f.AddReinforcement(DateTime(), {s.infantry, s.hq});
    OobUnit* plane = s.f.UnitType(16, s.division, ClassFI, MobilityAIR, 4);
    s.f.AddAirUnit(plane);
    AppendUnitCopy(b.removedUnits, Unit::UnitFromType(s.infantry));  // not counted
    // A group waiting to be placed adds nothing either: the 17 expected for the infantry is 7 on
    // the map plus 10 in the reinforcement.
    AppendUnitCopy(b.arrivedGroups[0].Append(UnitGroup())->value.units, Unit::UnitFromType(s.infantry));
    OobUnit* odd = s.f.UnitType(17, s.division, -1, MobilityFT, 9);  // no class: no category
    s.f.Place(odd, 3, 3);

    auto totals = b.OrganizationStrengths();
    EXPECT_EQ(totals[13], (CategoryTotals{17, 0, 0, 0, 0, 0}));
    EXPECT_EQ(totals[15], (CategoryTotals{0, 0, 0, 0, 1, 0}));
    // The division adds up its own types: 17 men, the aircraft's strength of 4, and one ship,
    // counted as a unit instead of by its strength of 5.
    EXPECT_EQ(totals[12], (CategoryTotals{17, 0, 0, 4, 1, 0}));
    // The corps takes over the division's totals and adds its HQ, 17 + 5 = 22.
    EXPECT_EQ(totals[10], (CategoryTotals{22, 0, 0, 4, 1, 0}));
    // The type without a class and the enemy corps, which has no units in play, get no entry at
    // all, not one filled with zeros.
    EXPECT_EQ(totals.count(17), 0u);
    EXPECT_EQ(totals.count(20), 0u);
}

TEST_F(GameBaseTest, AttachmentParentsByNationLevelAndYear)
{
    BattleFixture<> f(2, 2);
    GameBase& b = f.B();
    struct Case {
        int nation, level, year;
        bool hq, expected;
    };
    // The level that may take attachments depends on the nation and the year. Nation 5 accepts
    // LevelK in 1941 but LevelA in 1942, and nation 20 refuses LevelA in 1941 but accepts it in
    // 1943. The last row repeats the first without an HQ and must be refused.
    const Case cases[] = {
        {5, LevelK, 1941, true, true},  {5, LevelK, 1942, true, false}, {5, LevelA, 1942, true, true},
        {20, LevelA, 1943, true, true}, {20, LevelA, 1941, true, false}, {0, LevelK, 1944, true, true},
        {0, LevelA, 1944, true, false}, {26, LevelD, 1967, true, true},  {26, LevelK, 1967, true, false},
        {5, LevelK, 1941, false, false},
    };
    // Counts on across the rows, so that no two nodes of the shared order of battle get the same
    // id.
    int id = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nation << " level " << c.level << " in " << c.year);
        OobOrganization* org = f.Organization(id++, c.nation, c.level);
        if (c.hq) f.UnitType(id++, org, ClassHQ, MobilityMOT, 5);
        f.UnitType(id++, org, ClassINF, MobilityFT, 5);
        b.turnState.date.year = c.year;
        EXPECT_EQ(b.IsAttachmentParent(org), c.expected);
    }
    EXPECT_FALSE(b.IsAttachmentParent(nullptr));
}

TEST_F(GameBaseTest, AttachmentCandidatesOfOneSide)
{
    Forces<> s;
    GameBase& b = s.f.B();
    // The year helps decide which levels can be parents; in 1941 the LevelK corps of both sides
    // qualify.
    b.turnState.date.year = 1941;
    // A second corps under the first one, with its own HQ and a brigade.
    OobOrganization* inner = s.f.Organization(30, FixtureRussian, LevelK, s.corps, "Inner");
    s.f.UnitType(31, inner, ClassHQ, MobilityMOT, 5);
    OobOrganization* brigade = s.f.Organization(32, FixtureRussian, LevelB, inner, "Brigade");

    IntList children;
    IntList parents;
    b.ListAttachmentCandidates(0, children, parents);
    std::vector<std::intptr_t> p(parents.begin(), parents.end());
    std::vector<std::intptr_t> c(children.begin(), children.end());
    // The lists hold node addresses as integers, so the expected nodes are converted the same way
    // before they are compared.
    auto v = [](const OobNode* n) { return reinterpret_cast<std::intptr_t>(n); };
    EXPECT_EQ(p, (std::vector<std::intptr_t>{v(s.corps), v(inner)}));
    // The inner corps is in both lists, since it can take attachments and be attached itself. The
    // first corps is at the top and is no candidate, and neither are the two HQs or the units
    // inside the division.
    EXPECT_EQ(c, (std::vector<std::intptr_t>{v(s.division), v(inner), v(brigade)}));

    IntList enemyChildren;
    IntList enemyParents;
    b.ListAttachmentCandidates(1, enemyChildren, enemyParents);
    EXPECT_EQ(enemyParents.Count(), 1u);
    EXPECT_EQ(enemyChildren.Count(), 1u);  // the infantry; the HQ is left out
}

TEST_F(GameBaseTest, CorpsAttachmentAndItsUndo)
{
    Forces<> s;
    GameBase& b = s.f.B();
    // The fields are the node, its old parent and its new parent. Undoing uses the same record in
    // the opposite direction.
    CorpsAttachment a{s.division, s.corps, s.enemyCorps};
    ASSERT_TRUE(b.ApplyCorpsAttachment(a));
    EXPECT_TRUE(IsChildOf(s.division, s.enemyCorps));
    // The HQ is what remains, which shows that the division has left its former parent's list.
    EXPECT_EQ(s.corps->children.Count(), 1u);
    ASSERT_TRUE(b.UndoCorpsAttachment(a));
    EXPECT_TRUE(IsChildOf(s.division, s.corps));
    EXPECT_EQ(s.enemyCorps->children.Count(), 2u);

    // A recorded old parent that is not the real one: the node still leaves its
    // real parent and is owned once.
    CorpsAttachment stale{s.division, s.enemyCorps, s.enemyCorps};
    ASSERT_TRUE(b.ApplyCorpsAttachment(stale));
    EXPECT_TRUE(IsChildOf(s.division, s.enemyCorps));
    EXPECT_EQ(s.corps->children.Count(), 1u);
    // Puts the division back under its corps, because the refusals below check that the tree is
    // unchanged from this state.
    ASSERT_TRUE(b.ReattachOobNode(s.division, s.enemyCorps, s.corps));

    // Refused: a target inside the node's own subtree, a missing target, a unit target.
    OobOrganization* regiment = s.f.Organization(40, FixtureRussian, LevelR, s.division);
    // The regiment is inside the division, which is inside the corps. Moving the corps under it
    // would close a loop, and the branch would no longer hang from the root.
    EXPECT_FALSE(b.ReattachOobNode(s.corps, nullptr, regiment));
    EXPECT_FALSE(b.ReattachOobNode(s.division, s.corps, s.division));
    EXPECT_FALSE(b.ReattachOobNode(s.division, s.corps, nullptr));
    EXPECT_FALSE(b.ReattachOobNode(s.division, s.corps, s.hq));
    EXPECT_FALSE(b.ReattachOobNode(nullptr, s.corps, s.enemyCorps));
    // A refused move has to leave both ends of the links as they were, so the refusal must come
    // before the node is taken out of its old place.
    EXPECT_TRUE(IsChildOf(s.division, s.corps));
    EXPECT_TRUE(IsChildOf(regiment, s.division));

    // A top-level organisation leaves the root's entries.
    ASSERT_TRUE(b.ReattachOobNode(s.enemyCorps, nullptr, s.corps));
    EXPECT_TRUE(IsChildOf(s.enemyCorps, s.corps));
    EXPECT_EQ(b.oob.entries.Count(), 1u);
}

TEST_F(GameBaseTest, AttachmentsNestNoDeeperThanTheOrderOfBattleReaderAllows)
{
    // Ad-hoc groups may hold one another, so only the depth stops a chain of
    // attachments read from a file.
    BattleFixture<> f(4, 4);
    GameBase& b = f.B();
    std::vector<OobOrganization*> groups;
    for (int i = 0; i < MaxOobNesting + 2; ++i) groups.push_back(f.Organization(100 + i, FixtureRussian, LevelKG));
    f.UnitType(99, groups.back(), ClassINF, MobilityFT, 10, LevelC);
    // There is one attempt for each group after the first, 65 in all. Groups 1 to 63 extend the
    // chain, group 64 would be its 65th level and is refused, and group 65 then goes under group
    // 64: 63 + 1 = 64 successes.
    int attached = 0;
    for (std::size_t i = 1; i < groups.size(); ++i)
        if (b.ReattachOobNode(groups[i], nullptr, groups[i - 1])) ++attached;
    // The chain stops at 64 groups, the depth the reader still takes; the
    // refused group stays at the top and takes the last one under it.
    EXPECT_EQ(attached, MaxOobNesting);
    int deepest = 0;
    // Climbs from the last group of the chain to the top and counts the groups on the way, the
    // starting one included.
    for (const OobNode* p = groups[MaxOobNesting - 1]; p; p = p->parent) ++deepest;
    EXPECT_EQ(deepest, MaxOobNesting);
    EXPECT_EQ(groups[MaxOobNesting]->parent, nullptr);
    EXPECT_EQ(groups[MaxOobNesting + 1]->parent, groups[MaxOobNesting]);
    // What was built writes and reads back.
    std::ostringstream out;
    ASSERT_TRUE(b.oob.WriteOrderOfBattle(out));
    OrderOfBattle again;
    std::istringstream in(out.str());
    // Guards the agreement between the limit on attaching and the limit of the reader; if
    // attaching went deeper, a battle could write an order of battle it cannot read back.
    EXPECT_TRUE(again.ReadOrderOfBattle(in));
}

TEST_F(GameBaseTest, AirAvailabilityChanges)
{
    Forces<> s;
    GameBase& b = s.f.B();
    OobUnit* fighter = s.f.UnitType(16, s.division, ClassFI, MobilityAIR, 4);
    OobUnit* bomber = s.f.UnitType(17, s.division, ClassBO, MobilityAIR, 4);
    s.f.AddAirUnit(fighter);
    s.f.AddAirUnit(fighter);
    // The bomber starts out fixed, which is how an air unit is marked as not available.
    s.f.AddAirUnit(bomber).status = StatusFixed;

    b.turnState.date.year = 1941;
    b.turnState.date.month = 6;
    b.turnState.date.day = 22;
    b.turnState.date.hour = 6;
    AirAvailabilityChange off;
    off.available = false;
    off.date = b.turnState.date;
    off.units.ListAppend(reinterpret_cast<std::intptr_t>(fighter));
    AirAvailabilityChange on;
    on.date = b.turnState.date;
    // Two hours before the current time, so this change is overdue, while the one above falls due
    // exactly now. Both must be applied.
    on.date.hour = 4;
    on.units.ListAppend(reinterpret_cast<std::intptr_t>(bomber));
    AirAvailabilityChange later = on;
    later.date.day = 23;
    AppendAirAvailabilityChange(b.airChanges, off);
    // The change for the next day is put between the two that are due. Going through the list must
    // not stop at the first change that has to wait.
    AppendAirAvailabilityChange(b.airChanges, later);
    AppendAirAvailabilityChange(b.airChanges, on);

    // Changes that are due are applied and taken off the list; the one for day 23 stays for a
    // later turn.
    b.ApplyDueAirChanges();
    ASSERT_EQ(b.airChanges.Count(), 1u);
    EXPECT_EQ(b.airChanges.Head()->value.date.day, 23);
    const Unit& first = b.airUnits.Head()->value;
    const Unit& second = b.airUnits.Head()->next->value;
    const Unit& third = b.airUnits.Tail()->value;
    EXPECT_TRUE(first.HasStatus(StatusFixed));    // only the first unit of the type
    EXPECT_FALSE(second.HasStatus(StatusFixed));
    // The change switched the bomber to available, which cleared the status it started with.
    EXPECT_FALSE(third.HasStatus(StatusFixed));
}

TEST_F(GameBaseTest, SupplyUnitsRule)
{
    struct Case {
        std::uint32_t rules;
        bool supplyUnits;
        bool bitAfter;
        std::size_t stackAfter;
    };
    const Case cases[] = {
        {0, true, false, 1},                           // rule off: SUP units go
        {RuleExplicitSupply, true, true, 2},           // rule on, SUP present: kept
        {RuleExplicitSupply | 0x1, false, false, 1},   // rule on, no SUP anywhere: bit cleared
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules);
        // Built afresh for each row, since the check deletes units and reinforcements.
        Forces<> s;
        GameBase& b = s.f.B();
        b.optionalRules = c.rules;
        s.f.Place(s.infantry, 1, 1);
        if (c.supplyUnits) s.f.Place(s.supply, 1, 1);
        if (c.supplyUnits) s.f.AddReinforcement(DateTime(), {s.supply});
        // With the line above there is one reinforcement made up of supply alone and one that is
        // mixed. When supply units are taken out, the first is left empty and goes, and the second
        // keeps its infantry.
        s.f.AddReinforcement(DateTime(), {s.supply, s.infantry});
        // The supply unit was added first and is at the head. Taking it out leaves a battle
        // without any supply unit, on the map or to come, which is what this row needs.
        if (!c.supplyUnits) b.reinforcements.Tail()->value.group.units.Remove(b.reinforcements.Tail()->value.group.units.Head());

        b.CheckSupplyUnitsRule();
        EXPECT_EQ(b.RuleIsOn(RuleExplicitSupply), c.bitAfter);
        EXPECT_EQ(b.optionalRules & 0x1, c.rules & 0x1);
        EXPECT_EQ(b.HexStackCell(1, 1).Count(), c.stackAfter);
        if (!c.bitAfter) {
            // Only the reinforcement that keeps a unit is left.
            ASSERT_EQ(b.reinforcements.Count(), 1u);
            EXPECT_EQ(b.reinforcements.Head()->value.group.units.Count(), 1u);
            EXPECT_EQ(b.reinforcements.Head()->value.group.units.Head()->value.type, s.infantry);
        } else {
            EXPECT_EQ(b.reinforcements.Count(), 2u);
        }
    }
}

TEST_F(GameBaseTest, BridgeDamageKeepsBothSidesOfAHexsideInStep)
{
    BattleFixture<> f(4, 4);
    GameBase& b = f.B();
    // (1, 1) is in an odd column: Up (1, 0), Up Right (2, 0), Down Right (2, 1),
    // Down (1, 2), Down Left (0, 1), Up Left (0, 0).
    b.bridgeDamage.At(1, 2).AddDirections(Direction::Down);  // another hexside of a neighbour stays
    // Each hexside is stored in both hexes that share it, so the call also sets the opposite
    // direction in the neighbours: Down in (1, 0), Up Left in (2, 1) and Up in (1, 2).
    b.SetBridgeDamage(1, 1, DirectionSet(Direction::Up | Direction::DownRight | Direction::Down));
    EXPECT_EQ(b.bridgeDamage.At(1, 1).Mask(), static_cast<std::uint32_t>(Direction::Up | Direction::DownRight | Direction::Down));
    EXPECT_TRUE(b.bridgeDamage.At(1, 0).HasDirection(Direction::Down));
    EXPECT_TRUE(b.bridgeDamage.At(2, 1).HasDirection(Direction::UpLeft));
    EXPECT_EQ(b.bridgeDamage.At(1, 2).Mask(), static_cast<std::uint32_t>(Direction::Up | Direction::Down));
    EXPECT_TRUE(b.bridgeDamage.At(2, 0).DirectionSetEmpty());

    // An empty set repairs the three hexsides from both sides. The damage below (1, 2) belongs to
    // another hexside and stays.
    b.SetBridgeDamage(1, 1, DirectionSet());
    EXPECT_TRUE(b.bridgeDamage.At(1, 0).DirectionSetEmpty());
    EXPECT_TRUE(b.bridgeDamage.At(2, 1).DirectionSetEmpty());
    EXPECT_EQ(b.bridgeDamage.At(1, 2).Mask(), static_cast<std::uint32_t>(Direction::Down));

    // A corner hex: neighbours off the map are skipped.
    b.SetBridgeDamage(0, 0, DirectionSet(0x3f));
    EXPECT_TRUE(b.bridgeDamage.At(0, 1).HasDirection(Direction::Up));
    EXPECT_TRUE(b.bridgeDamage.At(1, 0).HasDirection(Direction::DownLeft));
    EXPECT_TRUE(b.bridgeDamage.At(1, 1).HasDirection(Direction::UpLeft));
}

TEST_F(GameBaseTest, LoadsTheFixtureMapAndOrderOfBattleThenResets)
{
    BattleFixture<> f(10, 10);
    GameBase& b = f.B();
    OobOrganization* org = f.Organization(1, FixtureRussian, LevelD);
    // The unit stands outside the 6 by 4 map that is loaded next, and its type belongs to the tree
    // that the load replaces. If it stayed in play, it would refer to a type that is no longer in
    // the order of battle.
    f.Place(f.UnitType(2, org, ClassINF, MobilityFT, 5), 9, 9);
    b.SetHexFlags(2, 2, HexPillbox);
    AppendRelease(b.releases, Release());

    b.mapFileName.AssignText(TARVEL_TEST_DATA "/maps/small.map");
    b.oobFileName.AssignText(TARVEL_TEST_DATA "/oob/full.oob");
    ASSERT_TRUE(b.LoadDataFiles());
    EXPECT_EQ(b.map.columns, 6);
    EXPECT_EQ(b.map.rows, 4);
    EXPECT_EQ(b.unitStacks.columns, 6);
    EXPECT_EQ(b.unitStacks.rows, 4);
    EXPECT_EQ(b.hexFlags.cells.size(), 24u);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y) {
            ASSERT_FALSE(b.HexHasUnits(x, y));
            ASSERT_EQ(b.HexFlags(x, y), 0u);
        }
    EXPECT_EQ(b.oob.FindOobById(1), nullptr);  // the file's tree replaced the one made in code
    EXPECT_NE(b.oob.FindOobById(101), nullptr);

    // Resetting after a load empties the scenario's own lists but keeps the map and the order of
    // battle just read, so a scenario can be set up on them without loading the files again.
    b.ResetScenario();
    EXPECT_TRUE(b.releases.Empty());
    EXPECT_EQ(b.fileVersion, 12);
    EXPECT_EQ(b.map.columns, 6);
    EXPECT_NE(b.oob.FindOobById(101), nullptr);
}
