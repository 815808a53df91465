/*
 * Pins down the rules by which GameParameters answers questions about movement, action costs,
 * stacking, zones of control, fortifications, roads and bridges, time of day, distances and names.
 * Type makes a unit type, Make turns it into a loose unit with a given status, and f.Place puts
 * one into a hex; a query through f is then compared with a value worked out by hand. Place hands
 * back the unit inside the battle, so tests go on changing its status or facing between queries.
 * Later checks in a test often build on that state, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/GameParameters.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

// GoogleTest builds a new fixture for every test, so parameters, flags and units changed in one
// test do not reach the next. The Russian division plays side 0 and the German one side 1.
class GameParametersTest : public ModelGlobalsTest {
protected:
    GameParametersTest() : f(6, 6)
    {
        div = f.Organization(100, FixtureRussian, LevelD, nullptr, "1st Rifle Division");
        // The search for a commander climbs until it finds an organization with an HQ, so both
        // divisions get one to stop at.
        f.UnitType(99, div, ClassHQ, MobilityTRK, 5, LevelD, "HQ");
        enemyDiv = f.Organization(200, FixtureGerman, LevelD, nullptr, "7th Panzer Division");
        f.UnitType(199, enemyDiv, ClassHQ, MobilityTRK, 5, LevelD, "HQ");
    }

    // A type with the values the movement rules read.
    OobUnit* Type(int unitClass, int mobility, int speed, int morale, OobOrganization* parent = nullptr,
                  int strength = 10)
    {
        // Without a parent the type joins div and so side 0; tests that need an enemy pass
        // enemyDiv.
        OobUnit* t = f.UnitType(nextId++, parent ? parent : div, unitClass, mobility, strength, LevelC, "Coy");
        t->speed = speed;
        t->morale = morale;
        return t;
    }

    // The unit lies in no hex, and its status is replaced as a whole, not added to.
    Unit Make(OobUnit* type, std::uint32_t status = 0)
    {
        Unit u = Unit::UnitFromType(type);
        u.status = status;
        return u;
    }

    BattleFixture<GameParameters> f;
    OobOrganization* div = nullptr;
    OobOrganization* enemyDiv = nullptr;
    // Starts above the ids that tests give by hand, which stay below 1000, so generated types do
    // not collide with them.
    int nextId = 1000;
};

TEST_F(GameParametersTest, NewLayerHasDefaultsAndEverythingSeen)
{
    EXPECT_TRUE(f->allHexesSeen);
    // The MovementAllowance table counts on this default: its walking riflemen get 6 x 4 = 24.
    EXPECT_EQ(f->parameters.footSpeed, 4);
    EXPECT_EQ(f->parameters.maxStacking, 1600);
}

TEST_F(GameParametersTest, LoadParameterFileFollowsTheNamedFile)
{
    // No name: the base result stands and the values stay.
    f->parameters.footSpeed = 9;
    // The value 9 is not the default 4, so finding it again shows that a load without a name
    // neither resets nor reads anything.
    EXPECT_TRUE(f->LoadDataFiles());
    EXPECT_EQ(f->parameters.footSpeed, 9);

    f->parameterFileName.AssignText((std::string(TARVEL_TEST_DATA) + "/pdt/no-such-file.pdt").c_str());
    EXPECT_FALSE(f->LoadDataFiles());

    // A file that ends too early must be reported just like one that is not there.
    f->parameterFileName.AssignText((std::string(TARVEL_TEST_DATA) + "/pdt/truncated.pdt").c_str());
    EXPECT_FALSE(f->LoadDataFiles());

    f->parameterFileName.AssignText((std::string(TARVEL_TEST_DATA) + "/../../data/demo.pdt").c_str());
    EXPECT_TRUE(f->LoadDataFiles());
    // Any value but 9 proves that the parameters now come from the file, without tying the test to
    // its contents.
    EXPECT_NE(f->parameters.footSpeed, 9);

    // A missing map makes the load fail even when the parameter file reads.
    f->mapFileName.AssignText((std::string(TARVEL_TEST_DATA) + "/no-such.map").c_str());
    EXPECT_FALSE(f->LoadDataFiles());
}

TEST_F(GameParametersTest, UnitTypeTests)
{
    const Unit motRifles = Make(Type(ClassINF, MobilityMOT, 6, 3));
    const Unit footRifles = Make(Type(ClassINF, MobilityFT, 4, 3));
    const Unit tank = Make(Type(ClassARM, MobilityTRK, 8, 3));
    const Unit towed = Make(Type(ClassART, MobilityMOT, 6, 3));

    // Being on foot here means having left one's vehicles: motorised riflemen count while out of
    // travel mode, but men who never had vehicles do not.
    EXPECT_TRUE(f->IsOnFoot(motRifles));
    EXPECT_FALSE(f->IsOnFoot(Make(motRifles.type, StatusTravelMode)));
    EXPECT_FALSE(f->IsOnFoot(footRifles));
    // The status alone is enough, even for a tank.
    EXPECT_TRUE(f->IsOnFoot(Make(tank.type, StatusOnFoot)));
    EXPECT_FALSE(f->UsesVehicleMovement(motRifles));
    EXPECT_TRUE(f->UsesVehicleMovement(Make(motRifles.type, StatusTravelMode)));
    EXPECT_TRUE(f->IsArmouredUnit(tank));
    EXPECT_FALSE(f->CanUseFortifications(tank));
    // Towed guns may use fortifications although they are motorised; rail mode takes that away, as
    // the next check shows.
    EXPECT_TRUE(f->CanUseFortifications(towed));
    EXPECT_FALSE(f->CanUseFortifications(Make(towed.type, StatusRailMode)));

    OobUnit* mortar = Type(ClassMOR, MobilityFT, 3, 3);
    mortar->flags = OobFlagIndirectFire;
    OobUnit* gun = Type(ClassART, MobilityFT, 3, 3);
    gun->flags = OobFlagIndirectFire;
    EXPECT_TRUE(f->MovesAtFootSpeed(Make(mortar)));
    // The indirect fire flag does not make a unit artillery. The mortar carries it too, and only
    // its class keeps it out.
    EXPECT_FALSE(f->IsArtilleryUnit(Make(mortar)));
    EXPECT_TRUE(f->IsArtilleryUnit(Make(gun)));

    // A unit without a type answers as nothing in particular.
    EXPECT_FALSE(f->IsOnFoot(Unit()));
    // A default Unit has a null type, so these queries have to test for that before they read
    // speed or class.
    EXPECT_EQ(f->MovementAllowance(Unit()), 0);
}

// The full allowance is 6 points per unit of speed times a morale percentage: 70 for morale 1, ten
// more per step up to 120 for morale 6, and 100 for the out-of-range 0 and 9. Speed 5 and morale 1
// give 30 x 70 % = 21. The foot infantry rows lie ten points nearer to 100, so morale 1 gives 24
// and morale 6 gives 33.
TEST_F(GameParametersTest, MovementAllowance)
{
    // Phased play takes two thirds first, and the half for a broken unit follows: 21 becomes 14,
    // then 7. Halving first would give 10 and then 6, because fractions are dropped at each step.
    // Low fuel is one more half: 30, 15, 7 for a broken unit.
    struct Case {
        int unitClass, mobility, speed, morale;
        std::uint32_t status;
        bool phased;
        int expected;
    } cases[] = {
        {ClassARM, MobilityMOT, 5, 1, 0, false, 21},
        {ClassARM, MobilityMOT, 5, 1, 0, true, 14},
        {ClassARM, MobilityMOT, 5, 1, StatusBroken, false, 10},
        {ClassARM, MobilityMOT, 5, 1, StatusBroken, true, 7},
        {ClassARM, MobilityMOT, 5, 1, StatusDisrupted, false, 10},
        {ClassARM, MobilityMOT, 5, 4, 0, false, 30},
        {ClassARM, MobilityMOT, 5, 0, 0, false, 30},
        {ClassARM, MobilityMOT, 5, 9, 0, false, 30},
        {ClassARM, MobilityMOT, 5, 6, 0, false, 36},
        {ClassINF, MobilityFT, 5, 6, 0, false, 33},
        {ClassINF, MobilityFT, 5, 1, 0, false, 24},
        {ClassARM, MobilityMOT, 5, 2, 0, false, 24},
        {ClassINF, MobilityFT, 5, 2, 0, false, 27},
        {ClassARM, MobilityMOT, 5, 3, 0, false, 27},
        {ClassARM, MobilityMOT, 5, 5, 0, false, 33},
        // Rail mode: twice the railroad movement, whatever else holds.
        {ClassARM, MobilityMOT, 5, 1, StatusRailMode | StatusBroken | StatusLowFuel, true, 40},
        // Low fuel halves once more unless the unit moves at foot speed.
        {ClassARM, MobilityMOT, 5, 4, StatusLowFuel, false, 15},
        {ClassARM, MobilityMOT, 5, 4, StatusLowFuel | StatusBroken, false, 7},
        // Motorised riflemen off their trucks walk: foot speed 4.
        {ClassINF, MobilityMOT, 9, 4, 0, false, 24},
        {ClassINF, MobilityMOT, 9, 4, StatusLowFuel, false, 24},
        {ClassINF, MobilityMOT, 9, 4, StatusTravelMode, false, 54},
    };
    for (const Case& c : cases) {
        // RuleManualDefensiveFire is what makes play phased. The rules are set anew for each row,
        // with 0 clearing what the row before had turned on.
        f->SetOptionalRules(c.phased ? std::uint32_t{RuleManualDefensiveFire} : 0u);
        const Unit u = Make(Type(c.unitClass, c.mobility, c.speed, c.morale), c.status);
        EXPECT_EQ(f->MovementAllowance(u), c.expected)
            << "class " << c.unitClass << " mobility " << c.mobility << " morale " << c.morale << " status "
            << c.status << " phased " << c.phased;
    }
}

TEST_F(GameParametersTest, MovementAllowanceOfHugeSpeedsStaysInRange)
{
    // Six times or twice this value does not fit into 32 bits, so the result has to stop at the
    // largest int instead of wrapping to a negative allowance.
    f->parameters.footSpeed = 0x7fffffff;
    f->parameters.railroadMovement = 0x7fffffff;
    // The type's own speed is 0, so the huge result can only come from footSpeed.
    const Unit walker = Make(Type(ClassINF, MobilityMOT, 0, 4));
    EXPECT_EQ(f->MovementAllowance(walker), 0x7fffffff);
    EXPECT_EQ(f->MovementAllowance(Make(walker.type, StatusRailMode)), 0x7fffffff);
}

// Small allowances show the lower bounds. With allowance 0 an action, fire and a mode change still
// cost 1, and the fire base is raised to 3 for direct or 2 for indirect fire. The assault cost has
// no such floor: two thirds of 1 gives 0.
TEST_F(GameParametersTest, ActionCosts)
{
    // Without phases an action and direct fire cost a third of the allowance and an assault two
    // thirds, rounded down: 10, 10 and 20 of 30, or 13, 13 and 26 of 40. In phased play action and
    // fire take half of the smaller allowance, 10 of 20, and an assault 20 x 2 / 3 = 13. Indirect
    // fire costs half, 15 of 30, or all 30 for artillery under RuleAlternativeIndirectFire.
    struct Case {
        int unitClass, mobility, speed, morale;
        std::uint32_t status, flags, rules;
        int allowance, action, fireBase, fire, assault, travel;
    } cases[] = {
        // Allowance 2: 6 x 70 % = 4, broken 2. Low fuel then makes 1.
        {ClassARM, MobilityTRK, 1, 1, StatusBroken, 0, 0, 2, 1, 2, 1, 1, 1},
        {ClassARM, MobilityTRK, 1, 1, StatusBroken | StatusLowFuel, 0, 0, 1, 1, 1, 1, 0, 1},
        {ClassARM, MobilityTRK, 0, 4, 0, 0, 0, 0, 1, 3, 1, 0, 1},
        {ClassART, MobilityFT, 0, 4, 0, OobFlagIndirectFire, 0, 0, 1, 2, 1, 0, 1},
        {ClassARM, MobilityTRK, 5, 4, 0, 0, 0, 30, 10, 30, 10, 20, 10},
        {ClassARM, MobilityTRK, 5, 4, 0, 0, RuleManualDefensiveFire, 20, 10, 20, 10, 13, 10},
        {ClassART, MobilityTRK, 5, 4, 0, OobFlagIndirectFire, 0, 30, 10, 30, 15, 20, 10},
        {ClassART, MobilityTRK, 5, 4, 0, OobFlagIndirectFire, RuleAlternativeIndirectFire, 30, 10, 30, 30, 20, 10},
        // Mortars fire indirectly but are no artillery: the alternative rule leaves them alone.
        {ClassMOR, MobilityTRK, 5, 4, 0, OobFlagIndirectFire, RuleAlternativeIndirectFire, 30, 10, 30, 15, 20, 10},
        {ClassDES, MobilityNAV, 5, 4, 0, 0, 0, 30, 10, 30, 30, 20, 10},
        {ClassHART, MobilityTRK, 5, 4, 0, 0, 0, 30, 10, 30, 10, 20, 30},
        {ClassARM, MobilityTRK, 5, 4, StatusRailMode, 0, 0, 40, 13, 40, 13, 26, 40},
    };
    for (const Case& c : cases) {
        f->SetOptionalRules(c.rules);
        OobUnit* t = Type(c.unitClass, c.mobility, c.speed, c.morale);
        t->flags = c.flags;
        const Unit u = Make(t, c.status);
        SCOPED_TRACE(testing::Message() << "class " << c.unitClass << " speed " << c.speed << " status " << c.status
                                        << " rules " << c.rules);
        EXPECT_EQ(f->MovementAllowance(u), c.allowance);
        EXPECT_EQ(f->ActionCost(u), c.action);
        EXPECT_EQ(f->FireMovementBase(u), c.fireBase);
        EXPECT_EQ(f->FireCost(u), c.fire);
        EXPECT_EQ(f->AssaultCost(u), c.assault);
        // A mode change costs as much as an action, except in the ClassHART and rail mode rows,
        // where it takes the whole allowance, 30 and 40.
        EXPECT_EQ(f->TravelModeCost(u), c.travel);
    }
}

TEST_F(GameParametersTest, AffordingActionsCountsUsedPoints)
{
    Unit u = Make(Type(ClassARM, MobilityTRK, 5, 4));  // allowance 30
    // An action is affordable while used points plus cost do not exceed the allowance. Fire costs
    // 10, so 20 + 10 = 30 passes and 21 + 10 fails.
    u.usedMovement = 20;
    EXPECT_TRUE(f->CanAffordFire(u));
    EXPECT_TRUE(f->CanAffordTravelModeChange(u));
    EXPECT_FALSE(f->CanAffordAssault(u));
    u.usedMovement = 21;
    EXPECT_FALSE(f->CanAffordFire(u));
    EXPECT_FALSE(f->CanAffordTravelModeChange(u));
    // The assault costs 20, which moves its limit to 10 used points.
    u.usedMovement = 10;
    EXPECT_TRUE(f->CanAffordAssault(u));
    u.usedMovement = 11;
    EXPECT_FALSE(f->CanAffordAssault(u));

    // Phased play: fire and assault are always affordable, a mode change is not.
    f->SetOptionalRules(RuleManualDefensiveFire);  // allowance 20, mode change 10
    // Adding the cost of 10 to this value would overflow an int, so the refusal below also shows
    // that the comparison copes with the largest count.
    u.usedMovement = 0x7fffffff;
    EXPECT_TRUE(f->CanAffordFire(u));
    EXPECT_TRUE(f->CanAffordAssault(u));
    EXPECT_FALSE(f->CanAffordTravelModeChange(u));
    u.usedMovement = 10;
    EXPECT_TRUE(f->CanAffordTravelModeChange(u));
}

TEST_F(GameParametersTest, StackingValues)
{
    // Guns and vehicles stack at ten points apiece and men at one, so 4 guns weigh as much as 40
    // men.
    OobUnit* guns = Type(ClassART, MobilityFT, 3, 3, nullptr, 4);
    OobUnit* men = Type(ClassINF, MobilityFT, 3, 3, nullptr, 40);
    EXPECT_EQ(f->StackingValue(Make(guns)), 40);
    EXPECT_EQ(f->StackingValue(Make(men)), 40);
    EXPECT_EQ(f->SupportStackingValue(Make(guns)), 40);

    f.Place(guns, 2, 2);
    f.Place(men, 2, 2).status = StatusRailMode;
    Unit& bridge = f.Place(Type(ClassENG, MobilityTRK, 3, 3, nullptr, 3), 2, 2);
    bridge.type->flags = OobFlagBridgeEngineer;  // a bridging truck: vehicles
    bridge.status = StatusHasBridge | StatusTravelMode;
    // Guns 40, men 40 and 3 bridging trucks 30 make 110. Passing false leaves out the bridge
    // unit's 30.
    EXPECT_EQ(f->HexStackingValue(2, 2, true), 110);
    EXPECT_EQ(f->HexStackingValue(2, 2, false), 80);
    // The men in rail mode and the trucks in travel mode count, 40 + 30; the guns have neither
    // status.
    EXPECT_EQ(f->TravellingStackingValue(2, 2), 70);
    EXPECT_EQ(f->UnitCountInHex(2, 2), 3);
    EXPECT_EQ(f->RailModeUnitCount(2, 2), 1);
    EXPECT_TRUE(f->HexHasRailModeUnit(2, 2));
    EXPECT_EQ(f->RailModeUnitsOfSide(0), 1);
    EXPECT_EQ(f->RailModeUnitsOfSide(1), 0);

    // Selection positions count back from the unit placed last: 0 is the bridge unit, 1 the men
    // and 2 the guns. The names top and bottom therefore do not follow the order of placing.
    const int top[] = {1}, bottom[] = {0}, both[] = {1, 2}, beyond[] = {4, -1};
    EXPECT_EQ(f->SelectedStackingValue(2, 2, top, 1), 40);
    EXPECT_EQ(f->SelectedStackingValue(2, 2, bottom, 1), 30);
    EXPECT_EQ(f->SelectedStackingValue(2, 2, both, 2), 80);
    // Positions that name no unit add nothing.
    EXPECT_EQ(f->SelectedStackingValue(2, 2, beyond, 2), 0);
}

TEST_F(GameParametersTest, InfantryStrengthCurve)
{
    // The curve has two straight pieces that meet where the men percentage yields the effect
    // percentage. With 70 and 90, a strength of 70 out of 100 counts 90. Below that it falls in
    // proportion to zero, 40 x 90 / 70 = 51; above it climbs to 100. For 14 of 20 the same point
    // gives 18.
    struct Case {
        int men, effect, strength, full, expected;
    } cases[] = {
        {70, 90, 100, 100, 100}, {70, 90, 70, 100, 90}, {70, 90, 35, 100, 45}, {70, 90, 40, 100, 51},
        {70, 90, 0, 100, 0},     {70, 90, 14, 20, 18},
        // One piece of the curve empty: the other covers every strength.
        {0, 90, 50, 100, 95},    {100, 90, 50, 100, 45}, {100, 90, 100, 100, 90},
        // No full strength: the strength itself.
        {70, 90, 0, 0, 0},       {70, 90, 5, 0, 5},
    };
    for (const Case& c : cases) {
        // With 0 the lower piece has no width, and dividing by it must be avoided: 50 men then
        // count 90 + 50 x 10 / 100 = 95. With 100 the upper piece vanishes in the same way.
        f->parameters.infantryMenPercent = c.men;
        f->parameters.infantryEffectPercent = c.effect;
        Unit u = Make(Type(ClassINF, MobilityFT, 3, 3, nullptr, c.full));
        u.strength = c.strength;
        EXPECT_EQ(f->InfantryStrengthCurve(u), c.expected)
            << "M " << c.men << " E " << c.effect << " strength " << c.strength << " of " << c.full;
        // For infantry the support stacking value is this curve, not the plain number of men.
        EXPECT_EQ(f->SupportStackingValue(u), c.expected);
    }

    // Attached units count in the full strength.
    f->parameters.infantryMenPercent = 70;
    f->parameters.infantryEffectPercent = 90;
    // The full strength is 60 + 40 = 100, so 70 men stand at the bend and count 90. Measured
    // against the lead type's 60 alone they would be over strength.
    Unit combined = Make(Type(ClassINF, MobilityFT, 3, 3, nullptr, 60), StatusCombined);
    combined.AttachUnit(Type(ClassINF, MobilityFT, 3, 3, nullptr, 40));
    combined.strength = 70;
    EXPECT_EQ(f->InfantryStrengthCurve(combined), 90);
}

TEST_F(GameParametersTest, StackingLimits)
{
    f.Terrain(1, 1, TerrainWater);
    OobUnit* boat = Type(ClassINF, MobilityFT, 3, 3, nullptr, 5);
    // Water: one unit into an empty hex only.
    EXPECT_FALSE(f->StackingExceeded(1, 5, 1, 1, false));
    // The first two arguments are the units and the stacking points about to be added, not those
    // already there.
    EXPECT_TRUE(f->StackingExceeded(2, 10, 1, 1, false));
    f.Place(boat, 1, 1);
    EXPECT_TRUE(f->StackingExceeded(1, 5, 1, 1, false));
    // The road limit lets a single unit pass whatever it weighs.
    EXPECT_TRUE(f->StackWithinRoadLimit(1, 1));

    f->parameters.maxStacking = 100;
    f->parameters.roadStacking = 50;
    OobUnit* coy = Type(ClassINF, MobilityFT, 3, 3, nullptr, 60);
    f.Place(coy, 3, 3);
    // The hex already holds 60, so 40 more reach the limit of 100 exactly and 41 pass it.
    EXPECT_FALSE(f->StackingExceeded(1, 40, 3, 3, false));
    EXPECT_TRUE(f->StackingExceeded(1, 41, 3, 3, false));
    EXPECT_TRUE(f->StackWithinRoadLimit(3, 3));  // one unit
    f.Place(Type(ClassINF, MobilityFT, 3, 3, nullptr, 1), 3, 3);
    // A second unit ends the exception for a lone one: 60 + 1 = 61 is over the road limit of 50.
    EXPECT_FALSE(f->StackWithinRoadLimit(3, 3));

    // Count mode: at most four units.
    EXPECT_FALSE(f->StackingExceeded(2, 0, 3, 3, true));
    EXPECT_TRUE(f->StackingExceeded(3, 0, 3, 3, true));
}

TEST_F(GameParametersTest, AmphibiousStacking)
{
    // Landings may reach twice this limit, 100 points, so the group of 60 fits although it is over
    // 50 by itself.
    f->parameters.maxStacking = 50;
    UnitGroup group;
    group.flags = CarrierAmphibious;
    AppendUnitCopy(group.units, Unit::UnitFromType(Type(ClassINF, MobilityFT, 3, 3, nullptr, 60)));
    group.column = 2;
    group.row = 2;
    EXPECT_FALSE(f->ExceedsAmphibiousStacking(group));
    // Units already ashore are added: 60 + 41 = 101.
    f.Place(Type(ClassINF, MobilityFT, 3, 3, nullptr, 41), 2, 2);
    EXPECT_TRUE(f->ExceedsAmphibiousStacking(group));
    // The landing limit depends on the carrier flag, so the same overfull hex does not matter to a
    // glider group.
    group.flags = CarrierGlider;
    EXPECT_FALSE(f->ExceedsAmphibiousStacking(group));
    // A group without a hex on the map counts its own units only.
    group.flags = CarrierAmphibious;
    group.column = -1;
    group.row = -1;
    EXPECT_FALSE(f->ExceedsAmphibiousStacking(group));
    // A column beyond the map is handled like -1: the stack at (2, 2) drops out and the group's
    // own 60 + 41 = 101 decide. ExceedsTravelStacking differs here, as it answers false for a
    // group without a hex.
    group.column = 99;
    AppendUnitCopy(group.units, Unit::UnitFromType(Type(ClassINF, MobilityFT, 3, 3, nullptr, 41)));
    EXPECT_TRUE(f->ExceedsAmphibiousStacking(group));
}

TEST_F(GameParametersTest, BrokenScans)
{
    const int none[] = {0};
    // An empty hex and an empty selection answer true, so callers who need a unit to exist must
    // check for that themselves.
    EXPECT_TRUE(f->AllUnitsBroken(0, 0));
    EXPECT_TRUE(f->AllSelectedBroken(0, 0, none, 0));
    OobUnit* t = Type(ClassINF, MobilityFT, 3, 3);
    f.Place(t, 0, 0).status = StatusBroken;
    f.Place(t, 0, 0);
    EXPECT_FALSE(f->AllUnitsBroken(0, 0));
    // Position 1 is the broken unit, placed first, and position 0 the sound one placed after it.
    const int top[] = {1}, bottom[] = {0}, missing[] = {5};
    EXPECT_TRUE(f->AllSelectedBroken(0, 0, top, 1));
    EXPECT_FALSE(f->AllSelectedBroken(0, 0, bottom, 1));
    // A position that names no unit is skipped, which leaves nothing to contradict the answer.
    EXPECT_TRUE(f->AllSelectedBroken(0, 0, missing, 1));
    EXPECT_TRUE(f->AllSelectedBroken(0, 0, bottom, 0));
}

TEST_F(GameParametersTest, ZonesOfControl)
{
    OobUnit* tank = Type(ClassARM, MobilityTRK, 5, 3, enemyDiv);
    const Unit plain = Make(tank);
    // A unit without StatusHasFacing covers all six hexsides; its facing field is not consulted.
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        EXPECT_TRUE(f->UnitExertsZoc(plain, d));
    EXPECT_FALSE(f->UnitExertsZoc(Make(tank, StatusBroken), Direction::Up));

    Unit faced = Make(tank, StatusHasFacing);
    // With a facing, the zone covers the hexside faced and the one on either side of it, three of
    // six.
    faced.facing = Direction::Up;
    EXPECT_TRUE(f->UnitExertsZoc(faced, Direction::UpLeft));
    EXPECT_TRUE(f->UnitExertsZoc(faced, Direction::Up));
    EXPECT_TRUE(f->UnitExertsZoc(faced, Direction::UpRight));
    EXPECT_FALSE(f->UnitExertsZoc(faced, Direction::DownRight));
    EXPECT_FALSE(f->UnitExertsZoc(faced, Direction::Down));
    EXPECT_FALSE(f->UnitExertsZoc(faced, Direction::DownLeft));

    EXPECT_FALSE(f->UnitExertsZoc(Make(Type(ClassHQ, MobilityTRK, 5, 3)), Direction::Up));
    EXPECT_FALSE(f->UnitExertsZoc(Make(Type(ClassSUP, MobilityTRK, 5, 3)), Direction::Up));
    // A helicopter unit exerts a zone while landed and loses it in travel mode, when it is flying.
    OobUnit* heli = Type(ClassINF, MobilityHEL, 5, 3);
    EXPECT_TRUE(f->UnitExertsZoc(Make(heli), Direction::Up));  // landed riflemen
    EXPECT_FALSE(f->UnitExertsZoc(Make(heli, StatusTravelMode), Direction::Up));

    // An enemy tank below (2, 2), facing Up towards it.
    Unit& below = f.Place(tank, 2, 3);
    // The last argument is the side that would suffer from the zone, so the German tank counts for
    // side 0 and not for its own side 1.
    EXPECT_TRUE(f->InEnemyZoc(2, 2, 0));
    EXPECT_FALSE(f->InEnemyZoc(2, 2, 1));
    EXPECT_TRUE(f->StackExertsZoc(2, 3, Direction::Up));
    below.status = StatusHasFacing;
    // Facing Down covers Down and its two neighbours and leaves (2, 2), which lies Up, out of the
    // zone.
    below.facing = Direction::Down;
    EXPECT_FALSE(f->InEnemyZoc(2, 2, 0));
    // Up is next to UpRight, so the hex above is covered again.
    below.facing = Direction::UpRight;
    EXPECT_TRUE(f->InEnemyZoc(2, 2, 0));

    // Spotted only with spot state 1 exactly; side 0 sees the hex of side 1's tank.
    EXPECT_FALSE(f->InSpottedEnemyZoc(2, 2, 0));
    // State 2 is not enough here, although NearestSpottedEnemyDistance accepts it. The two queries
    // must not share one test for being spotted.
    f->spotState[0].At(2, 3) = 2;
    EXPECT_FALSE(f->InSpottedEnemyZoc(2, 2, 0));
    f->spotState[0].At(2, 3) = 1;
    EXPECT_TRUE(f->InSpottedEnemyZoc(2, 2, 0));
}

TEST_F(GameParametersTest, DefenceAndFortifications)
{
    f->parameters.infantryDefence = 16;
    f->parameters.bunkerDefence = 15;
    f->parameters.pillboxDefence = 40;
    OobUnit* zero = Type(ClassARM, MobilityTRK, 5, 3);
    // The type's defence has not been set by the test yet, and the answer is still 1, not 0.
    EXPECT_EQ(f->DefenceValue(Make(zero), 0, 0), 1);
    EXPECT_FALSE(f->IsHardTarget(Make(Type(ClassINF, MobilityFT, 3, 3)), 0, 0));
    EXPECT_TRUE(f->IsHardTarget(Make(zero), 0, 0));

    // The two rifle types have different defences of their own, which shows below which of them
    // the answer uses.
    OobUnit* motRifles = Type(ClassINF, MobilityMOT, 6, 3);
    motRifles->defence = 5;
    OobUnit* footRifles = Type(ClassINF, MobilityFT, 4, 3);
    footRifles->defence = 7;
    zero->defence = 30;
    f->SetHexFlags(1, 1, HexBunker);
    // Riflemen who have left their trucks use infantryDefence in place of their own 5, giving 31.
    EXPECT_EQ(f->DefenceValue(Make(motRifles), 1, 1), 16 + 15);
    // Men without vehicles keep the 7 of their type, giving 22.
    EXPECT_EQ(f->DefenceValue(Make(footRifles), 1, 1), 7 + 15);
    EXPECT_EQ(f->DefenceValue(Make(zero), 1, 1), 30);  // vehicles use no bunker
    // In travel mode the bunker adds nothing.
    EXPECT_EQ(f->DefenceValue(Make(footRifles, StatusTravelMode), 1, 1), 7);
    // The bunker turns soft infantry into a hard target; the same class in the open was not one.
    EXPECT_TRUE(f->IsHardTarget(Make(footRifles), 1, 1));
    // SetHexFlags adds to the flags already there, so the bunker stays and both works count.
    // HexVacated halves each, rounded down: 15 gives 7 and 40 gives 20, for a total of 34.
    f->SetHexFlags(1, 1, HexPillbox | HexVacated);
    EXPECT_EQ(f->DefenceValue(Make(footRifles), 1, 1), 7 + 7 + 20);

    struct Case {
        std::int32_t (GameParameters::*modifier)(int, int) const;
        std::int32_t value, vacated;
    } cases[] = {
        {&GameParameters::ImprovedModifier, -10, -5}, {&GameParameters::TrenchModifier, -20, -10},
        {&GameParameters::BunkerModifier, -20, -10},  {&GameParameters::PillboxModifier, -30, -15},
        {&GameParameters::BunkerDefence, 15, 7},      {&GameParameters::PillboxDefence, 40, 20},
    };
    for (const Case& c : cases) {
        // Hex (0, 0) has no works at all and still yields the full values: these functions look
        // only at whether the hex is vacated, and callers check for the works. The parentheses are
        // needed because a call binds more tightly than the member pointer operator.
        EXPECT_EQ((f.B().*c.modifier)(0, 0), c.value);
        EXPECT_EQ((f.B().*c.modifier)(1, 1), c.vacated);
    }
}

TEST_F(GameParametersTest, RoadsThroughRubbleObstaclesAndDitches)
{
    // One call lays the road for both hexes that share the side, as the checks in either direction
    // show.
    f.Hexside(2, 2, Direction::Down, HexsidePrimary);
    EXPECT_TRUE(f->RoadConnects(2, 2, 2, 3));
    EXPECT_TRUE(f->RoadConnects(2, 3, 2, 2));
    EXPECT_TRUE(f->HasRoadExit(2, 2));
    EXPECT_FALSE(f->HasRoadExit(0, 0));
    EXPECT_FALSE(f->RoadConnects(2, 2, 4, 4));  // not adjacent
    EXPECT_FALSE(f->RoadConnects(2, 5, 2, 6));  // off the map

    f->SetHexFlags(2, 3, HexRubble);
    EXPECT_FALSE(f->RoadConnects(2, 2, 2, 3));
    // The rubble flag is still set; the cleared flag overrides it and reopens the road.
    f->SetHexFlags(2, 3, HexRubbleCleared);
    EXPECT_TRUE(f->RoadConnects(2, 2, 2, 3));

    // Obstacles block a road only where the side to move has seen them.
    f->SetHexFlags(2, 3, HexObstacles);
    EXPECT_FALSE(f->RoadConnects(2, 2, 2, 3));
    // From here on spotState decides what has been seen, so the unspotted obstacles no longer
    // block.
    f->allHexesSeen = false;
    EXPECT_TRUE(f->RoadConnects(2, 2, 2, 3));
    f->spotState[0].At(2, 3) = 1;
    EXPECT_FALSE(f->RoadConnects(2, 2, 2, 3));
    // The spot state belongs to side 0. Side 1 has not seen the obstacles, so for it the road is
    // open again.
    f->turnState.sideToMove = 1;
    EXPECT_TRUE(f->RoadConnects(2, 2, 2, 3));
    // The obstacles have to go, or they could be the reason for the blocked road in the ditch
    // check.
    f->ClearHexFlags(2, 3, HexObstacles);

    // A ditch cuts the road without any water, and it also makes a bridge necessary.
    f->antiTankDitches.At(2, 2).AddDirections(Direction::Down);
    EXPECT_FALSE(f->RoadConnects(2, 2, 2, 3));
    EXPECT_TRUE(f->NeedsBridge(2, 2, 2, 3));

    f.Hexside(0, 1, Direction::Down, HexsideRail);
    EXPECT_TRUE(f->RailBetween(0, 1, 0, 2));
    EXPECT_TRUE(f->HexHasRailLine(0, 2));
    EXPECT_FALSE(f->HexHasRailLine(1, 1));
}

TEST_F(GameParametersTest, BridgesFordsAndRivers)
{
    f.Hexside(2, 2, Direction::Down, HexsideRiver);
    EXPECT_TRUE(f->IsRiverHexside(2, 2, 2, 3));
    EXPECT_TRUE(f->NeedsBridge(2, 2, 2, 3));
    EXPECT_FALSE(f->CanCrossHexside(2, 2, 2, 3));
    // The hexside is reached from its other hex here; either of the two must report it.
    EXPECT_TRUE(f->HexNeedsBridge(2, 3));
    EXPECT_TRUE(f->BordersWaterObstacle(2, 2));
    EXPECT_FALSE(f->BordersWaterObstacle(0, 0));

    f.Hexside(2, 2, Direction::Down, HexsideMedBridge);  // the river stays: another group
    EXPECT_TRUE(f->IntactBridgeBetween(2, 2, 2, 3));
    // A medium bridge makes the hexside passable in general, yet NeedsBridge goes on asking for
    // more.
    EXPECT_TRUE(f->CanCrossHexside(2, 2, 2, 3));
    EXPECT_TRUE(f->HexHasBridgeExit(2, 3));
    EXPECT_TRUE(f->NeedsBridge(2, 2, 2, 3));  // only a heavy bridge carries everything
    f.Hexside(2, 2, Direction::Down, HexsideHvyBridge);
    EXPECT_FALSE(f->NeedsBridge(2, 2, 2, 3));
    // The damage is recorded at (2, 2) only, but the queries have to find it from (2, 3) as well.
    f->SetBridgeDamage(2, 2, DirectionSet(Direction::Down));
    EXPECT_FALSE(f->IntactBridgeBetween(2, 2, 2, 3));
    EXPECT_FALSE(f->IntactBridgeBetween(2, 3, 2, 2));
    EXPECT_TRUE(f->NeedsBridge(2, 2, 2, 3));

    f.Hexside(4, 2, Direction::Down, HexsideStream);
    f.Hexside(4, 2, Direction::Down, HexsideFord);
    // A stream is not a river, yet it still counts as a water obstacle below, even with a ford.
    EXPECT_FALSE(f->IsRiverHexside(4, 2, 4, 3));
    EXPECT_TRUE(f->CanCrossHexside(4, 2, 4, 3));
    EXPECT_TRUE(f->BordersWaterObstacle(4, 2));
}

TEST_F(GameParametersTest, EngineerBridgesAndPontoons)
{
    OobUnit* bridger = Type(ClassENG, MobilityTRK, 3, 3);
    bridger->flags = OobFlagBridgeEngineer;
    f.Hexside(2, 2, Direction::Down, HexsideRiver);
    Unit& b = f.Place(bridger, 2, 2);
    // A bridge unit spans a hexside only while it has its bridge, and only the hexside it faces.
    b.status = StatusHasBridge;
    b.facing = Direction::Down;
    EXPECT_TRUE(f->HexHasBridgeUnitFacing(2, 2, Direction::Down));
    EXPECT_TRUE(f->BridgeUnitSpans(2, 2, Direction::Down));
    EXPECT_TRUE(f->EngineerBridgeBetween(2, 2, 2, 3));
    // The unit stands at (2, 2), so a query starting at (2, 3) has to look for it in the
    // neighbouring hex.
    EXPECT_TRUE(f->EngineerBridgeBetween(2, 3, 2, 2));
    EXPECT_TRUE(f->HexHasEngineerBridge(2, 3));
    EXPECT_FALSE(f->NeedsBridge(2, 2, 2, 3));
    EXPECT_TRUE(f->CanCrossHexside(2, 3, 2, 2));
    // The engineer bridge covers the only river hexside of (2, 2), so no obstacle is left there.
    EXPECT_FALSE(f->BordersWaterObstacle(2, 2));

    // A bridge unit facing off the map spans nothing.
    f.Resize(6, 6);
    Unit& edge = f.Place(bridger, 0, 0);
    edge.status = StatusHasBridge;
    edge.facing = Direction::UpLeft;
    EXPECT_FALSE(f->BridgeUnitSpans(0, 0, Direction::UpLeft));

    // Pontoons: land (2, 1), Water (2, 2) and (2, 3), land (2, 4).
    f.Terrain(2, 2, TerrainWater);
    f.Terrain(2, 3, TerrainWater);
    // Water beside land makes no pontoon by itself; a bridge unit facing the Water has to carry
    // it.
    EXPECT_FALSE(f->PontoonBetween(2, 1, 2, 2));
    Unit& p = f.Place(bridger, 2, 1);
    p.status = StatusHasBridge;
    p.facing = Direction::Down;
    EXPECT_TRUE(f->PontoonBetween(2, 1, 2, 2));
    // The pontoon belongs to the Water hex it covers.
    EXPECT_TRUE(f->HexHasPontoon(2, 2));
    EXPECT_FALSE(f->HexHasPontoon(2, 1)) << "the bank the bridge unit stands on";
    // Unlike EngineerBridgeBetween, this query has a direction: it must start on land and end in
    // Water.
    EXPECT_FALSE(f->PontoonBetween(2, 2, 2, 1));  // from Water
    // The same unit counts as a pontoon here and not as an ordinary span.
    EXPECT_FALSE(f->BridgeUnitSpans(2, 1, Direction::Down));
    p.facing = Direction::Up;
    EXPECT_FALSE(f->PontoonBetween(2, 1, 2, 2));
    // Carried by a bridge unit on the far bank, facing back.
    Unit& far = f.Place(bridger, 2, 4);
    far.status = StatusHasBridge;
    far.facing = Direction::Up;
    // The far bridge unit does face (2, 3), so it is the starting hex alone that refuses; once
    // that is land, the same query succeeds.
    EXPECT_FALSE(f->PontoonBetween(2, 2, 2, 3));  // (2, 2) is Water
    f.Terrain(2, 2, TerrainClear);
    EXPECT_TRUE(f->PontoonBetween(2, 2, 2, 3));
}

TEST_F(GameParametersTest, EngineersAndMineWork)
{
    OobUnit* sappers = Type(ClassENG, MobilityFT, 3, 3);
    // Mine work depends on this flag; the plain infantry further down lacks it and is refused.
    sappers->flags = OobFlagMineClear;
    Unit ready = Make(sappers);
    EXPECT_TRUE(f->CanWorkMines(ready));
    EXPECT_TRUE(f->IsEngineerFree(ready));
    EXPECT_FALSE(f->IsLayingMinesReady(ready));
    EXPECT_TRUE(f->IsLayingMinesReady(Make(sappers, StatusLayingMines)));
    EXPECT_FALSE(f->IsEngineerFree(Make(sappers, StatusClearing)));
    // Every one of these states is enough to stop the work, so they are tried one at a time on an
    // otherwise ready unit.
    for (std::uint32_t bit : {StatusTravelMode, StatusRailMode, StatusBroken, StatusDisrupted, StatusDiggingIn})
        EXPECT_FALSE(f->CanWorkMines(Make(sappers, bit))) << bit;
    // A single used point already rules the unit out for mine work.
    ready.usedMovement = 1;
    EXPECT_FALSE(f->CanWorkMines(ready));
    EXPECT_FALSE(f->CanWorkMines(Make(Type(ClassINF, MobilityFT, 3, 3))));

    f.Place(sappers, 1, 1);
    EXPECT_TRUE(f->HexHasIdleEngineer(1, 1, 0));
    EXPECT_FALSE(f->HexHasIdleEngineer(1, 1, 1));
    EXPECT_TRUE(f->HexHasMineEngineer(1, 1));
    EXPECT_FALSE(f->HexHasClearingUnit(1, 1));
    EXPECT_FALSE(f->HexHasEngineerWithBoats(1, 1, 0));
    // The status is written straight into the stacked unit and replaces the old one, so no second
    // engineer is left in the hex to answer for it.
    f->HexStackCell(1, 1).Head()->value.status = StatusClearing | StatusBoatsOrSetUp;
    EXPECT_TRUE(f->HexHasClearingUnit(1, 1));
    EXPECT_FALSE(f->HexHasIdleEngineer(1, 1, 0));  // clearing blocks
    // Having boats does not help while the unit is clearing.
    EXPECT_FALSE(f->HexHasEngineerWithBoats(1, 1, 0));
    f->HexStackCell(1, 1).Head()->value.status = StatusBoatsOrSetUp;
    EXPECT_TRUE(f->HexHasEngineerWithBoats(1, 1, 0));
    // Hex (1, 2) holds no unit; the boats are found in the hex next to it.
    EXPECT_TRUE(f->EngineerWithBoatsNear(1, 2, 0));
    EXPECT_FALSE(f->EngineerWithBoatsNear(3, 3, 0));
}

TEST_F(GameParametersTest, MapEdgeAndWater)
{
    // Hexes of the outermost column are edge hexes on any terrain.
    for (int y = 0; y < 6; ++y) EXPECT_TRUE(f->IsEdgeHex(0, y)) << y;
    EXPECT_FALSE(f->IsEdgeHex(2, 2));
    EXPECT_TRUE(f->IsEdgeHex(2, 0));

    // Next to impassable ground across a plain hexside; a river in between keeps it inland.
    f.Terrain(2, 3, TerrainImpassible);
    EXPECT_TRUE(f->IsEdgeHex(2, 2));
    f.Hexside(2, 2, Direction::Down, HexsideRiver);
    EXPECT_FALSE(f->IsEdgeHex(2, 2));
    // The ford cancels the effect of the river, and the impassable ground next door makes an edge
    // again.
    f.Hexside(2, 2, Direction::Down, HexsideFord);
    EXPECT_TRUE(f->IsEdgeHex(2, 2));
    f.Terrain(2, 3, TerrainClear);
    EXPECT_FALSE(f->IsEdgeHex(2, 2));
    // The hex flag works like impassable terrain although the terrain itself is clear.
    f->SetHexFlags(2, 3, HexImpassable);
    EXPECT_TRUE(f->IsEdgeHex(2, 2));

    f.Terrain(4, 4, TerrainWater);
    EXPECT_TRUE(f->IsCoastalWater(4, 4));
    EXPECT_FALSE(f->IsCoastalWater(3, 3));
    // With the whole map under Water, (1, 1) has no land neighbour and so no coast.
    f.Resize(3, 3, TerrainWater);
    EXPECT_FALSE(f->IsCoastalWater(1, 1));

    f->SetHexFlags(0, 0, HexWiredBridge);
    // Only the neighbours are looked at, so the flagged hex itself answers false.
    EXPECT_TRUE(f->NextToFlag40000(0, 1));
    EXPECT_FALSE(f->NextToFlag40000(0, 0));
    EXPECT_FALSE(f->NextToFlag40000(2, 2));
}

TEST_F(GameParametersTest, TimeOfDay)
{
    f->parameters.dawnHour = 4;
    f->parameters.duskHour = 18;
    f->parameters.nightTurnHours = 4;
    // The dusk hour is daytime only when dawn and dusk are in use: 18 is day with them and night
    // without. The dawn hour 4 is day either way, but a dawn turn only with them. With four-hour
    // night turns, hours 0 and 3 count as midnight while 19 is merely night.
    struct Case {
        bool dawnDusk;
        int hour;
        bool day, dawn, dusk, midnight;
    } cases[] = {
        {true, 4, true, true, false, false},    {true, 18, true, false, true, false},
        {true, 19, false, false, false, false}, {true, 12, true, false, false, false},
        {true, 3, false, false, false, true},   {true, 0, false, false, false, true},
        {false, 18, false, false, false, false}, {false, 4, true, false, false, false},
        {false, 17, true, false, false, false},
    };
    for (const Case& c : cases) {
        f->parameters.hasDawnDusk = c.dawnDusk;
        f->turnState.date.hour = c.hour;
        SCOPED_TRACE(testing::Message() << "hour " << c.hour << " dawn/dusk " << c.dawnDusk);
        EXPECT_EQ(f->IsDaytime(), c.day);
        EXPECT_EQ(f->IsDawnTurn(), c.dawn);
        EXPECT_EQ(f->IsDuskTurn(), c.dusk);
        EXPECT_EQ(f->IsMidnightTurn(), c.midnight);
    }
}

TEST_F(GameParametersTest, CombatModifiers)
{
    // CombatModifier adds a morale part and a fatigue part. Morale 1 to 6 give -60, -40, -20, 0,
    // 10 and 20, and 0 or 9 give nothing. Fatigue takes 10 from 100 on, 20 from 200 and 40 from
    // 300. Morale 5 with fatigue 200 is thus 10 - 20 = -10.
    struct Case {
        int morale, fatigue, level, combat;
    } cases[] = {
        {1, 0, 0, -60},    {2, 99, 0, -40},  {3, 100, 1, -30}, {4, 199, 1, -10}, {5, 200, 2, -10},
        {6, 299, 2, 0},    {6, 300, 2, -20}, {0, 0, 0, 0},     {9, 150, 1, -10},
    };
    for (const Case& c : cases) {
        Unit u = Make(Type(ClassINF, MobilityFT, 3, c.morale));
        u.fatigue = c.fatigue;
        // The level stops at 2 although the penalty doubles at 300, so the modifier cannot be
        // worked out from the level alone.
        EXPECT_EQ(f->FatigueLevel(u), c.level) << c.fatigue;
        EXPECT_EQ(f->CombatModifier(u), c.combat) << "morale " << c.morale << " fatigue " << c.fatigue;
    }
    Unit tired = Make(Type(ClassINF, MobilityFT, 3, 4));
    tired.fatigue = 299;
    EXPECT_EQ(f->FatigueModifier(tired), -20);
    tired.fatigue = 300;
    EXPECT_EQ(f->FatigueModifier(tired), -40);
}

TEST_F(GameParametersTest, ArtilleryAndUnitKinds)
{
    OobUnit* gun = Type(ClassART, MobilityMOT, 6, 3);  // towed
    gun->flags = OobFlagIndirectFire;
    // The same status bit means boats for engineers and setting up for artillery, so it has to be
    // read together with the unit's kind.
    EXPECT_TRUE(f->ArtillerySetupPending(Make(gun, StatusBoatsOrSetUp)));
    EXPECT_FALSE(f->ArtillerySetupPending(Make(gun)));
    EXPECT_FALSE(f->ArtillerySetupPending(Make(gun, StatusBoatsOrSetUp | StatusTravelMode)));
    // Each of these states must end the pending set-up even though its bit is still on.
    for (std::uint32_t bit : {StatusDisrupted, StatusActive, StatusOutOfSupply, StatusBroken})
        EXPECT_FALSE(f->ArtillerySetupPending(Make(gun, StatusBoatsOrSetUp | bit))) << bit;

    f.Place(gun, 1, 1);
    f.Place(Type(ClassINF, MobilityFT, 3, 3), 1, 1);
    const int top[] = {1}, bottom[] = {0}, missing[] = {7};
    // Here the positions and their count come before the hex, while AllSelectedFlying takes the
    // hex first. Most of these arguments are ints, so a mix-up is easy to overlook.
    EXPECT_TRUE(f->AnySelectedArtillery(top, 1, 1, 1));
    EXPECT_FALSE(f->AnySelectedArtillery(bottom, 1, 1, 1));
    EXPECT_FALSE(f->AnySelectedArtillery(top, 0, 1, 1));
    EXPECT_TRUE(f->AnySelectedNotArtillery(bottom, 1, 1, 1));
    // A missing unit is neither artillery nor something else, so it can satisfy neither of the two
    // queries.
    EXPECT_FALSE(f->AnySelectedNotArtillery(missing, 1, 1, 1));

    OobUnit* heli = Type(ClassREC, MobilityHEL, 9, 3);
    // An empty hex passes, and so does a selection of none; one landed helicopter is enough to
    // fail.
    EXPECT_TRUE(f->AllFlyingHelicopters(0, 0));
    EXPECT_TRUE(f->AllSelectedFlying(0, 0, top, 0));
    f.Place(heli, 0, 0).status = StatusTravelMode;
    EXPECT_TRUE(f->AllFlyingHelicopters(0, 0));
    f.Place(heli, 0, 0);
    EXPECT_FALSE(f->AllFlyingHelicopters(0, 0));
    EXPECT_TRUE(f->AllSelectedFlying(0, 0, top, 1));
    EXPECT_FALSE(f->AllSelectedFlying(0, 0, bottom, 1));

    OobUnit* supply = Type(ClassSUP, MobilityTRK, 5, 3);
    // Empty hexes pass this test as well, so it takes HexHasSupplyUnit to tell them from real
    // supply hexes.
    EXPECT_TRUE(f->OnlySupplyUnits(3, 3));
    EXPECT_FALSE(f->HexHasSupplyUnit(3, 3));
    f.Place(supply, 3, 3).status = StatusLowFuel;
    EXPECT_TRUE(f->OnlySupplyUnits(3, 3));
    EXPECT_TRUE(f->HexHasSupplyUnit(3, 3));
    EXPECT_TRUE(f->HexHasUnitInNeed(3, 3));
    EXPECT_FALSE(f->HexHasUnitInNeed(1, 1));
    // The gun serves two checks: it ends the supply-only state, and its phase flag marks an
    // assault in the hex.
    f.Place(gun, 3, 3).phaseFlags = PhaseAttacking;
    EXPECT_FALSE(f->OnlySupplyUnits(3, 3));
    EXPECT_TRUE(f->HexHasAssaultCommitted(3, 3));
    EXPECT_FALSE(f->HexHasAssaultCommitted(1, 1));

    EXPECT_FALSE(f->HasAttackFactors(Make(supply)));
    // An anti-aircraft value alone counts as an attack factor.
    supply->aaAttack = 1;
    EXPECT_TRUE(f->HasAttackFactors(Make(supply)));
    // A null organization means no restriction, and even an empty hex satisfies it.
    EXPECT_TRUE(f->HexHasUnitOf(5, 5, nullptr));
    EXPECT_TRUE(f->HexHasUnitOf(3, 3, div));
    EXPECT_FALSE(f->HexHasUnitOf(3, 3, enemyDiv));
    EXPECT_TRUE(f->IsFlyingHelicopter(Make(heli, StatusTravelMode)));
    EXPECT_FALSE(f->IsFlyingHelicopter(Make(gun, StatusTravelMode)));
}

TEST_F(GameParametersTest, CommandingOrganization)
{
    OobOrganization* army = f.Organization(300, FixtureRussian, LevelA, nullptr, "Army");
    // Only the army gets an HQ at first. Corps, regiment and battalion have none, so an upward
    // search passes them by.
    f.UnitType(301, army, ClassHQ, MobilityTRK, 5, LevelA);
    OobOrganization* corps = f.Organization(310, FixtureRussian, LevelK, army, "Corps");
    OobOrganization* rgt = f.Organization(320, FixtureRussian, LevelR, corps, "Regiment");
    OobOrganization* bn = f.Organization(330, FixtureRussian, LevelB, rgt, "Battalion");
    OobUnit* coy = f.UnitType(331, bn, ClassINF, MobilityFT, 10, LevelC);
    OobUnit* gun = f.UnitType(332, bn, ClassART, MobilityFT, 4, LevelC);
    gun->flags = OobFlagIndirectFire;
    OobUnit* corpsCoy = f.UnitType(311, corps, ClassINF, MobilityFT, 10, LevelC);

    // The battalion, under a regiment below corps level, commands its company.
    EXPECT_EQ(f->CommandingOrganization(Make(coy), false), bn);
    // Skipping the parent, artillery and a parent right under a corps walk up to an HQ.
    EXPECT_EQ(f->CommandingOrganization(Make(coy), true), army);
    // Artillery is not commanded by its battalion, so the search goes straight up to the first HQ.
    EXPECT_EQ(f->CommandingOrganization(Make(gun), false), army);
    EXPECT_EQ(f->CommandingOrganization(Make(corpsCoy), false), army);
    EXPECT_EQ(f->CommandingOrganization(Unit(), false), nullptr);
    // A type without an organization has nothing to climb, and the answer is null, as for a unit
    // without a type.
    OobUnit* loose = f.UnitType(400, nullptr, ClassINF, MobilityFT, 10, LevelC);
    EXPECT_EQ(f->CommandingOrganization(Make(loose), false), nullptr);
    // With an HQ at the regiment the search stops there and no longer reaches the army.
    f.UnitType(321, rgt, ClassHQ, MobilityTRK, 5, LevelR);
    EXPECT_EQ(f->CommandingOrganization(Make(gun), false), rgt);
}

TEST_F(GameParametersTest, CombinableSiblingsAndCorpsAttachments)
{
    OobOrganization* bn = f.Organization(500, FixtureRussian, LevelB, div, "Battalion");
    OobUnit* a = f.UnitType(501, bn, ClassINF, MobilityFT, 10, LevelC, "1st Coy");
    // The company is alone in its battalion so far, and it must not be matched with itself.
    EXPECT_FALSE(f->HasCombinableSibling(a));
    OobUnit* b = f.UnitType(502, bn, ClassINF, MobilityFT, 10, LevelC, "2nd Coy");
    EXPECT_TRUE(f->HasCombinableSibling(a));
    // Siblings have to agree in morale; one differing value undoes the match.
    b->morale = 5;
    EXPECT_FALSE(f->HasCombinableSibling(a));
    EXPECT_FALSE(f->HasCombinableSibling(nullptr));
    // A type of battalion level is turned down even though it has siblings.
    OobUnit* bnType = f.UnitType(503, bn, ClassINF, MobilityFT, 10, LevelB);
    EXPECT_FALSE(f->HasCombinableSibling(bnType));

    EXPECT_FALSE(f->HasCorpsAttachment(bn, enemyDiv));
    CorpsAttachment attachment;
    attachment.organization = bn;
    attachment.oldParent = div;
    attachment.newParent = enemyDiv;
    // An attachment is found by its organization and new parent; asking with the old parent finds
    // nothing.
    AppendTripleNode(f->corpsAttachments, attachment);
    EXPECT_TRUE(f->HasCorpsAttachment(bn, enemyDiv));
    EXPECT_FALSE(f->HasCorpsAttachment(bn, div));
}

TEST_F(GameParametersTest, DistancesAndSearches)
{
    f.Resize(12, 12);
    OobUnit* ours = Type(ClassINF, MobilityFT, 3, 3);
    OobUnit* theirs = Type(ClassINF, MobilityFT, 3, 3, enemyDiv);
    f.Place(ours, 2, 2);
    // With no enemy in range the result is the radius plus one, here 3 + 1.
    EXPECT_EQ(f->NearestEnemyDistance(2, 2, 3), 4);
    // An empty hex has no enemies, however many empty hexes surround it.
    EXPECT_EQ(f->NearestEnemyDistance(5, 5, 3), 4);
    f.Place(theirs, 2, 5);
    f.Place(theirs, 4, 2);
    EXPECT_EQ(f->NearestEnemyDistance(2, 2, 3), 2);
    // This 2 does not come from the enemy two hexes away: that one lies outside radius 1, and 1 +
    // 1 happens to give the same number.
    EXPECT_EQ(f->NearestEnemyDistance(2, 2, 1), 2);
    // The units in the starting hex decide who the enemy is, so from the German hex the distance
    // is measured to the Russian unit.
    EXPECT_EQ(f->NearestEnemyDistance(2, 5, 5), 3);

    // Spotted enemies of the side to move within the box of radius 5.
    EXPECT_EQ(f->NearestSpottedEnemyDistance(2, 2), 6);
    // The nearer enemy at (4, 2) stays unspotted, so the answer is 3 and not 2.
    f->spotState[0].At(2, 5) = 2;
    EXPECT_EQ(f->NearestSpottedEnemyDistance(2, 2), 3);
    // The units have not moved; side 1 has simply spotted nothing, which gives 5 + 1.
    f->turnState.sideToMove = 1;
    EXPECT_EQ(f->NearestSpottedEnemyDistance(2, 2), 6);

    EXPECT_TRUE(f->SideHexWithin(2, 2, 0, 0));
    // The closest German unit is two hexes away, so radius 1 misses it and radius 2 finds it.
    EXPECT_FALSE(f->SideHexWithin(2, 2, 1, 1));
    EXPECT_TRUE(f->SideHexWithin(2, 2, 2, 1));
    EXPECT_FALSE(f->SideHexWithin(9, 9, 3, 0));

    // Deception units count within the side's range, box-shaped.
    AppendUnitCopy(f->DeceptionUnitCell(8, 8), Unit::UnitFromType(theirs));
    EXPECT_FALSE(f->DeceptionUnitInRange(6, 6, 1));
    // From (6, 6) to (8, 8) is 2 in both column and row, just inside the box.
    f->parameters.deceptionRange[1] = 2;
    EXPECT_TRUE(f->DeceptionUnitInRange(6, 6, 1));
    EXPECT_FALSE(f->DeceptionUnitInRange(6, 6, 0));
    EXPECT_FALSE(f->DeceptionUnitInRange(6, 6, -1));
    // Adding this range to a coordinate would overflow, so the box has to be cut to the map first.
    f->parameters.deceptionRange[1] = 0x7fffffff;
    EXPECT_TRUE(f->DeceptionUnitInRange(0, 0, 1));
    // A negative range finds nothing, not even a unit in the very hex that is asked about.
    f->parameters.deceptionRange[1] = -5;
    EXPECT_FALSE(f->DeceptionUnitInRange(8, 8, 1));

    // The negative value makes an exit hex; the positive one at (7, 8) with the same owner does
    // not.
    f->objectives.At(7, 7) = ObjectiveCell{-10, FixtureGerman};
    f->objectives.At(7, 8) = ObjectiveCell{10, FixtureGerman};
    EXPECT_TRUE(f->IsExitHexFor(7, 7, 1));
    EXPECT_FALSE(f->IsExitHexFor(7, 7, 0));
    EXPECT_TRUE(f->IsExitHexFor(7, 7, -1));  // side 1 is to move
    EXPECT_FALSE(f->IsExitHexFor(7, 8, 1));
}

TEST_F(GameParametersTest, UnitNames)
{
    OobOrganization* bn = f.Organization(600, FixtureRussian, LevelB, div, "2nd Battalion");
    OobUnit* a = f.UnitType(601, bn, ClassINF, MobilityFT, 10, LevelC, "4th Coy");
    OobUnit* b = f.UnitType(602, bn, ClassINF, MobilityFT, 10, LevelC, "5th Coy");
    f.UnitType(603, bn, ClassINF, MobilityFT, 10, LevelC, "6th Coy");

    Unit u = Make(a);
    EXPECT_EQ(f->CombinedUnitName(u).Std(), "4th Coy");
    u.status = StatusCombined;
    // One attached unit keeps the lead company's name in front; a second brings in the
    // battalion's. Attaching the same type twice does for this, so the types need not differ.
    u.AttachUnit(b);
    EXPECT_EQ(f->CombinedUnitName(u).Std(), "4th Coy +++");
    u.AttachUnit(b);
    EXPECT_EQ(f->CombinedUnitName(u).Std(), "2nd Battalion +++");

    // The battalion has no HQ, so the formation named is the division above it.
    EXPECT_EQ(f->UnitDisplayName(Make(a), 2, 2, true).Std(), "4th Coy, 1st Rifle Division");
    EXPECT_EQ(f->DualViewUnitName(Make(a), 2, 2).Std(),
              "<4th Coy, 1st Rifle Division|4th Coy, 1st Rifle Division>");
    // These three characters delimit the two halves of a dual view name, so names must not contain
    // them: angle brackets become hyphens and the bar a space.
    OobUnit* odd = f.UnitType(604, nullptr, ClassINF, MobilityFT, 10, LevelC, "<A|B>");
    EXPECT_EQ(f->UnitDisplayName(Make(odd), 2, 2, false).Std(), "-A B-, Independent Unit");
}

// The layer above decides who plays under fog of war.
class FoggedBattle : public GameParameters {
public:
    // Only side 1 is fogged, so one battle shows the clear and the hidden name next to each other.
    bool HasFogOfWar(int side) const override { return side == fogged; }
    int fogged = 1;
};

TEST_F(GameParametersTest, UnitNamesUnderFogOfWar)
{
    BattleFixture<FoggedBattle> fog(6, 6);
    OobOrganization* ours = fog.Organization(700, FixtureRussian, LevelD, nullptr, "Guards Division");
    fog.UnitType(701, ours, ClassHQ, MobilityTRK, 5, LevelD, "HQ");
    OobUnit* coy = fog.UnitType(702, ours, ClassINF, MobilityFT, 10, LevelC, "7th Coy");
    Unit& mine = fog.Place(coy, 2, 2);

    // Side 0 sees its own unit; side 1 sees "Unknown", and the formation only
    // where the hex is in a zone of control of side 1's enemy.
    EXPECT_EQ(fog->UnitDisplayName(mine, 2, 2, true).Std(), "7th Coy, Guards Division");
    EXPECT_EQ(fog->UnitDisplayName(mine, 2, 2, false).Std(), "Unknown");
    // This second Russian unit has no facing, so its zone covers (2, 2) and reveals the formation
    // there while the unit's own name stays hidden.
    fog.Place(coy, 2, 3);
    EXPECT_EQ(fog->UnitDisplayName(mine, 2, 2, false).Std(), "Unknown, Guards Division");
    EXPECT_EQ(fog->DualViewUnitName(mine, 2, 2).Std(), "<7th Coy, Guards Division|Unknown, Guards Division>");

    // A unit of no side sees no fog.
    OobOrganization* neutral = fog.Organization(900, 99, LevelD, nullptr, "Nobody");
    OobUnit* stray = fog.UnitType(901, neutral, ClassINF, MobilityFT, 10, LevelC, "Stray");
    EXPECT_EQ(fog->UnitDisplayName(Make(stray), 4, 4, false).Std(), "Stray, Independent Unit");
}

}  // namespace
