/*
 * Checks how the battle's movement entries change travel, rail and foot mode, facing and stack
 * order, save fire costs and remove units from the map. Each test builds stacks through the
 * fixture, selects units by stack position, calls an entry, then reads the result text and the
 * units themselves. A Command entry returns the failure text, empty on success; ChangeTravelMode
 * and ChangeRailMode return a bool instead. Position 1 is the top unit, later units are placed
 * below it, and position 0 names the bottom one. Rules, phase and parameters are shared battle
 * state, so changing them affects the steps that follow.
 */
#include <functional>
#include <utility>
#include <vector>

#include "tests/rules/MovementCommandFixture.h"

namespace {

class MovementModesTest : public MovementCommandTest {
public:
    struct Case {
        const char* name;
        std::function<void(MovementModesTest&)> setup;
        int n;
        const char* text;
    };

    // Each case starts from an empty map; the selection is the top n units of (2, 2).
    void RunCases(const std::vector<Case>& cases, String& (GameMovement::*entry)(String&, int, int, const int*, int))
    {
        for (const Case& c : cases) {
            // Each row needs a fresh map: the "no rail" row, for one, follows rows that laid a
            // rail line at the same hex.
            f.Resize(8, 8);
            // Clearing the rules undoes Phased from an earlier row. Parameters are not reset here,
            // so a row that changes one leaves it changed for the rows after it.
            f->SetOptionalRules(0);
            f->turnState.phase = MovementPhase;
            c.setup(*this);
            const int positions[] = {1, 2, 3};
            EXPECT_EQ(Text((f.B().*entry)(r, 2, 2, positions, c.n)), c.text) << c.name;
        }
    }
};

// Walks through the reasons for refusing a change of travel mode, with rows that must succeed set
// beside the refusals they border on. The last row puts a valid unit above a ship: one bad unit in
// the selection is enough to fail the command.
TEST_F(MovementModesTest, TravelModeChecksInOrder)
{
    OobUnit* inf = Type(ClassINF, MobilityMOT, 3);
    OobUnit* ship = Type(ClassDES, MobilityNAV, 3);
    OobUnit* train = Type(ClassINF, MobilityRL, 3);
    OobUnit* still = Type(ClassINF, MobilityMOT, 0);
    OobUnit* supply = Type(ClassSUP, MobilityMOT, 0);
    // Speed 3 gives 18 points, so the 30 used points in one row leave the gun nothing to pay with.
    // On water this gun may leave travel mode where infantry is refused.
    OobUnit* gun = Type(ClassART, MobilityMOT, 3);
    OobUnit* foe = Type(ClassINF, MobilityMOT, 3, 10, enemy);
    RunCases(
        {
            {"phase", [&](auto& t) { t.Put(inf, 2, 2); t.Phased(DefensiveFirePhase); }, 1,
             "Unit can only change Travel Mode in Movement Phase"},
            {"none", [&](auto& t) { t.Put(inf, 2, 2); }, 0, "No units have been selected to change Travel Mode"},
            {"enemy", [&](auto& t) { t.Put(foe, 2, 2); }, 1, "Cannot change Travel Mode of units from other side"},
            {"ship", [&](auto& t) { t.Put(ship, 2, 2); }, 1, "Ships do not have a Travel Mode"},
            {"rail", [&](auto& t) { t.Put(train, 2, 2); }, 1, "Rail units do not have a Travel Mode"},
            {"no speed", [&](auto& t) { t.Put(still, 2, 2); }, 1,
             "Units with no movement factor cannot change Travel Mode"},
            {"supply without speed passes", [&](auto& t) { t.Put(supply, 2, 2); }, 1, ""},
            {"towed gun cannot pay", [&](auto& t) { t.Put(gun, 2, 2).usedMovement = 30; }, 1,
             "Movement allowance exceeded"},
            {"bridge work", [&](auto& t) { t.Put(inf, 2, 2, StatusBridgeOps); }, 1,
             "Units building bridge cannot change Travel Mode"},
            {"deploy on water", [&](auto& t) { t.Put(inf, 2, 2, StatusTravelMode); t.f.Terrain(2, 2, TerrainWater); },
             1, "Unit cannot deploy in current terrain"},
            {"guns deploy anywhere",
             [&](auto& t) { t.Put(gun, 2, 2, StatusTravelMode); t.f.Terrain(2, 2, TerrainWater); },
             1, ""},
            {"rail mode", [&](auto& t) { t.Put(inf, 2, 2, StatusTravelMode | StatusRailMode); }, 1,
             "Unit in Rail Mode cannot change Travel Mode"},
            {"second unit fails", [&](auto& t) { t.Put(inf, 2, 2); t.Put(ship, 2, 2); }, 2,
             "Ships do not have a Travel Mode"},
        },
        &GameMovement::ChangeTravelModeCommand);
}

// The share of the allowance still free carries over. With 4 of 12 points used, 8 are left; 8 / 12
// of the new 18 is 12, so 6 count as used.
TEST_F(MovementModesTest, TravelModeKeepsTheFractionOfTheAllowance)
{
    // Foot speed 2 outside travel mode, speed 3 in it: 12 and 18 points.
    f->parameters.footSpeed = 2;
    OobUnit* inf = Type(ClassINF, MobilityMOT, 3);
    Unit& u = Put(inf, 2, 2);
    u.usedMovement = 4;
    u.phaseFlags = PhaseAttacking;
    u.status = StatusDiggingIn | StatusLayingMines | StatusClearing;
    ASSERT_EQ(f->MovementAllowance(u), 12);
    const int top[] = {1};
    EXPECT_EQ(Text(f->ChangeTravelModeCommand(r, 2, 2, top, 1)), "");
    EXPECT_EQ(u.usedMovement, 6);
    EXPECT_EQ(u.status, StatusTravelMode | StatusActive);
    EXPECT_EQ(u.phaseFlags, 0u);

    // No allowance before the change: the whole new allowance is used.
    f->parameters.footSpeed = 0;
    // With foot speed 0 the old allowance is 0 and there is no fraction to keep. The change still
    // succeeds, but all 18 travel points count as used.
    Unit& v = Put(inf, 3, 3);
    const int one[] = {1};
    EXPECT_TRUE(f->ChangeTravelMode(3, 3, one, 1));
    EXPECT_EQ(v.usedMovement, 18);
}

// For infantry, leaving travel mode has a price in one of two forms, chosen by Manual Defensive
// Fire: movement points without the rule, a deploying status with it.
TEST_F(MovementModesTest, LeavingTravelModeCostsOrDeploys)
{
    OobUnit* inf = Type(ClassINF, MobilityMOT, 3);
    OobUnit* heli = Type(ClassINF, MobilityHEL, 3);
    const int top[] = {1};

    // Without Manual Defensive Fire the unit pays a third of its allowance (18 / 3),
    // kept as a fraction of the foot allowance of 24.
    Unit& u = Put(inf, 2, 2, StatusTravelMode);
    ASSERT_TRUE(f->ChangeTravelMode(2, 2, top, 1));
    // None of the 18 points is used; the price of 6 leaves 12. Then 24 * 12 / 18 = 16 points stay
    // free, so 8 are used. Multiplying before dividing keeps the integer result exact.
    EXPECT_EQ(u.usedMovement, 24 - 24 * (18 - 6) / 18);
    EXPECT_FALSE(u.HasStatus(StatusDeploying));

    // With it, infantry pays nothing and deploys; a helicopter does not deploy.
    Phased(MovementPhase);
    Unit& v = Put(inf, 3, 3, StatusTravelMode);
    Unit& h = Put(heli, 4, 4, StatusTravelMode);
    ASSERT_TRUE(f->ChangeTravelMode(3, 3, top, 1));
    ASSERT_TRUE(f->ChangeTravelMode(4, 4, top, 1));
    EXPECT_EQ(v.usedMovement, 0);
    EXPECT_TRUE(v.HasStatus(StatusDeploying));
    EXPECT_FALSE(h.HasStatus(StatusDeploying));
    // Shows that the helicopter did leave travel mode, so its missing deploying status does not
    // come from a change that failed.
    EXPECT_FALSE(h.HasStatus(StatusTravelMode));
}

// Changing the mode has two side effects on the hex: the unit takes an objective held by the other
// nation, and one snapshot of the hex is kept for undo.
TEST_F(MovementModesTest, ChangeTravelModeTakesAnUndoSnapshotAndTheObjective)
{
    OobUnit* inf = Type(ClassINF, MobilityMOT, 3);
    f->objectives.At(2, 2) = ObjectiveCell{10, FixtureGerman};
    Put(inf, 2, 2);
    const int top[] = {1};
    ASSERT_TRUE(f->ChangeTravelMode(2, 2, top, 1));
    EXPECT_EQ(f->objectives.At(2, 2).nation, FixtureRussian);
    ASSERT_EQ(f->snapshots.Count(), 1u);
    EXPECT_EQ(f->snapshots.Head()->value.x, 2);
}

// Rail mode needs a rail line at the hex, spare capacity and a unit that has not moved: a single
// used point is enough for a refusal.
TEST_F(MovementModesTest, RailModeChecksInOrder)
{
    OobUnit* inf = Type(ClassINF, MobilityMOT, 3);
    OobUnit* foe = Type(ClassINF, MobilityMOT, 3, 10, enemy);
    auto rail = [](MovementModesTest& t) { t.f.Hexside(2, 2, Direction::Up, HexsideRail); };
    // Index 0 is the Russian side. RunCases does not restore this value: after the row that sets
    // it to 0, the "enters" row passes only because it sets its own capacity of 1.
    f->parameters.railCapacity[0] = 5;
    RunCases(
        {
            {"phase", [&](auto& t) { rail(t); t.Put(inf, 2, 2); t.Phased(AssaultPhase); }, 1,
             "Unit can only change Rail Mode in Movement Phase"},
            {"none", [&](auto& t) { rail(t); t.Put(inf, 2, 2); }, 0, "No units have been selected to change Rail Mode"},
            {"enemy",
             [&](auto& t) { rail(t); t.Put(foe, 2, 2); }, 1, "Cannot change Rail Mode of units from other side"},
            {"no rail", [&](auto& t) { t.Put(inf, 2, 2); }, 1,
             "Can only change to Rail Mode in hex containing valid rail line"},
            {"moved", [&](auto& t) { rail(t); t.Put(inf, 2, 2).usedMovement = 1; }, 1, "Movement allowance exceeded"},
            {"fixed",
             [&](auto& t) { rail(t); t.Put(inf, 2, 2, StatusFixed); }, 1, "Fixed units cannot change Rail Mode"},
            {"bridge", [&](auto& t) { rail(t); t.Put(inf, 2, 2, StatusBridgeOps); }, 1,
             "Units building bridge cannot change Rail Mode"},
            {"deploy",
             [&](auto& t) {
                 rail(t);
                 // The unit is already in rail mode, so the command takes it out. That ends travel
                 // mode too, and the deployment this brings is refused on water.
                 t.Put(inf, 2, 2, StatusRailMode | StatusTravelMode);
                 t.f.Terrain(2, 2, TerrainWater);
             },
             1, "Unit cannot deploy in current terrain"},
            {"broken",
             [&](auto& t) { rail(t); t.Put(inf, 2, 2, StatusBroken); }, 1, "Broken units cannot use Rail Mode"},
            {"capacity 0", [&](auto& t) { rail(t); t.Put(inf, 2, 2); t.f->parameters.railCapacity[0] = 0; }, 1,
             "Rail capacity exceeded"},
            {"enters", [&](auto& t) { rail(t); t.Put(inf, 2, 2); t.f->parameters.railCapacity[0] = 1; }, 1, ""},
        },
        &GameMovement::ChangeRailModeCommand);
}

// Capacity is counted unit by unit in the order of the selection. Two units are in rail mode at
// the start, and the limit is 3. Order 1, 2, 3 gives 2 - 1 + 1 + 1 = 3 and passes; order 2, 3, 1
// reaches 2 + 1 + 1 = 4 before the leaver is counted, and fails.
TEST_F(MovementModesTest, RailCapacityCountsLeaversBeforeEnterers)
{
    OobUnit* inf = Type(ClassINF, MobilityMOT, 3);
    f->parameters.railCapacity[0] = 3;
    struct Order {
        bool railUnitFirst;
        const char* text;
    };
    for (const Order o : {Order{true, ""}, Order{false, "Rail capacity exceeded"}}) {
        f.Resize(8, 8);
        f.Hexside(2, 2, Direction::Up, HexsideRail);
        // Without this unit the two enterers alone would bring the count to 1 + 2 = 3 and be
        // accepted, so their refusal proves that other hexes count.
        Put(inf, 5, 5, StatusRailMode | StatusTravelMode);  // elsewhere on the map
        Put(inf, 2, 2, StatusRailMode | StatusTravelMode);
        Put(inf, 2, 2);
        Put(inf, 2, 2);
        const int enterers[] = {2, 3};
        EXPECT_EQ(Text(f->ChangeRailModeCommand(r, 2, 2, enterers, 2)), "Rail capacity exceeded");
        const int first[] = {1, 2, 3};
        const int last[] = {2, 3, 1};
        EXPECT_EQ(Text(f->ChangeRailModeCommand(r, 2, 2, o.railUnitFirst ? first : last, 3)), o.text);
    }
}

// One call works in both directions: the infantry enters rail mode while the train leaves it.
// Either way the unit ends with its new allowance fully used.
TEST_F(MovementModesTest, RailModeTakesTheWholeNewAllowance)
{
    OobUnit* inf = Type(ClassINF, MobilityMOT, 3);
    OobUnit* train = Type(ClassINF, MobilityRL, 3);
    f->parameters.railCapacity[0] = 5;
    f.Hexside(2, 2, Direction::Up, HexsideRail);
    Unit& u = Put(inf, 2, 2, StatusDiggingIn | StatusStockpiled | StatusLayingMines);
    // This local r hides the fixture's result text, so the test calls the bool form, which takes
    // no text argument. The reference u must stay valid while this second unit joins the same
    // stack.
    Unit& r = Put(train, 2, 2, StatusRailMode | StatusTravelMode);
    const int both[] = {1, 2};
    ASSERT_TRUE(f->ChangeRailMode(2, 2, both, 2));
    EXPECT_EQ(u.status, StatusRailMode | StatusTravelMode | StatusActive);
    EXPECT_EQ(u.usedMovement, 2 * f->parameters.railroadMovement);
    // A rail-mobility unit leaves rail and travel mode together.
    EXPECT_EQ(r.status, StatusActive);
    EXPECT_EQ(r.usedMovement, f->MovementAllowance(r));
}

// The command toggles the saved fire cost for units that can still fire. Units without an attack
// or with too few points left are passed over silently. Here the positions and count come before
// the hex, unlike in the other entries.
TEST_F(MovementModesTest, SaveMovementCosts)
{
    OobUnit* inf = Type(ClassINF, MobilityFT, 2);
    inf->softAttack = 5;
    OobUnit* unarmed = Type(ClassINF, MobilityFT, 2);
    OobUnit* foe = Type(ClassINF, MobilityFT, 2, 10, enemy);
    Unit& a = Put(inf, 2, 2);
    Unit& b = Put(unarmed, 2, 2);
    Unit& c = Put(inf, 2, 2);
    // Leaves c exactly one point short: it has FireCost - 1 points left, so it is armed but cannot
    // afford to fire.
    c.usedMovement = f->MovementAllowance(c) - f->FireCost(c) + 1;
    const int all[] = {1, 2, 3};
    EXPECT_EQ(Text(f->SaveMovementCostsCommand(r, all, 0, 2, 2)), "");
    EXPECT_EQ(Text(f->SaveMovementCostsCommand(r, all, 3, 2, 2)), "");
    EXPECT_TRUE(a.HasStatus(StatusSaveMoveCosts));
    EXPECT_FALSE(b.HasStatus(StatusSaveMoveCosts));
    EXPECT_FALSE(c.HasStatus(StatusSaveMoveCosts));
    EXPECT_EQ(Text(f->SaveMovementCostsCommand(r, all, 1, 2, 2)), "");
    EXPECT_FALSE(a.HasStatus(StatusSaveMoveCosts));

    // Nothing changes under Manual Defensive Fire.
    Phased(MovementPhase);
    EXPECT_EQ(Text(f->SaveMovementCostsCommand(r, all, 1, 2, 2)), "");
    EXPECT_FALSE(a.HasStatus(StatusSaveMoveCosts));

    // The optional rule is still on here, so this refusal shows that the side is checked before
    // the rule ends the call.
    Put(foe, 4, 4);
    EXPECT_EQ(Text(f->SaveMovementCostsCommand(r, all, 1, 4, 4)), "Cannot change units from other side");
}

// Motorised infantry goes on foot, while foot infantry in the same selection is skipped without an
// error. The command sets the mode and does not toggle it, so repeating it leaves the unit on
// foot.
TEST_F(MovementModesTest, GoOnFootOnlyForMechanisedMen)
{
    OobUnit* motInf = Type(ClassINF, MobilityMOT, 3);
    OobUnit* footInf = Type(ClassINF, MobilityFT, 2);
    OobUnit* foe = Type(ClassINF, MobilityMOT, 3, 10, enemy);
    Unit& a = Put(motInf, 2, 2);
    Unit& b = Put(footInf, 2, 2);
    Put(foe, 4, 4);
    const int both[] = {1, 2};
    EXPECT_EQ(Text(f->GoOnFootCommand(r, 2, 2, both, 2)), "");
    EXPECT_TRUE(a.HasStatus(StatusOnFoot));
    EXPECT_FALSE(b.HasStatus(StatusOnFoot));
    EXPECT_EQ(Text(f->GoOnFootCommand(r, 2, 2, both, 2)), "");
    EXPECT_TRUE(a.HasStatus(StatusOnFoot));
    EXPECT_EQ(Text(f->GoOnFootCommand(r, 4, 4, both, 1)), "Cannot change on-foot mode of units from other side");
}

// Turning moves a unit's place inside the hex together with its facing. Two successful turns at
// one hex leave a single undo snapshot.
TEST_F(MovementModesTest, TurningChecksAndNewPlaces)
{
    OobUnit* inf = Type(ClassINF, MobilityFT, 2);
    OobUnit* foe = Type(ClassINF, MobilityFT, 2, 10, enemy);
    Put(inf, 2, 2);
    Put(inf, 2, 2, StatusBridgeOps);
    Put(foe, 4, 4);
    const int top[] = {1};
    const int both[] = {1, 2};
    EXPECT_EQ(Text(f->TurnClockwiseCommand(r, 2, 2, top, 0)), "No units have been selected to change facing");
    EXPECT_EQ(Text(f->TurnClockwiseCommand(r, 4, 4, top, 1)), "Cannot change facing of units from other side");
    EXPECT_EQ(Text(f->TurnCounterclockwiseCommand(r, 2, 2, both, 2)),
              "Units building or maintaining bridge cannot turn");
    // The top unit was valid, yet it still faces Up: the bridge builder below it stopped the
    // command before anything turned.
    EXPECT_EQ(At(2, 2, 1).facing, Direction(Direction::Up));

    // Only the selected units count; facing may change in any phase.
    Phased(AssaultPhase);
    EXPECT_EQ(Text(f->TurnClockwiseCommand(r, 2, 2, top, 1)), "");
    EXPECT_EQ(At(2, 2, 1).facing, Direction(Direction::UpRight));
    EXPECT_EQ(At(2, 2, 1).position, Direction(Direction::UpRight));
    EXPECT_EQ(Text(f->TurnCounterclockwiseCommand(r, 2, 2, top, 1)), "");
    EXPECT_EQ(At(2, 2, 1).facing, Direction(Direction::Up));
    EXPECT_EQ(f->snapshots.Count(), 1u);
}

// Strength only tells the units apart. From top to bottom they start as 1, 2, 3; raising position
// 0 gives 3, 1, 2, and lowering position 1 brings back 1, 2, 3.
TEST_F(MovementModesTest, StackOrderEntries)
{
    OobUnit* inf = Type(ClassINF, MobilityFT, 2);
    OobUnit* foe = Type(ClassINF, MobilityFT, 2, 10, enemy);
    Put(inf, 2, 2).strength = 1;
    Put(inf, 2, 2).strength = 2;
    Put(inf, 2, 2).strength = 3;
    Put(foe, 4, 4);
    const int bottom[] = {0};
    const int top[] = {1};

    // Moving to either end of the stack accepts an empty selection without complaint, even on an
    // enemy hex, while the single steps forward and backward report it.
    EXPECT_EQ(Text(f->ToTopOfStackCommand(r, 2, 2, bottom, 0)), "");
    EXPECT_EQ(Text(f->ToBottomOfStackCommand(r, 4, 4, bottom, 0)), "");
    EXPECT_EQ(Text(f->ToTopOfStackCommand(r, 4, 4, top, 1)), "Cannot change units from other side");
    EXPECT_EQ(Text(f->ToBottomOfStackCommand(r, 4, 4, top, 1)), "Cannot change units from other side");
    EXPECT_EQ(Text(f->MoveForwardInStackCommand(r, 2, 2, top, 0)), "No units have been selected to move forward");
    EXPECT_EQ(Text(f->MoveBackwardInStackCommand(r, 2, 2, top, 0)), "No units have been selected to move backward");
    EXPECT_EQ(Text(f->MoveForwardInStackCommand(r, 4, 4, top, 1)), "Cannot move units from other side forward");
    EXPECT_EQ(Text(f->MoveBackwardInStackCommand(r, 4, 4, top, 1)), "Cannot move units from other side backward");

    EXPECT_EQ(Text(f->ToTopOfStackCommand(r, 2, 2, bottom, 1)), "");
    EXPECT_EQ(At(2, 2, 1).strength, 3);
    EXPECT_EQ(Text(f->ToBottomOfStackCommand(r, 2, 2, top, 1)), "");
    EXPECT_EQ(At(2, 2, 0).strength, 3);
    EXPECT_EQ(Text(f->MoveBackwardInStackCommand(r, 2, 2, top, 1)), "");
    EXPECT_EQ(At(2, 2, 1).position, Direction(Direction::Down));
    // Changes of stack order take no undo snapshot, unlike turning and travel mode.
    EXPECT_TRUE(f->snapshots.Empty());
}

// The table covers refusals at an inland hex; the second half makes an exit hex at the map edge,
// where units can leave.
TEST_F(MovementModesTest, RemoveFromMapChecksInOrder)
{
    OobUnit* inf = Type(ClassINF, MobilityFT, 2);
    OobUnit* foe = Type(ClassINF, MobilityFT, 2, 10, enemy);
    RunCases(
        {
            {"none", [&](auto& t) { t.Put(inf, 2, 2); }, 0, "No units have been selected to remove"},
            // Whatever the optional rules, only in the Movement Phase.
            {"phase", [&](auto& t) { t.Put(inf, 2, 2); t.f->turnState.phase = DefensiveFirePhase; }, 1,
             "Cannot remove units unless in Movement Phase"},
            {"enemy", [&](auto& t) { t.Put(foe, 2, 2); }, 1, "Cannot remove units from other side"},
            {"inland", [&](auto& t) { t.Put(inf, 2, 2); }, 1, "Units are not on a valid exit hex"},
        },
        &GameMovement::RemoveFromMapCommand);

    f.Resize(8, 8);
    f->objectives.At(0, 3) = ObjectiveCell{-1, FixtureRussian};
    Put(inf, 0, 3);
    Put(inf, 0, 3, StatusFixed);
    const int both[] = {1, 2};
    const int top[] = {1};
    // The fixed unit fails the whole selection: the top unit stays on the map and is removed alone
    // by the next call.
    EXPECT_EQ(Text(f->RemoveFromMapCommand(r, 0, 3, both, 2)), "Fixed unit cannot be removed");
    EXPECT_EQ(Text(f->RemoveFromMapCommand(r, 0, 3, top, 1)), "");
    EXPECT_EQ(f->HexStackCell(0, 3).Count(), 1u);
    EXPECT_EQ(f->removedUnits.Count(), 1u);
    // The exit hex keeps the tally in its own value, which falls from -1 by the type's point value
    // times 10. ObjectivePoints in the phase tests reads such values back: -1201 counts as 12
    // points.
    EXPECT_EQ(f->objectives.At(0, 3).value, -1 - inf->UnitPointValue() * 10);
}

// MoveErrorText outlives the call that set it, because success does not clear it. Callers must go
// by the returned text or bool, since the shared text may belong to an earlier call.
TEST_F(MovementModesTest, FailureTextStaysUntilTheNextFailure)
{
    OobUnit* inf = Type(ClassINF, MobilityFT, 2);
    Put(inf, 2, 2);
    const int top[] = {1};
    EXPECT_FALSE(f->ChangeTravelMode(2, 2, top, 0));
    EXPECT_STREQ(MoveErrorText, "No units have been selected to change Travel Mode");
    EXPECT_EQ(Text(f->ChangeTravelModeCommand(r, 2, 2, top, 1)), "");
    EXPECT_STREQ(MoveErrorText, "No units have been selected to change Travel Mode");
}

// Runs six bad selections through fifteen entries, 90 combinations, and expects the check of hex
// and selection to answer before any rule of the entry itself.
TEST_F(MovementModesTest, SelectionsFromOutsideAreCheckedFirst)
{
    // Network records reach every entry: a hex off the map, a position past the
    // stack, a unit named twice or a negative count change nothing.
    struct Sel {
        int x, y;
        const int* p;
        int n;
    };
    using Entry = std::function<String&(const Sel&)>;
    PairList hexes;
    const std::vector<std::pair<const char*, Entry>> entries = {
        {"travel",
         [&](const Sel& s) -> String& { return f->ChangeTravelModeCommand(r, s.x, s.y, s.p, s.n); }},
        {"rail", [&](const Sel& s) -> String& { return f->ChangeRailModeCommand(r, s.x, s.y, s.p, s.n); }},
        {"save",
         [&](const Sel& s) -> String& { return f->SaveMovementCostsCommand(r, s.p, s.n, s.x, s.y); }},
        {"foot", [&](const Sel& s) -> String& { return f->GoOnFootCommand(r, s.x, s.y, s.p, s.n); }},
        {"turn", [&](const Sel& s) -> String& { return f->TurnClockwiseCommand(r, s.x, s.y, s.p, s.n); }},
        {"top", [&](const Sel& s) -> String& { return f->ToTopOfStackCommand(r, s.x, s.y, s.p, s.n); }},
        {"forward",
         [&](const Sel& s) -> String& { return f->MoveForwardInStackCommand(r, s.x, s.y, s.p, s.n); }},
        {"remove",
         [&](const Sel& s) -> String& { return f->RemoveFromMapCommand(r, s.x, s.y, s.p, s.n); }},
        {"damage rail",
         [&](const Sel& s) -> String& { return f->DamageRailCommand(r, s.x, s.y, s.p, s.n); }},
        {"bridge",
         [&](const Sel& s) -> String& { return f->BridgeOperationsCommand(r, s.x, s.y, s.p, s.n, Direction::Up); }},
        {"clear", [&](const Sel& s) -> String& { return f->ClearMinesCommand(r, s.x, s.y, s.p, s.n); }},
        {"lay", [&](const Sel& s) -> String& { return f->LayMinesCommand(r, s.x, s.y, s.p, s.n); }},
        {"dig", [&](const Sel& s) -> String& { return f->ToggleDiggingInCommand(r, s.x, s.y, s.p, s.n); }},
        {"combine",
         [&](const Sel& s) -> String& { return f->CombineBreakdownCommand(r, s.x, s.y, s.p, s.n, false); }},
        {"recon",
         [&](const Sel& s) -> String& { return f->ReconSpottingCommand(r, s.x, s.y, s.p, s.n, hexes); }},
    };
    OobUnit* coy = Type(ClassREC, MobilityFT, 2);
    coy->flags = OobFlagBridgeEngineer | OobFlagMineClear;
    coy->softAttack = 3;
    struct Bad {
        int x, y;
        std::vector<int> positions;
        int n;
        const char* text;
    };
    // Coordinates run from 0 to 7, so 8 and -1 lie just outside. In a stack of two, position 3 is
    // past the end, and {2, 0} names one unit twice because 0 is the bottom unit.
    const Bad bad[] = {
        {8, 0, {1}, 1, "Hex is not on the map"},
        {0, -1, {1}, 1, "Hex is not on the map"},
        {0, 3, {3}, 1, "Invalid unit selection"},
        {0, 3, {1, 1}, 2, "Invalid unit selection"},
        {0, 3, {2, 0}, 2, "Invalid unit selection"},
        {0, 3, {1}, -1, "Invalid unit selection"},
    };
    for (const auto& [name, entry] : entries) {
        for (const Bad& b : bad) {
            // The hex is rebuilt for each pair, so a change made by one entry cannot spill into
            // the next check.
            f.Resize(8, 8);
            f.Hexside(0, 3, Direction::Up, HexsideRail);
            f.Hexside(0, 3, Direction::Down, HexsideRiver);
            f->SetHexFlags(0, 3, HexMines1);
            Put(coy, 0, 3);
            Put(coy, 0, 3);
            EXPECT_EQ(Text(entry(Sel{b.x, b.y, b.positions.data(), b.n})), b.text) << name;
            EXPECT_EQ(f->HexStackCell(0, 3).Count(), 2u) << name;
            EXPECT_EQ(At(0, 3, 1).status, 0u) << name;
            EXPECT_EQ(At(0, 3, 1).usedMovement, 0) << name;
            EXPECT_FALSE(f->TestHexFlag(0, 3, HexRailDamage)) << name;
        }
    }
}

}  // namespace
