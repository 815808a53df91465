/*
 * Checks how units of the side that is not moving react with fire, on the ground and against
 * aircraft. A selection call looks for a firing hex and records it in the battle; a report call
 * then carries out the fire and clears that record, so selection has to come first. Chance is
 * scripted: the listed draws replace random numbers while a ScriptedRandom is alive, and an empty
 * list marks calls that should need none. The last test hides all units to reach a reaction
 * without a target.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Oob.h"
#include "rules/GameFireCommand.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"
#include "tests/rules/ScriptedRandom.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// The Russians (side 0) move; Axis units react. Unphased play: either side fires.
class ReactionFireTest : public ModelGlobalsTest {
public:
    ReactionFireTest() : f(8, 8)
    {
        for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveCost[TerrainClear][m] = 2;
        ru = f.Organization(100, FixtureRussian, LevelD);
        de = f.Organization(200, FixtureGerman, LevelD);
        rifle = Type(101, ru, ClassINF, MobilityFT);
        enemyRifle = Type(201, de, ClassINF, MobilityFT);
        enemyRifle->softAttack = 4;
        enemyRifle->softRange = 6;
        f->turnState.sideToMove = 0;
        f->parameters.fireLossLow = 0;
        f->parameters.fireLossHigh = 0;
    }

    OobUnit* Type(int id, OobOrganization* org, int unitClass, int mobility)
    {
        OobUnit* t = f.UnitType(id, org, unitClass, mobility, 10, LevelB);
        t->speed = 10;
        t->morale = 4;
        return t;
    }

    // The moving side's units at (2, 2), seen by the Axis.
    Unit& Target()
    {
        Unit& u = f.Place(rifle, 2, 2);
        // The index of spotState is the side that sees, here the Axis. An unspotted hex draws no
        // reaction.
        f->spotState[1].At(2, 2) = 1;
        return u;
    }

    BattleFixture<GameFireCommand> f;
    OobOrganization* ru = nullptr;
    OobOrganization* de = nullptr;
    OobUnit* rifle = nullptr;
    OobUnit* enemyRifle = nullptr;
};

// A refusal before the draw leaves ReactionCount as it was, whereas a failed draw sets it back to
// 1, as the next test shows.
TEST_F(ReactionFireTest, NoReactionAgainstAnUnseenOrEmptyHex)
{
    // Visibility 2: the rifle 4 hexes away may fire but sees nothing.
    f->visibility = 2;
    f.Place(rifle, 2, 2);
    f.Place(enemyRifle, 2, 6);
    ScriptedRandom draws({});
    f->ReactionCount = 2;
    EXPECT_FALSE(f->SelectReactionFire(2, 2, false));  // not spotted by the Axis
    EXPECT_FALSE(f->HasFiringHex());
    EXPECT_EQ(f->ReactionCount, 2);
    // The last unit is gone: an empty hex is not spotted either, so the count
    // of reactions against it stays.
    f->HexStackCell(2, 2).Clear();
    f->spotState[1].At(2, 2) = 1;
    f->ReactionCount = 3;
    EXPECT_FALSE(f->SelectReactionFire(2, 2, false));
    EXPECT_EQ(f->ReactionCount, 3);
    EXPECT_FALSE(f->SelectReactionFire(8, 2, false));
}

// The chance is 1 / (count * (distance + 1)). For the third reaction at distance 1 that is 1 / (3
// * 2) = 0.167, so a draw of 0.16 reacts and 0.17 does not. A success raises the count by one.
TEST_F(ReactionFireTest, AcceptanceFallsWithDistanceAndWithEachReaction)
{
    Target();
    struct Case {
        int x, y;           // the only reacting hex
        int countBefore;    // reaction count
        double draw;
        bool reacts;
    };
    const Case cases[] = {
        {2, 1, 1, 0.49, true},  {2, 1, 1, 0.51, false},  // adjacent: 1 / 2
        {2, 1, 2, 0.24, true},  {2, 1, 2, 0.26, false},  // second reaction: 1 / 4
        {2, 1, 3, 0.16, true},  {2, 1, 3, 0.17, false},  // third: 1 / 6
        {2, 6, 1, 0.19, true},  {2, 6, 1, 0.21, false},  // distance 4: 1 / 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " count " << c.countBefore << " draw " << c.draw);
        // Emptying both possible firing hexes makes the unit placed next the only one that can
        // react; the target stays for all rows.
        f->HexStackCell(2, 1).Clear();
        f->HexStackCell(2, 6).Clear();
        f.Place(enemyRifle, c.x, c.y);
        // Hides the firer again, since a reaction in an earlier row marked its hex as seen by the
        // Russians.
        f->spotState[0].At(c.x, c.y) = 0;
        f->ReactionCount = c.countBefore;
        ScriptedRandom draws({c.draw});
        EXPECT_EQ(f->SelectReactionFire(2, 2, false), c.reacts);
        EXPECT_EQ(f->HasFiringHex(), c.reacts);
        EXPECT_EQ(f->ReactionCount, c.reacts ? c.countBefore + 1 : 1);
        if (c.reacts) {
            EXPECT_EQ(f->ReactingHex, (Pair{c.x, c.y}));
            EXPECT_EQ(f->ReactionTargetPosition, 1);
            EXPECT_EQ(f->spotState[0].At(c.x, c.y), 1);  // seen firing
        }
    }
}

TEST_F(ReactionFireTest, NoReactionInPhasedPlay)
{
    Target();
    f.Place(enemyRifle, 2, 1);
    f->SetOptionalRules(RuleManualDefensiveFire);
    f->turnState.phase = OffensiveFirePhase;
    ScriptedRandom draws({});
    EXPECT_FALSE(f->SelectReactionFire(2, 2, false));
}

// The last argument says that the fire being answered is indirect, and then only adjacent units
// may react: the gun at distance 2 is refused with true and accepted with false.
TEST_F(ReactionFireTest, WhoMayReact)
{
    Target();
    OobUnit* ship = Type(202, de, ClassDES, MobilityNAV);
    ship->softAttack = 4;
    ship->softRange = 6;
    OobUnit* gun = Type(203, de, ClassART, MobilityFT);
    gun->flags = OobFlagIndirectFire;
    gun->softAttack = 4;
    gun->softRange = 6;
    f->SetHexFlags(2, 2, HexReconSpotted);  // seen for indirect fire
    {
        f.Place(ship, 2, 1);
        ScriptedRandom draws({});
        EXPECT_FALSE(f->SelectReactionFire(2, 2, false));  // naval units never react
        f->HexStackCell(2, 1).Clear();
    }
    f.Place(gun, 2, 4);
    {
        ScriptedRandom draws({});
        EXPECT_FALSE(f->SelectReactionFire(2, 2, true));  // indirect fire: adjacent only
    }
    {
        ScriptedRandom draws({0.0});
        EXPECT_TRUE(f->SelectReactionFire(2, 2, false));
    }
}

// The result is a stack position, and d receives the target's place inside the hex. Results of 2
// and 3 show that a preference, and not mere stack order, decides.
TEST_F(ReactionFireTest, TargetPreferences)
{
    Unit& fit = Target();
    Unit& attacking = f.Place(rifle, 2, 2);
    attacking.phaseFlags |= PhaseAttacking;
    const Unit& firer = f.Place(enemyRifle, 2, 1);
    Direction d;
    EXPECT_EQ(f->PickTargetUnit(firer, 2, 1, 2, 2, d), 2);  // "Attacking" first
    attacking.phaseFlags = 0;
    fit.SetStatus(StatusDisrupted);
    EXPECT_EQ(f->PickTargetUnit(firer, 2, 1, 2, 2, d), 2);  // then fit units
    EXPECT_EQ(d, attacking.position);
    // Armour prefers hard targets.
    OobUnit* tankType = Type(102, ru, ClassARM, MobilityPM);
    tankType->defence = 10;
    f.Place(tankType, 2, 2);
    OobUnit* enemyTank = Type(204, de, ClassARM, MobilityPM);
    enemyTank->hardAttack = 6;
    enemyTank->softAttack = 4;
    enemyTank->hardRange = 6;
    enemyTank->softRange = 6;
    const Unit& panzer = f.Place(enemyTank, 3, 2);
    // Secures the premise: if the tank were not a hard target here, a result of 3 would not prove
    // the preference.
    ASSERT_TRUE(f->IsHardTarget(f->HexStackCell(2, 2).Tail()->value, 2, 2));
    EXPECT_EQ(f->PickTargetUnit(panzer, 3, 2, 2, 2, d), 3);
}

// A reaction is used up by its report: the firing hex is cleared, a second report is empty and the
// firer carries StatusFired.
TEST_F(ReactionFireTest, ReactionReport)
{
    Target();
    Unit& firer = f.Place(enemyRifle, 2, 1);
    {
        ScriptedRandom draws({0.0});
        ASSERT_TRUE(f->SelectReactionFire(2, 2, false));
    }
    String report;
    {
        ScriptedRandom draws({0.0, 0.0, 0.0, 0.0});  // loss (2), fatigue, effect
        report = f->ReactionFireReport();
    }
    EXPECT_THAT(report.Std(), StartsWith("Firing unit: " + f->DualViewUnitName(firer, 2, 1).Std() + "\n"));
    EXPECT_THAT(report.Std(), HasSubstr("Target unit: "));
    EXPECT_FALSE(f->HasFiringHex());
    EXPECT_EQ(f->ReactionFireReport().Std(), "");
    EXPECT_TRUE(firer.HasStatus(StatusFired));
}

// The flak reaches distances 1 to 3, and the calls try 0, 5 and 1. Unlike ground reaction, this
// selection takes no draw; only the report does.
TEST_F(ReactionFireTest, AntiAircraftFire)
{
    OobUnit* flak = Type(205, de, ClassAA, MobilityFT);
    flak->aaAttack = 4;
    flak->aaRange = 3;
    flak->aaMinRange = 1;
    OobUnit* heavyFlak = Type(206, de, ClassHAA, MobilityFT);
    heavyFlak->aaAttack = 4;
    heavyFlak->aaRange = 3;
    OobUnit* bomberType = Type(103, ru, ClassBO, MobilityAIR);
    Unit& bomber = f.AddAirUnit(bomberType);
    f.Place(flak, 2, 1);
    {
        ScriptedRandom none({});
        EXPECT_FALSE(f->SelectAntiAircraftFire(2, 1, false));  // below the minimum range
        EXPECT_FALSE(f->SelectAntiAircraftFire(2, 6, false));  // beyond the range
        EXPECT_FALSE(f->SelectAntiAircraftFire(2, 2, true));   // heavy aircraft: HAA only
        EXPECT_TRUE(f->SelectAntiAircraftFire(2, 2, false));
    }
    String report;
    {
        ScriptedRandom draws({0.0, 0.0, 0.0, 0.0, 0.0});  // loss (2), fatigue, rounding, effect
        report = f->AntiAircraftReport(bomber);
    }
    EXPECT_THAT(report.Std(), StartsWith("Firing unit: "));
    EXPECT_FALSE(f->HasFiringHex());
    {
        ScriptedRandom draws({});
        // A gun that has fired is barred until the flags are reset. The reset is given the target
        // hex (2, 2), not the gun's own (2, 1).
        EXPECT_FALSE(f->SelectAntiAircraftFire(2, 2, false));  // fired this phase
        f->ResetAntiAircraftFlags(2, 2);
        EXPECT_TRUE(f->SelectAntiAircraftFire(2, 2, false));
    }
    f.Place(heavyFlak, 3, 3);
    ScriptedRandom draws({});
    EXPECT_TRUE(f->SelectAntiAircraftFire(2, 2, true));
    // The new selection replaces the one still standing from above and passes over the light flak,
    // which may not engage heavy aircraft.
    EXPECT_EQ(f->ReactingHex, (Pair{3, 3}));
}

}  // namespace

namespace {

// The units of every hex hidden from the other side, as under fog of war.
class HiddenUnitsBattle : public GameFireCommand {
public:
    // Only the answer to this query changes; the stacks still hold the units placed in them.
    bool HexHasUnits(int, int) const override { return false; }
};

class HiddenReactionTest : public ModelGlobalsTest {
public:
    BattleFixture<HiddenUnitsBattle> f{8, 8};
};

// An accepted draw can still come to nothing. The gun may fire at (2, 2), but it has only a soft
// attack and finds no target in the tank, so no firing hex is kept.
TEST_F(HiddenReactionTest, AReactionWithoutATargetLeavesNoFiringHex)
{
    // Artillery may fire into the hidden hex, but has nothing against its tank.
    for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveCost[TerrainClear][m] = 2;
    OobOrganization* ru = f.Organization(100, FixtureRussian, LevelD);
    OobOrganization* de = f.Organization(200, FixtureGerman, LevelD);
    OobUnit* tank = f.UnitType(101, ru, ClassARM, MobilityPM, 3, LevelB);
    OobUnit* gun = f.UnitType(201, de, ClassART, MobilityFT, 4, LevelB);
    gun->flags = OobFlagIndirectFire;
    gun->softAttack = 4;
    gun->softRange = 6;
    f.Place(tank, 2, 2);
    f.Place(gun, 2, 4);
    f->spotState[1].At(2, 2) = 1;
    f->SetHexFlags(2, 2, HexReconSpotted);
    // Starts above 1 so that the return to 1 can be seen. At distance 2 the chance is 1 / (2 * 3),
    // which a draw of 0.0 meets.
    f->ReactionCount = 2;
    ScriptedRandom draws({0.0});
    EXPECT_FALSE(f->SelectReactionFire(2, 2, false));
    EXPECT_FALSE(f->HasFiringHex());
    EXPECT_EQ(f->ReactionCount, 1);
}

}  // namespace
