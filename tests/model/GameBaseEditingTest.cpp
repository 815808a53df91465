/*
 * Covers the operations a scenario editor needs: shifting the contents of the map, setting header
 * values and hexside ditches, building records for the lists, and writing the editor's form of the
 * strategies. The tests start from a battle of 10 columns by 4 rows, change it through the
 * GameBase that f.B() returns, and then read its grids and lists directly. Where the whole state
 * matters, the scenario text from Written is compared instead. The shift tests depend on contents
 * that differ from column to column, so that a value in the wrong place can be traced to its
 * source.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

#include "model/GameBase.h"
#include "tests/FileText.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

class GameBaseEditingTest : public ModelGlobalsTest {
protected:
    GameBaseEditingTest() : f(10, 4)
    {
        div = f.Organization(100, FixtureRussian, LevelD, nullptr, "Rifle Division");
        // Type i has id 101 + i and strength 10 + i. Ten distinct types let the type found in a
        // hex tell which column the unit came from.
        for (int i = 0; i < 10; ++i) types[i] = f.UnitType(101 + i, div, ClassINF, MobilityFT, 10 + i, LevelC, "Coy");
    }

    // The type of the top unit of the hex, or null for an empty hex.
    const OobUnit* Top(int x, int y)
    {
        const UnitList& stack = f->HexStackCell(x, y);
        return stack.Empty() ? nullptr : stack.Head()->value.type;
    }

    // Gives the battle's scenario text, so that two states can be compared in one step.
    static std::string Written(const GameBase& b)
    {
        std::ostringstream out;
        b.WriteScenario(out);
        return out.str();
    }

    BattleFixture<GameBase> f;
    OobOrganization* div = nullptr;
    OobUnit* types[10] = {};
};

// Moves everything two columns to the right, so column x must end up with what column x - 2 held,
// and the contents of columns 8 and 9 leave the map. Source and target columns overlap: a column
// overwritten before it was read would show up here as a repeated or missing value.
TEST_F(GameBaseEditingTest, ShiftByTwoColumnsOnTenColumns)
{
    GameBase& b = f.B();
    // One marked hex in every column, row 1; column x holds type x.
    for (int x = 0; x < 10; ++x) {
        Unit& u = f.Place(types[x], x, 1);
        // The attached unit shows whether a shifted unit brings its own list along.
        u.AttachUnit(types[(x + 1) % 10]);
        b.objectives.At(x, 1) = ObjectiveCell{x + 1, FixtureRussian};
        // The column number sits from bit 20 upward beside the trench flag, which makes the value
        // differ per column. After the shift column 5 must show the trench flag and 3 in those
        // bits.
        b.hexFlags.At(x, 1) = HexTrench | (std::uint32_t(x) << 20);
        b.supplySources.At(x, 1) = SideValueCell{0, x};
        b.samSites.At(x, 1) = SideValueCell{1, x};
        // One direction bit per column, with the ditches one step further round than the bridges.
        // Column 7 gets bit 1 here and bit 2 in the ditches, so a mix-up of the two grids would be
        // noticed.
        b.bridgeDamage.At(x, 1) = DirectionSet(1u << (x % 6));
        b.antiTankDitches.At(x, 1) = DirectionSet(1u << ((x + 1) % 6));
    }
    // These two values sit on a hex that the shift passes over. If their grids were moved too,
    // they would turn up in column 6.
    AppendUnitCopy(b.DeceptionUnitCell(4, 1), Unit::UnitFromType(types[0]));
    b.spotState[0].At(4, 1) = 1;

    // Column 3 becomes 5. Columns 8 and 9 would become 10 and 11, and both are held at 9, the last
    // column.
    for (int x : {3, 8, 9}) f.AddReinforcement(DateTime{1944, 6, 22, 6}, {types[x]}, x, 2);
    f.AddReinforcement(DateTime{1944, 6, 22, 6}, {types[0]});  // no arrival hex
    AppendTripleNode(b.presetAiOrders, PresetAiOrder{div, 7, 0});
    AppendTripleNode(b.presetAiOrders, PresetAiOrder{div, 8, 0});  // shifted off the map
    // Column and row -1 mark a hold order, which names no hex. Adding 2 to it would turn it into
    // an order for column 1.
    AppendTripleNode(b.presetAiOrders, PresetAiOrder{div, -1, -1});
    AiBridgeOrder bridge;
    // The same local serves for two orders, as the list keeps a copy of its own. Column 1 moves to
    // 3, while column 9 would move to 11 and is dropped.
    bridge.column = 1;
    AppendSixWordNode(b.aiBridgeOrders, bridge);
    bridge.column = 9;
    AppendSixWordNode(b.aiBridgeOrders, bridge);
    // The first hex moves to (2, 3); the second would land in column 10 and leaves the list.
    b.deceptionHexes.AppendPair(0, 3);
    b.deceptionHexes.AppendPair(8, 3);
    Strategy strategy;
    Operation operation;
    Reinforcement inOperation;
    // An arrival hex inside a strategy's operation is not shifted. It still reads column 8
    // afterwards, while the ordinary reinforcement for column 8 ends at 9.
    inOperation.group.column = 8;
    inOperation.group.row = 0;
    AppendUnitCopy(inOperation.group.units, Unit::UnitFromType(types[5]));
    AppendReinforcement(operation.reinforcements, inOperation);
    AppendOperation(strategy.operations, operation);
    AppendStrategy(b.strategies, strategy);

    b.ShiftMapContents(2, 0);

    for (int x = 0; x < 10; ++x) {
        SCOPED_TRACE("column " + std::to_string(x));
        if (x < 2) {
            EXPECT_TRUE(b.HexStackCell(x, 1).Empty());
            // Emptied cells go back to having no owner. ObjectiveCell lists its value before its
            // nation, SideValueCell its side before its value, hence {0, -1} here and {-1, 0}
            // below.
            EXPECT_EQ(b.objectives.At(x, 1), (ObjectiveCell{0, -1}));
            EXPECT_EQ(b.hexFlags.At(x, 1), 0u);
            EXPECT_EQ(b.supplySources.At(x, 1), (SideValueCell{-1, 0}));
            EXPECT_EQ(b.samSites.At(x, 1), (SideValueCell{-1, 0}));
            EXPECT_TRUE(b.bridgeDamage.At(x, 1).DirectionSetEmpty());
            EXPECT_TRUE(b.antiTankDitches.At(x, 1).DirectionSetEmpty());
            continue;
        }
        const int from = x - 2;
        // A fatal check, because the lines below read the head of the stack.
        ASSERT_EQ(b.HexStackCell(x, 1).Count(), 1u);
        EXPECT_EQ(Top(x, 1), types[from]);
        EXPECT_EQ(b.HexStackCell(x, 1).Head()->value.attached.Count(), 1u);
        EXPECT_EQ(b.objectives.At(x, 1).value, from + 1);
        EXPECT_EQ(b.hexFlags.At(x, 1), HexTrench | (std::uint32_t(from) << 20));
        EXPECT_EQ(b.supplySources.At(x, 1).value, from);
        EXPECT_EQ(b.samSites.At(x, 1).value, from);
        EXPECT_EQ(b.bridgeDamage.At(x, 1).Mask(), 1u << (from % 6));
        EXPECT_EQ(b.antiTankDitches.At(x, 1).Mask(), 1u << ((from + 1) % 6));
    }
    // The other grids stay where they are.
    EXPECT_EQ(b.DeceptionUnitCell(4, 1).Count(), 1u);
    EXPECT_EQ(b.spotState[0].At(4, 1), 1);

    // Arrival hexes clamp to the map; a group without one keeps none.
    const int columns[] = {5, 9, 9, -1};
    const int rows[] = {2, 2, 2, -1};
    int i = 0;
    for (const Reinforcement& r : b.reinforcements) {
        EXPECT_EQ(r.group.column, columns[i]) << i;
        EXPECT_EQ(r.group.row, rows[i]) << i;
        ++i;
    }
    // Shows that the loop above looked at four groups and that none was dropped for lying off the
    // map.
    EXPECT_EQ(i, 4);
    EXPECT_EQ(b.strategies.Head()->value.operations.Head()->value.reinforcements.Head()->value.group.column, 8);

    // Orders, bridge orders and deploy hexes move or leave; the hold order stays.
    ASSERT_EQ(b.presetAiOrders.Count(), 2u);
    EXPECT_EQ(b.presetAiOrders.Head()->value.column, 9);
    EXPECT_TRUE(b.presetAiOrders.Tail()->value.IsHoldOrder());
    ASSERT_EQ(b.aiBridgeOrders.Count(), 1u);
    EXPECT_EQ(b.aiBridgeOrders.Head()->value.column, 3);
    ASSERT_EQ(b.deceptionHexes.Count(), 1u);
    EXPECT_EQ(b.deceptionHexes.Head()->value, (Pair{2, 3}));
}

// Shifts in both directions at once: (3, 2) goes to (1, 1) and (9, 3) to (7, 2). The arrival hex
// (1, 1) would become (-1, 0), so its column is held at 0.
TEST_F(GameBaseEditingTest, ShiftTowardTheOriginAndOutOfRange)
{
    GameBase& b = f.B();
    for (int x : {3, 5, 7}) f.Place(types[x], x, 2);
    f.Place(types[9], 9, 3);
    f.AddReinforcement(DateTime{}, {types[1]}, 1, 1);

    b.ShiftMapContents(-2, -1);
    EXPECT_EQ(Top(1, 1), types[3]);
    EXPECT_EQ(Top(3, 1), types[5]);
    EXPECT_EQ(Top(5, 1), types[7]);
    EXPECT_EQ(Top(7, 2), types[9]);
    for (Pair emptied : {Pair{3, 2}, Pair{5, 2}, Pair{7, 1}, Pair{9, 3}})
        EXPECT_EQ(Top(emptied.x, emptied.y), nullptr) << emptied.x << ", " << emptied.y;
    EXPECT_EQ(b.reinforcements.Head()->value.group.column, 0);
    EXPECT_EQ(b.reinforcements.Head()->value.group.row, 0);

    // Whatever a designer types: the map empties, the arrival hex clamps.
    b.ShiftMapContents(INT_MIN, INT_MAX);
    for (const UnitList& stack : b.unitStacks.cells) EXPECT_TRUE(stack.Empty());
    EXPECT_EQ(b.reinforcements.Head()->value.group.column, 0);
    EXPECT_EQ(b.reinforcements.Head()->value.group.row, 3);
}

TEST_F(GameBaseEditingTest, ShiftByNothingChangesNothing)
{
    GameBase& b = f.B();
    f.Place(types[2], 2, 2);
    b.hexFlags.At(2, 2) = HexBunker;
    f.AddReinforcement(DateTime{}, {types[1]});
    // The last hex of the map, and above it a group without an arrival hex: both are edge cases
    // that a shift by zero must leave as they are.
    AppendTripleNode(b.presetAiOrders, PresetAiOrder{div, 9, 3});
    const std::string before = Written(b);
    b.ShiftMapContents(0, 0);
    EXPECT_EQ(Written(b), before);
}

TEST_F(GameBaseEditingTest, HeaderAndHexSetters)
{
    GameBase& b = f.B();
    struct Visibility {
        std::int32_t current, minimum, maximum, expected;
    };
    // The current value is held between the limits: 7 becomes 5 and 1 becomes 2. In the last row
    // the limits are reversed and the maximum wins, so 3 becomes 2. The limits themselves are
    // stored as given, even when reversed.
    for (const Visibility& v : {Visibility{7, 2, 5, 5}, Visibility{1, 2, 5, 2}, Visibility{3, 2, 5, 3},
                                Visibility{3, 5, 2, 2}}) {
        b.SetVisibilityRange(v.current, v.minimum, v.maximum);
        EXPECT_EQ(b.visibility, v.expected) << v.current << '/' << v.minimum << '/' << v.maximum;
        EXPECT_EQ(b.minVisibility, v.minimum);
        EXPECT_EQ(b.maxVisibility, v.maximum);
    }

    // The header of a scenario in its fifth turn, saved with Turns 20.
    b.turnState.turn = 5;
    b.turnState.phase = AssaultPhase;
    TurnState header;
    header.InitTurnState(DateTime{1944, 7, 1, 18}, 1, MovementPhase);
    // Set by hand after InitTurnState, which is given no last turn.
    header.lastTurn = 20;
    // Replaces the running turn state as a whole, so turn 5 of the assault phase goes back to turn
    // 1 of the movement phase. The battle's first side is taken from the header too.
    b.SetTurnState(header);
    EXPECT_EQ(b.turnState.turn, 1);
    EXPECT_EQ(b.turnState.lastTurn, 20);
    EXPECT_EQ(b.turnState.phase, MovementPhase);
    EXPECT_EQ(b.turnState.date, (DateTime{1944, 7, 1, 18}));
    EXPECT_EQ(b.firstSide, 1);
    EXPECT_EQ(b.turnState.sideToMove, 1);

    // Anti-tank ditches: both sides of each hexside agree, other sides stay.
    b.antiTankDitches.At(3, 3) = DirectionSet(Direction::Down);
    // From (2, 2), Up leads to (2, 1) and Down Right to (3, 3). Those hexes get the opposite
    // sides, Down and Up Left, and (3, 3) keeps the Down it already had.
    b.SetAntiTankDitches(2, 2, DirectionSet(Direction::Up | Direction::DownRight));
    EXPECT_EQ(b.antiTankDitches.At(2, 1).Mask(), std::uint32_t(Direction::Down));
    EXPECT_EQ(b.antiTankDitches.At(3, 3).Mask(), std::uint32_t(Direction::Down | Direction::UpLeft));
    // The new set replaces the old one. Down Right is no longer in it, so (3, 3) loses Up Left
    // again.
    b.SetAntiTankDitches(2, 2, DirectionSet(Direction::Up));
    EXPECT_EQ(b.antiTankDitches.At(3, 3).Mask(), std::uint32_t(Direction::Down));
    EXPECT_EQ(b.antiTankDitches.At(2, 1).Mask(), std::uint32_t(Direction::Down));
    b.SetAntiTankDitches(0, 0, DirectionSet(63));  // a corner: the sides off the map have no neighbour
    EXPECT_EQ(b.antiTankDitches.At(0, 1).Mask(), std::uint32_t(Direction::Up));
}

TEST_F(GameBaseEditingTest, RecordsOwnCopiesAndListInserts)
{
    UnitList selected;
    // The unit is attached to the copy inside the list, which the append call returns.
    AppendUnitCopy(selected, Unit::UnitFromType(types[0]))->value.AttachUnit(types[1]);
    const Reinforcement r = GameBase::MakeReinforcement(selected, 1944, 6, 22, 6, 80, 2, 1, CarrierGlider, 4, 3);
    IntList air;
    // The list holds plain integers, so unit types are stored in it as addresses.
    air.ListAppend(reinterpret_cast<std::intptr_t>(types[2]));
    const AirAvailabilityChange change = GameBase::MakeAirAvailabilityChange(air, DateTime{1944, 6, 23, 6}, false);
    // The source lists are freed before the records are looked at. A record that shared their
    // nodes instead of copying them would fail below.
    FreeUnitList(selected);
    air.FreeIdList();
    ASSERT_EQ(r.group.units.Count(), 1u);
    EXPECT_EQ(r.group.units.Head()->value.attached.Count(), 1u);
    EXPECT_EQ(r.date, (DateTime{1944, 6, 22, 6}));
    EXPECT_EQ(r.group.flags, CarrierGlider);
    EXPECT_EQ(r.group.column, 4);
    EXPECT_EQ(change.units.Count(), 1u);
    EXPECT_FALSE(change.available);

    ReinforcementList list;
    AppendReinforcement(list, GameBase::MakeReinforcement({}, 1944, 6, 23, 6, 1, 0, 0, 0, -1, -1));
    // Inserting before the head puts the record first, and a null position puts it last. Starting
    // from the record with probability 1, the order becomes 80, 1, 3.
    GameBase::InsertReinforcementBefore(list, list.Head(), r);
    GameBase::InsertReinforcementBefore(list, nullptr, GameBase::MakeReinforcement({}, 1944, 6, 24, 6, 3, 0, 0, 0, -1, -1));
    const int order[] = {80, 1, 3};
    int i = 0;
    for (const Reinforcement& record : list) EXPECT_EQ(record.probability, order[i++]);

    ReleaseList releases;
    GameBase::InsertReleaseBefore(releases, nullptr, GameBase::MakeRelease(DateTime{}, 50, div, true));
    GameBase::InsertReleaseBefore(releases, releases.Head(), GameBase::MakeRelease(DateTime{}, 60, div, false));
    EXPECT_EQ(releases.Head()->value.probability, 60);
    EXPECT_TRUE(releases.Tail()->value.triggered);

    Strategy strategy = GameBase::MakeStrategy(String("North"), 1, DateTime{});
    AppendOperation(strategy.operations, GameBase::MakeOperation(String("Push")))->value.reinforcements = list;
    // Takes out the operations, with the reinforcements inside them, and leaves the strategy's
    // name alone.
    GameBase::ClearOperations(strategy);
    EXPECT_TRUE(strategy.operations.Empty());
    EXPECT_EQ(strategy.name.Std(), "North");
}

TEST_F(GameBaseEditingTest, EditorStrategyFormReadsBack)
{
    const std::string canonical = ReadText(TARVEL_TEST_DATA "/scn/canonical.scn");
    ASSERT_FALSE(canonical.empty());
    GameBase b;
    b.scenarioFolder.AssignText(TARVEL_TEST_DATA);
    std::istringstream in(canonical);
    ASSERT_TRUE(b.ReadScenario(in, false)) << b.scenarioError;

    // The editor's file: the same but for the blanks before the two counts.
    std::string expected = canonical;
    for (const char* count : {"\n    2\nPush north\n", "\n    1\n1944", "\n    0\n0\n"}) {
        const std::size_t at = expected.find(count);
        ASSERT_NE(at, std::string::npos) << count;
        // Position at is the line feed itself, so the erase starts one further on and takes the
        // four blanks before the count. The text after the count in each pattern ties the search
        // to the right place.
        expected.erase(at + 1, 4);
    }
    b.editorStrategyForm = true;
    const std::string edited = Written(b);
    EXPECT_EQ(edited, expected);

    GameBase again;
    again.scenarioFolder.AssignText(TARVEL_TEST_DATA);
    std::istringstream editedIn(edited);
    ASSERT_TRUE(again.ReadScenario(editedIn, false)) << again.scenarioError;
    // The flag was set on the first battle and is not carried by the text. The second battle reads
    // the editor's form without being told and writes the usual one, blanks included.
    EXPECT_EQ(Written(again), canonical);
}

}  // namespace
