/*
 * Checks the single decisions the computer opponent takes for its units: which one moves next, how
 * far it goes, when it changes mode, digs in, falls back or hops out, and which unit types a
 * formation commands. A test sets up units, terrain and often an order, calls one decision method
 * and reads the result from the stacks, the path, the positions and the report text. The distances
 * to the enemy come from maps that must be rebuilt once units or terrain change. The search for
 * the next unit also depends on the current order, the class phase and the marks on units already
 * handled, so the tests set these first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ai/GameAiMove.h"
#include "ai/StackTypeIndex.h"
#include "model/HexMap.h"
#include "tests/ai/AiCorridor.h"
#include "tests/rules/ScriptedRandom.h"

namespace {

using AiUnitMoveTest = AiCorridorTest;

// The reconnaissance unit is 9 hexes from the target and the infantry 6, yet the first goes first:
// the class phase decides before distance does. Phase 0 takes reconnaissance, phase 1 the rifles.
TEST_F(AiUnitMoveTest, ReconnaissanceMovesFirstAndStopsOneHexShort)
{
    EnemyLine();
    f.Place(inf, 4, 5);
    f.Place(rec, 1, 5);  // farther from the target
    Order(10, 5);
    PairList path;
    int positions[1] = {0};
    int count = 0;
    ASSERT_TRUE(f->AiRunOrderClassPhases(path, positions, count));
    EXPECT_EQ(path.Head()->value, (Pair{1, 5}));
    const Pair end = path.Tail()->value;
    EXPECT_EQ(f->HexStackCell(end.x, end.y).Head()->value.type, rec);
    EXPECT_EQ(count, 1);
    // The target is the hex before the last step.
    ASSERT_GE(path.Count(), 2u);
    // The path is linked both ways, so the hex before the end is reached through back.
    const PairList::Node* beforeLast = path.Tail()->back;
    EXPECT_EQ(f->moveTarget, beforeLast->value);
    EXPECT_EQ(f->classPhase, 0);
    EXPECT_NE(f->reportText.Std().find("Moving units at (1, 5)\n"), std::string::npos);
    // Takes the last line of the report. LocationText brings its own leading " at ", which is why
    // "to hex" ends without a space.
    EXPECT_EQ(f->reportText.Std().substr(f->reportText.Std().rfind('\n') + 1),
              "to hex" + HexMap::LocationText(end.x, end.y).Std());

    // The next action moves the rifles; then nothing is left.
    ASSERT_TRUE(f->AiRunOrderClassPhases(path, positions, count));
    EXPECT_EQ(path.Head()->value, (Pair{4, 5}));
    // The phase moved on by itself once no reconnaissance unit was left to move.
    EXPECT_EQ(f->classPhase, 1);
    EXPECT_FALSE(f->AiRunOrderClassPhases(path, positions, count));
    // A false result means that phases 0 to 4 have been gone through; 5 is the value after the
    // last.
    EXPECT_EQ(f->classPhase, 5);
}

TEST_F(AiUnitMoveTest, AnOrderWithoutAnObjectiveOnTheMapGivesNoAction)
{
    EnemyLine();
    f.Place(rec, 3, 5);
    for (const Pair o : {Pair{-1, -1}, Pair{40, 5}}) {
        // The area is column 3, row 5, just the hex of the reconnaissance unit. The unit is
        // therefore within the order's reach, and the missing objective alone must prevent an
        // action.
        AddAiOrderRecord(f->aiOrders[0], AiOrder(div, o.x, o.y, HexRect{3, 3, 5, 5}, Unit{}, -1, -1, 0));
        f->StartAtHead();
        // The scan of the round before has run out, so it is started again for the new order.
        f->ResetOrderScan();
        PairList path;
        int positions[1] = {0};
        int count = 0;
        EXPECT_FALSE(f->AiRunOrderClassPhases(path, positions, count));
        EXPECT_FALSE(f->AiOrderUnitDecisions(path, positions, count));
        f->EmptyAiOrderList(0);
    }
    // Neither call may have moved the unit on its way to returning false.
    EXPECT_EQ(f->HexStackCell(3, 5).Count(), 1u);
}

TEST_F(AiUnitMoveTest, TiesGoToTheLowerColumnRowAndStackPlace)
{
    EnemyLine();
    Order(7, 5);
    f.Place(inf, 5, 3);
    f.Place(inf, 5, 7);
    ASSERT_EQ(HexDistance(5, 3, 7, 5), HexDistance(5, 7, 7, 5));
    Pair hex;
    int position = 0;
    // Infantry is looked for in phase 1; the phase is set by hand because no run leads up to it
    // here.
    f->classPhase = 1;
    f->RefreshAiOrders();
    ASSERT_TRUE(f->FindNearestOrderUnit(hex, position));
    // Both hexes are equally far from (7, 5) and in one column, so the lower row, 3, wins over 7.
    EXPECT_EQ(hex, (Pair{5, 3}));
    f.Place(inf, 5, 3);  // below the first
    ASSERT_TRUE(f->FindNearestOrderUnit(hex, position));
    // The second unit in (5, 3) is as near as the first, and the one nearer the top is taken.
    EXPECT_EQ(position, 1);
    f->HexStackCell(5, 3).Head()->value.phaseFlags = PhaseAiMark1;
    ASSERT_TRUE(f->FindNearestOrderUnit(hex, position));
    EXPECT_EQ(hex, (Pair{5, 3}));
    // The mark takes the top unit out of the search, so the next in the same hex comes up before
    // the one in (5, 7).
    EXPECT_EQ(position, 2);
}

TEST_F(AiUnitMoveTest, FrontLineAtFourAndFive)
{
    AiOrder order(div, 10, 5, HexRect{}, Unit{}, -1, -1, 0);
    // The line runs down column 10. Columns 6 and 14 are 4 away and count as near, columns 5 and
    // 15 are 5 away and do not, so the limit is the same on both sides.
    order.SetFrontEnds(10, 0, 10, 9);
    f->InsertAiOrder(std::move(order), true);
    f->StartAtHead();
    EXPECT_TRUE(f->IsNearFrontLine(6, 3));
    EXPECT_FALSE(f->IsNearFrontLine(5, 3));
    EXPECT_TRUE(f->IsNearFrontLine(14, 8));
    EXPECT_FALSE(f->IsNearFrontLine(15, 8));
    // Both ends on one hex: no line.
    f->currentOrder->SetFrontEnds(10, 5, 10, 5);
    EXPECT_FALSE(f->IsNearFrontLine(10, 5));
}

TEST_F(AiUnitMoveTest, StandOffDistances)
{
    OobUnit* longGuns = Type(120, ClassART, MobilityFT);
    longGuns->flags |= OobFlagIndirectFire;
    longGuns->softRange = 9;
    OobUnit* shortGuns = Type(121, ClassART, MobilityFT);
    shortGuns->flags |= OobFlagIndirectFire;
    shortGuns->softRange = 4;
    // The class is infantry, as for inf, but the flag goes first: the distance is the side's
    // deception range of 6 and not the 3 of infantry.
    OobUnit* dummies = Type(122, ClassINF, MobilityFT);
    dummies->flags |= OobFlagDeception;
    f->parameters.deceptionRange[0] = 6;
    // The two headquarters differ in level: the division's stands 3 off, the corps' 8.
    auto* corps = f.Organization(130, FixtureRussian, LevelK, nullptr, "Corps");
    OobUnit* corpsHq = f.UnitType(131, corps, ClassHQ, MobilityMOT, 5, LevelK);
    struct Case {
        const char* name;
        OobUnit* type;
        std::int32_t distance;
    } cases[] = {
        {"infantry", inf, 3}, {"guns of range 9", longGuns, 5}, {"guns of range 4", shortGuns, 3},
        {"reconnaissance", rec, 2}, {"deception", dummies, 6}, {"division HQ", hq, 3}, {"corps HQ", corpsHq, 8},
    };
    for (const Case& c : cases) EXPECT_EQ(f->StandOffDistance(Unit::UnitFromType(c.type)), c.distance) << c.name;
}

TEST_F(AiUnitMoveTest, AMoveOntoAnOwnExitRemovesTheUnits)
{
    EnemyLine();
    f->objectives.At(0, 5) = ObjectiveCell{-1, FixtureRussian};  // on the map's edge
    f.Place(rec, 3, 5);
    Order(0, 5);
    PairList path;
    int positions[1] = {0};
    // Starts at 1 so that the 0 checked below must have been written by the call: the units have
    // left the map, and no position in a stack is left to report.
    int count = 1;
    ASSERT_TRUE(f->AiRunOrderClassPhases(path, positions, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(f->HexStackCell(0, 5).Empty());
    EXPECT_NE(f->reportText.Std().find("to hex at (0, 5)\nRemoving units from map"), std::string::npos);
}

TEST_F(AiUnitMoveTest, ARoadHexCrowdsAbove400)
{
    // The hexside makes (5, 5) a road hex; without one the load does not matter, as the last check
    // shows.
    f.Hexside(5, 5, Direction::Down, HexsidePrimary);
    OobUnit* trucks = Type(125, ClassSUP, MobilityMOT);
    trucks->strength = 20;  // 200 a unit: not counted in men
    Unit& a = f.Place(trucks, 5, 5);
    Unit& b = f.Place(trucks, 5, 5);
    ASSERT_EQ(f->StackingValue(a), 200);
    // A strength of 20 is worth 200, so the two units come to exactly 400, which is still allowed.
    // One more point on b makes 200 + 210 = 410 and the hex is crowded. Without its mark b drops
    // out and 200 are left.
    for (Unit* u : {&a, &b}) {
        u->strength = 20;
        u->status = StatusTravelMode;
        u->phaseFlags = PhaseAiMark1;
    }
    EXPECT_FALSE(f->AiRoadHexCrowded(Pair{5, 5}));
    b.strength = 21;
    EXPECT_TRUE(f->AiRoadHexCrowded(Pair{5, 5}));
    b.phaseFlags = 0;  // not moved by the computer opponent
    EXPECT_FALSE(f->AiRoadHexCrowded(Pair{5, 5}));
    EXPECT_FALSE(f->AiRoadHexCrowded(Pair{8, 8}));  // no road
}

TEST_F(AiUnitMoveTest, AModeChangeWithoutARouteIsTheAction)
{
    EnemyLine();
    // A hex cut off by water.
    for (int y = 0; y < 10; ++y) f.Terrain(6, y, TerrainWater);
    Unit& u = f.Place(rec, 3, 5);
    u.status = 0;  // fighting mode
    PairList path;
    int positions[1] = {1};
    int count = 1;
    Pair target{10, 5};
    // Water fills column 6 from top to bottom, so no route leads from column 3 to column 10. The
    // change to travel mode has been made all the same and must be reported as the action, with
    // the unit's own hex as the whole path.
    ASSERT_TRUE(f->AiMoveAlongRoute(3, 5, target, positions, count, path));
    EXPECT_TRUE(f->HexStackCell(3, 5).Head()->value.HasStatus(StatusTravelMode));
    ASSERT_EQ(path.Count(), 1u);
    EXPECT_EQ(path.Head()->value, (Pair{3, 5}));
    EXPECT_EQ(f->reportText.Std().substr(f->reportText.Std().rfind('\n') + 1), "to hex at (3, 5)");
    // Nothing is left to change: no action.
    EXPECT_FALSE(f->AiMoveAlongRoute(3, 5, target, positions, count, path));
}

TEST_F(AiUnitMoveTest, LeavingAHex)
{
    EnemyLine(8);  // column 5 lies 3 from the enemy
    f.Place(inf, 5, 2);
    f->objectives.At(5, 2) = ObjectiveCell{10, FixtureRussian};
    f.Place(inf, 5, 6);
    f.Place(inf, 5, 6);
    f->SetHexFlags(5, 6, HexBunker);
    // Makes sure that the enemy is close enough for the refusals below.
    ASSERT_EQ(f->EnemyDistanceAt(5, 2), 3);
    // The count is how many units want to leave. Two of the two in the bunker would empty it and
    // are refused; one of two leaves a garrison and may go.
    struct Case {
        const char* name;
        Pair hex;
        bool vehicle;
        int count;
        bool allowed;
    } cases[] = {
        {"alone on an objective at 3", {5, 2}, false, 1, false},
        {"the whole bunker stack at 3", {5, 6}, false, 2, false},
        {"part of the bunker stack", {5, 6}, false, 1, true},
        {"vehicles leave a bunker", {5, 6}, true, 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f->AiLeaveHexAllowed(c.hex.x, c.hex.y, c.vehicle, c.count), c.allowed) << c.name;
    f.Place(inf, 5, 2);
    EXPECT_TRUE(f->AiLeaveHexAllowed(5, 2, false, 1));  // one stays behind
    // The same two units were refused while the hex was a bunker; with this flag set the whole
    // stack may leave.
    f->SetHexFlags(5, 6, HexVacated);
    EXPECT_TRUE(f->AiLeaveHexAllowed(5, 6, false, 2));
}

TEST_F(AiUnitMoveTest, TowedGunsMoveInTravelModeAndNotIntoContactInFightingMode)
{
    EnemyLine(8);
    f.Place(guns, 6, 4);  // 2 from the enemy
    int positions[1] = {1};
    // Preparing the stack switches the guns to travel mode as a side effect, besides saying that
    // the move may go on.
    EXPECT_TRUE(f->AiPrepareStackForCombatMove(positions, 1, 6, 4, Pair{7, 4}));
    EXPECT_TRUE(f->HexStackCell(6, 4).Head()->value.HasStatus(StatusTravelMode));
    // Undone by hand, so that the same first step can be tried in both modes.
    f->HexStackCell(6, 4).Head()->value.ClearStatus(StatusTravelMode);
    PairList path;
    path.Append(Pair{6, 4});
    path.Append(Pair{7, 4});
    ASSERT_EQ(f->EnemyDistanceAt(7, 4), 1);
    // The step leads from distance 2 to distance 1. The guns may not take it in fighting mode, but
    // in travel mode they may.
    EXPECT_FALSE(f->AiFirstStepAllowed(6, 4, positions, 1, path));
    f->HexStackCell(6, 4).Head()->value.SetStatus(StatusTravelMode);
    EXPECT_TRUE(f->AiFirstStepAllowed(6, 4, positions, 1, path));
}

// An unbridged river takes a soft unit's whole allowance, in travel mode and
// with nothing spent: it keeps travel mode for that first step and crosses.
// On a dry first step it leaves travel mode as a stack move does.
TEST_F(AiUnitMoveTest, ATravellingUnitKeepsTravelModeForARiverItMustCross)
{
    EnemyLine();
    for (int y = 0; y < 10; ++y) {
        // Both right-hand hexsides of column 6 carry the river in all ten rows, so a step from
        // column 6 to column 7 has to cross it.
        f.Hexside(6, y, Direction::UpRight, HexsideRiver);
        f.Hexside(6, y, Direction::DownRight, HexsideRiver);
    }
    OobUnit* sappers = Type(115, ClassENG, MobilityFT);
    // The two passes make the same step of one column to the right, from (6, 4) over the river and
    // from (4, 4) on dry ground.
    for (const bool river : {true, false}) {
        const Pair from = river ? Pair{6, 4} : Pair{4, 4};
        const Pair to{from.x + 1, from.y};
        Unit& u = f.Place(sappers, from.x, from.y);
        u.SetStatus(StatusTravelMode);
        int positions[1] = {1};
        int count = 1;
        PairList path;
        ASSERT_TRUE(f->AiMoveStack(from.x, from.y, to.x, to.y, positions, count, path)) << river;
        EXPECT_TRUE(f->HexStackCell(from.x, from.y).Empty()) << river;
        ASSERT_EQ(f->HexStackCell(to.x, to.y).Count(), 1u) << river;
        // The unit is looked up again because it now belongs to the stack of the target hex; u was
        // taken from the stack it left.
        const Unit& moved = f->HexStackCell(to.x, to.y).Head()->value;
        EXPECT_EQ(moved.HasStatus(StatusTravelMode), river);
        if (river) {
            // The crossing has used up the whole allowance, so no movement is left for the rest of
            // the phase.
            EXPECT_EQ(moved.usedMovement, f->MovementAllowance(moved));
        }
        f->HexStackCell(to.x, to.y).Clear();
    }
}

// Flying helicopters in an own hex ringed by the enemy hop two hexes straight
// out, all of them in one action; a step's one-place buffer grows to list them.
TEST_F(AiUnitMoveTest, EncircledHelicoptersHopOutTogether)
{
    OobUnit* helis = Type(116, ClassARM, MobilityHEL);
    f.Place(helis, 5, 5).SetStatus(StatusTravelMode);
    f.Place(helis, 5, 5).SetStatus(StatusTravelMode);
    f.Place(inf, 5, 5);
    Pair n;
    // Puts an enemy on each neighbouring hex that lies on the map, going round until the direction
    // is no longer valid.
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (f->map.NeighborHex(d, 5, 5, n)) f.Place(gerInf, n.x, n.y);
    f->RebuildAiMaps();
    ASSERT_TRUE(f->IsEncircledHex(5, 5));
    // There is room for one position, but two helicopters go. The hop reaches the vector through
    // stepPositions and can enlarge it; the results are read from out, since growing may move its
    // storage away from the pointer passed in.
    std::vector<int> out(1, 0);
    f->stepPositions = &out;
    PairList path;
    int count = 0;
    ASSERT_TRUE(f->AiHelicopterHop(5, 5, path, out.data(), count));
    // The vector is a local of this test, so the pointer to it is taken back once the call is
    // done.
    f->stepPositions = nullptr;
    EXPECT_EQ(count, 2);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    // Start, middle and end: two steps, and the distance of 2 shows that they did not bend.
    ASSERT_EQ(path.Count(), 3u);
    const Pair to = path.Tail()->value;
    EXPECT_EQ(HexDistance(5, 5, to.x, to.y), 2);
    EXPECT_EQ(f->HexStackCell(to.x, to.y).Count(), 2u);
    EXPECT_EQ(f->HexStackCell(5, 5).Count(), 1u);  // the infantry stays
}

TEST_F(AiUnitMoveTest, SupplyUnitsKeepOutOfTheEnemysSight)
{
    EnemyLine();
    const int sight = f->VisibilityRange();
    // The enemy line stands in column 16. With a sight of 6, for example, the edge would be column
    // 10 and the hex before it column 9.
    const Pair edge{16 - sight, 5};  // the first hex in sight
    const Pair before{edge.x - 1, 5};
    f.Place(inf, before.x, before.y);
    const int positions[1] = {1};
    ASSERT_EQ(f->EnemyDistanceAt(edge.x, edge.y), sight);
    // The last argument tells supply units from others. For supply units the step into sight is
    // refused, while the same step is open to the rest.
    EXPECT_FALSE(f->AiStepAllowed(positions, 1, before, edge, true));
    EXPECT_TRUE(f->AiStepAllowed(positions, 1, before, edge, false));
    EXPECT_TRUE(f->AiStepAllowed(positions, 1, edge, Pair{edge.x + 1, 5}, true));  // already in sight
}

TEST_F(AiUnitMoveTest, ALockingZoneOfControlStopsTheMoveButMarksTheUnits)
{
    f->SetOptionalRules(RuleLockingZonesOfControl);
    f.Place(gerInf, 8, 4);
    // The enemy units are marked as spotted by side 0, and the maps are rebuilt after that.
    f->spotState[0].At(8, 4) = 1;
    f.Place(gerInf, 8, 6);
    f->spotState[0].At(8, 6) = 1;
    f->RebuildAiMaps();
    f.Place(inf, 7, 5);  // in the enemy zone; every step stays in it
    Order(3, 5);
    int positions[1] = {1};
    int count = 1;
    PairList path;
    EXPECT_FALSE(f->AiMoveStack(7, 5, 7, 3, positions, count, path));
    // The mark is set even though the move failed. The search passes over marked units, so the
    // stack is not picked again and again for a move it cannot make.
    EXPECT_EQ(f->HexStackCell(7, 5).Head()->value.phaseFlags & PhaseAiMark1, PhaseAiMark1);
    EXPECT_EQ(f->reportText.Std().rfind("Moving units at (7, 5)\n", 0), 0u);
}

TEST_F(AiUnitMoveTest, ModesAfterAMove)
{
    OobUnit* at = Type(126, ClassAT, MobilityMOT);
    EnemyLine(8);
    // The enemy is in column 8, so column 7 is at distance 1, column 6 at 2 and column 5 at 3.
    // Infantry leaves travel mode at 1 and keeps it at 2; the anti-tank type leaves it already at
    // 2 and keeps it at 3.
    for (const auto& [type, x, leaves] : {std::tuple{inf, 7, true}, std::tuple{inf, 6, false},
                                          std::tuple{at, 6, true}, std::tuple{at, 5, false}}) {
        Unit& u = f.Place(type, x, 2);
        u.status = StatusTravelMode;
        const int positions[1] = {1};
        f->AiModesAfterMove(x, 2, positions, 1);
        EXPECT_EQ(!f->HexStackCell(x, 2).Head()->value.HasStatus(StatusTravelMode), leaves) << x;
        f->HexStackCell(x, 2).Clear();
    }
}

TEST_F(AiUnitMoveTest, DiggingIn)
{
    // The cases go as far as column 25, beyond the usual 20 columns.
    f.Resize(30, 10);
    for (int y = 0; y < 10; ++y) f.Place(gerInf, 0, y);
    f->RebuildAiMaps();
    // With the enemy in column 0 the column is the distance. No number is drawn at 10, where the
    // answer is no, or from 20 on, where it is yes. Between them the cases fit a chance of
    // (distance - 10) / 10: at 15 that is 0.5, so 0.4999 digs in and 0.5 does not; at 19 it is
    // 0.9, so 0.85 does.
    struct Case {
        int x;
        std::vector<double> draws;
        bool chance;
    } cases[] = {
        {10, {}, false}, {15, {0.4999}, true}, {15, {0.5}, false}, {19, {0.85}, true}, {20, {}, true}, {25, {}, true},
    };
    for (const Case& c : cases) {
        ScriptedRandom draws(c.draws);
        ASSERT_EQ(f->EnemyDistanceAt(c.x, 5), c.x);
        EXPECT_EQ(f->DigInChance(c.x, 5), c.chance) << c.x;
    }
    // A digging unit goes on until the enemy is within 5.
    Unit& u = f.Place(inf, 6, 5);
    u.status = StatusDiggingIn;
    int positions[1] = {1};
    PairList path;
    // False means that no action was taken: at distance 6 the unit simply keeps digging.
    EXPECT_FALSE(f->AiModeDecision(positions, 6, 5, path, true));
    EXPECT_TRUE(f->HexStackCell(6, 5).Head()->value.HasStatus(StatusDiggingIn));
    f.Place(inf, 5, 5).status = StatusDiggingIn;
    // At distance 5 stopping is an action of its own, and it is reported.
    EXPECT_TRUE(f->AiModeDecision(positions, 5, 5, path, true));
    EXPECT_FALSE(f->HexStackCell(5, 5).Head()->value.HasStatus(StatusDiggingIn));
    EXPECT_EQ(f->reportText.Std().rfind("Units toggle Digging-In at (5, 5)\n", 0), 0u);
}

TEST_F(AiUnitMoveTest, ARetreatWithNoFartherNeighbourGivesNoAction)
{
    EnemyLine(0);
    f.Place(inf, 19, 5);  // the map's east edge: nothing lies farther
    // Water also closes the way back from the edge, so no hex is left to go to.
    for (int y = 0; y < 10; ++y) f.Terrain(18, y, TerrainWater);
    f->RebuildAiMaps();
    int positions[1] = {1};
    PairList path;
    EXPECT_FALSE(f->AiRetreat(19, 5, positions, 1, 30, path));
    // With room behind, the unit falls back until the enemy is 5 away.
    f.Place(inf, 2, 5);
    // The unit starts 2 from the enemy and must reach the wanted distance of 5 within this one
    // action.
    EXPECT_TRUE(f->AiRetreat(2, 5, positions, 1, 5, path));
    const Pair end = path.Tail()->value;
    EXPECT_GE(f->EnemyDistanceAt(end.x, end.y), 5);
}

}  // namespace

// The search keeps an index of the stacks between calls: a unit that enters
// a hex by any way at all, not only by a move, is found all the same.
TEST_F(AiUnitMoveTest, TheSearchFindsUnitsThatArriveByAnyWay)
{
    // Each case puts a second unit on (6, 5) in its own way. Several of them write to the stacks
    // without Place on that hex, so an index kept up by Place or by moves alone would miss the
    // unit.
    const struct {
        const char* name;
        void (*arrive)(BattleFixture<GameAiMove>& f, OobUnit* type);
    } cases[] = {
        {"put into an empty hex", [](BattleFixture<GameAiMove>& f, OobUnit* type) { f.Place(type, 6, 5); }},
        {"stack moved whole",
         [](BattleFixture<GameAiMove>& f, OobUnit* type) {
             f.Place(type, 12, 9);
             f->unitStacks.At(6, 5) = std::move(f->unitStacks.At(12, 9));
         }},
        {"stack read from its text",
         [](BattleFixture<GameAiMove>& f, OobUnit* type) {
             f.Place(type, 12, 9);
             std::stringstream text;
             f->WriteHexState(text, Pair{12, 9});
             f->HexStackCell(12, 9).Clear();
             ASSERT_TRUE(f->ReadHexState(text, Pair{6, 5}, false));
         }},
        {"map shifted",
         [](BattleFixture<GameAiMove>& f, OobUnit* type) {
             f.Place(type, 5, 4);
             // Shifting by one column and one row brings the unit from (5, 4) to (6, 5).
             f->ShiftMapContents(1, 1);
         }},
        {"grid made anew",
         [](BattleFixture<GameAiMove>& f, OobUnit* type) {
             f->HexStackCell(1, 5).Clear();
             // Shrinking the grid to nothing and enlarging it again replaces the stacks
             // themselves, so the first unit has to be placed anew as well.
             FitGrid(f->unitStacks, 0, 0);
             FitGrid(f->unitStacks, 20, 10);
             f.Place(type, 1, 5);
             f.Place(type, 6, 5);
         }},
    };
    EnemyLine();
    for (const auto& c : cases) {
        // Stops before column 16, where the enemy line stands.
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 10; ++y) f->HexStackCell(x, y).Clear();
        f.Place(inf, 1, 5);
        Order(10, 5);
        // Wide enough to hold all the hexes used by the cases, so the order's area does not hide a
        // unit.
        f->currentOrder->area = HexRect{0, 15, 0, 9};
        f->classPhase = 1;
        Pair hex;
        int position = 0;
        // This first search has to come before the arrival: an index that went stale can only show
        // once it has been built. It must find the unit at (1, 5), 9 from the objective; the new
        // one is only 4 away.
        ASSERT_TRUE(f->FindNearestOrderUnit(hex, position)) << c.name;
        ASSERT_EQ(hex, (Pair{1, 5})) << c.name;
        c.arrive(f, inf);
        ASSERT_TRUE(f->FindNearestOrderUnit(hex, position)) << c.name;
        EXPECT_EQ(hex, (Pair{6, 5})) << c.name;
        f->EmptyAiOrderList(0);
    }
}

// Walking down the tree gives the types that walking up from each type does.
TEST(StackTypeIndexTest, CommandTypesAreThoseUnderCommand)
{
    // army (HQ) > corps (no HQ) > division (HQ) > regiment (no HQ); a
    // brigade without HQ right under the army.
    auto* army = new OobOrganization(0, LevelAG, nullptr);
    OrderOfBattle oob;
    oob.AppendEntry(army);
    const auto org = [](OobOrganization* parent, int level) {
        return static_cast<OobOrganization*>(parent->AppendChild(new OobOrganization(0, level, parent)));
    };
    const auto unit = [](OobOrganization* parent, int unitClass) {
        auto* u = new OobUnit(0, LevelC, parent);
        u->unitClass = unitClass;
        return static_cast<OobUnit*>(parent->AppendChild(u));
    };
    OobOrganization* corps = org(army, LevelK);
    OobOrganization* division = org(corps, LevelD);
    OobOrganization* regiment = org(division, LevelR);
    OobOrganization* brigade = org(army, LevelB);
    // Each formation has at least one type of its own, so a branch that is wrongly entered or left
    // out changes the result.
    std::vector<OobUnit*> all = {unit(army, ClassHQ),     unit(army, ClassINF),     unit(corps, ClassART),
                                 unit(division, ClassHQ), unit(division, ClassARM), unit(regiment, ClassINF),
                                 unit(regiment, ClassREC), unit(brigade, ClassINF)};
    for (const OobOrganization* o : {army, corps, division, regiment, brigade}) {
        std::vector<const OobUnit*> expected, got;
        for (const OobUnit* t : all)
            if (IsUnderCommandOf(o, t)) expected.push_back(t);
        StackTypeIndex::CommandTypes(o, got);
        // The two lists are gathered in different orders, and only their contents matter. Sorting
        // still lets a type that was listed twice show up.
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << o->level;
    }
    std::vector<const OobUnit*> none;
    // Without a formation the result is an empty list.
    StackTypeIndex::CommandTypes(nullptr, none);
    EXPECT_TRUE(none.empty());
}

// The area actions walk only the stacks that may need them, but these are
// more than the formation's own: a unit of any formation on Water lands, in
// its place in the walk by columns.
TEST_F(AiUnitMoveTest, AreaActionsReachUnitsOnWaterOfAnyFormation)
{
    EnemyLine();
    auto* other = f.Organization(150, FixtureRussian, LevelD, nullptr, "Other");
    OobUnit* tanks = f.UnitType(151, other, ClassARM, MobilityTRK, 10, LevelC, "Tanks");
    tanks->speed = 10;
    // Makes Water passable for all mobilities, so that the tanks are able to leave it.
    for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveCost[TerrainWater][m] = 1;
    f.Terrain(3, 5, TerrainWater);
    // The infantry stands in columns 2 and 9, on either side of the tanks' column 3, so the walk
    // meets a unit of the order's formation before and after them.
    f.Place(inf, 2, 2);
    f.Place(inf, 9, 5);
    Order(10, 5);
    PairList path;
    int positions[1] = {0};
    int count = 0;
    ASSERT_FALSE(f->AiAreaHexActions(path, positions, count));  // nothing to do yet
    f.Place(tanks, 3, 5);
    ASSERT_TRUE(f->AiAreaHexActions(path, positions, count));
    // The path is the water hex and one hex next to it: the tanks take a single step to get
    // ashore.
    ASSERT_EQ(path.Count(), 2u);
    EXPECT_EQ(path.Head()->value, (Pair{3, 5}));
    EXPECT_TRUE(f->HexStackCell(3, 5).Empty());
}
