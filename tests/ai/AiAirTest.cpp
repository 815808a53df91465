/*
 * Checks how the computer player picks an aircraft, picks a target hex and flies the mission.
 * Tests set up a small map, script the random draws, call AiChooseAirMission and pass its hex on
 * to AiRunAirMission; the chosen aircraft stays in the battle's airUnit between the two calls.
 * Some tests call the inner steps directly to pin down one rule each. Expected places in the air
 * unit list count from 1, with 0 for no unit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ai/GameAiAir.h"
#include "model/HexMap.h"
#include "model/Oob.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"
#include "tests/rules/ScriptedRandom.h"

using ::testing::StartsWith;

namespace {

// The Russians (side 0) fly against the Axis (side 1) on a 6 x 6 map.
class AiAirTest : public ModelGlobalsTest {
protected:
    // Side 0 is to move in every test, so `ru` units are the ones that may fly and `de` units are
    // the targets.
    AiAirTest() : f(6, 6)
    {
        ru = f.Organization(100, FixtureRussian, LevelD);
        de = f.Organization(200, FixtureGerman, LevelD);
        bomber = f.UnitType(101, ru, ClassBO, MobilityAIR, 3);
        bomber->morale = 4;
        bomber->softAttack = 4;
        recon = f.UnitType(102, ru, ClassRA, MobilityAIR, 2);
        recon->morale = 4;
        enemyBomber = f.UnitType(201, de, ClassBO, MobilityAIR, 3);
        enemyInf = f.UnitType(202, de, ClassINF, MobilityFT, 10);
        enemyInf->morale = 4;
        // Infantry class with helicopter mobility: it is airborne only in travel mode, which the
        // strike test uses to place both a flying and a landed one.
        enemyHeli = f.UnitType(203, de, ClassINF, MobilityHEL, 4);
        f->turnState.sideToMove = 0;
        f->parameters.fireLossLow = 0;
        f->parameters.fireLossHigh = 0;
    }

    std::string Location(int x, int y) { return HexMap::LocationText(x, y).Std(); }

    BattleFixture<GameAiAir> f;
    OobOrganization* ru = nullptr;
    OobOrganization* de = nullptr;
    OobUnit *bomber, *recon, *enemyBomber, *enemyInf, *enemyHeli;
};

// The list holds an enemy aircraft at place 1, a flown one at 2 and the ready one at 3, so 3 is
// the only valid choice.
TEST_F(AiAirTest, OneReadyUnitFliesOnHalfTheDraws)
{
    f.AddAirUnit(enemyBomber);
    f.AddAirUnit(bomber).SetStatus(StatusFlown);  // flown already
    f.AddAirUnit(bomber);
    struct Case {
        double draw;
        int place;
    };
    // The limit is inclusive: 0.5 flies and 0.4999 does not. The function returns false in all
    // three cases, so the result has to be read from airUnit.
    for (const Case c : {Case{0.5, 3}, Case{0.75, 3}, Case{0.4999, 0}}) {
        SCOPED_TRACE(c.draw);
        ScriptedRandom draws({c.draw});
        EXPECT_FALSE(f->ChooseAiAirUnit());
        EXPECT_EQ(f->airUnit, c.place);
    }
    // No ready unit: the draw is still taken, and nothing flies.
    f->airUnits.Tail()->value.strength = 0;
    // This draw would have been high enough, so the 0 below comes from the missing strength.
    ScriptedRandom draws({0.999});
    f->ChooseAiAirUnit();
    EXPECT_EQ(f->airUnit, 0);
}

TEST_F(AiAirTest, ReconAircraftTargetEnemyObjectivesEvenWhenEmpty)
{
    f.AddAirUnit(recon);
    // The enemy objective has no units on it; the second one belongs to the flying side and must
    // be passed over.
    f->objectives.At(4, 1) = ObjectiveCell{10, FixtureGerman};
    f->objectives.At(1, 1) = ObjectiveCell{10, FixtureRussian};
    f.Place(enemyInf, 2, 2);  // an enemy stack without an objective is no recon target
    f->SetHexFlags(2, 2, HexReconSpotted);
    String text;
    Pair hex{-1, -1};
    int place = -1;
    {
        ScriptedRandom draws({0.5});
        f->AiChooseAirMission(text, hex, place);
    }
    EXPECT_EQ(text.Std(), "Air mission" + Location(4, 1));
    EXPECT_EQ(hex, (Pair{4, 1}));
    EXPECT_EQ(place, 1);

    PairList hexes;
    String report;
    // Reset so that the check after the run proves that the run itself reports the hex.
    hex = Pair{-1, -1};
    {
        ScriptedRandom spot({0.9});  // the one enemy hex in sight stays unseen
        EXPECT_EQ(f->AiRunAirMission(report, hex, hexes).Std(), "Air recon mission performed");
    }
    EXPECT_EQ(hex, (Pair{4, 1}));

    // The recon unit loses its strength between choice and flight; the mission is then cancelled
    // without a draw.
    f->airUnits.Head()->value.strength = 0;
    ScriptedRandom none({});
    EXPECT_EQ(f->AiRunAirMission(report, hex, hexes).Std(), "Air recon mission cancelled");
}

// Builds one hex for each reason to be refused, then removes the extra candidates so that the full
// choice can only land on (3, 3).
TEST_F(AiAirTest, StrikeTargetsAreSeenEnemyHexesWithGroundUnits)
{
    f.AddAirUnit(bomber);
    f->airUnit = 1;
    f.Place(enemyInf, 3, 3);
    f->SetHexFlags(3, 3, HexReconSpotted);
    f.Place(enemyHeli, 1, 1).SetStatus(StatusTravelMode);  // flying
    f->SetHexFlags(1, 1, HexReconSpotted);
    f.Place(enemyInf, 4, 4);  // unseen
    int x = 1, y = 1;
    EXPECT_FALSE(f->IsAirTargetHex(x, y, false));
    x = 4, y = 4;
    EXPECT_FALSE(f->IsAirTargetHex(x, y, false));
    f->spotState[0].At(4, 4) = 2;  // contact is enough once the rules allow the strike
    f->SetOptionalRules(RuleIndirectFireByMap);
    EXPECT_TRUE(f->IsAirTargetHex(x, y, false));
    // The rule and the contact level are put back, or (4, 4) would still count as a target in the
    // choice below.
    f->SetOptionalRules(0);
    f->spotState[0].At(4, 4) = 0;

    // A landed helicopter beside the flying one makes the hex a target.
    f.Place(enemyHeli, 1, 1);
    x = 1, y = 1;
    EXPECT_TRUE(f->IsAirTargetHex(x, y, false));
    // Removes both helicopters, as the landed one has just made (1, 1) a valid target.
    f->HexStackCell(1, 1).Clear();

    String text;
    Pair hex{-1, -1};
    int place = 0;
    {
        ScriptedRandom draws({0.5});
        f->AiChooseAirMission(text, hex, place);
    }
    EXPECT_EQ(text.Std(), "Air mission" + Location(3, 3));
    EXPECT_EQ(hex, (Pair{3, 3}));
    EXPECT_EQ(place, 1);

    // A seeded run replaces the script here, so only the start of the report is compared.
    SetRandomSeed(7);
    PairList hexes;
    String report;
    EXPECT_THAT(f->AiRunAirMission(report, hex, hexes).Std(), StartsWith("Target unit: "));
    // The count after one strike is 3, the same number as the bomber's strength.
    EXPECT_EQ(f->airStrikes.At(3, 3), 3);

    // The target position is drawn before the unit is found wanting.
    f->airUnits.Head()->value.strength = 0;
    ScriptedRandom one({0.0});
    EXPECT_EQ(f->AiRunAirMission(report, hex, hexes).Std(), "Air strike mission cancelled");
}

TEST_F(AiAirTest, NoMissionLeavesTheOutsAlone)
{
    f.AddAirUnit(bomber);
    f.Place(enemyInf, 3, 3);  // unseen: no target
    String text("old");
    Pair hex{7, 7};
    int place = 9;
    {
        ScriptedRandom draws({0.5});
        f->AiChooseAirMission(text, hex, place);
    }
    EXPECT_EQ(text.Std(), "");
    // A unit picked before the target search is dropped again when no target turns up.
    EXPECT_EQ(f->airUnit, 0);
    EXPECT_EQ(place, 0);  // the choice was made, but it found no target
    {
        f->visibility = 1;  // weather: not even the air unit is drawn
        // The empty script goes with a path that draws nothing: place keeps its 9, while the text
        // is cleared and the hex becomes (-1, -1).
        ScriptedRandom none({});
        place = 9;
        f->AiChooseAirMission(text, hex, place);
        EXPECT_EQ(text.Std(), "");
        EXPECT_EQ(place, 9);
        EXPECT_EQ(hex, (Pair{-1, -1}));
    }
    // Running without a chosen target flies nothing, not even at the last air unit.
    PairList hexes;
    String report("old");
    ScriptedRandom none({});
    EXPECT_EQ(f->AiRunAirMission(report, hex, hexes).Std(), "");
    // Status 0 shows that the bomber has not been used up.
    EXPECT_EQ(f->airUnits.Head()->value.status, 0u);
}

TEST_F(AiAirTest, TargetPositionIsUniformOverTheStack)
{
    f->airTarget = Pair{2, 2};
    struct Case {
        int units;
        double draw;
        int position;
    };
    // With 3 units, a draw of 0.5 gives 1.5, cut to 1, plus 1 is position 2; 0.999 gives 2.997 and
    // so position 3. An empty stack still yields 1.
    const Case cases[] = {{0, 0.7, 1}, {3, 0.0, 1}, {3, 0.5, 2}, {3, 0.999, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " units, draw " << c.draw);
        // The stack carries over from case to case, so it is emptied before the units are placed.
        f->HexStackCell(2, 2).Clear();
        for (int i = 0; i < c.units; ++i) f.Place(enemyInf, 2, 2);
        ScriptedRandom draws({c.draw});
        EXPECT_EQ(f->RandomTargetPosition(), c.position);
    }
}

}  // namespace
