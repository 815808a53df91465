/*
 * Tests the engineer commands: cutting rail, starting and stopping bridge work, clearing mines or
 * rubble, and laying mines. The table tests give each refusal its own prepared hex and so fix the
 * order of the checks where one row breaks several rules. The remaining tests follow what a
 * successful command changes: who pays movement, which tasks are dropped, which way the unit faces
 * and whether a snapshot is kept. The helpers build the terrain around hex (2, 2), with the
 * feature to be worked on at its upper side.
 */
#include <functional>
#include <vector>

#include "tests/rules/MovementCommandFixture.h"

namespace {

class EngineerTest : public MovementCaseTest<EngineerTest> {
public:
    // The two friendly engineers differ in what they may do: the foot unit can both bridge and
    // clear mines, while the tracked truck can only bridge. The enemy is an engineer too, so when
    // its orders are refused the cause is its side and not its class.
    EngineerTest()
    {
        engineer = Type(ClassENG, MobilityFT, 2);
        engineer->flags = OobFlagBridgeEngineer | OobFlagMineClear;
        truck = Type(ClassENG, MobilityTRK, 3);
        truck->flags = OobFlagBridgeEngineer;
        inf = Type(ClassINF, MobilityFT, 2);
        foe = Type(ClassENG, MobilityFT, 2, 10, enemy);
        foe->flags = OobFlagBridgeEngineer;
    }

    // Rail on a single hexside is enough to make (2, 2) a hex with a valid rail line.
    void Rail() { f.Hexside(2, 2, Direction::Up, HexsideRail); }
    void River() { f.Hexside(2, 2, Direction::Up, HexsideRiver); }
    // Water north of (2, 2) with land beyond: a gap for a pontoon.
    void WaterGap() { f.Terrain(2, 1, TerrainWater); }

    OobUnit* engineer = nullptr;
    OobUnit* truck = nullptr;
    OobUnit* inf = nullptr;
    OobUnit* foe = nullptr;
};

TEST_F(EngineerTest, DamageRailChecksInOrder)
{
    // Infantry does the work in these rows, because cutting rail needs no engineer. The rail mode
    // row selects only the first unit, yet the unselected second one blocks the command, so the
    // whole stack is examined. With two selected units that both cannot work, the refusal speaks
    // of the selection as a whole.
    RunCases(
        {
            {"phase", [](auto& t) { t.Rail(); t.Put(t.inf, 2, 2); t.Phased(OffensiveFirePhase); }, 1,
             "Units can only damage rail in Movement Phase"},
            {"none", [](auto& t) { t.Rail(); t.Put(t.inf, 2, 2); }, 0, "No units have been selected to damage rail"},
            {"enemy",
             [](auto& t) { t.Rail(); t.Put(t.foe, 2, 2); }, 1, "Cannot damage rail using units from other side"},
            {"no rail",
             [](auto& t) { t.Put(t.inf, 2, 2); }, 1, "Can only damage rail in hex containing valid rail line"},
            {"cut already", [](auto& t) { t.Rail(); t.Put(t.inf, 2, 2); t.f->SetHexFlags(2, 2, HexRailDamage); }, 1,
             "Can only damage rail in hex containing valid rail line"},
            {"rail mode in hex", [](auto& t) { t.Rail(); t.Put(t.inf, 2, 2); t.Put(t.inf, 2, 2, StatusRailMode); }, 1,
             "Cannot damage rail in hex with units in Rail Mode"},
            {"nobody able",
             [](auto& t) { t.Rail(); t.Put(t.inf, 2, 2, StatusTravelMode); t.Put(t.inf, 2, 2, StatusBroken); }, 2,
             "No valid units have been selected to damage rail"},
            {"no points", [](auto& t) { t.Rail(); t.Put(t.inf, 2, 2).usedMovement = 10; }, 1,
             "No valid units have been selected to damage rail"},
            {"cuts", [](auto& t) { t.Rail(); t.Put(t.inf, 2, 2); }, 1, ""},
        },
        [this](const int* p, int n) { return f->DamageRailCommand(r, 2, 2, p, n); });
}

TEST_F(EngineerTest, OnlyTheFirstAbleUnitPaysForRailDamage)
{
    Rail();
    // This unit is digging in and is passed over without paying. The second unit is the first able
    // one and bears the cost, so the third keeps its movement as well.
    Unit& idle = Put(inf, 2, 2, StatusDiggingIn);
    Unit& worker = Put(inf, 2, 2);
    Unit& other = Put(inf, 2, 2);
    const int all[] = {1, 2, 3};
    EXPECT_EQ(Text(f->DamageRailCommand(r, 2, 2, all, 3)), "");
    EXPECT_EQ(idle.usedMovement, 0);
    EXPECT_EQ(worker.usedMovement, f->ActionCost(worker));
    EXPECT_EQ(other.usedMovement, 0);
    EXPECT_TRUE(f->TestHexFlag(2, 2, HexRailDamage));
    EXPECT_EQ(f->snapshots.Count(), 1u);
    // The first cut has set the damage flag, so the line no longer counts as valid and cannot be
    // cut twice.
    EXPECT_EQ(Text(f->DamageRailCommand(r, 2, 2, all, 3)), "Can only damage rail in hex containing valid rail line");
}

TEST_F(EngineerTest, BridgeOperationsChecksInOrder)
{
    // The direction is fixed to the upper side, where the set-ups place the river, so a refusal
    // comes from the unit or the place and not from the choice of side.
    auto call = [this](const int* p, int n) { return f->BridgeOperationsCommand(r, 2, 2, p, n, Direction::Up); };
    RunCases(
        {
            {"enemy", [](auto& t) { t.River(); t.Put(t.foe, 2, 2); }, 1,
             "Cannot do bridge operations with units from other side"},
            {"no place", [](auto& t) { t.Put(t.engineer, 2, 2); }, 1,
             "No valid location for bridge exists from current hex"},
            {"not engineer",
             [](auto& t) { t.River(); t.Put(t.inf, 2, 2); }, 1, "Only bridge engineers can build bridge"},
            {"disrupted", [](auto& t) { t.River(); t.Put(t.engineer, 2, 2, StatusDisrupted); }, 1,
             "Disrupted or Broken units cannot build bridge"},
            {"travel", [](auto& t) { t.River(); t.Put(t.engineer, 2, 2, StatusTravelMode); }, 1,
             "Units in Travel or Rail Mode cannot build bridge"},
            {"moved", [](auto& t) { t.River(); t.Put(t.engineer, 2, 2).usedMovement = 1; }, 1,
             "Unit does not have enough Movement Points to build Bridge"},
            {"on the bridge",
             [](auto& t) {
                 // The hex itself is turned into water, so the engineer stands on the bridge it
                 // has finished. Taking the bridge up is then refused.
                 t.f.Terrain(2, 2, TerrainWater);
                 t.Put(t.engineer, 2, 2, StatusBridgeOps | StatusHasBridge);
             },
             1, "Cannot unbuild bridge while on bridge"},
            {"starts", [](auto& t) { t.River(); t.Put(t.engineer, 2, 2); }, 1, ""},
        },
        call);
}

TEST_F(EngineerTest, BridgeDirectionsFromCallersAreChecked)
{
    River();
    Put(engineer, 2, 2);
    const int top[] = {1};
    EXPECT_EQ(f->ValidBridgeDirections(2, 2, top, 1), DirectionSet(Direction::Up));
    // The first two values are raw numbers cast to a direction, as a caller might pass them. Down
    // is a real direction, but no river lies on that side. All three get the same refusal and must
    // leave the status alone, which is checked before the valid call.
    EXPECT_EQ(Text(f->BridgeOperationsCommand(r, 2, 2, top, 1, Direction(3))), "Invalid bridge direction");
    EXPECT_EQ(Text(f->BridgeOperationsCommand(r, 2, 2, top, 1, Direction(128))), "Invalid bridge direction");
    EXPECT_EQ(Text(f->BridgeOperationsCommand(r, 2, 2, top, 1, Direction::Down)), "Invalid bridge direction");
    EXPECT_FALSE(At(2, 2, 1).HasStatus(StatusBridgeOps));
    EXPECT_EQ(Text(f->BridgeOperationsCommand(r, 2, 2, top, 1, Direction::Up)), "");
    EXPECT_TRUE(At(2, 2, 1).HasStatus(StatusBridgeOps));
    // Stopping needs no direction.
    EXPECT_EQ(Text(f->BridgeOperationsCommand(r, 2, 2, top, 1, Direction::None)), "");
    EXPECT_FALSE(At(2, 2, 1).HasStatus(StatusBridgeOps));
    // Nor does taking up a finished bridge (the computer opponent asks so), or
    // starting without a choice: the facing stays.
    At(2, 2, 1).facing = Direction::DownLeft;
    // The first start used up movement, and stopping did not give it back. Without this reset the
    // unit would be refused as having moved.
    At(2, 2, 1).usedMovement = 0;
    EXPECT_EQ(Text(f->BridgeOperationsCommand(r, 2, 2, top, 1, Direction::None)), "");
    EXPECT_TRUE(At(2, 2, 1).HasStatus(StatusBridgeOps));
    EXPECT_EQ(At(2, 2, 1).facing, Direction::DownLeft);
    f->HexStackCell(2, 2).Clear();
    // A unit that already has its bridge is put into an empty hex, so that position 1 is sure to
    // mean this one.
    Unit& carrier = Put(engineer, 2, 2, StatusHasBridge);
    carrier.facing = Direction::Up;
    EXPECT_EQ(Text(f->BridgeOperationsCommand(r, 2, 2, top, 1, Direction::None)), "");
    EXPECT_TRUE(carrier.HasStatus(StatusBridgeOps));
    EXPECT_EQ(carrier.facing, Direction::Up);
}

TEST_F(EngineerTest, StartingBridgeWorkPaysAndFaces)
{
    River();
    // A stream can be bridged as well as a river, so two directions are now on offer and the
    // choice passed in has to decide the facing.
    f.Hexside(2, 2, Direction::UpRight, HexsideStream);
    // The digging-in status must give way to the bridge work, as the exact status comparison below
    // shows.
    Unit& foot = Put(engineer, 2, 2, StatusDiggingIn);
    foot.phaseFlags = PhaseAttacking;
    Unit& tracked = Put(truck, 2, 2);
    const int both[] = {1, 2};
    EXPECT_EQ(f->ValidBridgeDirections(2, 2, both, 2), DirectionSet(Direction::Up | Direction::UpRight));
    ASSERT_EQ(Text(f->BridgeOperationsCommand(r, 2, 2, both, 2, Direction::UpRight)), "");
    // A tracked engineer pays a third of its allowance, any other all of it.
    EXPECT_EQ(foot.usedMovement, f->MovementAllowance(foot));
    EXPECT_EQ(tracked.usedMovement, f->MovementAllowance(tracked) / 3);
    EXPECT_EQ(foot.facing, Direction(Direction::UpRight));
    EXPECT_EQ(foot.status, StatusBridgeOps | StatusActive);
    EXPECT_EQ(foot.phaseFlags, 0u);
    // Two units started work, but the command as a whole takes one snapshot.
    EXPECT_EQ(f->snapshots.Count(), 1u);
    // Nobody left to start: no directions.
    EXPECT_TRUE(f->ValidBridgeDirections(2, 2, both, 2).DirectionSetEmpty());
}

TEST_F(EngineerTest, BridgeHexNeedsNeitherEngineerNorDeployment)
{
    // Road on two opposite sides of a water hex makes it a bridge hex. The unit is infantry in
    // travel mode, which would be refused twice over at a river, so its acceptance here shows that
    // those checks do not apply.
    f.Terrain(2, 2, TerrainWater);
    f.Hexside(2, 2, Direction::Up, HexsideSecondary);
    f.Hexside(2, 2, Direction::Down, HexsideSecondary);
    ASSERT_TRUE(f->map.IsBridgeHex(2, 2));
    Unit& u = Put(inf, 2, 2, StatusTravelMode);
    const int top[] = {1};
    // No direction is on offer, yet the command works with none given, so an empty set alone does
    // not mean that bridge work is impossible.
    EXPECT_TRUE(f->ValidBridgeDirections(2, 2, top, 1).DirectionSetEmpty());
    EXPECT_EQ(Text(f->BridgeOperationsCommand(r, 2, 2, top, 1, Direction::None)), "");
    EXPECT_TRUE(u.HasStatus(StatusBridgeOps));
    EXPECT_EQ(u.facing, Direction(Direction::Up));
}

TEST_F(EngineerTest, PontoonCountdownStartsFromThePontoonValue)
{
    struct Row {
        int pontoons;
        const char* text;
        int countdown;
    };
    // A value below 1 from a file would give a countdown that ends at once.
    for (const Row row : {Row{1, "", 0}, Row{3, "", 2}, Row{0, "Side cannot build pontoon bridges", 0},
                          Row{-1, "Side cannot build pontoon bridges", 0}}) {
        f.Resize(8, 8);
        // Resizing has cleared the map, so the water is placed again for each row.
        WaterGap();
        f->parameters.pontoonValue[0] = row.pontoons;
        Put(engineer, 2, 2);
        const int top[] = {1};
        const DirectionSet offered = f->ValidBridgeDirections(2, 2, top, 1);
        // Only a value of 0 withholds the direction. With -1 it is still offered, and the refusal
        // comes from the command itself, so a caller cannot rely on the offer alone.
        EXPECT_EQ(offered.HasDirection(Direction::Up), row.pontoons != 0) << row.pontoons;
        // The unit faces the water already, so no direction is needed.
        EXPECT_EQ(Text(f->BridgeOperationsCommand(r, 2, 2, top, 1, Direction::None)), row.text) << row.pontoons;
        EXPECT_EQ(f->BridgeCountdown(2, 1, 0), row.countdown) << row.pontoons;
        EXPECT_EQ(At(2, 2, 1).HasStatus(StatusBridgeOps), row.pontoons > 0) << row.pontoons;
    }
}

TEST_F(EngineerTest, ClearingMinesOrRubbleToggles)
{
    Put(foe, 4, 4);
    const int top[] = {1};
    // With nothing selected the command does nothing and reports no error, even in an enemy hex.
    // The side is checked only once a unit is selected.
    EXPECT_EQ(Text(f->ClearMinesCommand(r, 4, 4, top, 0)), "");
    EXPECT_EQ(Text(f->ClearMinesCommand(r, 4, 4, top, 1)), "Cannot change units from other side");

    Unit& sapper = Put(engineer, 2, 2, StatusLayingMines | StatusDiggingIn);
    sapper.phaseFlags = PhaseAttacking;
    EXPECT_EQ(Text(f->ClearMinesCommand(r, 2, 2, top, 1)), "");
    // The command reports no refusal when there is nothing to clear, so a caller has to look at
    // the status to see whether work began.
    EXPECT_FALSE(sapper.HasStatus(StatusClearing));  // nothing to clear here
    f->SetHexFlags(2, 2, HexMines2);
    Phased(AssaultPhase);  // no phase check
    EXPECT_EQ(Text(f->ClearMinesCommand(r, 2, 2, top, 1)), "");
    // The exact value shows that mine laying and digging in were both dropped when clearing
    // started.
    EXPECT_EQ(sapper.status, StatusClearing);
    EXPECT_EQ(sapper.phaseFlags, 0u);
    EXPECT_EQ(Text(f->ClearMinesCommand(r, 2, 2, top, 1)), "");
    EXPECT_EQ(sapper.status, 0u);

    // Rubble: any engineer but a bridging truck, until the rubble is cleared.
    OobUnit* pioneer = Type(ClassENG, MobilityFT, 2);
    Unit& p = Put(pioneer, 3, 3);
    Unit& t = Put(truck, 3, 3);
    f->SetHexFlags(3, 3, HexRubble);
    const int both[] = {1, 2};
    EXPECT_EQ(Text(f->ClearMinesCommand(r, 3, 3, both, 2)), "");
    EXPECT_TRUE(p.HasStatus(StatusClearing));
    EXPECT_FALSE(t.HasStatus(StatusClearing));
    // Clearing is switched off by hand, so that the next command would be a start and not a stop.
    // The refusal to start then comes from the cleared flag, although the rubble flag is still
    // set.
    p.ClearStatus(StatusClearing);
    f->SetHexFlags(3, 3, HexRubbleCleared);
    EXPECT_EQ(Text(f->ClearMinesCommand(r, 3, 3, both, 1)), "");
    EXPECT_FALSE(p.HasStatus(StatusClearing));
}

TEST_F(EngineerTest, LayMinesChecksInOrder)
{
    auto call = [this](const int* p, int n) { return f->LayMinesCommand(r, 2, 2, p, n); };
    // Several rows break more than one rule to fix the order. The empty selection and the enemy
    // unit are given in the wrong phase and are still reported first. A moved unit in a hex with
    // obstacles is told of the minefield, so obstacles count as one and come before movement.
    // Infantry passes without a message because the tests apply to engineers only.
    RunCases(
        {
            {"none", [](auto& t) { t.Put(t.engineer, 2, 2); t.Phased(AssaultPhase); }, 0,
             "No units have been selected for Laying Mines"},
            {"enemy",
             [](auto& t) { t.Put(t.foe, 2, 2); t.Phased(AssaultPhase); }, 1, "Cannot change units from other side"},
            {"phase", [](auto& t) { t.Put(t.engineer, 2, 2); t.Phased(AssaultPhase); }, 1,
             "Unit can only change Laying Mines in Movement Phase"},
            {"frozen first", [](auto& t) {
                 // Movement, mines and frost would each forbid laying here, and the frost is the
                 // one reported.
                 t.Put(t.engineer, 2, 2).usedMovement = 3;
                 t.f->SetHexFlags(2, 2, HexMines1);
                 t.f->conditions = ConditionsFrozen;
             }, 1, "Cannot lay mines under Frozen Conditions"},
            {"minefield",
             [](auto& t) { t.Put(t.engineer, 2, 2).usedMovement = 3; t.f->SetHexFlags(2, 2, HexObstacles); }, 1,
             "Cannot lay mines in existing minefield"},
            {"moved", [](auto& t) { t.Put(t.engineer, 2, 2).usedMovement = 3; }, 1,
             "Units which have moved or fired cannot initiate Laying Mines"},
            {"bridge layer", [](auto& t) { t.Put(t.truck, 2, 2); }, 1, "Bridge laying units cannot lay mines"},
            {"others pass untested",
             [](auto& t) { t.Put(t.inf, 2, 2).usedMovement = 3; t.f->conditions = ConditionsFrozen; },
             1, ""},
            {"stopping in frost",
             [](auto& t) { t.Put(t.engineer, 2, 2, StatusLayingMines); t.f->conditions = ConditionsFrozen; },
             1, ""},
        },
        call);
}

TEST_F(EngineerTest, LayingMinesToggles)
{
    Unit& sapper = Put(engineer, 2, 2, StatusClearing | StatusDiggingIn);
    // The infantry is selected along with the engineer, but the command passes over it without a
    // message and leaves its status at 0.
    Unit& rifle = Put(inf, 2, 2);
    sapper.phaseFlags = PhaseAttacking;
    const int both[] = {1, 2};
    ASSERT_EQ(Text(f->LayMinesCommand(r, 2, 2, both, 2)), "");
    EXPECT_EQ(sapper.status, StatusLayingMines);
    EXPECT_EQ(sapper.phaseFlags, 0u);
    EXPECT_EQ(rifle.status, 0u);
    // Once laying, a unit is stopped even though it has now moved.
    sapper.usedMovement = 4;
    // Only position 1 is selected. The spent movement would forbid a start, so success shows that
    // stopping skips that check.
    ASSERT_EQ(Text(f->LayMinesCommand(r, 2, 2, both, 1)), "");
    EXPECT_EQ(sapper.status, 0u);
    // Unlike cutting rail or starting a bridge, laying mines takes no snapshot, so there is
    // nothing to undo.
    EXPECT_TRUE(f->snapshots.Empty());
}

}  // namespace
