/*
 * Checks the arithmetic of ground and anti-aircraft fire by arranging one firer and one target and
 * comparing each result with a number worked out by hand. The first two tests are tables: each row
 * gets a new Scene, so no status, rule or parameter leaks from one row to the next. The later
 * tests keep one Scene and change it step by step, which makes the order of their lines part of
 * the expected values. Division drops fractions throughout, as in 100 / 2 / 4 giving 12.
 */
#include <gtest/gtest.h>

#include <climits>

#include <functional>
#include <memory>

#include "tests/rules/FireFixture.h"

namespace {

// A machine-gun company (soft attack 10, strength 10: 100 before the target's
// defence of 4) fires from (2, 1) at an infantry company down the column.
struct Scene {
    // Sets up only the organizations and unit types; no unit stands on the map until Setup runs. A
    // test can therefore change the types first.
    Scene()
    {
        // Every terrain is made passable for every mobility, so a deploying unit is refused only
        // where a row sets a cost back to 0.
        for (int t = 0; t < ParameterData::TerrainTypes; ++t)
            for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveCost[t][m] = 1;
        russian = f.Organization(100, FixtureRussian, LevelD);
        axis = f.Organization(200, FixtureGerman, LevelD);
        gunType = f.UnitType(101, russian, ClassMG, MobilityFT, 10, LevelC);
        gunType->softAttack = 10;
        gunType->softRange = 3;
        gunType->morale = 4;
        targetType = f.UnitType(201, axis, ClassINF, MobilityFT, 10, LevelC);
        targetType->defence = 4;
        targetType->softAttack = 1;
    }
    // Places both units and records the distance that Value passes on, which keeps the distance
    // argument in step with the target's hex.
    void Setup(int d)
    {
        distance = d;
        firer = &f.Place(gunType, 2, 1);
        target = &f.Place(targetType, 2, 1 + d);
    }
    // A hard target: tracked armour of defence 5.
    void MakeTargetArmour(int defence)
    {
        // This edits the shared type, not one unit, so it takes effect whether called before or
        // after placing.
        targetType->unitClass = ClassARM;
        targetType->mobility = MobilityTRK;
        targetType->defence = defence;
    }
    // Fires from the hexes used by Setup, which must have run first. With chosen false the target
    // is one the firer did not pick, which matters under the alternative direct fire rule.
    int Value(bool chosen = true)
    {
        return f->FireValue(*firer, 2, 1, *target, 2, 1 + distance, distance, chosen);
    }

    BattleFixture<GameFire> f{6, 8};
    OobOrganization* russian;
    OobOrganization* axis;
    OobUnit* gunType;
    OobUnit* targetType;
    // Both stay null until Setup; Value dereferences them without a check.
    Unit* firer = nullptr;
    Unit* target = nullptr;
    int distance = 1;
};

// One row of the first table. The flag comes last with a default of true, so only a row about a
// target not chosen needs to spell it out.
struct ValueCase {
    const char* step;
    int distance;
    // Runs after the units are placed, so it can change their status as well as their types and
    // the game's parameters.
    std::function<void(Scene&)> setup;
    int expected;
    bool chosen = true;
};

class FireValueTest : public FireFixture {};

// Row names begin with the number of the step they exercise, and most rows change just what that
// step needs. Compare each with the base of 10 x 10 / 4 = 25. Statuses stack: stockpiled doubles
// 100 to 200, then disrupted, digging in and out of supply halve it three times to 25, and 25 / 4
// gives 6.
TEST_F(FireValueTest, OneRowPerStepOfTheFireValue)
{
    const ValueCase cases[] = {
        {"base: strength x attack / defence", 1, [](Scene&) {}, 25},
        {"3 doubled when phased and unmoved", 1, [](Scene& s) { s.f->SetOptionalRules(RuleManualDefensiveFire); }, 50},
        {"3 not doubled after moving", 1,
         [](Scene& s) {
             s.f->SetOptionalRules(RuleManualDefensiveFire);
             // One movement point used is enough to lose the doubling, so the value falls back
             // from 50 to 25.
             s.firer->usedMovement = 1;
         },
         25},
        {"4 stockpiled at 200%", 1, [](Scene& s) { s.firer->SetStatus(StatusStockpiled); }, 50},
        {"4 disrupted", 1, [](Scene& s) { s.firer->SetStatus(StatusDisrupted); }, 12},
        {"4 broken gives 0, raised to 1", 1, [](Scene& s) { s.firer->SetStatus(StatusBroken); }, 1},
        {"4 digging in", 1, [](Scene& s) { s.firer->SetStatus(StatusDiggingIn); }, 12},
        {"4 out of supply", 1, [](Scene& s) { s.firer->SetStatus(StatusOutOfSupply); }, 12},
        {"4 all in order", 1,
         [](Scene& s) { s.firer->SetStatus(StatusStockpiled | StatusDisrupted | StatusDiggingIn | StatusOutOfSupply); },
         6},
        {"5 travel mode", 1, [](Scene& s) { s.firer->SetStatus(StatusTravelMode); }, 12},
        {"5 deployed where it cannot stand", 1, [](Scene& s) { s.firer->SetStatus(StatusDeploying); }, 12},
        {"5 and the terrain refuses it", 1,
         [](Scene& s) {
             // Deploying halves once and the refusing terrain halves again: 100 / 2 / 2 = 25, and
             // 25 / 4 = 6. The zero cost is what marks the forest as refused.
             s.firer->SetStatus(StatusDeploying);
             s.f.Terrain(2, 1, TerrainForest);
             s.f->parameters.moveCost[TerrainForest][MobilityFT] = 0;
         },
         6},
        {"6 thermal sight of the firer", 1,
         [](Scene& s) {
             // With visibility down to 1 the adjacent target is far enough for thermal sight to
             // count, doubling 25 to 50. The row that leaves visibility alone stays at 25.
             s.f->visibility = 1;
             s.gunType->flags = OobFlagThermalSight;
         },
         50},
        {"6 thermal sight of the target", 1,
         [](Scene& s) {
             s.f->visibility = 1;
             s.targetType->flags = OobFlagThermalSight;
         },
         12},
        {"6 thermal sight inside the visibility range", 1,
         [](Scene& s) { s.gunType->flags = OobFlagThermalSight; }, 25},
        {"7 range effect 3 at distance 2", 2, [](Scene&) {}, 8},
        {"7 range effect 3 at distance 3", 3, [](Scene&) {}, 5},
        {"9 indirect fire is not reduced by range", 2,
         [](Scene& s) { s.gunType->flags = OobFlagIndirectFire; }, 25},
        {"9 indirect fire without a spotter", 2,
         [](Scene& s) {
             // Range no longer divides the value here, so the drop from 25 to 6 comes from the
             // missing spotter alone, a quarter of the fire.
             s.gunType->flags = OobFlagIndirectFire;
             s.f->turnState.date.hour = 0;
         },
         6},
        {"10 broken target", 1, [](Scene& s) { s.target->SetStatus(StatusBroken); }, 12},
        {"11 artillery under the alternative indirect fire", 1,
         [](Scene& s) {
             // The product in the comment below is 6000; defence 4 then brings it to 1500.
             s.gunType->unitClass = ClassART;
             s.gunType->flags = OobFlagIndirectFire;
             s.f->SetOptionalRules(RuleAlternativeIndirectFire);
             s.f->parameters.maxStacking = 20;  // guns count ten a point: 3 x 2000 x 10 / 10
         },
         1500},
        {"12 alternative direct fire, chosen soft target", 1,
         [](Scene& s) {
             // The product in the comment below is 600, and 600 / 4 = 150. The 4.0 is the size
             // factor of a lone company, tested on its own further down.
             s.f->SetOptionalRules(RuleAlternativeDirectFire);
             s.f->parameters.maxStacking = 20;  // 10 x 100 x 4.0 x 3 / 20
         },
         150},
        {"12 alternative direct fire, other soft target", 1,
         [](Scene& s) {
             // The same set-up as the row before, with chosen false: the value is a quarter of
             // 150, cut to 37.
             s.f->SetOptionalRules(RuleAlternativeDirectFire);
             s.f->parameters.maxStacking = 20;
         },
         37, false},
        {"13 indirect fire in the Defensive Fire Phase", 1,
         [](Scene& s) {
             s.gunType->flags = OobFlagIndirectFire;
             s.f->turnState.phase = DefensiveFirePhase;
             // The modifier is a per cent: 50 turns 25 into 12.
             s.f->parameters.indirectMod[0] = 50;
         },
         12},
        {"13 indirect fire by the side not to move", 1,
         [](Scene& s) {
             s.gunType->flags = OobFlagIndirectFire;
             // Handing the turn to the other side brings in the same modifier without changing the
             // phase.
             s.f->turnState.sideToMove = 1;
             s.f->parameters.indirectMod[0] = 50;
         },
         12},
        {"17 beyond the range", 4, [](Scene&) {}, 0},
        {"17 below the minimum range", 1, [](Scene& s) { s.gunType->softMinRange = 2; }, 0},
        // Files at the limits: the products saturate instead of overflowing.
        {"4 stockpiled, attack and per cent at the limit", 1,
         [](Scene& s) {
             // Ten times this attack already exceeds 32 bits. The result must still be INT32_MAX
             // after the division by defence 4, so a product clamped to 32 bits before dividing
             // would fail this row.
             s.gunType->softAttack = INT32_MAX;
             s.f->parameters.stockpileFire[0] = INT32_MAX;
             s.firer->SetStatus(StatusStockpiled);
         },
         INT32_MAX},
        {"13 defensive indirect fire at the limit", 1,
         [](Scene& s) {
             s.gunType->softAttack = INT32_MAX;
             s.gunType->flags = OobFlagIndirectFire;
             s.f->parameters.indirectMod[0] = INT32_MAX;
             s.f->turnState.phase = DefensiveFirePhase;
             s.f->SetHexFlags(2, 2, HexReconSpotted);
         },
         INT32_MAX},
    };
    for (const ValueCase& c : cases) {
        Scene s;
        s.Setup(c.distance);
        c.setup(s);
        EXPECT_EQ(s.Value(c.chosen), c.expected) << c.step;
    }
}

// An attack far from the defence halves the value in either direction. Strength counts ten a point
// for these classes: 10 x 10 x 20 / 5 = 400, halved to 200; against defence 40 it is 50, halved to
// 25. The missiles keep 200 at distance 2, and experience 2 triples it to 600.
TEST_F(FireValueTest, ArmourAndGuidedMissilesAgainstHardTargets)
{
    struct HardCase {
        const char* step;
        int unitClass, hardAttack, defence, distance, experience, expected;
        bool chosen;
    };
    const HardCase cases[] = {
        {"15 attack 20 against defence 5: r = 4 halves", ClassAT, 20, 5, 1, 0, 200, true},
        {"15 attack 20 against defence 40: r = 0.5 halves", ClassAT, 20, 40, 1, 0, 25, true},
        {"15 equal values change nothing", ClassAT, 5, 5, 1, 0, 100, true},
        {"8 guided missiles, tripled while the enemy is new to them", ClassGM, 20, 5, 2, 2, 600, true},
        {"8 guided missiles, no range reduction", ClassGM, 20, 5, 2, 0, 200, true},
        {"12 alternative direct fire skips hard units not chosen", ClassAT, 20, 5, 1, 0, 0, false},
    };
    for (const HardCase& c : cases) {
        Scene s;
        s.gunType->unitClass = c.unitClass;
        s.gunType->hardAttack = c.hardAttack;
        s.gunType->hardRange = 3;
        s.MakeTargetArmour(c.defence);
        s.f->guidedMissileExperience[1] = c.experience;
        // Only the row with a target not chosen turns this rule on; its expected 0 differs from
        // soft targets, which still take reduced fire.
        if (!c.chosen) s.f->SetOptionalRules(RuleAlternativeDirectFire);
        s.Setup(c.distance);
        EXPECT_EQ(s.Value(c.chosen), c.expected) << c.step;
    }
}

// Travel mode is what puts the helicopter in the air. Strength 10 x anti-aircraft attack 3 /
// defence 1 gives 30, so the soft attack of 10 plays no part.
TEST_F(FireValueTest, FlyingHelicoptersMeetAntiAircraftFireOnly)
{
    Scene s;
    s.targetType->unitClass = ClassARM;
    s.targetType->mobility = MobilityHEL;
    s.targetType->defence = 1;
    s.gunType->aaAttack = 3;
    s.Setup(1);
    s.target->SetStatus(StatusTravelMode);
    EXPECT_EQ(s.Value(), 30);
    s.target->phaseFlags = PhaseFlyingHop;  // it hopped in during this movement
    EXPECT_EQ(s.Value(), 90);
    // A firer that is itself an air unit gets nothing, even against the same flying target worth
    // 90 a line earlier.
    s.gunType->mobility = MobilityAIR;
    EXPECT_EQ(s.Value(), 0);
}

TEST_F(FireValueTest, GroundModifiers)
{
    Scene s;
    s.Setup(1);
    s.f->parameters.elevationCombat = 10;
    s.f.Elevation(2, 2, 2);
    EXPECT_EQ(s.f->ElevationFireModifier(2, 1, 2, 2), 20);
    s.f.Elevation(2, 2, 9);
    EXPECT_EQ(s.f->ElevationFireModifier(2, 1, 2, 2), 50);  // at most five levels
    EXPECT_EQ(s.f->ElevationFireModifier(2, 2, 2, 1), 0);   // firing down
    // Back to level ground, so the -45 expected from FirerModifier below comes from the hexsides
    // alone.
    s.f.Elevation(2, 2, 0);

    // Firing down the column: the target's Up side faces the firer.
    s.f->parameters.hexsideCombat[HexsideRiver] = -30;
    s.f->parameters.hexsideCombat[HexsideEscarp] = -15;
    s.f.Hexside(2, 2, Direction::Up, HexsideRiver);
    EXPECT_EQ(s.f->HexsideFireModifier(2, 1, 2, 2, *s.target), -30);
    // An escarpment counts on the firer's neighbour, on its side facing the target.
    s.f.Hexside(2, 1, Direction::Down, HexsideEscarp);
    EXPECT_EQ(s.f->HexsideFireModifier(2, 1, 2, 2, *s.target), -45);
    EXPECT_EQ(s.f->FirerModifier(*s.firer, 2, 1, *s.target, 2, 2), -45);
    s.gunType->flags = OobFlagIndirectFire;  // indirect fire ignores the ground between
    EXPECT_EQ(s.f->FirerModifier(*s.firer, 2, 1, *s.target, 2, 2), 0);

    s.f->parameters.terrainCombat[TerrainForest] = -25;
    s.f.Terrain(2, 2, TerrainForest);
    EXPECT_EQ(s.f->HexCombatModifier(2, 2, *s.target), -25);
    s.f->SetHexFlags(2, 2, HexImproved | HexTrench | HexPillbox | HexBunker);
    // improved (not trench), pillbox (not bunker): -25 - 10 - 30
    EXPECT_EQ(s.f->HexCombatModifier(2, 2, *s.target), -65);
    // Flags add to those already set, so the improved position and pillbox still stand; vacated
    // halves their 10 and 30 but leaves the terrain's -25 whole.
    s.f->SetHexFlags(2, 2, HexVacated);
    EXPECT_EQ(s.f->HexCombatModifier(2, 2, *s.target), -25 - 5 - 15);

    // Trench and bunker (defaults -20 each) where no improved position or
    // pillbox stands; a tank has no use of the bunker.
    struct Case {
        std::uint32_t flags;
        int unitClass, mobility, expected;
    };
    const Case cases[] = {
        {HexTrench, ClassINF, MobilityFT, -25 - 20},
        {HexBunker, ClassINF, MobilityFT, -25 - 20},
        {HexTrench | HexBunker, ClassINF, MobilityFT, -25 - 20 - 20},
        {HexTrench | HexBunker, ClassARM, MobilityTRK, -25 - 20},
        {HexTrench | HexBunker | HexVacated, ClassINF, MobilityFT, -25 - 10 - 10},
    };
    for (const Case& c : cases) {
        // Needed because SetHexFlags only adds: without it the improved position and pillbox from
        // above would hide the trench and bunker in every row.
        s.f->ClearHexFlags(2, 2, ~0u);
        s.f->SetHexFlags(2, 2, c.flags);
        s.targetType->unitClass = c.unitClass;
        s.targetType->mobility = c.mobility;
        EXPECT_EQ(s.f->HexCombatModifier(2, 2, *s.target), c.expected) << c.flags << " " << c.unitClass;
    }
}

// Low fuel and deploying each halve the tank's defence: 9 becomes 4, then 2. The expected values
// depend on the statuses building up from line to line.
TEST_F(FireValueTest, DefenceDivisorAndSizeFactor)
{
    Scene s;
    s.MakeTargetArmour(9);
    s.Setup(1);
    EXPECT_EQ(s.f->TargetDefenceDivisor(*s.target, 2, 2), 9);
    s.target->SetStatus(StatusLowFuel);
    EXPECT_EQ(s.f->TargetDefenceDivisor(*s.target, 2, 2), 4);
    s.target->SetStatus(StatusDeploying);
    EXPECT_EQ(s.f->TargetDefenceDivisor(*s.target, 2, 2), 2);
    // Assigned directly to drop low fuel, which SetStatus would have kept. The towed gun then
    // reaches 2 from deploying alone, a quarter of 9.
    s.target->status = StatusDeploying;
    s.targetType->unitClass = ClassAT;
    s.targetType->mobility = MobilityFT;  // a towed gun caught deploying
    EXPECT_EQ(s.f->TargetDefenceDivisor(*s.target, 2, 2), 2);
    // A quarter of 2 would be 0; the divisor stays at least 1, so it can be divided by.
    s.targetType->defence = 2;
    EXPECT_EQ(s.f->TargetDefenceDivisor(*s.target, 2, 2), 1);

    // A copy, so attaching companies leaves the placed target as it was. The factor falls as the
    // unit grows: 4.0 for one company, 2.5 for two, 2.0 for three.
    Unit company = *s.target;
    EXPECT_EQ(GameFire::TargetSizeFactor(company), 4.0);
    company.AttachUnit(s.targetType);
    EXPECT_EQ(GameFire::TargetSizeFactor(company), 2.5);
    company.AttachUnit(s.targetType);
    EXPECT_EQ(GameFire::TargetSizeFactor(company), 2.0);
    // From here the level of the type decides: with the same three companies, LevelB leaves 2.0
    // and LevelP returns to 4.0.
    s.targetType->level = LevelB;
    EXPECT_EQ(GameFire::TargetSizeFactor(company), 2.0);
    s.targetType->level = LevelP;
    EXPECT_EQ(GameFire::TargetSizeFactor(company), 4.0);
}

TEST_F(FireValueTest, AntiAircraftFireValue)
{
    Scene s;
    s.gunType->aaAttack = 6;
    s.Setup(1);
    OobUnit* jets = s.f.UnitType(301, s.axis, ClassFI, MobilityAIR, 4, LevelC);
    jets->defence = 2;
    // The air unit is never placed on the map; its hex is passed with each call, and (2, 3) makes
    // the distance 2.
    Unit air = Unit::UnitFromType(jets);
    // 10 x 6 = 60; / (2 x 2 + 1) = 12; / defence 2 = 6
    EXPECT_EQ(s.f->AntiAircraftFireValue(*s.firer, 2, 1, air, 2, 3), 6);
    // A jet halves the value, 6 to 3.
    jets->flags = OobFlagJet;
    EXPECT_EQ(s.f->AntiAircraftFireValue(*s.firer, 2, 1, air, 2, 3), 3);
    s.firer->SetStatus(StatusDisrupted | StatusOutOfSupply | StatusTravelMode);
    EXPECT_EQ(s.f->AntiAircraftFireValue(*s.firer, 2, 1, air, 2, 3), 1);  // 0 becomes 1
}

}  // namespace
