/*
 * Checks what a shot does once it is allowed: FireAtHex works out losses, fatigue, disruption,
 * retreat and surrender, spends the firers' fire and returns the report. The random draws are
 * scripted in the order in which the rules take them, so moving or adding a draw in the rules
 * breaks these tests. A normal shot draws for the loss, its rounding, the fatigue and the effect;
 * an effect adds a morale die, and a loss adds one surrender draw at the end. The loss lies
 * between 1% and 5% of the fire value. Later tests cover the alternative fire rules, special
 * ammunition, rubble, fog of war and the grouping of platoons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/rules/FireFixture.h"
#include "tests/rules/ScriptedRandom.h"

namespace {

constexpr double Miss = 0.99;  // an effect test or rounding that fails

// The guns bring 10 men x attack 10 = 100, which the grenadiers' defence of 4 turns into a fire
// value of 25 at range 1. The worked numbers in the tests start from this.
class FireTest : public FireFixture {
protected:
    FireTest()
    {
        guns = f.UnitType(110, russian, ClassMG, MobilityFT, 10, LevelC, "MG Company");
        guns->softAttack = 10;
        guns->softRange = 3;
        guns->morale = 4;
        guns->speed = 4;
        grenadiers = f.UnitType(210, axis, ClassINF, MobilityFT, 10, LevelC, "Grenadiers");
        grenadiers->defence = 4;
        grenadiers->softAttack = 1;
        grenadiers->speed = 4;
    }
    // Positions and target count from 1 in their stacks. Target 0 names no unit, as in shots at an
    // empty hex or with chemicals and mines, which are aimed at the hex.
    std::string Fire(int fx, int fy, int tx, int ty, std::vector<int> positions, int target, int mode = FireNormal)
    {
        return f->FireAtHex(fx, fy, tx, ty, positions.data(), static_cast<int>(positions.size()), target, mode).Std();
    }
    OobUnit* guns = nullptr;
    OobUnit* grenadiers = nullptr;
};

// Text in angle brackets has one half for each side, split by the bar. Without fog of war both
// halves read the same.
const char* const kGrenadiersLine = "Target unit: <Grenadiers, Independent Unit|Grenadiers, Independent Unit>\n";

// The loss is 0.25 + 0.75 x 1.0 = 1.0, so the rounding draw has no fraction to decide. Fatigue
// comes to 3.5 and is cut to 3.
TEST_F(FireTest, DirectFireReport)
{
    Unit& firer = f.Place(guns, 2, 1);
    Unit& target = f.Place(grenadiers, 2, 2);
    std::string report;
    {
        // F = 10 x 10 / 4 = 25: the loss lies in 0.25 .. 1.25.
        ScriptedRandom draws({0.75, 0.5,              // x = 1.0: one man
                              0.5,                    // fatigue 0.5 x (6 x 1 + 1) = 3
                              0.1,                    // effect: 1 / (1 + 5) beats 0.1
                              ScriptedRandom::Die(4), // morale 3 fails on a 4
                              0.5});                  // 9 men left: no surrender
        report = Fire(2, 1, 2, 2, {1}, 1);
    }
    EXPECT_EQ(report, std::string(kGrenadiersLine) +
                          "!      Range = <1|1> Modifier = 0%\n"
                          "!      Fire =  25\n"
                          "      Loss of 1 man to target unit\n"
                          "      *** Target unit disrupted ***\n");
    EXPECT_EQ(target.strength, 9);
    EXPECT_EQ(target.fatigue, 3);
    EXPECT_EQ(target.status, StatusDisrupted | StatusInCombat | StatusActive);
    EXPECT_EQ(firer.status, StatusFired | StatusActive | StatusAmmoSpent);
    // A direct shot takes a third of the movement allowance of 24.
    EXPECT_EQ(firer.usedMovement, 8);
    EXPECT_EQ(f->firedStrength.At(2, 1), 10);
    // The loss is booked under the side that suffered it, here side 1.
    EXPECT_EQ(f->pointsLost[TargetMen][1], 1);
}

// Firing at nothing still marks the guns as having fired and takes away their attacking flag. The
// script is empty, as there is no loss to work out.
TEST_F(FireTest, FireWithNoTargetStillSpendsTheFire)
{
    f->SetOptionalRules(RuleManualDefensiveFire | RuleCounterbatteryFire);
    f->turnState.phase = OffensiveFirePhase;
    OobUnit* hq = f.UnitType(111, russian, ClassHQ, MobilityFT, 5, LevelC, "HQ");
    Unit& command = f.Place(hq, 2, 1);
    Unit& firer = f.Place(guns, 2, 1);
    firer.phaseFlags = PhaseAttacking;
    f.Place(grenadiers, 2, 2);
    {
        ScriptedRandom draws({});
        EXPECT_EQ(Fire(2, 1, 2, 2, {1, 2}, 0), "      Fire on empty or unspotted hex");
    }
    // The counter-battery rule is on, yet a machine gun unit does not get the counter-battery
    // mark.
    EXPECT_EQ(firer.status, StatusFired | StatusActive | StatusAmmoSpent);
    EXPECT_EQ(firer.phaseFlags, 0u);
    EXPECT_EQ(firer.usedMovement, 0);  // phased play pays no movement points
    EXPECT_EQ(command.status, 0u);     // the HQ did not fire
    // 10 + 5: the HQ's strength counts towards the hex's fire limit although it took no shot.
    EXPECT_EQ(f->firedStrength.At(2, 1), 15);
}

TEST_F(FireTest, AnOrderNamingHexesOffTheMapFiresNothing)
{
    Unit& firer = f.Place(guns, 2, 1);
    ScriptedRandom draws({});
    // The map has rows 0 to 9, so row 10 is the first one outside. The text is that of an empty
    // hex, but here the firer is not spent.
    EXPECT_EQ(Fire(2, 1, 2, 10, {1}, 1), "      Fire on empty or unspotted hex");
    EXPECT_EQ(Fire(-1, 0, 2, 2, {1}, 1, FireChemicals), "      Fire on empty or unspotted hex");
    EXPECT_EQ(Fire(2, 1, 40, 2, {1}, 0, FireArtilleryMines), "      Fire on empty or unspotted hex");
    EXPECT_EQ(firer.status, 0u);
}

// The loss is 0.5 + 0.25 x 2.0 = 1.0, which takes the last man. The script still holds the effect
// and surrender draws, so a destroyed target does not cut the sequence short.
TEST_F(FireTest, EliminationInTheOffensiveFirePhase)
{
    f->SetOptionalRules(RuleManualDefensiveFire);
    f->turnState.phase = OffensiveFirePhase;
    f.Place(guns, 2, 1);
    f.Place(grenadiers, 2, 2).strength = 1;
    std::string report;
    {
        // Unmoved in phased play: F = 50, the loss lies in 0.5 .. 2.5.
        ScriptedRandom draws({0.25, 0.5, 0.0, Miss, 0.0});
        report = Fire(2, 1, 2, 2, {1}, 1);
    }
    EXPECT_EQ(report, std::string(kGrenadiersLine) +
                          "!      Range = <1|1> Modifier = 0%\n"
                          "!      Fire =  50\n"
                          "      Loss of 1 man to target unit\n"
                          "      *** Target unit eliminated ***\n");
    EXPECT_TRUE(f->HexStackCell(2, 2).Empty());
    // The unit leaves the map stack for the list of eliminated units.
    EXPECT_EQ(f->eliminatedUnits.Count(), 1u);
    EXPECT_TRUE(f->TestHexFlag(2, 2, HexFireMarked));
}

// The surrender limit is taken from the type's full strength of 10, not from the 6 men present, so
// a unit that is already weak gives up sooner.
TEST_F(FireTest, AFewMenLeftGiveUpTheirWholeStrength)
{
    f.Place(guns, 2, 1);
    Unit& target = f.Place(grenadiers, 2, 2);
    target.strength = 6;
    std::string report;
    {
        // 1 man lost, 5 left: 5 <= 0.6 x 10 surrenders the rest.
        ScriptedRandom draws({0.75, 0.5, 0.0, Miss, 0.6});
        report = Fire(2, 1, 2, 2, {1}, 1);
    }
    // The man shot and the 5 who surrender appear as one loss of 6, with no separate line for the
    // surrender.
    EXPECT_NE(report.find("      Loss of 6 men to target unit\n      *** Target unit eliminated ***\n"),
              std::string::npos)
        << report;
}

// A broken target next to the firer fails its morale die and retreats, even though the shot itself
// had no effect.
TEST_F(FireTest, BrokenTargetRetreatsToBetterCoverOutOfTheZoneOfControl)
{
    f->SetOptionalRules(RuleManualDefensiveFire);
    f->turnState.phase = OffensiveFirePhase;
    // A negative combat value means better cover, which is what the retreat looks for.
    f->parameters.terrainCombat[TerrainForest] = -25;
    f.Terrain(2, 4, TerrainForest);  // the only neighbour with better cover and no zone of control
    f.Terrain(1, 3, TerrainForest);  // better cover, but next to the firer
    f.Place(guns, 2, 2);
    Unit& target = f.Place(grenadiers, 2, 3);
    target.status = StatusBroken;
    target.usedMovement = 3;
    std::string report;
    {
        // F = 50 / 2 (broken target) = 25; the loss rounds down to 0.
        ScriptedRandom draws({0.0, Miss, 0.5, Miss, ScriptedRandom::Die(3)});
        report = Fire(2, 2, 2, 3, {1}, 1);
    }
    EXPECT_EQ(report, std::string(kGrenadiersLine) +
                          "!      Range = <1|1> Modifier = 0%\n"
                          "!      Fire =  25\n"
                          "      Fire had no effect\n"
                          "      *** Target unit retreated ***\n");
    EXPECT_TRUE(f->HexStackCell(2, 3).Empty());
    // Stops the test if the hex is empty, because the next line reads the head of its stack.
    ASSERT_EQ(f->HexStackCell(2, 4).Count(), 1u);
    // The retreat costs no movement points: 3 before and 3 after.
    EXPECT_EQ(f->HexStackCell(2, 4).Head()->value.usedMovement, 3);
    // The mark stays on the hex that was fired at, though the unit has left it.
    EXPECT_TRUE(f->TestHexFlag(2, 3, HexFireMarked));
}

// Guns at (2, 1) and target at (2, 3) are two hexes apart, so the firer exerts no zone of control
// on it. The morale die is still scripted, because skipping it would shift the draws that follow.
TEST_F(FireTest, BrokenTargetOutsideAnyZoneOfControlStaysPut)
{
    f.Place(guns, 2, 1);
    Unit& target = f.Place(grenadiers, 2, 3);
    target.status = StatusBroken;
    std::string report;
    {
        // Range 2: 100 / 3 / 4 / 2 = 4. The morale check is drawn before the zone test.
        ScriptedRandom draws({0.0, Miss, 0.5, Miss, ScriptedRandom::Die(6)});
        report = Fire(2, 1, 2, 3, {1}, 1);
    }
    EXPECT_EQ(report, std::string(kGrenadiersLine) +
                          "!      Range = <2|2> Modifier = 0%\n"
                          "!      Fire =  4\n"
                          "      Fire had no effect\n");
    EXPECT_EQ(f->HexStackCell(2, 3).Count(), 1u);
}

// A vehicle counts as 10 strength points, so 25 points are 2.5 vehicles and the half is settled by
// a draw: below 0.5 rounds up to 3, from 0.5 on it stays at 2.
TEST_F(FireTest, VehiclesLoseTenthsRoundedAtRandom)
{
    OobUnit* trucks = f.UnitType(211, axis, ClassSUP, MobilityMOT, 10, LevelC, "Trucks");
    trucks->defence = 1;
    guns->strength = 100;
    f.Place(guns, 2, 1);
    f.Place(trucks, 2, 2);
    // F = 100 x 10 = 1000: x = 25.0 exactly; 25 points are 2 or 3 vehicles.
    for (double round : {0.49, 0.5}) {
        std::string report;
        {
            // The first draw sets the points, 10 + 0.375 x 40 = 25. The fourth settles the half
            // vehicle.
            ScriptedRandom draws({0.375, 0.0, 0.0, round, Miss});
            report = Fire(2, 1, 2, 2, {1}, 1);
        }
        const char* expected = round < 0.5 ? "      Loss of 3 vehicles to target unit\n"
                                           : "      Loss of 2 vehicles to target unit\n";
        EXPECT_NE(report.find(expected), std::string::npos) << report;
        // The same unit serves both passes, so its strength is put back before the second.
        f->HexStackCell(2, 2).Head()->value.strength = 10;
    }
}

// This rule takes two pairs of loss and rounding draws for one shot before fatigue and effect.
// Here they give 1 and 0, and (1 + 0) / 2 in whole numbers is 0.
TEST_F(FireTest, OptionalFireResultsTakeTheMeanOfTwoLosses)
{
    f->SetOptionalRules(RuleOptionalFireResults);
    f.Place(guns, 2, 1);
    Unit& target = f.Place(grenadiers, 2, 2);
    {
        // 25: losses 1 and 0, mean 0 (truncated).
        ScriptedRandom draws({0.75, 0.5, 0.0, Miss, 0.0, Miss});
        Fire(2, 1, 2, 2, {1}, 1);
    }
    EXPECT_EQ(target.strength, 10);
}

// Losses of the firers are added up and reported in one line, here 1 + 1 = 2 men, and surrender is
// drawn once, after the last firer. The morale die falls between the two shots, directly after the
// effect that caused it.
TEST_F(FireTest, EveryFirerMakesItsOwnEffectTest)
{
    f.Place(guns, 2, 1);
    f.Place(guns, 2, 1);
    Unit& target = f.Place(grenadiers, 2, 2);
    std::string report;
    {
        // The second firer draws its effect test although the first already had an effect.
        ScriptedRandom draws({0.75, 0.5, 0.0, 0.1, ScriptedRandom::Die(6),  // 1 man, effect, morale fails
                              0.75, 0.5, 0.0, Miss,                         // 1 man, effect test drawn
                              0.0});                                        // 8 men left: no surrender
        report = Fire(2, 1, 2, 2, {1, 2}, 1);
    }
    EXPECT_EQ(report, std::string(kGrenadiersLine) +
                          "!      Range = <1|1> Modifier = 0%\n"
                          "!      Fire =  25 25\n"
                          "      Loss of 2 men to target unit\n"
                          "      *** Target unit disrupted ***\n");
    EXPECT_EQ(target.strength, 8);
}

// Indirect fire strikes the whole stack, while the machine guns fire at the chosen target alone.
// The pioneers therefore show two fire values and the grenadiers one.
TEST_F(FireTest, AlternativeIndirectFireHitsEveryUnitInStackOrder)
{
    f->SetOptionalRules(RuleAlternativeIndirectFire);
    OobUnit* battery = f.UnitType(112, russian, ClassART, MobilityFT, 10, LevelC, "Field Guns");
    battery->flags = OobFlagIndirectFire;
    battery->softAttack = 2;
    battery->softRange = 5;
    battery->morale = 4;
    f.Place(battery, 2, 1);
    f.Place(guns, 2, 1);
    OobUnit* pioneers = f.UnitType(212, axis, ClassINF, MobilityFT, 10, LevelC, "Pioneers");
    pioneers->defence = 4;
    f.Place(pioneers, 2, 3);
    f.Place(grenadiers, 2, 3);
    std::string report;
    {
        // Three shots in all, none of them harmful.
        ScriptedRandom draws({0.0, Miss, 0.0, Miss,    // the battery at the pioneers
                              0.0, Miss, 0.0, Miss,    // the machine guns at the pioneers
                              0.0, Miss, 0.0, Miss});  // the battery at the grenadiers
        report = Fire(2, 1, 2, 3, {1, 2}, 1);
    }
    EXPECT_EQ(report,
              "Target unit: <Pioneers, Independent Unit|Pioneers, Independent Unit>\n"
              "!      Range = <2|2> Modifier = 0%\n"
              "!      Fire =  3 8\n"
              "      Fire had no effect\n"
              + std::string(kGrenadiersLine) +
              "!      Range = <2|2> Modifier = 0%\n"
              "!      Fire =  3\n"
              "      Fire had no effect\n");
}

// The shot moves on down the stack after the first unit is destroyed. A loss far below one man
// still becomes one man there, because the rounding draw is 0.0.
TEST_F(FireTest, AlternativeDirectFireGoesOnPastAnEliminatedUnit)
{
    f->SetOptionalRules(RuleAlternativeDirectFire);
    f.Place(guns, 2, 1);
    f.Place(grenadiers, 2, 2).strength = 1;
    Unit& second = f.Place(grenadiers, 2, 2);
    std::string report;
    {
        // Against the size of each target both values come to 1.
        ScriptedRandom draws({Miss, 0.0, 0.0, Miss, 0.0,  // one man: the first is gone
                              0.0, Miss, 0.0, Miss});     // nothing on the second
        report = Fire(2, 1, 2, 2, {1}, 1);
    }
    EXPECT_EQ(report, std::string(kGrenadiersLine) +
                          "!      Range = <1|1> Modifier = 0%\n"
                          "!      Fire =  1\n"
                          "      Loss of 1 man to target unit\n"
                          "      *** Target unit eliminated ***\n" +
                          kGrenadiersLine +
                          "!      Range = <1|1> Modifier = 0%\n"
                          "!      Fire =  1\n"
                          "      Fire had no effect\n");
    ASSERT_EQ(f->HexStackCell(2, 2).Count(), 1u);
    // Compares addresses: removing the first unit must leave the second in place, or references to
    // it would break.
    EXPECT_EQ(&f->HexStackCell(2, 2).Head()->value, &second);
}

// The notes behind the fire value explain it: morale, infantry and thermal sight, in this order.
// With no fog of war the same list appears for both sides.
TEST_F(FireTest, FireDetailItems)
{
    OobUnit* rifles = f.UnitType(115, russian, ClassINF, MobilityFT, 10, LevelC, "Rifles");
    rifles->softAttack = 10;
    rifles->softRange = 3;
    rifles->morale = 3;  // -20%
    rifles->flags = OobFlagThermalSight;
    f->visibility = 1;
    f.Place(rifles, 2, 1);
    f.Place(grenadiers, 2, 2);
    std::string report;
    {
        ScriptedRandom draws({0.0, Miss, 0.0, Miss});
        report = Fire(2, 1, 2, 2, {1}, 1);
    }
    const std::string items = " (mod -20%, inf 100%, TIS)";
    EXPECT_NE(report.find("!      Fire =  50<" + items + "|" + items + ">\n"), std::string::npos) << report;
}

// Calls SpendFire directly, with no shot and no draws. The first battery has 12 of 24 points left,
// enough for another shot, and keeps its saved move costs; the second has 2 left and loses that
// status.
TEST_F(FireTest, SpentFireCostsMovementAndMarksArtilleryForCounterBattery)
{
    f->SetOptionalRules(RuleCounterbatteryFire);
    OobUnit* battery = f.UnitType(112, russian, ClassART, MobilityFT, 10, LevelC, "Field Guns");
    battery->flags = OobFlagIndirectFire;
    battery->speed = 4;
    battery->morale = 4;  // allowance 24
    Unit& guns1 = f.Place(battery, 2, 1);
    Unit& guns2 = f.Place(battery, 2, 1);
    guns1.SetStatus(StatusSaveMoveCosts);
    guns2.SetStatus(StatusSaveMoveCosts);
    guns2.usedMovement = 10;  // 24 - 22 left after firing: less than the next shot
    const int both[] = {1, 2};
    f->SpendFire(2, 1, both, 2);
    EXPECT_EQ(guns1.usedMovement, 12);  // indirect fire costs half the allowance
    EXPECT_EQ(guns1.status, StatusSaveMoveCosts | StatusFired | StatusActive | StatusAmmoSpent | StatusCounterBattery);
    EXPECT_EQ(guns2.status, StatusFired | StatusActive | StatusAmmoSpent | StatusCounterBattery);
    // Each battery of 10 guns counts as 100, ten for a gun, so the two give 200.
    EXPECT_EQ(f->firedStrength.At(2, 1), 200);
    // The side not to move adds nothing to the hex's fired strength.
    f->turnState.sideToMove = 1;
    f->SpendFire(2, 1, both, 2);
    EXPECT_EQ(f->firedStrength.At(2, 1), 200);
}

// Chemicals take no target position and report no range or fire value. Units of the hex are
// attacked one after the other, and the going of the first must not make the loop miss the second.
TEST_F(FireTest, ChemicalsAttackEveryUnitOfTheHex)
{
    OobUnit* mortars = f.UnitType(113, russian, ClassART, MobilityFT, 10, LevelC, "Chemical Mortars");
    mortars->flags = OobFlagIndirectFire | OobFlagChemical;
    mortars->softAttack = 2;
    mortars->softRange = 4;
    Unit& firer = f.Place(mortars, 2, 1);
    f.Place(grenadiers, 2, 3).strength = 1;
    f.Place(grenadiers, 2, 3);
    f->chemicalLimit[0] = 2;
    // A negative stock is held back. The first use by the other side turns -3 into 3.
    f->chemicalLimit[1] = -3;
    std::string report;
    {
        // Five draws for the unit that loses a man, four for the other: without a loss there is no
        // surrender draw.
        ScriptedRandom draws({Miss, 0.0, 0.0, Miss, 0.0,   // one point eliminates the first
                              0.0, Miss, 0.0, Miss});      // nothing on the second
        report = Fire(2, 1, 2, 3, {1}, 0, FireChemicals);
    }
    EXPECT_EQ(report,
              "*** Chemicals fired into target hex ***\n"
              "<Grenadiers, Independent Unit|Grenadiers, Independent Unit>\n"
              "      Loss of 1 man to target unit\n"
              "      *** Target unit eliminated ***\n"
              "<Grenadiers, Independent Unit|Grenadiers, Independent Unit>\n"
              "      Fire had no effect\n");
    EXPECT_TRUE(f->TestHexFlag(2, 3, HexChemicals));
    EXPECT_EQ(f->chemicalLimit[0], 1);
    EXPECT_EQ(f->chemicalLimit[1], 3);  // the enemy may answer now
    EXPECT_EQ(f->HexStackCell(2, 3).Count(), 1u);
    EXPECT_TRUE(firer.HasStatus(StatusFired));
}

TEST_F(FireTest, ArtilleryMinesAndSpecialFireWithoutACapableUnit)
{
    OobUnit* battery = f.UnitType(112, russian, ClassART, MobilityFT, 10, LevelC, "Field Guns");
    battery->flags = OobFlagIndirectFire;
    f.Place(battery, 2, 1);
    f.Place(guns, 2, 1);
    f.Place(grenadiers, 2, 3);
    f->artilleryMineLimit[0] = 1;
    f->SetHexFlags(2, 3, HexObstacles | HexPenetrated);
    {
        ScriptedRandom draws({});
        // Position 2 is the machine guns, which cannot fire mines, so the hex keeps its obstacles
        // and its flags do not change.
        EXPECT_EQ(Fire(2, 1, 2, 3, {2}, 0, FireArtilleryMines), "      Fire had no effect\n");
        EXPECT_EQ(f->HexFlags(2, 3), HexObstacles | HexPenetrated);
        EXPECT_EQ(Fire(2, 1, 2, 3, {1}, 0, FireArtilleryMines), "*** Mines fired into target hex ***\n");
    }
    // Mines laid, obstacles gone, and the units in the hex stand among the mines.
    EXPECT_EQ(f->HexFlags(2, 3), HexMines1 | HexPenetrated);
    EXPECT_EQ(f->artilleryMineLimit[0], 0);
    f->SetHexFlags(2, 4, HexMines3);
    {
        ScriptedRandom draws({});
        Fire(2, 1, 2, 4, {1}, 0, FireArtilleryMines);
    }
    EXPECT_EQ(f->HexFlags(2, 4), HexMines3);  // deeper mines stay as they are
}

// Indirect fire at a town takes one draw more than the same fire at a clear hex, and it comes
// ahead of the four for the shot.
TEST_F(FireTest, IndirectFireMayRubbleABuiltUpHex)
{
    OobUnit* battery = f.UnitType(112, russian, ClassART, MobilityFT, 10, LevelC, "Field Guns");
    battery->flags = OobFlagIndirectFire;
    battery->softAttack = 2;
    battery->softRange = 5;
    battery->morale = 4;
    f.Place(battery, 2, 1);
    f.Terrain(2, 3, TerrainTown);
    f.Place(grenadiers, 2, 3);
    {
        // The rubble test comes first.
        ScriptedRandom draws({0.0, 0.0, Miss, 0.0, Miss});
        Fire(2, 1, 2, 3, {1}, 1);
    }
    EXPECT_TRUE(f->TestHexFlag(2, 3, HexRubble));
}

// Attack 20 against defence 5 gives the armour ratio of 400% in the report. The bonus for missile
// fire depends on the target side's experience counter, which this shot counts down from 1 to 0.
TEST_F(FireTest, GuidedMissilesTeachTheEnemy)
{
    OobUnit* missiles = f.UnitType(114, russian, ClassGM, MobilityFT, 10, LevelC, "ATGM");
    missiles->hardAttack = 20;
    missiles->hardRange = 3;
    missiles->morale = 4;
    OobUnit* tanks = f.UnitType(213, axis, ClassARM, MobilityTRK, 10, LevelC, "Panzers");
    tanks->defence = 5;
    f.Place(missiles, 2, 1);
    f.Place(tanks, 2, 2);
    f->guidedMissileExperience[1] = 1;
    std::string report;
    {
        ScriptedRandom draws({0.0, 0.0, 0.0, 0.0, Miss});
        report = Fire(2, 1, 2, 2, {1}, 1);
    }
    // 100 x 20, tripled, / 5, halved by the armour ratio 4.
    EXPECT_NE(report.find("!      Fire =  600< (arm 400%, GM eff)| (arm 400%, GM eff)>\n"), std::string::npos)
        << report;
    EXPECT_EQ(f->guidedMissileExperience[1], 0);
}

// Fog of war for both sides: the firing hex stays hidden until the enemy has spotted it.
class FoggyFire : public GameFire {
public:
    // Replaces the rule for sides 0 and 1, so neither sees the other's units without spotting
    // them.
    bool HasFogOfWar(int side) const override { return side == 0 || side == 1; }
};

TEST_F(FireTest, UnderFogOfWarAHiddenFiringHexShowsNoRangeAndNoSource)
{
    // The shared fixture holds a plain GameFire, so this test builds its own map, move costs and
    // organizations for the derived class.
    BattleFixture<FoggyFire> fog(6, 6);
    for (int m = 0; m < ParameterData::Mobilities; ++m) fog->parameters.moveCost[TerrainClear][m] = 1;
    OobOrganization* ru = fog.Organization(100, FixtureRussian, LevelD);
    OobOrganization* ax = fog.Organization(200, FixtureGerman, LevelD);
    OobUnit* mg = fog.UnitType(101, ru, ClassMG, MobilityFT, 10, LevelC, "MG");
    mg->softAttack = 10;
    mg->softRange = 3;
    OobUnit* inf = fog.UnitType(201, ax, ClassINF, MobilityFT, 10, LevelC, "Inf");
    inf->defence = 4;
    // The two units get different positions so that the display checks can tell the firer's from
    // the target's.
    fog.Place(mg, 2, 1).position = Direction::Down;
    fog.Place(inf, 2, 2).position = Direction::Up;
    const int one[] = {1};
    fog->SetGroupFireDisplay(one, 1, 2, 1, 2, 2, 1);
    // -1 hides the firing hex; the target hex and its position are still shown.
    EXPECT_EQ(fog->fireDisplayFiringX, -1);
    EXPECT_EQ(fog->fireDisplayTargetX, 2);
    EXPECT_EQ(fog->fireDisplayTargetPosition, Direction(Direction::Up));
    std::string report;
    {
        ScriptedRandom draws({0.0, Miss, 0.0, Miss});
        report = fog->FireAtHex(2, 1, 2, 2, one, 1, 1, FireNormal).Std();
    }
    // Hidden values differ by half: the target's name is withheld from both sides, the range
    // becomes a question mark, and the list of notes is empty.
    EXPECT_EQ(report,
              "Target unit: <Unknown, Independent Unit|Unknown>\n"
              "!      Range = <?|?> Modifier = 0%\n"
              "!      Fire =  25<|>\n"
              "      Fire had no effect\n");
    // Marks the firing hex as spotted by side 1, after which the same display call shows it.
    fog->spotState[1].At(2, 1) = 1;
    fog->SetGroupFireDisplay(one, 1, 2, 1, 2, 2, 1);
    EXPECT_EQ(fog->fireDisplayFiringX, 2);
    EXPECT_EQ(fog->fireDisplayFirerPosition, Direction(Direction::Down));
    // A firing hex off the map (a shot with no firer) keeps the target and shows no firer.
    fog->SetFireDisplay(Direction::Up, -1, -1, Direction::Up, 2, 2);
    EXPECT_EQ(fog->fireDisplayFiringX, -1);
    EXPECT_EQ(fog->fireDisplayFiringY, -1);
    EXPECT_EQ(fog->fireDisplayTargetX, 2);
}

// Firing with one platoon gathers the platoons in its hex that have the same type text and can
// fire, and returns their stack positions in order. Position 2 is another class, 3 has a different
// type text and 4 is broken, so starting from 5 gives 1 and 5.
TEST_F(FireTest, PlatoonsOfOneTypeFireTogether)
{
    OobUnit* platoonA = f.UnitType(120, russian, ClassINF, MobilityFT, 3, LevelP, "1st Platoon");
    OobUnit* platoonB = f.UnitType(121, russian, ClassINF, MobilityFT, 3, LevelP, "2nd Platoon");
    OobUnit* platoonC = f.UnitType(122, russian, ClassINF, MobilityFT, 3, LevelP, "3rd Platoon");
    for (OobUnit* t : {platoonA, platoonB, platoonC}) {
        t->softAttack = 4;
        t->softRange = 2;
        t->typeText.AssignText("Rifle Platoon");
    }
    platoonC->typeText.AssignText("Scout Platoon");
    f.Place(platoonA, 2, 1);
    f.Place(guns, 2, 1);
    f.Place(platoonC, 2, 1);
    f.Place(platoonB, 2, 1).status = StatusBroken;  // cannot fire
    f.Place(platoonB, 2, 1);
    f.Place(grenadiers, 2, 2);
    // The caller provides the room for the positions; 8 places are enough for the five units in
    // this hex.
    int out[8] = {};
    ASSERT_EQ(f->CollectFireGroup(2, 1, 2, 2, 5, out), 2);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(f->CollectFireGroup(2, 1, 2, 2, 2, out), 1);  // a company fires alone
    EXPECT_EQ(out[0], 2);
}

}  // namespace
