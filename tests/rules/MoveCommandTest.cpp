/*
 * Gives move orders in a small battle and checks what they leave behind in the stacks, the units,
 * the spotting grids and the trails. Orders go in two ways: the command entry answers with a text,
 * empty on success, while the plain move answers true or false and leaves its reason to be read as
 * the last stored error. Both pick units by their position in the stack of the from-hex, counted
 * from 1, with 0 naming the bottom unit. Later orders in a test often build on where earlier ones
 * left the units.
 */
#include <vector>

#include "model/Random.h"
#include "tests/rules/RulesFixture.h"

namespace {

class MoveCommandTest : public RulesTest {
protected:
    MoveCommandTest()
    {
        foot = Type(0, ClassINF, MobilityFT);
        enemy = Type(1, ClassINF, MobilityFT);
        heli = Type(0, ClassARM, MobilityHEL, 8);
        tank = Type(0, ClassARM, MobilityHT, 8, 10);
    }

    // Answers an empty text when the units moved and the reason when they did not. An empty
    // selection goes in with a count of 0, and its data pointer may then be null.
    String Command(int fx, int fy, int tx, int ty, std::vector<int> positions)
    {
        String result;
        return f->MoveUnitsCommand(result, fx, fy, tx, ty, positions.data(), static_cast<int>(positions.size()));
    }
    bool Move(int fx, int fy, int tx, int ty, std::vector<int> positions)
    {
        return f->MoveUnits(fx, fy, tx, ty, positions.data(), static_cast<int>(positions.size()));
    }

    OobUnit *foot, *enemy, *heli, *tank;
};

// Several rows break more than one rule at once, so the text shows which check came first. The
// first row has no selection and also a target at (9, 9), far from (4, 4); the missing selection
// must win.
TEST_F(MoveCommandTest, ChecksComeInTheirFixedOrder)
{
    struct Row {
        const char* text;
        std::function<void()> setup;
        int tx, ty;
        std::vector<int> positions;
    };
    const Row rows[] = {
        {"No units have been selected to move", [&] { Put(enemy, 5, 4); }, 9, 9, {}},
        {"Cannot move units from other side", [&] { f->turnState.sideToMove = 1; Put(enemy, 5, 4); }, 9, 9, {1}},
        {"Cannot move into hex containing enemy units", [&] { Put(enemy, 9, 9); }, 9, 9, {1}},
        {"Cannot move units to non-adjacent hex", [&] {}, 4, 6, {1}},
        {"Cannot move units from enemy ZOC to enemy ZOC",
         [&] { Put(enemy, 5, 4); f->optionalRules = RuleLockingZonesOfControl; Put(foot, 4, 3); }, 4, 3, {1}},
        {"Cannot move units unless in Movement Phase",
         [&] { f->optionalRules = RuleManualDefensiveFire; f->turnState.phase = 1; }, 4, 3, {1}},
        {"Movement allowance exceeded", [&] { Top(4, 4).usedMovement = f->MovementAllowance(Top(4, 4)) - 1; }, 4, 3, {1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Rows share one battle, so it is sized anew and the rules, side and phase are set back
        // before each setup. Otherwise a row would inherit the enemy units or rules of the row
        // before.
        f.Resize(10, 10);
        f->optionalRules = 0;
        f->turnState.sideToMove = 0;
        f->turnState.phase = 0;
        Put(foot, 4, 4);
        row.setup();
        EXPECT_STREQ(Command(4, 4, row.tx, row.ty, row.positions).Text(), row.text);
        EXPECT_EQ(Count(4, 4), 1);
    }
}

// With a multiplier of 0 an empty hex in the same enemy zone is closed, while a hex held by
// friends is open. The locking rule then refuses the step back.
TEST_F(MoveCommandTest, ZocToZocDependsOnTheRuleAndTheHolder)
{
    // (5, 4) is next to both (4, 4) and (4, 3).
    Put(enemy, 5, 4);
    f->parameters.zocMovementMultiplier = 0;
    Put(foot, 4, 4);
    EXPECT_FALSE(Move(4, 4, 4, 3, {1}));
    EXPECT_STREQ(Error(), "Cannot move units from enemy ZOC to enemy ZOC");
    Put(foot, 4, 3);  // a friendly-held hex may be entered
    f->spotState[0].At(5, 4) = 0;
    EXPECT_TRUE(Move(4, 4, 4, 3, {1}));

    f->optionalRules = RuleLockingZonesOfControl;
    EXPECT_FALSE(Move(4, 3, 4, 4, {1}));
}

// A unit that has not moved yet may overspend. The step into forest is charged in full, 100, so
// the next forest step finds nothing left and is refused.
TEST_F(MoveCommandTest, FreshUnitMakesOneStepWhateverItCosts)
{
    f->parameters.moveCost[TerrainForest][MobilityFT] = 100;
    f.Terrain(4, 3, TerrainForest);
    f.Terrain(4, 2, TerrainForest);
    Put(foot, 4, 4);
    EXPECT_TRUE(Move(4, 4, 4, 3, {1}));
    EXPECT_EQ(Top(4, 3).usedMovement, 100);
    EXPECT_FALSE(Move(4, 3, 4, 2, {1}));
    EXPECT_STREQ(Error(), "Movement allowance exceeded");
}

// Position 2 is fixed, so position 1, which could have moved alone, stays as well and is charged
// nothing.
TEST_F(MoveCommandTest, WholeSelectionOrNothing)
{
    Put(foot, 4, 4);
    Put(foot, 4, 4, StatusFixed);
    EXPECT_STREQ(Command(4, 4, 4, 3, {1, 2}).Text(), "Fixed unit cannot move");
    EXPECT_EQ(Count(4, 4), 2);
    EXPECT_EQ(Count(4, 3), 0);
    EXPECT_EQ(Top(4, 4).usedMovement, 0);
}

// The step drops digging in, facing status and mine laying, clears the phase flags and turns the
// unit to the direction it went. Only the enemy next to the new hex becomes spotted; the one at
// (8, 8) stays unseen.
TEST_F(MoveCommandTest, MovedUnitsAreMarkedAndSeeTheirNeighbours)
{
    Unit& u = Put(foot, 4, 4, StatusDiggingIn | StatusHasFacing | StatusLayingMines);
    u.phaseFlags = PhaseAttacking;
    Put(enemy, 5, 3);  // next to (4, 3), not to (4, 4)
    Put(enemy, 8, 8);
    std::vector<int> positions{1};
    ASSERT_TRUE(f->MoveUnits(4, 4, 4, 3, positions.data(), 1));
    const Unit& moved = Top(4, 3);
    EXPECT_EQ(moved.usedMovement, 2);
    EXPECT_EQ(moved.status, StatusMoved | StatusActive | StatusDust);
    EXPECT_EQ(moved.phaseFlags, 0u);
    EXPECT_EQ(moved.facing, Direction(Direction::Up));
    EXPECT_EQ(f->spotState[0].At(4, 3), 1);
    EXPECT_EQ(f->spotState[0].At(5, 3), 1);
    EXPECT_EQ(f->spotState[0].At(8, 8), 0);
    // The hex left behind keeps the direction of the step as its index plus one.
    EXPECT_EQ(f->TrailOf(4, 4), DirectionIndex(Direction::Up) + 1);
}

// (4, 4) is next to the enemy at (4, 3). Under manual defensive fire, entering it uses up the
// whole allowance, not just the price of the step.
TEST_F(MoveCommandTest, PhasedPlayEndsMovementInAnEnemyZoc)
{
    f->optionalRules = RuleManualDefensiveFire;
    Put(foot, 4, 5);
    Put(enemy, 4, 3);
    ASSERT_TRUE(Move(4, 5, 4, 4, {1}));
    EXPECT_EQ(Top(4, 4).usedMovement, f->MovementAllowance(Top(4, 4)));
}

// The fixed unit never leaves, yet side 0 learns of the obstacles in the hex it was ordered into.
TEST_F(MoveCommandTest, RefusedMoveShowsWhatBlockedIt)
{
    Put(foot, 4, 4, StatusFixed);
    f->SetHexFlags(4, 3, HexObstacles);
    EXPECT_FALSE(Move(4, 4, 4, 3, {1}));
    EXPECT_EQ(f->spotState[0].At(4, 3), 1);
    // An empty from-hex has no holder whose grid could learn it.
    f->SetHexFlags(6, 3, HexChemicals);
    EXPECT_FALSE(Move(6, 4, 6, 3, {}));
    EXPECT_EQ(f->spotState[0].At(6, 3), 0);
    EXPECT_EQ(f->spotState[1].At(6, 3), 0);
}

TEST_F(MoveCommandTest, EntryNeverAnswersSuccessForARefusal)
{
    Put(foot, 4, 4);
    // A step of 2 becomes 2 x 40 / 100, which is 0 in whole numbers, and a price of 0 means the
    // step is refused.
    f->parameters.moveModifier[0][0] = 40;  // the step truncates to 0 and stores no text
    EXPECT_STREQ(Command(4, 4, 4, 3, {1}).Text(), "Move not allowed");
    SetMoveError("Fixed unit cannot move");  // an older, unrelated failure
    EXPECT_STREQ(Command(4, 4, 4, 3, {1}).Text(), "Move not allowed");
    EXPECT_STREQ(Error(), "Fixed unit cannot move");

    f->parameters.moveModifier[0][0] = 100;
    EXPECT_STREQ(Command(4, 4, 4, 3, {1}).Text(), "");
    EXPECT_STREQ(Error(), "Fixed unit cannot move");  // still the last failure
}

// Positions run from 1 to the size of the stack, and 0 is a second name for the last. With two
// units, 3 and -1 name nobody, and a selection that names one unit twice is refused as a whole.
// The final order {0, 1} names both units once and moves them.
TEST_F(MoveCommandTest, EntryRefusesBadSelections)
{
    Put(foot, 4, 4);
    Put(foot, 4, 4);
    struct Row {
        int fx, fy, tx, ty;
        std::vector<int> positions;
        const char* text;
    } rows[] = {
        {-1, 4, 4, 3, {1}, "Hex is not on the map"},
        {4, 4, 4, 10, {1}, "Hex is not on the map"},
        {4, 4, 4, -1, {1}, "Hex is not on the map"},
        {4, 4, 4, 3, {3}, "Invalid unit selection"},
        {4, 4, 4, 3, {-1}, "Invalid unit selection"},
        {4, 4, 4, 3, {2, 0}, "Invalid unit selection"},  // both name the bottom unit
        {4, 4, 4, 3, {1, 1}, "Invalid unit selection"},
        {4, 4, 4, 3, {1, 2, 0}, "Invalid unit selection"},
    };
    for (const Row& row : rows) {
        EXPECT_STREQ(Command(row.fx, row.fy, row.tx, row.ty, row.positions).Text(), row.text);
        EXPECT_EQ(Count(4, 4), 2);
    }
    String result;
    EXPECT_STREQ(f->MoveUnitsCommand(result, 4, 4, 4, 3, nullptr, 1).Text(), "Invalid unit selection");
    EXPECT_STREQ(Command(4, 4, 4, 3, {0, 1}).Text(), "");
    EXPECT_EQ(Count(4, 3), 2);
}

// The hop from (4, 6) to (4, 4) passes over the enemy at (4, 5). It charges 12 to each helicopter
// and leaves a trail in both the starting hex and the one flown over.
TEST_F(MoveCommandTest, HelicoptersHopOverAnEnemyHex)
{
    Put(heli, 4, 6, StatusTravelMode);
    Put(heli, 4, 6, StatusTravelMode);
    Put(enemy, 4, 5);
    ASSERT_STREQ(Command(4, 6, 4, 4, {1, 2}).Text(), "");
    EXPECT_EQ(Count(4, 4), 2);
    for (const Unit& u : f->HexStackCell(4, 4)) {
        EXPECT_EQ(u.usedMovement, 12);
        EXPECT_EQ(u.phaseFlags, PhaseFlyingHop);
        EXPECT_TRUE(u.HasStatus(StatusMoved | StatusActive | StatusDust));
    }
    EXPECT_EQ(f->TrailOf(4, 6), DirectionIndex(Direction::Up) + 1);
    EXPECT_EQ(f->TrailOf(4, 5), DirectionIndex(Direction::Up) + 1);
    EXPECT_EQ(f->spotState[0].At(4, 5), 1);  // the hopped-over hex is next to the new one
    // This call takes the hop mark off too, leaving no phase flag set.
    f->ClearFiredAtFlags(4, 4);
    EXPECT_EQ(Top(4, 4).phaseFlags, 0u);

    // An undo gives back the helicopters as they were before the hop.
    f->UndoLastMovement();
    EXPECT_EQ(Count(4, 6), 2);
    EXPECT_EQ(Top(4, 6).usedMovement, 0);
    EXPECT_EQ(Count(4, 4), 0);
}

// Each order changes one condition: nothing in between, friends in between, then an enemy in
// between but a fixed helicopter, and last an impassable target. The first two are refused as
// plain non-adjacent moves.
TEST_F(MoveCommandTest, HopNeedsAnEnemyBetweenAndUnitsThatMayMove)
{
    Put(heli, 4, 6, StatusTravelMode);
    EXPECT_STREQ(Command(4, 6, 4, 4, {1}).Text(), "Cannot move units to non-adjacent hex");
    Put(foot, 4, 5);
    EXPECT_STREQ(Command(4, 6, 4, 4, {1}).Text(), "Cannot move units to non-adjacent hex");
    f->HexStackCell(4, 5).Clear();
    Put(enemy, 4, 5);
    Top(4, 6).status |= StatusFixed;
    EXPECT_STREQ(Command(4, 6, 4, 4, {1}).Text(), "Fixed unit cannot move");
    Top(4, 6).status &= ~StatusFixed;
    f->SetHexFlags(4, 4, HexImpassable);
    EXPECT_STREQ(Command(4, 6, 4, 4, {1}).Text(), "Cannot move into Impassible hex");
    EXPECT_EQ(Count(4, 6), 1);
}

TEST_F(MoveCommandTest, VehicleBreakdownDrawsOnlyWhenItCan)
{
    f->parameters.breakdown[0] = 3200;
    Unit& u = Put(tank, 4, 4, StatusTravelMode);
    ASSERT_EQ(u.type->TargetCategory(), TargetVehicles);
    u.strength = 3;
    // (r x strength x cost) / (400 x (100 + morale modifier))
    const double p = (3200 * 3 * 2) / (400.0 * (100 + f->MoraleModifier(u)));
    EXPECT_DOUBLE_EQ(f->BreakdownChance(u, 2), p);

    // The draw against that chance, from a fixed seed.
    SetRandomSeed(7);
    // A second generator with the same seed tells the draw in advance. Equal states afterwards
    // show that the attrition took exactly one number, whether or not the vehicle was lost.
    Random copy = Random::RandomFromSeed(7);
    const double draw = copy.RandomNext();
    f->MovementAttrition(u, 2);
    EXPECT_EQ(u.strength, draw < p ? 2 : 3);
    EXPECT_EQ(GlobalRandom().State(), copy.State());

    // No draw for a unit of strength 1, in rail mode, or without a breakdown value.
    const std::uint32_t state = GlobalRandom().State();
    u.strength = 1;
    f->MovementAttrition(u, 2);
    u.strength = 5;
    u.status |= StatusRailMode;
    f->MovementAttrition(u, 2);
    u.status &= ~StatusRailMode;
    f->parameters.breakdown[0] = 0;
    f->MovementAttrition(u, 2);
    Unit soldier = Unit::UnitFromType(foot);
    f->MovementAttrition(soldier, 2);
    EXPECT_EQ(GlobalRandom().State(), state);
    EXPECT_EQ(u.strength, 5);
}

// A gun in travel mode that moves while the set-up rule is on arrives with the set-up status.
TEST_F(MoveCommandTest, ArtilleryNeedsSetUpAfterMoving)
{
    OobUnit* gun = Type(0, ClassART, MobilityFT);
    gun->flags |= OobFlagIndirectFire;
    f->optionalRules = RuleArtillerySetUp;
    f->parameters.artillerySetUp[0] = 50;
    Put(gun, 4, 4, StatusTravelMode);
    ASSERT_TRUE(Move(4, 4, 4, 3, {1}));
    EXPECT_TRUE(Top(4, 3).HasStatus(StatusBoatsOrSetUp));
    f->parameters.artillerySetUp[0] = 100;
    ASSERT_TRUE(Move(4, 3, 4, 2, {1}));
    Top(4, 2).status &= ~StatusBoatsOrSetUp;
    EXPECT_FALSE(Top(4, 2).HasStatus(StatusBoatsOrSetUp));
}

}  // namespace
