#include <gtest/gtest.h>

#include <string>

#include "model/GameParameters.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

class GameParametersTest : public ModelGlobalsTest {
protected:
    GameParametersTest() : f(6, 6)
    {
        div = f.Organization(100, FixtureRussian, LevelD, nullptr, "1st Rifle Division");
        f.UnitType(99, div, ClassHQ, MobilityTRK, 5, LevelD, "HQ");
        enemyDiv = f.Organization(200, FixtureGerman, LevelD, nullptr, "7th Panzer Division");
        f.UnitType(199, enemyDiv, ClassHQ, MobilityTRK, 5, LevelD, "HQ");
    }

    // A type with the values the movement rules read.
    OobUnit* Type(int unitClass, int mobility, int speed, int morale, OobOrganization* parent = nullptr,
                  int strength = 10)
    {
        OobUnit* t = f.UnitType(nextId++, parent ? parent : div, unitClass, mobility, strength, LevelC, "Coy");
        t->speed = speed;
        t->morale = morale;
        return t;
    }

    Unit Make(OobUnit* type, std::uint32_t status = 0)
    {
        Unit u = Unit::UnitFromType(type);
        u.status = status;
        return u;
    }

    BattleFixture<GameParameters> f;
    OobOrganization* div = nullptr;
    OobOrganization* enemyDiv = nullptr;
    int nextId = 1000;
};

TEST_F(GameParametersTest, NewLayerHasDefaultsAndEverythingSeen)
{
    EXPECT_TRUE(f->allHexesSeen);
    EXPECT_EQ(f->parameters.footSpeed, 4);
    EXPECT_EQ(f->parameters.maxStacking, 1600);
}

TEST_F(GameParametersTest, LoadParameterFileFollowsTheNamedFile)
{
    // No name: the base result stands and the values stay.
    f->parameters.footSpeed = 9;
    EXPECT_TRUE(f->LoadDataFiles());
    EXPECT_EQ(f->parameters.footSpeed, 9);

    f->parameterFileName.AssignText((std::string(TARVEL_TEST_DATA) + "/pdt/no-such-file.pdt").c_str());
    EXPECT_FALSE(f->LoadDataFiles());

    f->parameterFileName.AssignText((std::string(TARVEL_TEST_DATA) + "/pdt/truncated.pdt").c_str());
    EXPECT_FALSE(f->LoadDataFiles());

    f->parameterFileName.AssignText((std::string(TARVEL_TEST_DATA) + "/../../data/demo.pdt").c_str());
    EXPECT_TRUE(f->LoadDataFiles());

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

    EXPECT_TRUE(f->IsOnFoot(motRifles));
    EXPECT_FALSE(f->IsOnFoot(Make(motRifles.type, StatusTravelMode)));
    EXPECT_FALSE(f->IsOnFoot(footRifles));
    EXPECT_TRUE(f->IsOnFoot(Make(tank.type, StatusOnFoot)));
    EXPECT_FALSE(f->UsesVehicleMovement(motRifles));
    EXPECT_TRUE(f->UsesVehicleMovement(Make(motRifles.type, StatusTravelMode)));
    EXPECT_TRUE(f->IsArmouredUnit(tank));
    EXPECT_FALSE(f->CanUseFortifications(tank));
    EXPECT_TRUE(f->CanUseFortifications(towed));
    EXPECT_FALSE(f->CanUseFortifications(Make(towed.type, StatusRailMode)));

    OobUnit* mortar = Type(ClassMOR, MobilityFT, 3, 3);
    mortar->flags = OobFlagIndirectFire;
    OobUnit* gun = Type(ClassART, MobilityFT, 3, 3);
    gun->flags = OobFlagIndirectFire;
    EXPECT_TRUE(f->MovesAtFootSpeed(Make(mortar)));
    EXPECT_FALSE(f->IsArtilleryUnit(Make(mortar)));
    EXPECT_TRUE(f->IsArtilleryUnit(Make(gun)));

    // A unit without a type answers as nothing in particular.
    EXPECT_FALSE(f->IsOnFoot(Unit()));
    EXPECT_EQ(f->MovementAllowance(Unit()), 0);
}

TEST_F(GameParametersTest, MovementAllowance)
{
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
        f->SetOptionalRules(c.phased ? std::uint32_t{RuleManualDefensiveFire} : 0u);
        const Unit u = Make(Type(c.unitClass, c.mobility, c.speed, c.morale), c.status);
        EXPECT_EQ(f->MovementAllowance(u), c.expected)
            << "class " << c.unitClass << " mobility " << c.mobility << " morale " << c.morale << " status "
            << c.status << " phased " << c.phased;
    }
}

TEST_F(GameParametersTest, MovementAllowanceOfHugeSpeedsStaysInRange)
{
    f->parameters.footSpeed = 0x7fffffff;
    f->parameters.railroadMovement = 0x7fffffff;
    const Unit walker = Make(Type(ClassINF, MobilityMOT, 0, 4));
    EXPECT_EQ(f->MovementAllowance(walker), 0x7fffffff);
    EXPECT_EQ(f->MovementAllowance(Make(walker.type, StatusRailMode)), 0x7fffffff);
}

TEST_F(GameParametersTest, ActionCosts)
{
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
        EXPECT_EQ(f->TravelModeCost(u), c.travel);
    }
}

TEST_F(GameParametersTest, AffordingActionsCountsUsedPoints)
{
    Unit u = Make(Type(ClassARM, MobilityTRK, 5, 4));  // allowance 30
    u.usedMovement = 20;
    EXPECT_TRUE(f->CanAffordFire(u));
    EXPECT_TRUE(f->CanAffordTravelModeChange(u));
    EXPECT_FALSE(f->CanAffordAssault(u));
    u.usedMovement = 21;
    EXPECT_FALSE(f->CanAffordFire(u));
    EXPECT_FALSE(f->CanAffordTravelModeChange(u));
    u.usedMovement = 10;
    EXPECT_TRUE(f->CanAffordAssault(u));
    u.usedMovement = 11;
    EXPECT_FALSE(f->CanAffordAssault(u));

    // Phased play: fire and assault are always affordable, a mode change is not.
    f->SetOptionalRules(RuleManualDefensiveFire);  // allowance 20, mode change 10
    u.usedMovement = 0x7fffffff;
    EXPECT_TRUE(f->CanAffordFire(u));
    EXPECT_TRUE(f->CanAffordAssault(u));
    EXPECT_FALSE(f->CanAffordTravelModeChange(u));
    u.usedMovement = 10;
    EXPECT_TRUE(f->CanAffordTravelModeChange(u));
}

TEST_F(GameParametersTest, StackingValues)
{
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
    EXPECT_EQ(f->HexStackingValue(2, 2, true), 110);
    EXPECT_EQ(f->HexStackingValue(2, 2, false), 80);
    EXPECT_EQ(f->TravellingStackingValue(2, 2), 70);
    EXPECT_EQ(f->UnitCountInHex(2, 2), 3);
    EXPECT_EQ(f->RailModeUnitCount(2, 2), 1);
    EXPECT_TRUE(f->HexHasRailModeUnit(2, 2));
    EXPECT_EQ(f->RailModeUnitsOfSide(0), 1);
    EXPECT_EQ(f->RailModeUnitsOfSide(1), 0);

    const int top[] = {1}, bottom[] = {0}, both[] = {1, 2}, beyond[] = {4, -1};
    EXPECT_EQ(f->SelectedStackingValue(2, 2, top, 1), 40);
    EXPECT_EQ(f->SelectedStackingValue(2, 2, bottom, 1), 30);
    EXPECT_EQ(f->SelectedStackingValue(2, 2, both, 2), 80);
    // Positions that name no unit add nothing.
    EXPECT_EQ(f->SelectedStackingValue(2, 2, beyond, 2), 0);
}

TEST_F(GameParametersTest, InfantryStrengthCurve)
{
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
        f->parameters.infantryMenPercent = c.men;
        f->parameters.infantryEffectPercent = c.effect;
        Unit u = Make(Type(ClassINF, MobilityFT, 3, 3, nullptr, c.full));
        u.strength = c.strength;
        EXPECT_EQ(f->InfantryStrengthCurve(u), c.expected)
            << "M " << c.men << " E " << c.effect << " strength " << c.strength << " of " << c.full;
        EXPECT_EQ(f->SupportStackingValue(u), c.expected);
    }

    // Attached units count in the full strength.
    f->parameters.infantryMenPercent = 70;
    f->parameters.infantryEffectPercent = 90;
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
    EXPECT_TRUE(f->StackingExceeded(2, 10, 1, 1, false));
    f.Place(boat, 1, 1);
    EXPECT_TRUE(f->StackingExceeded(1, 5, 1, 1, false));
    EXPECT_TRUE(f->StackWithinRoadLimit(1, 1));

    f->parameters.maxStacking = 100;
    f->parameters.roadStacking = 50;
    OobUnit* coy = Type(ClassINF, MobilityFT, 3, 3, nullptr, 60);
    f.Place(coy, 3, 3);
    EXPECT_FALSE(f->StackingExceeded(1, 40, 3, 3, false));
    EXPECT_TRUE(f->StackingExceeded(1, 41, 3, 3, false));
    EXPECT_TRUE(f->StackWithinRoadLimit(3, 3));  // one unit
    f.Place(Type(ClassINF, MobilityFT, 3, 3, nullptr, 1), 3, 3);
    EXPECT_FALSE(f->StackWithinRoadLimit(3, 3));

    // Count mode: at most four units.
    EXPECT_FALSE(f->StackingExceeded(2, 0, 3, 3, true));
    EXPECT_TRUE(f->StackingExceeded(3, 0, 3, 3, true));
}

TEST_F(GameParametersTest, AmphibiousStacking)
{
    f->parameters.maxStacking = 50;
    UnitGroup group;
    group.flags = CarrierAmphibious;
    AppendUnitCopy(group.units, Unit::UnitFromType(Type(ClassINF, MobilityFT, 3, 3, nullptr, 60)));
    group.column = 2;
    group.row = 2;
    EXPECT_FALSE(f->ExceedsAmphibiousStacking(group));
    f.Place(Type(ClassINF, MobilityFT, 3, 3, nullptr, 41), 2, 2);
    EXPECT_TRUE(f->ExceedsAmphibiousStacking(group));
    group.flags = CarrierGlider;
    EXPECT_FALSE(f->ExceedsAmphibiousStacking(group));
    // A group without a hex on the map counts its own units only.
    group.flags = CarrierAmphibious;
    group.column = -1;
    group.row = -1;
    EXPECT_FALSE(f->ExceedsAmphibiousStacking(group));
    group.column = 99;
    AppendUnitCopy(group.units, Unit::UnitFromType(Type(ClassINF, MobilityFT, 3, 3, nullptr, 41)));
    EXPECT_TRUE(f->ExceedsAmphibiousStacking(group));
}

TEST_F(GameParametersTest, BrokenScans)
{
    const int none[] = {0};
    EXPECT_TRUE(f->AllUnitsBroken(0, 0));
    EXPECT_TRUE(f->AllSelectedBroken(0, 0, none, 0));
    OobUnit* t = Type(ClassINF, MobilityFT, 3, 3);
    f.Place(t, 0, 0).status = StatusBroken;
    f.Place(t, 0, 0);
    EXPECT_FALSE(f->AllUnitsBroken(0, 0));
    const int top[] = {1}, bottom[] = {0}, missing[] = {5};
    EXPECT_TRUE(f->AllSelectedBroken(0, 0, top, 1));
    EXPECT_FALSE(f->AllSelectedBroken(0, 0, bottom, 1));
    EXPECT_TRUE(f->AllSelectedBroken(0, 0, missing, 1));
    EXPECT_TRUE(f->AllSelectedBroken(0, 0, bottom, 0));
}

TEST_F(GameParametersTest, ZonesOfControl)
{
    OobUnit* tank = Type(ClassARM, MobilityTRK, 5, 3, enemyDiv);
    const Unit plain = Make(tank);
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        EXPECT_TRUE(f->UnitExertsZoc(plain, d));
    EXPECT_FALSE(f->UnitExertsZoc(Make(tank, StatusBroken), Direction::Up));

    Unit faced = Make(tank, StatusHasFacing);
    faced.facing = Direction::Up;
    EXPECT_TRUE(f->UnitExertsZoc(faced, Direction::UpLeft));
    EXPECT_TRUE(f->UnitExertsZoc(faced, Direction::Up));
    EXPECT_TRUE(f->UnitExertsZoc(faced, Direction::UpRight));
    EXPECT_FALSE(f->UnitExertsZoc(faced, Direction::DownRight));
    EXPECT_FALSE(f->UnitExertsZoc(faced, Direction::Down));
    EXPECT_FALSE(f->UnitExertsZoc(faced, Direction::DownLeft));

    EXPECT_FALSE(f->UnitExertsZoc(Make(Type(ClassHQ, MobilityTRK, 5, 3)), Direction::Up));
    EXPECT_FALSE(f->UnitExertsZoc(Make(Type(ClassSUP, MobilityTRK, 5, 3)), Direction::Up));
    OobUnit* heli = Type(ClassINF, MobilityHEL, 5, 3);
    EXPECT_TRUE(f->UnitExertsZoc(Make(heli), Direction::Up));  // landed riflemen
    EXPECT_FALSE(f->UnitExertsZoc(Make(heli, StatusTravelMode), Direction::Up));

    // An enemy tank below (2, 2), facing Up towards it.
    Unit& below = f.Place(tank, 2, 3);
    EXPECT_TRUE(f->InEnemyZoc(2, 2, 0));
    EXPECT_FALSE(f->InEnemyZoc(2, 2, 1));
    EXPECT_TRUE(f->StackExertsZoc(2, 3, Direction::Up));
    below.status = StatusHasFacing;
    below.facing = Direction::Down;
    EXPECT_FALSE(f->InEnemyZoc(2, 2, 0));
    below.facing = Direction::UpRight;
    EXPECT_TRUE(f->InEnemyZoc(2, 2, 0));

    // Spotted only with spot state 1 exactly; side 0 sees the hex of side 1's tank.
    EXPECT_FALSE(f->InSpottedEnemyZoc(2, 2, 0));
    f->spotState[0].At(2, 3) = 2;
    EXPECT_FALSE(f->InSpottedEnemyZoc(2, 2, 0));
    f->spotState[0].At(2, 3) = 1;
    EXPECT_TRUE(f->InSpottedEnemyZoc(2, 2, 0));
}

}  // namespace
