/*
 * Runs the movement command on the real demo scenario instead of a small built map. It searches
 * the loaded map for a suitable road step, provokes one refusal after another on that step, and
 * then makes the move and undoes it. Text images of both stacks, taken before the first command,
 * show that neither the refusals nor the undone move left a trace.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/Sides.h"
#include "tests/rules/RulesFixture.h"

namespace {

class DemoMoveTest : public ModelGlobalsTest {
protected:
    void SetUp() override
    {
        ModelGlobalsTest::SetUp();
        // The folder is set before loading, so that it is in place while the scenario is read.
        battle.scenarioFolder.AssignText(TARVEL_BUILD_DATA);
        std::ifstream file(TARVEL_BUILD_DATA "/demo.scn");
        ASSERT_TRUE(file.is_open());
        ASSERT_TRUE(battle.LoadScenarioForPlay(file, DefaultOptionalRules)) << battle.scenarioError.Text();
    }

    // Writes out each unit of the stack in order, followed by the nation holding the objective.
    // Comparing two such texts catches a change in whatever WriteUnit saves, in the order of the
    // stack or in the ownership of the hex.
    std::string StackText(int x, int y)
    {
        std::ostringstream s;
        for (const Unit& u : battle.HexStackCell(x, y)) {
            u.WriteUnit(s);
            s << "\n";
        }
        s << battle.objectives.At(x, y).nation;
        return s.str();
    }

    String Command(int fx, int fy, int tx, int ty)
    {
        // Positions count from 1, so this selects the unit at the head of the stack.
        int positions[1] = {1};
        String result;
        return battle.MoveUnitsCommand(result, fx, fy, tx, ty, positions, 1);
    }

    // A one-unit road step of the side to move into an empty hex out of every
    // enemy zone of control, with an empty hex beside both for an enemy.
    bool FindRoadStep(Pair& from, Pair& to, Pair& beside)
    {
        const int side = battle.turnState.sideToMove;
        for (int x = 0; x < battle.map.columns; ++x)
            for (int y = 0; y < battle.map.rows; ++y) {
                // The side to move must hold the hex, which also means that the stack has a head
                // to dereference below.
                if (battle.HexHolder(x, y) != side || battle.InEnemyZoc(x, y, side)) continue;
                for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
                    Pair n;
                    if (!battle.map.NeighborHex(d, x, y, n) || !battle.HexStackCell(n.x, n.y).Empty()) continue;
                    if (!battle.RoadConnects(x, y, n.x, n.y) || battle.InEnemyZoc(n.x, n.y, side)) continue;
                    Unit& unit = battle.HexStackCell(x, y).Head()->value;
                    // A unit in travel mode is accepted even if it cannot move now, because the
                    // test resets its status and movement before using it.
                    if (!battle.CanUnitMove(unit) && !unit.HasStatus(StatusTravelMode)) continue;
                    const Direction side1 = d.ClockwiseDirection();
                    Pair b;
                    if (!battle.map.NeighborHex(side1, x, y, b) || !battle.HexStackCell(b.x, b.y).Empty()) continue;
                    // The hex b adjoins the start by construction. This check makes sure it
                    // adjoins the destination too, so that one enemy there can exert control over
                    // both ends of the step.
                    if (HexDistance(b.x, b.y, n.x, n.y) != 1) continue;
                    from = {x, y};
                    to = n;
                    beside = b;
                    return true;
                }
            }
        return false;
    }

    GameMovement battle;
};

TEST_F(DemoMoveTest, UnitMovesAlongARoadIsRefusedAndUndone)
{
    Pair from, to, beside;
    ASSERT_TRUE(FindRoadStep(from, to, beside));
    Unit& unit = battle.HexStackCell(from.x, from.y).Head()->value;
    // The unit is made ready to move before the texts are taken, so this preparation is part of
    // the state that the undo has to bring back.
    unit.status = (unit.status | StatusTravelMode) & ~(StatusFixed | StatusRailMode | StatusBridgeOps);
    unit.usedMovement = 0;
    const std::string fromBefore = StackText(from.x, from.y);
    const std::string toBefore = StackText(to.x, to.y);

    battle.SetHexFlags(to.x, to.y, HexImpassable);
    EXPECT_STREQ(Command(from.x, from.y, to.x, to.y).Text(), "Cannot move into Impassible hex");
    battle.ClearHexFlags(to.x, to.y, HexImpassable);

    // With the whole allowance spent, a step of any positive cost is too much.
    unit.usedMovement = battle.MovementAllowance(unit);
    EXPECT_STREQ(Command(from.x, from.y, to.x, to.y).Text(), "Movement allowance exceeded");
    unit.usedMovement = 0;

    // A full friendly hex.
    Unit filler = unit;
    // The filler alone reaches the stacking limit, so the moving unit's strength takes the hex
    // over it.
    filler.strength = battle.parameters.maxStacking;
    filler.status &= ~StatusTravelMode;
    AppendUnitCopy(battle.HexStackCell(to.x, to.y), filler);
    EXPECT_STREQ(Command(from.x, from.y, to.x, to.y).Text(), "Movement exceeds maximum stacking limitation");
    battle.HexStackCell(to.x, to.y).Clear();

    // An enemy beside both hexes: locking zones of control are on by default.
    OobUnit* enemyType = nullptr;
    // Takes a type from the first hex that the other side holds. Both loop conditions test the
    // pointer, so the search ends at the first find.
    for (int x = 0; x < battle.map.columns && !enemyType; ++x)
        for (int y = 0; y < battle.map.rows && !enemyType; ++y)
            if (battle.HexHolder(x, y) == OtherSide(battle.turnState.sideToMove))
                enemyType = battle.HexStackCell(x, y).Head()->value.type;
    ASSERT_NE(enemyType, nullptr);
    Unit enemy = Unit::UnitFromType(enemyType);
    AppendUnitCopy(battle.HexStackCell(beside.x, beside.y), enemy);
    // Confirms that the placed enemy does control the start hex. Otherwise the refusal below could
    // not be put down to the zones.
    ASSERT_TRUE(battle.InEnemyZoc(from.x, from.y, battle.turnState.sideToMove));
    EXPECT_STREQ(Command(from.x, from.y, to.x, to.y).Text(), "Cannot move units from enemy ZOC to enemy ZOC");
    battle.HexStackCell(beside.x, beside.y).Clear();

    EXPECT_EQ(StackText(from.x, from.y), fromBefore);
    EXPECT_EQ(StackText(to.x, to.y), toBefore);

    // The road step, priced as the road.
    const std::int32_t roadCost = battle.RoadStepCost(unit, from.x, from.y, to.x, to.y);
    // A cost of 0 would make the comparison with the spent movement below pass without proving
    // anything.
    ASSERT_GT(roadCost, 0);
    EXPECT_STREQ(Command(from.x, from.y, to.x, to.y).Text(), "");
    const Unit& moved = battle.HexStackCell(to.x, to.y).Head()->value;
    EXPECT_GE(moved.usedMovement, roadCost);
    EXPECT_NE(StackText(from.x, from.y), fromBefore);

    battle.UndoLastMovement();
    battle.DiscardUndoSnapshots();
    // The stacks are read again by coordinates, not through unit or moved, since the move and the
    // undo may have replaced the nodes those references name.
    EXPECT_EQ(StackText(from.x, from.y), fromBefore);
    EXPECT_EQ(StackText(to.x, to.y), toBefore);
}

}  // namespace
