/*
 * Checks what happens to the stacks of units in the hexes: their order, the walk over occupied
 * hexes, movement, losses, removal, combining and facing. A stack is a list with its top unit at
 * the head, and commands name units by position, counting from 1 at the top. The fixture's Place
 * adds a unit at the bottom, so units placed with strengths 1, 2, 3 are at positions 1, 2, 3. The
 * tests give units telling strengths and read the stack back with Strengths to see which unit went
 * where. Many of the commands also update the hex flags, objectives or loss tallies, which are
 * checked alongside.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "model/GameBase.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

class StacksTest : public ModelGlobalsTest {
protected:
    // 1 division (D) { 2 company types (C), 3 platoon (P), helicopters, ship }, side 0;
    // an enemy company type, side 1.
    StacksTest() : f(6, 6)
    {
        // The number before the level is the type's full strength. New units start with it, and it
        // is what a combined unit is measured against when it is broken down.
        division = f.Organization(1, FixtureRussian, LevelD);
        infantry = f.UnitType(2, division, ClassINF, MobilityFT, 10, LevelC);
        armour = f.UnitType(3, division, ClassARM, MobilityTRK, 8, LevelC);
        platoon = f.UnitType(4, division, ClassINF, MobilityFT, 6, LevelP);
        helicopter = f.UnitType(5, division, ClassINF, MobilityHEL, 6, LevelC);
        ship = f.UnitType(6, division, ClassDES, MobilityNAV, 5, LevelC);
        big = f.UnitType(7, division, ClassINF, MobilityFT, 8, LevelC);
        enemyDivision = f.Organization(10, FixtureGerman, LevelD);
        enemy = f.UnitType(11, enemyDivision, ClassINF, MobilityFT, 10, LevelC);
    }

    // Strengths of the hex's stack, top first.
    std::vector<int> Strengths(int x, int y)
    {
        std::vector<int> out;
        for (const Unit& u : f->HexStackCell(x, y)) out.push_back(u.strength);
        return out;
    }

    // Replaces the type's full strength with the given one. The reference is to the unit inside
    // the hex's list, so statuses or attachments set on it later change the stack itself.
    Unit& PlaceWith(OobUnit* type, int x, int y, int strength)
    {
        Unit& u = f.Place(type, x, y);
        u.strength = strength;
        return u;
    }

    BattleFixture<> f;
    OobOrganization* division;
    OobOrganization* enemyDivision;
    OobUnit* infantry;
    OobUnit* armour;
    OobUnit* platoon;
    OobUnit* helicopter;
    OobUnit* ship;
    OobUnit* big;
    OobUnit* enemy;
};

TEST_F(StacksTest, PositionsNameUnitsFromTheTopAndZeroIsTheBottom)
{
    PlaceWith(infantry, 1, 1, 1);
    // A lone unit is both top and bottom, so positions 0 and 1 name the same node.
    EXPECT_EQ(f->UnitAtStackPosition(1, 1, 0), f->UnitAtStackPosition(1, 1, 1));
    PlaceWith(infantry, 1, 1, 2);
    PlaceWith(infantry, 1, 1, 3);
    // The third unit went in at the bottom, which is what position 0 names.
    EXPECT_EQ(f->UnitAtStackPosition(1, 1, 0)->value.strength, 3);
    EXPECT_EQ(f->UnitAtStackPosition(1, 1, 2)->value.strength, 2);
    EXPECT_EQ(f->UnitAtStackPosition(1, 1, 4), nullptr);

    // Positions refer to the stack as it is before the command, and the chosen units keep the
    // order of the array. From 1, 2, 3 the positions 3 and 2 give 3, 2, 1.
    const int toTop[] = {3, 2};
    f->UnitsToTopOfStack(1, 1, toTop, 2);
    EXPECT_EQ(Strengths(1, 1), (std::vector<int>{3, 2, 1}));
    // Applied to 3, 2, 1, this takes the units of strength 3 and 2 and puts them below the
    // remaining 1, in that order.
    const int toBottom[] = {1, 2};
    f->UnitsToBottomOfStack(1, 1, toBottom, 2);
    EXPECT_EQ(Strengths(1, 1), (std::vector<int>{1, 3, 2}));

    // A position past the end or named twice is skipped, never freed twice.
    const int odd[] = {1, 1, 9};
    f->RemoveUnitsFromHex(1, 1, odd, 3);
    EXPECT_EQ(Strengths(1, 1), (std::vector<int>{3, 2}));
}

// (x, y) of every hex the walk visits, in order.
std::vector<std::pair<int, int>> Walked(const GameBase& game)
{
    std::vector<std::pair<int, int>> out;
    game.ForEachOccupiedHex([&](int x, int y) { out.emplace_back(x, y); });
    return out;
}

using Hexes = std::vector<std::pair<int, int>>;

// The walk must find a hex however its units got there: placed, moved by command, or assigned as a
// whole list. After each kind of arrival the new hex is looked for in a fresh walk.
TEST_F(StacksTest, OccupiedHexesFollowEveryWayUnitsArrive)
{
    EXPECT_TRUE(Walked(f.B()).empty());
    PlaceWith(infantry, 3, 0, 1);
    PlaceWith(enemy, 1, 4, 2);
    PlaceWith(armour, 1, 2, 3);
    // Columns outer, rows inner, as a walk over the whole map.
    EXPECT_EQ(Walked(f.B()), (Hexes{{1, 2}, {1, 4}, {3, 0}}));

    int top[] = {1};
    f->MoveUnitsBetweenHexes(1, 2, 4, 5, top, 1);
    // The emptied hex may stay listed; what matters is that no held hex is missed.
    const Hexes moved = Walked(f.B());
    EXPECT_NE(std::find(moved.begin(), moved.end(), std::make_pair(4, 5)), moved.end());
    EXPECT_TRUE(std::is_sorted(moved.begin(), moved.end()));

    // A whole list moved or copied in brings no new node of its own.
    UnitList carried;
    AppendUnitCopy(carried, f->HexStackCell(3, 0).Head()->value);
    // The result is not needed. Making the copy in carried may itself count as a unit's arrival,
    // and walking once first leaves the assignment below as what has to bring (0, 3) into the next
    // walk.
    Walked(f.B());
    f->HexStackCell(0, 3) = std::move(carried);
    const Hexes assigned = Walked(f.B());
    EXPECT_NE(std::find(assigned.begin(), assigned.end(), std::make_pair(0, 3)), assigned.end());
    f->HexStackCell(5, 1) = f->HexStackCell(1, 4);
    const Hexes copied = Walked(f.B());
    EXPECT_NE(std::find(copied.begin(), copied.end(), std::make_pair(5, 1)), copied.end());
}

TEST_F(StacksTest, AWalkVisitsHexesThatGainUnitsOnTheWay)
{
    PlaceWith(infantry, 1, 1, 1);
    PlaceWith(infantry, 4, 4, 2);
    Hexes seen;
    // The callback adds units while the walk is running. The order is by column and then row, so
    // (3, 2) still lies ahead of (1, 1), while (0, 5) is left out although it holds a unit by the
    // end.
    f->ForEachOccupiedHex([&](int x, int y) {
        seen.emplace_back(x, y);
        if (x == 1 && y == 1) {
            PlaceWith(enemy, 0, 5, 3);  // behind the walk: a full walk has passed it too
            PlaceWith(enemy, 3, 2, 4);  // ahead
            PlaceWith(enemy, 1, 1, 5);  // here: not visited twice
        }
    });
    EXPECT_EQ(seen, (Hexes{{1, 1}, {3, 2}, {4, 4}}));
}

TEST_F(StacksTest, PlacesInsideTheHex)
{
    Unit a = Unit::UnitFromType(infantry);
    Unit b = Unit::UnitFromType(infantry);
    Unit c = Unit::UnitFromType(infantry);
    Unit* two[] = {&a, &b};
    // Two units stand side by side in front, at Up Left and Up Right. With three, the first takes
    // Up and the other two move to the places beside it.
    f->AssignUnitPositions(two, 2, 0, 0, false);
    EXPECT_EQ(a.position, Direction(Direction::UpLeft));
    EXPECT_EQ(b.position, Direction(Direction::UpRight));
    Unit* three[] = {&a, &b, &c};
    f->AssignUnitPositions(three, 3, 0, 0, false);
    EXPECT_EQ(a.position, Direction(Direction::Up));
    EXPECT_EQ(b.position, Direction(Direction::UpLeft));
    EXPECT_EQ(c.position, Direction(Direction::UpRight));
    // The last argument turns the layout round, and the first of three goes to Down instead of Up.
    f->AssignUnitPositions(three, 3, 0, 0, true);
    EXPECT_EQ(a.position, Direction(Direction::Down));

    // Placement turns from the facing through the single-unit steps.
    for (int i = 0; i < 6; ++i) {
        // Each new unit takes the first place still free, starting from its facing and spreading
        // to both sides. Six units therefore fill the six places of the hex.
        Unit u = Unit::UnitFromType(infantry);
        f->PlaceUnitInHex(u, 2, 2);
    }
    std::vector<int> places;
    for (const Unit& u : f->HexStackCell(2, 2)) places.push_back(u.position.Value());
    EXPECT_EQ(places, (std::vector<int>{Direction::Up, Direction::UpLeft, Direction::UpRight, Direction::DownLeft,
                                        Direction::DownRight, Direction::Down}));
    Unit last = Unit::UnitFromType(infantry);
    last.facing = Direction::DownRight;
    f->ChooseUnitPosition(last, 2, 2);
    EXPECT_EQ(last.position, Direction(Direction::DownRight));  // all used: the facing
}

TEST_F(StacksTest, MovingAStack)
{
    PlaceWith(infantry, 2, 2, 1);
    PlaceWith(armour, 2, 2, 2);
    PlaceWith(infantry, 2, 2, 3);
    PlaceWith(enemy, 2, 1, 9);
    f->SetHexFlags(2, 2, HexImproved);
    f->SetHexFlags(2, 1, HexMines1);

    // The moved units go on top of the stack in the target hex, in the order of the array, so the
    // one of strength 3 comes before the one of strength 1. The array is rewritten with their new
    // positions, 1 and 2, for the caller to go on using.
    int positions[] = {3, 1};
    f->MoveUnitsBetweenHexes(2, 2, 2, 1, positions, 2);
    EXPECT_EQ(Strengths(2, 1), (std::vector<int>{3, 1, 9}));
    EXPECT_EQ(Strengths(2, 2), (std::vector<int>{2}));
    EXPECT_EQ(positions[0], 1);
    EXPECT_EQ(positions[1], 2);
    // Going from (2, 2) to (2, 1) is a move Up, and the unit turns to face the way it went.
    EXPECT_EQ(f->HexStackCell(2, 1).Head()->value.facing, Direction(Direction::Up));
    // Ground units that enter a mined hex leave a way through it. The hex left behind is not
    // marked as vacated yet, because the unit of strength 2 is still there.
    EXPECT_TRUE(f->TestHexFlag(2, 1, HexPenetrated));
    EXPECT_FALSE(f->TestHexFlag(2, 2, HexVacated));

    int last[] = {1};
    f->MoveUnitsBetweenHexes(2, 2, 3, 2, last, 1);
    EXPECT_TRUE(f->TestHexFlag(2, 2, HexVacated));  // the improved position was left
}

TEST_F(StacksTest, FlyingHelicoptersOpenNoWayThroughMines)
{
    // Helicopters in travel mode count as flying. They may enter the hex with obstacles without
    // opening it and do not count as ground units there.
    PlaceWith(helicopter, 1, 1, 6).SetStatus(StatusTravelMode);
    PlaceWith(helicopter, 1, 1, 6).SetStatus(StatusTravelMode);
    f->SetHexFlags(1, 2, HexObstacles);
    int both[] = {1, 2};
    f->MoveUnitsBetweenHexes(1, 1, 1, 2, both, 2);
    EXPECT_FALSE(f->TestHexFlag(1, 2, HexPenetrated));
    EXPECT_FALSE(f->HexHasGroundUnit(1, 2));

    PlaceWith(infantry, 1, 1, 4);
    // Both helicopters have left, so the infantry is at position 1. Its move is the one that marks
    // the obstacles as passed.
    int ground[] = {1};
    f->MoveUnitsBetweenHexes(1, 1, 1, 2, ground, 1);
    EXPECT_TRUE(f->TestHexFlag(1, 2, HexPenetrated));
}

TEST_F(StacksTest, BridgeCarriersFaceBackOnLand)
{
    f.Terrain(3, 2, TerrainWater);
    PlaceWith(armour, 3, 3, 8).SetStatus(StatusHasBridge);
    int one[] = {1};
    // The move Up onto water leaves the carrier facing Up. The next move goes from water to land,
    // and there it turns back to Down, toward the water it has just crossed.
    f->MoveUnitsBetweenHexes(3, 3, 3, 2, one, 1);
    EXPECT_EQ(f->FirstUnitInHex(3, 2)->value.facing, Direction(Direction::Up));
    f->MoveUnitsBetweenHexes(3, 2, 3, 1, one, 1);
    EXPECT_EQ(f->FirstUnitInHex(3, 1)->value.facing, Direction(Direction::Down));
}

TEST_F(StacksTest, ObjectiveHolderFollowsGroundUnits)
{
    f->objectives.At(4, 4) = ObjectiveCell{20, FixtureGerman};
    PlaceWith(helicopter, 4, 3, 6).SetStatus(StatusTravelMode);
    int one[] = {1};
    // The move rewrites the array, but a single unit on top of its new stack is at position 1
    // again, so the same array serves for the infantry's move.
    f->MoveUnitsBetweenHexes(4, 3, 4, 4, one, 1);
    EXPECT_EQ(f->objectives.At(4, 4).nation, FixtureGerman);  // flying: not held
    PlaceWith(infantry, 4, 3, 6);
    f->MoveUnitsBetweenHexes(4, 3, 4, 4, one, 1);
    EXPECT_EQ(f->objectives.At(4, 4).nation, FixtureRussian);
}

TEST_F(StacksTest, LossesFillTheTallies)
{
    Unit& ship5 = PlaceWith(ship, 0, 0, 5);
    const std::int32_t value = ship->UnitPointValue();
    // The result tells whether the unit was destroyed. Ships are tallied whole in pointsLost, so
    // three of five points add nothing there, while pointValueLost grows by three times the value
    // of one point. The second index is the side that took the loss.
    EXPECT_FALSE(f->ApplyLosses(ship5, 3));
    EXPECT_EQ(f->pointsLost[TargetTurrets][0], 0);
    EXPECT_EQ(f->pointValueLost[TargetTurrets][0], 3 * value);
    Unit& other = PlaceWith(ship, 0, 1, 5);
    // Losing the full five points destroys the second ship and adds one to the tally.
    EXPECT_TRUE(f->ApplyLosses(other, 5));
    EXPECT_EQ(f->pointsLost[TargetTurrets][0], 1);

    Unit& foe = PlaceWith(enemy, 1, 0, 10);
    EXPECT_FALSE(f->ApplyLosses(foe, 4));
    // Men are tallied point by point, so a partial loss counts at once.
    EXPECT_EQ(f->pointsLost[TargetMen][1], 4);
    EXPECT_EQ(foe.strength, 6);

    // A unit without a type has no tally cell; nothing is indexed at -1.
    Unit stray;
    stray.strength = 3;
    EXPECT_TRUE(f->ApplyLosses(stray, 3));

    // The six points left after the earlier loss are tallied as well, which makes 4 + 6 = 10.
    f->DestroyUnitsInHex(1, 0);
    EXPECT_TRUE(f->HexStackCell(1, 0).Empty());
    EXPECT_EQ(f->pointsLost[TargetMen][1], 10);
}

TEST_F(StacksTest, FatigueFromLosses)
{
    Unit u = Unit::UnitFromType(infantry);
    u.fatigue = 280;
    // 280 + 50 would be 330 and is cut to 300. A unit that is already above the limit, like the
    // one at 310, is neither raised nor brought down to it.
    GameBase::AddFatigue(u, 50);
    EXPECT_EQ(u.fatigue, 300);
    GameBase::AddFatigue(u, 50);
    EXPECT_EQ(u.fatigue, 300);
    u.fatigue = 310;
    GameBase::AddFatigue(u, 5);
    EXPECT_EQ(u.fatigue, 310);

    for (int i = 0; i < 20; ++i) EXPECT_EQ(f->FatigueFromLosses(u, 0), 0);
    // A company without attached units draws 0..6n; a platoon too.
    SetRandomSeed(7);
    int most = 0;
    for (int i = 0; i < 200; ++i) {
        const int v = f->FatigueFromLosses(u, 2);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 12);
        most = std::max(most, v);
    }
    EXPECT_GT(most, 8);
    Unit battalion = Unit::UnitFromType(f.UnitType(20, division, ClassINF, MobilityFT, 10, LevelB));
    // A battalion tires less from the same losses: two points give at most 4, against 12 for a
    // company.
    for (int i = 0; i < 100; ++i) EXPECT_LE(f->FatigueFromLosses(battalion, 2), 4);
}

TEST_F(StacksTest, RemovingUnitsAtAnExitHex)
{
    // The value -3 marks an exit hex. Units of its nation that leave there drive the value further
    // down by what they are worth.
    f->objectives.At(5, 5) = ObjectiveCell{-3, FixtureRussian};
    f->objectives.At(5, 4) = ObjectiveCell{-3, FixtureGerman};
    PlaceWith(infantry, 5, 5, 10);
    PlaceWith(armour, 5, 5, 2);
    PlaceWith(infantry, 5, 4, 10);
    const int both[] = {1, 2};
    // Ten infantry points count once each, while the two armour points are weighted by ten. Both
    // units are also kept in the list of removed units.
    f->RemoveUnitsFromMap(5, 5, both, 2);
    EXPECT_EQ(f->objectives.At(5, 5).value,
              -3 - infantry->UnitPointValue() * 10 - armour->UnitPointValue() * 2 * 10);
    EXPECT_TRUE(f->HexStackCell(5, 5).Empty());
    EXPECT_EQ(f->removedUnits.Count(), 2u);

    const int one[] = {1};
    f->RemoveUnitsFromMap(5, 4, one, 1);
    EXPECT_EQ(f->objectives.At(5, 4).value, -3);  // the other side's exit
}

TEST_F(StacksTest, RemovedCombinedUnitsAreRecordedWithTheirParts)
{
    Unit& u = PlaceWith(infantry, 0, 0, 12);
    // Removing a combined unit adds a record for the attached type as well. That record comes last
    // and gets the full strength of its type, 8 of the 12 points.
    u.AttachUnit(big);
    u.SetStatus(StatusCombined);
    const int one[] = {1};
    f->RemoveUnitsFromMap(0, 0, one, 1);
    ASSERT_EQ(f->removedUnits.Count(), 2u);
    EXPECT_EQ(f->removedUnits.Tail()->value.type, big);
    EXPECT_EQ(f->removedUnits.Tail()->value.strength, 8);
}

TEST_F(StacksTest, EliminatingAUnit)
{
    f->SetHexFlags(0, 0, HexBunker);
    Unit& u = PlaceWith(infantry, 0, 0, 3);
    Unit outside;
    // The unit is looked for by its address among those in the hex, so one that stands elsewhere
    // is ignored.
    f->EliminateUnit(0, 0, &outside);  // not in the hex: nothing happens
    EXPECT_FALSE(f->HexStackCell(0, 0).Empty());
    // The unit moves on to the list of eliminated units. It was the last one in a fortified hex,
    // so the hex is marked as vacated.
    f->EliminateUnit(0, 0, &u);
    EXPECT_TRUE(f->HexStackCell(0, 0).Empty());
    EXPECT_EQ(f->eliminatedUnits.Count(), 1u);
    EXPECT_TRUE(f->TestHexFlag(0, 0, HexVacated));
}

TEST_F(StacksTest, CombiningAndBreakingDown)
{
    Unit& a = PlaceWith(infantry, 1, 1, 6);
    a.fatigue = 10;
    a.SetStatus(StatusBroken);
    Unit& b = PlaceWith(infantry, 1, 1, 4);
    b.fatigue = 50;
    b.SetStatus(StatusDisrupted);
    const int single[] = {1};
    f->CombineOrBreakdownUnits(1, 1, single, 1);  // one uncombined unit: nothing
    EXPECT_EQ(Strengths(1, 1), (std::vector<int>{6, 4}));

    const int pair[] = {1, 2};
    // Strengths add up, 6 + 4 = 10, and the higher fatigue, 50, is kept. The second unit's type
    // becomes the attached one.
    f->CombineOrBreakdownUnits(1, 1, pair, 2);
    ASSERT_EQ(Strengths(1, 1), (std::vector<int>{10}));
    const Unit& c = f->FirstUnitInHex(1, 1)->value;
    EXPECT_EQ(c.fatigue, 50);
    EXPECT_EQ(c.attached.Count(), 1u);
    EXPECT_TRUE(c.HasStatus(StatusCombined));
    EXPECT_FALSE(c.HasStatus(StatusDisrupted));  // broken clears disrupted

    // Main type full strength 6, attached type full strength 8.
    struct Case {
        int strength;
        std::vector<int> after;
    };
    // Strength 14 is exactly 6 + 8 and gives both parts their full strength. Strength 10 is not
    // enough for that and is split into 5 and 5, not in the proportion 6 to 8.
    for (const Case& k : {Case{14, {6, 8}}, Case{10, {5, 5}}}) {
        FreeUnitList(f->HexStackCell(2, 2));
        Unit& m = PlaceWith(platoon, 2, 2, k.strength);
        m.AttachUnit(big);
        m.SetStatus(StatusCombined | StatusMoved);
        f->CombineOrBreakdownUnits(2, 2, single, 1);
        EXPECT_EQ(Strengths(2, 2), k.after) << k.strength;
        const Unit& rest = f->FirstUnitInHex(2, 2)->value;
        EXPECT_FALSE(rest.HasStatus(StatusCombined));
        EXPECT_TRUE(rest.attached.Empty());
        const Unit& split = f->HexStackCell(2, 2).Tail()->value;
        EXPECT_EQ(split.type, big);
        // The part that is split off goes to the bottom and inherits the moved status; otherwise
        // breaking down a unit would give part of it a second move.
        EXPECT_TRUE(split.HasStatus(StatusMoved));
        EXPECT_FALSE(split.HasStatus(StatusCombined));
    }
}

TEST_F(StacksTest, RestoreHexStackExchangesUnitsAndHolder)
{
    PlaceWith(infantry, 3, 3, 4);
    f->objectives.At(3, 3) = ObjectiveCell{10, FixtureRussian};
    UnitList snapshot;
    AppendUnitCopy(snapshot, Unit::UnitFromType(enemy));
    AppendUnitCopy(snapshot, Unit::UnitFromType(enemy));
    std::int32_t nation = FixtureGerman;
    // The call is an exchange: the snapshot and the nation go into the hex, and the hex's former
    // stack and holder come back in the same two variables. They then hold what is needed to put
    // the hex back.
    f->RestoreHexStack(3, 3, snapshot, nation);
    EXPECT_EQ(Strengths(3, 3), (std::vector<int>{10, 10}));
    ASSERT_EQ(snapshot.Count(), 1u);
    EXPECT_EQ(snapshot.Head()->value.strength, 4);
    EXPECT_EQ(f->objectives.At(3, 3).nation, FixtureGerman);
    EXPECT_EQ(nation, FixtureRussian);
}

TEST_F(StacksTest, FacingAndPlaceCommands)
{
    PlaceWith(infantry, 0, 0, 1);
    PlaceWith(infantry, 0, 0, 2);
    const int both[] = {1, 2};
    f->TurnUnitsClockwise(0, 0, both, 2);
    EXPECT_EQ(f->FirstUnitInHex(0, 0)->value.facing, Direction(Direction::UpRight));
    // The count is 1, so only the first entry of the array is used. The second unit keeps facing
    // Up Right, and the two units enter the next step with different facings.
    f->TurnUnitsCounterclockwise(0, 0, both, 1);
    EXPECT_EQ(f->FirstUnitInHex(0, 0)->value.facing, Direction(Direction::Up));
    f->MoveUnitsBackward(0, 0, both, 2);
    // Facing Up and UpRight, backward: Down's and DownLeft's neighbourhoods.
    EXPECT_EQ(f->FirstUnitInHex(0, 0)->value.position, Direction(Direction::DownRight));
    EXPECT_EQ(f->HexStackCell(0, 0).Tail()->value.position, Direction(Direction::Down));
}

}  // namespace
