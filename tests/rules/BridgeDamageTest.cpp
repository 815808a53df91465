/*
 * Checks how engineers try to damage a bridge, from the refusals of DamageBridgeCommand to the
 * marks left on the map. The tests place units around (2, 2), script the random draws and then
 * call either the command or, through the Attempt helper, AttemptBridgeDamage. A script has to
 * match the draws of a call exactly, so it also pins down how many draws a path takes and in which
 * order.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/rules/FireFixture.h"
#include "tests/rules/ScriptedRandom.h"

namespace {

// Engineers (assault 4, strength 10: value 40) at (2, 2) next to a light
// bridge (strength 8) across their Down side: the defender loss of 40 / 8 = 5
// lies in 0.1 .. 0.5 points, and one point in ten survives the rounding.
class BridgeDamageTest : public FireFixture {
protected:
    BridgeDamageTest()
    {
        engineers = f.UnitType(130, russian, ClassENG, MobilityFT, 10, LevelC, "Pioneers");
        engineers->assault = 4;
        engineers->speed = 4;
        engineers->morale = 4;
        f.Hexside(2, 2, Direction::Down, HexsideLtBridge);
    }
    // Setting deceived to true first means that a later check for false proves the call wrote it,
    // even when the attempt is refused. Positions count from 1 in the order in which the units
    // were placed.
    bool Attempt(Direction dir, std::initializer_list<int> positions = {1})
    {
        deceived = true;
        return f->AttemptBridgeDamage(2, 2, std::data(positions), static_cast<int>(positions.size()), dir, deceived);
    }
    OobUnit* engineers = nullptr;
    bool deceived = false;
};

// The two scripts differ in the third draw alone, so that draw decides: 0.05 damages the light
// bridge and 0.5 leaves it standing.
constexpr double Damage[] = {0.99, 0.0, 0.05};  // 1 point, rounded to 1 of 10
constexpr double NoDamage[] = {0.99, 0.0, 0.5};

TEST_F(BridgeDamageTest, CommandChecks)
{
    f.Place(engineers, 2, 2);
    const int one[] = {1};
    String out;
    bool dec = false;
    // The count of 0 decides here, although the array holds a valid position. Refusals come back
    // as text, and the empty string at the end of the test means the command was carried out.
    EXPECT_EQ(f->DamageBridgeCommand(out, 2, 2, one, 0, Direction::Down, dec).Std(),
              "No engineers have been selected for damage");
    f->turnState.sideToMove = 1;
    EXPECT_EQ(f->DamageBridgeCommand(out, 2, 2, one, 1, Direction::Down, dec).Std(),
              "Cannot attempt damage with units from other side");
    f->turnState.sideToMove = 0;
    f->SetOptionalRules(RuleManualDefensiveFire);
    f->turnState.phase = OffensiveFirePhase;
    EXPECT_EQ(f->DamageBridgeCommand(out, 2, 2, one, 1, Direction::Down, dec).Std(),
              "Bridge damage only possible in Movement Phase");
    f->turnState.phase = MovementPhase;
    {
        ScriptedRandom draws({Damage[0], Damage[1], Damage[2]});
        EXPECT_EQ(f->DamageBridgeCommand(out, 2, 2, one, 1, Direction::Down, dec).Std(), "");
    }
    EXPECT_TRUE(f->bridgeDamage.At(2, 2).HasDirection(Direction::Down));
}

TEST_F(BridgeDamageTest, OnlyOneOfTheSixDirectionsIsAccepted)
{
    Unit& unit = f.Place(engineers, 2, 2);
    for (int garbage : {int(Direction::None), 3, 0, -8, 128}) {
        // With an empty script a single draw would fail the test, so a bad direction must be
        // refused before any chance is taken. It must not cost movement either.
        ScriptedRandom draws({});
        EXPECT_FALSE(Attempt(Direction(garbage))) << garbage;
        EXPECT_FALSE(deceived);
        EXPECT_EQ(f->BridgeDamageText.Std(), "No hexside has been selected for damage");
    }
    EXPECT_EQ(unit.usedMovement, 0);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) EXPECT_TRUE(f->bridgeDamage.At(x, y).DirectionSetEmpty());
}

TEST_F(BridgeDamageTest, TheFirstFreeEngineerActsAlone)
{
    OobUnit* rifles = Shooter(russian);
    f.Place(rifles, 2, 2);
    Unit& tired = f.Place(engineers, 2, 2);
    // One spent movement point already rules an engineer out. With rifles at position 1 and this
    // unit at 2, nobody can act and nothing is drawn.
    tired.usedMovement = 1;
    Unit& fresh = f.Place(engineers, 2, 2);
    Unit& other = f.Place(engineers, 2, 2);
    {
        ScriptedRandom draws({});
        EXPECT_FALSE(Attempt(Direction::Down, {1, 2}));
        EXPECT_EQ(f->BridgeDamageText.Std(), "No valid engineer units have been selected for damage");
    }
    {
        ScriptedRandom draws({NoDamage[0], NoDamage[1], NoDamage[2]});
        EXPECT_TRUE(Attempt(Direction::Down, {1, 2, 3, 4}));  // made, though the bridge holds
    }
    EXPECT_FALSE(deceived);
    // The acting engineer at position 3 pays its whole allowance although the bridge holds, while
    // the free one at position 4 pays nothing.
    EXPECT_EQ(fresh.usedMovement, f->MovementAllowance(fresh));
    EXPECT_EQ(other.usedMovement, 0);
    EXPECT_TRUE(f->bridgeDamage.At(2, 2).DirectionSetEmpty());
}

TEST_F(BridgeDamageTest, DamageIsMarkedOnBothSidesOfTheHexside)
{
    f.Place(engineers, 2, 2);
    // Older damage on the Up side is entered in both hexes that share it, (2, 2) and (2, 1). The
    // new damage has to be added to these sets, so an assignment in place of an addition would
    // show up below.
    f->bridgeDamage.At(2, 2).AddDirections(Direction::Up);
    f->bridgeDamage.At(2, 1).AddDirections(Direction::Down);
    {
        ScriptedRandom draws({Damage[0], Damage[1], Damage[2]});
        EXPECT_TRUE(Attempt(Direction::Down));
    }
    EXPECT_EQ(f->bridgeDamage.At(2, 2), DirectionSet(Direction::Up | Direction::Down));
    EXPECT_TRUE(f->bridgeDamage.At(2, 3).HasDirection(Direction::Up));
    EXPECT_TRUE(f->bridgeDamage.At(2, 1).HasDirection(Direction::Down));  // earlier damage kept
}

TEST_F(BridgeDamageTest, ADeceptionUnitNearbySpoilsTheAttemptWithOneDraw)
{
    Unit& unit = f.Place(engineers, 2, 2);
    OobUnit* decoys = f.UnitType(230, axis, ClassINF, MobilityFT, 1, LevelC, "Decoys");
    decoys->flags = OobFlagDeception;
    AppendUnitCopy(f->DeceptionUnitCell(4, 2), Unit::UnitFromType(decoys));
    // The decoys at (4, 2) are two hexes from the engineers, just within the range of 2. Index 1
    // selects the values of the axis side.
    f->parameters.deceptionRange[1] = 2;
    f->parameters.deceptionDamage[1] = 50;
    {
        // A draw of 0.4 lies below the 50 percent chance, so the deception works and the attempt
        // ends before the three loss draws. The engineers still lose their movement.
        ScriptedRandom draws({0.4});
        EXPECT_FALSE(Attempt(Direction::Down));
    }
    EXPECT_TRUE(deceived);
    EXPECT_EQ(f->BridgeDamageText.Std(), "*** Bridge damage fails because of Deception Unit ***");
    EXPECT_EQ(unit.usedMovement, f->MovementAllowance(unit));
    EXPECT_TRUE(f->bridgeDamage.At(2, 2).DirectionSetEmpty());

    // The spoiled attempt used up the allowance, and an engineer that has spent movement is not
    // accepted again.
    unit.usedMovement = 0;
    {
        ScriptedRandom draws({0.5, Damage[0], Damage[1], Damage[2]});  // the decoy fails to fool them
        EXPECT_TRUE(Attempt(Direction::Down));
    }
    EXPECT_FALSE(deceived);
}

TEST_F(BridgeDamageTest, BridgeStrengthByTheCrossing)
{
    EXPECT_EQ(f->BridgeStrength(2, 2, Direction::Down), 8);
    f.Hexside(2, 2, Direction::Down, HexsideMedBridge);
    EXPECT_EQ(f->BridgeStrength(2, 2, Direction::Down), 12);
    f.Hexside(2, 2, Direction::Down, HexsideHvyBridge);
    EXPECT_EQ(f->BridgeStrength(2, 2, Direction::Down), 16);
    f->bridgeDamage.At(2, 2).AddDirections(Direction::Down);
    // A damaged bridge, a side without a bridge and a hex off the map all give 1 and not 0, so the
    // strength can still serve as a divisor.
    EXPECT_EQ(f->BridgeStrength(2, 2, Direction::Down), 1);  // no intact bridge left
    EXPECT_EQ(f->BridgeStrength(2, 2, Direction::Up), 1);
    EXPECT_EQ(f->BridgeStrength(0, 0, Direction::Up), 1);  // off the map
}

TEST_F(BridgeDamageTest, ABridgeHexLosesItsWiringOnEveryAttemptAndItsUnitsWhenBlown)
{
    // (3, 2) is a Water hex crossed by a road: a bridge filling the hex.
    f.Terrain(3, 2, TerrainWater);
    HexMap::SetHexsideFeature(f->map.RecordOf(3, 2), DirectionSet(Direction::UpLeft | Direction::DownRight),
                              HexsideSecondary);
    ASSERT_TRUE(f->map.IsBridgeHex(3, 2));
    EXPECT_EQ(f->BridgeStrength(2, 2, Direction::UpRight), 16);
    Direction toBridge = DirectionTo(2, 2, 3, 2);
    f.Place(engineers, 2, 2);
    OobUnit* trucks = f.UnitType(231, axis, ClassSUP, MobilityMOT, 5, LevelC, "Trucks");
    f.Place(trucks, 3, 2);
    f->SetHexFlags(3, 2, HexWiredBridge);
    {
        ScriptedRandom draws({NoDamage[0], NoDamage[1], NoDamage[2]});
        EXPECT_TRUE(Attempt(toBridge));
    }
    // The wiring is gone although the bridge held, and the trucks on it are unharmed.
    EXPECT_EQ(f->HexFlags(3, 2), 0u);
    EXPECT_EQ(f->HexStackCell(3, 2).Count(), 1u);
    {
        // 40 / 16 = 2: 0.04 .. 0.2, so the rounding needs a draw below 0.02.
        ScriptedRandom draws({Damage[0], Damage[1], 0.01});
        // The engineers spent their movement on the first attempt and would be refused without
        // this reset.
        f->HexStackCell(2, 2).Head()->value.usedMovement = 0;
        EXPECT_TRUE(Attempt(toBridge));
    }
    // A blown bridge hex is recorded by a flag on the hex itself, so the hexside set of (2, 2)
    // stays empty. The trucks go with it, and their strength of 5 counts as vehicle points lost by
    // side 1.
    EXPECT_EQ(f->HexFlags(3, 2), HexBridgeDamaged);
    EXPECT_TRUE(f->HexStackCell(3, 2).Empty());
    EXPECT_EQ(f->pointsLost[TargetVehicles][1], 5);
    EXPECT_TRUE(f->bridgeDamage.At(2, 2).DirectionSetEmpty());
}

}  // namespace
