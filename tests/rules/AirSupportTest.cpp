/*
 * Checks air missions from the question whether an aircraft is available, through the choice of a
 * target hex, to the strike, the reconnaissance or the anti-aircraft fire that follows. A check
 * answers yes or no and leaves its reason in the global AirErrorText, while the command calls
 * return that reason as text, empty when nothing stands in the way. The check on a strike may also
 * move the target hex, so coordinates are passed as variables and handed on to the strike. Random
 * numbers come from ScriptedRandom objects, and the fixture sets the loss limits to 0 so that most
 * strikes leave strengths alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include <functional>
#include <string>

#include "model/Oob.h"
#include "model/Sides.h"
#include "rules/GameFireCommand.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"
#include "tests/rules/ScriptedRandom.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Russians (side 0) fly against the Axis (side 1) on a 6 x 6 map.
class AirSupportTest : public ModelGlobalsTest {
public:
    // Both bombers have strength 3 and morale 4, which the expected hex counts, spotting chances
    // and plane losses depend on.
    AirSupportTest() : f(6, 6)
    {
        ru = f.Organization(100, FixtureRussian, LevelD);
        de = f.Organization(200, FixtureGerman, LevelD);
        bomberType = f.UnitType(101, ru, ClassBO, MobilityAIR, 3);
        bomberType->morale = 4;
        bomberType->hardAttack = 4;
        bomberType->softAttack = 4;
        bomberType->hardRange = 0;
        bomberType->softRange = 0;
        carpetType = f.UnitType(102, ru, ClassHBO, MobilityAIR, 3);
        carpetType->morale = 4;
        carpetType->softAttack = 4;
        carpetType->softRange = 0;
        enemyInf = f.UnitType(201, de, ClassINF, MobilityFT, 10);
        enemyInf->morale = 4;
        ownInf = f.UnitType(103, ru, ClassINF, MobilityFT, 10);
        f->turnState.sideToMove = 0;
        // No loss whatever the fire value: every strike below draws exactly
        // loss (2), fatigue (1) and effect (1) for a men target.
        f->parameters.fireLossLow = 0;
        f->parameters.fireLossHigh = 0;
    }

    // Public for the sake of the case lambdas, which take the fixture by reference to its base
    // class. The arrow reaches the game under test, the dot the helpers that fill it.
    BattleFixture<GameFireCommand> f;
    OobOrganization* ru = nullptr;
    OobOrganization* de = nullptr;
    OobUnit* bomberType = nullptr;
    OobUnit* carpetType = nullptr;
    OobUnit* enemyInf = nullptr;
    OobUnit* ownInf = nullptr;
};

// An empty text stands for a mission that is allowed, so a single column gives both the expected
// answer and the expected message.
TEST_F(AirSupportTest, AvailabilityRefusals)
{
    struct Case {
        const char* name;
        std::function<void(AirSupportTest&)> setup;
        bool singleUseOnly;
        const char* text;
    };
    const Case cases[] = {
        {"ready", [](AirSupportTest&) {}, false, ""},
        {"visibility 1, even in the fire phase",
         [](AirSupportTest& t) {
             // The phase is made right for an air strike, so that the weather is the only thing
             // left to refuse it.
             t.f->visibility = 1;
             t.f->SetOptionalRules(RuleManualDefensiveFire);
             t.f->turnState.phase = OffensiveFirePhase;
         },
         false, "Weather prevents air support"},
        {"phased, movement phase",
         [](AirSupportTest& t) { t.f->SetOptionalRules(RuleManualDefensiveFire); }, false,
         "Can only call air strike in Offensive Fire Phase"},
        {"phased, offensive fire phase",
         [](AirSupportTest& t) {
             t.f->SetOptionalRules(RuleManualDefensiveFire);
             t.f->turnState.phase = OffensiveFirePhase;
         },
         false, ""},
        {"flown", [](AirSupportTest& t) { t.f->airUnits.Head()->value.SetStatus(StatusFlown); }, false,
         "No air units are currently available"},
        {"grounded", [](AirSupportTest& t) { t.f->airUnits.Head()->value.SetStatus(StatusOutOfSupply); }, false,
         "No air units are currently available"},
        {"strength 0", [](AirSupportTest& t) { t.f->airUnits.Head()->value.strength = 0; }, false,
         "No air units are currently available"},
        {"other side's turn", [](AirSupportTest& t) { t.f->turnState.sideToMove = 1; }, false,
         "No air units are currently available"},
        {"single use asked", [](AirSupportTest&) {}, true, "No air units are currently available"},
        {"single use offered", [](AirSupportTest& t) { t.bomberType->flags |= OobFlagSingleUse; }, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetModelGlobals();
        BattleFixture<GameFireCommand>& b = f;
        // The setups change the unit, its type and the turn, so all of them are rebuilt for each
        // case.
        b->airUnits.Clear();
        b->visibility = 5;
        b->SetOptionalRules(0);
        b->turnState.phase = MovementPhase;
        b->turnState.sideToMove = 0;
        bomberType->flags = 0;
        f.AddAirUnit(bomberType);
        // Must follow AddAirUnit, because several setups reach for the head of the air unit list.
        // The single use flag is set on the type after the unit exists and still counts, so it is
        // read from the type at the time of the check.
        c.setup(*this);
        // The text is a global pointer; clearing it keeps the message of an earlier case from
        // being taken for this one's.
        AirErrorText = nullptr;
        EXPECT_EQ(b->CheckAirSupport(c.singleUseOnly), c.text[0] == '\0');
        // The mission command has no parameter for single use aircraft, so its text is compared
        // only for ordinary requests.
        if (!c.singleUseOnly) {
            String result;
            EXPECT_EQ(b->AirMissionCommand(result).Std(), c.text);
        }
    }
}

TEST_F(AirSupportTest, DayAndNightFlying)
{
    struct Case {
        bool nightFlag;
        int hour;
        bool nightRule;
        bool flies;
    };
    // Ordinary aircraft fly by day only, with or without the rule. Night flyers are kept to the
    // night unless the rule is on, which opens the day to them as well.
    const Case cases[] = {
        {false, 12, false, true},  {true, 12, false, false}, {true, 12, true, true},
        {false, 22, false, false}, {true, 22, false, true},  {false, 22, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "night " << c.nightFlag << " hour " << c.hour << " rule " << c.nightRule);
        bomberType->flags = c.nightFlag ? OobFlagNightFlying : 0;
        f->turnState.date.hour = c.hour;
        SetNightAirRule(c.nightRule);
        EXPECT_EQ(f->CanFlyNow(*bomberType), c.flies);
    }
}

// Each case starts from a strike that would be allowed and spoils or relaxes one thing. The air
// number counts from 1, with 0 standing for the last unit.
TEST_F(AirSupportTest, StrikeRefusals)
{
    struct Case {
        const char* name;
        std::function<void(AirSupportTest&)> setup;
        int airNumber;
        const char* text;
    };
    const Case cases[] = {
        {"allowed", [](AirSupportTest&) {}, 1, ""},
        {"0 names the last air unit", [](AirSupportTest&) {}, 0, ""},
        {"no such air unit", [](AirSupportTest&) {}, 5, "No air units are currently available"},
        {"negative number", [](AirSupportTest&) {}, -1, "No air units are currently available"},
        {"night", [](AirSupportTest& t) { t.f->turnState.date.hour = 22; }, 1,
         "Air unit cannot fly under given day/night conditions"},
        {"unspotted", [](AirSupportTest& t) { t.f->ClearHexFlags(3, 3, HexReconSpotted); }, 1,
         "Cannot call air strike on unspotted unit"},
        {"unspotted, strikes by the map",
         [](AirSupportTest& t) {
             t.f->ClearHexFlags(3, 3, HexReconSpotted);
             t.f->SetOptionalRules(RuleIndirectFireByMap);
         },
         1, ""},
        {"own units",
         [](AirSupportTest& t) {
             t.f->HexStackCell(3, 3).Clear();
             t.f.Place(t.ownInf, 3, 3);
         },
         1, "Cannot call air strike on own units"},
        {"below the hex limit",
         [](AirSupportTest& t) {
             t.f->parameters.airStrikeHexLimit = 2;
             t.f->airStrikes.At(3, 3) = 1;
         },
         1, ""},
        {"at the hex limit",
         [](AirSupportTest& t) {
             t.f->parameters.airStrikeHexLimit = 2;
             t.f->airStrikes.At(3, 3) = 2;
         },
         1, "Air strike limit has been exceeded in given hex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetModelGlobals();
        f->airUnits.Clear();
        f->HexStackCell(3, 3).Clear();
        f->SetOptionalRules(0);
        f->turnState.date.hour = 12;
        // A limit of 0 means no limit. A count equal to the limit is refused, so otherwise even
        // the first case, with 0 strikes against 0, would fail.
        f->parameters.airStrikeHexLimit = 0;
        f->airStrikes.At(3, 3) = 0;
        f.AddAirUnit(bomberType);
        f.Place(enemyInf, 3, 3);
        f->SetHexFlags(3, 3, HexReconSpotted);
        c.setup(*this);
        // An ordinary bomber does not drift, so the command needs no random numbers and must leave
        // x and y as they were.
        ScriptedRandom draws({});
        int x = 3, y = 3;
        String result;
        EXPECT_EQ(f->AirStrikeCommand(result, c.airNumber, x, y).Std(), c.text);
        EXPECT_EQ(x, 3);
        EXPECT_EQ(y, 3);
    }
}

// Air number 2 is asked for while one unit exists. The strike has to notice this before it touches
// the hex count or the target.
TEST_F(AirSupportTest, MissingAirUnitChangesNothing)
{
    f.AddAirUnit(bomberType);
    Unit& target = f.Place(enemyInf, 3, 3);
    ScriptedRandom draws({});
    String result;
    EXPECT_EQ(f->ExecuteAirStrike(result, 2, 3, 3, 1).Std(), "No air units are currently available");
    EXPECT_EQ(f->airStrikes.At(3, 3), 0);
    EXPECT_EQ(target.strength, 10);
    EXPECT_EQ(target.fatigue, 0);
}

TEST_F(AirSupportTest, StrikeAddsToTheHexCountUpToTheLimit)
{
    // The limit is compared before a strike and not during it, so a count may pass it: 0 is below
    // 2, the strike adds 3, and the next check refuses.
    f->parameters.airStrikeHexLimit = 2;
    f.AddAirUnit(bomberType);
    f.Place(enemyInf, 3, 3);
    f->SetHexFlags(3, 3, HexReconSpotted);
    int x = 3, y = 3;
    ASSERT_TRUE(f->CheckAirStrike(1, x, y));
    String report;
    {
        ScriptedRandom draws({0.0, 0.0, 0.0, 0.0});
        f->ExecuteAirStrike(report, 1, x, y, 1);
    }
    EXPECT_THAT(report.Std(), StartsWith("Target unit: "));
    EXPECT_THAT(report.Std(), HasSubstr("\n      Fire had no effect\n      Modifier = 0%\n!      Fire = "));
    EXPECT_EQ(f->airStrikes.At(3, 3), 3);  // the 3-plane unit's strength
    EXPECT_FALSE(f->CheckAirStrike(1, x, y));
    EXPECT_STREQ(AirErrorText, "Air strike limit has been exceeded in given hex");
}

TEST_F(AirSupportTest, EmptyTargetPosition)
{
    f.AddAirUnit(bomberType);
    f.Place(enemyInf, 3, 3);
    ScriptedRandom draws({});
    String report;
    // Position 2 in a stack of one and a column off the 6 x 6 map end in the same text, and
    // neither adds to the hex count.
    EXPECT_EQ(f->ExecuteAirStrike(report, 1, 3, 3, 2).Std(), "Air strike target hex is empty or unknown");
    EXPECT_EQ(f->ExecuteAirStrike(report, 1, 9, 3, 1).Std(), "Air strike target hex is empty or unknown");
    EXPECT_EQ(f->airStrikes.At(3, 3), 0);
}

// The hex is over its limit and was never marked as spotted, which would stop an ordinary bomber
// twice over.
TEST_F(AirSupportTest, CarpetBomberIgnoresLimitAndSpottingAndHitsEveryUnit)
{
    f->parameters.airStrikeHexLimit = 1;
    f->airStrikes.At(3, 3) = 5;
    f.AddAirUnit(carpetType);
    f.Place(enemyInf, 3, 3);
    f.Place(enemyInf, 3, 3);
    int x = 3, y = 3;
    {
        ScriptedRandom draws({0.7});  // the first drift draw ends the drift
        EXPECT_TRUE(f->CheckAirStrike(1, x, y));
    }
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
    String report;
    {
        ScriptedRandom draws(std::vector<double>(8, 0.0));  // two units of four draws
        // Position 1 is passed, yet both units in the hex are attacked, which is why the script
        // holds two sets of draws.
        f->ExecuteAirStrike(report, 1, 3, 3, 1);
    }
    const std::string text = report.Std();
    const auto first = text.find("Target unit: ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("Target unit: ", first + 1), std::string::npos);
    // Carpet bombing neither obeys the hex count nor adds to it.
    EXPECT_EQ(f->airStrikes.At(3, 3), 5);
}

TEST_F(AirSupportTest, CarpetBomberDoublesTheLossForTheEffectTestOnly)
{
    // Loss ranges of exactly the fire value: L = F. An effect draw between
    // F / (F + 15) and 2F / (2F + 15) disrupts only under the carpet.
    f->parameters.fireLossLow = 1000;
    f->parameters.fireLossHigh = 1000;
    // Set on the type before the units are placed, since a placed unit starts with its type's
    // strength.
    enemyInf->strength = 1000;
    for (OobUnit* type : {bomberType, carpetType}) {
        SCOPED_TRACE(type == carpetType ? "carpet" : "bomber");
        f->airUnits.Clear();
        f->HexStackCell(3, 3).Clear();
        const Unit& air = f.AddAirUnit(type);
        Unit& target = f.Place(enemyInf, 3, 3);
        const double F = f->FireValue(air, 3, 3, target, 3, 3, 0, true);
        // A positive value keeps the two effect chances apart, and one below 1000 leaves the
        // target alive to be examined.
        ASSERT_GT(F, 0);
        ASSERT_LT(F, 1000);
        // The midpoint between the two chances. For F = 30 they are 30 / 45 = 0.667 and 60 / 75 =
        // 0.8, so r is 0.733: too high for the bomber, low enough for the carpet.
        const double r = (F / (F + 15) + 2 * F / (2 * F + 15)) / 2;
        const bool carpet = type == carpetType;
        std::vector<double> script = {0.5, 0.5, 0.0, r};  // loss, fatigue, effect
        // The morale check is made only after the effect draw has succeeded, so the ordinary
        // bomber's script must not contain it.
        if (carpet) script.push_back(ScriptedRandom::Die(6));  // the morale check fails
        script.push_back(0.0);                                 // the men do not give up
        String report;
        {
            ScriptedRandom draws(script);
            f->ExecuteAirStrike(report, 1, 3, 3, 1);
        }
        EXPECT_EQ(target.strength, 1000 - static_cast<int>(F));  // the loss itself is not doubled
        EXPECT_EQ(target.HasStatus(StatusDisrupted), carpet);
    }
}

TEST_F(AirSupportTest, CarpetBomberDriftsUpToTwoHexes)
{
    f.AddAirUnit(carpetType);
    f.Place(enemyInf, 3, 3);
    struct Case {
        std::vector<double> script;
        int maxDistance;
    };
    // A low draw moves the target hex on by one and a high one stops the drift. After 0.2 and 0.6
    // it has moved once; after 0.2 and 0.1 it has moved twice.
    const Case cases[] = {{{0.2, 0.6}, 1}, {{0.2, 0.1}, 2}};
    for (const Case& c : cases) {
        int x = 3, y = 3;
        ScriptedRandom draws(c.script);
        EXPECT_TRUE(f->CheckAirStrike(1, x, y));
        const int d = HexDistance(3, 3, x, y);
        // Two steps can lead back to the start, so only the single step has a least distance of 1.
        EXPECT_GE(d, c.maxDistance == 1 ? 1 : 0);
        EXPECT_LE(d, c.maxDistance);
    }
}

TEST_F(AirSupportTest, ReconnaissanceNeverLowersASpottedHex)
{
    // Strength 3 and morale 4 over Clear at distance 0: p = 0.5, so a draw
    // below 0.25 spots and one below 0.5 gives contact.
    struct Case {
        int before;
        double draw;
        int after;
        bool listed;
    };
    // State 1 is spotted and 2 is contact, so the smaller number is the better knowledge and 0 is
    // none. A contact result must not replace 1, while a spotting result does replace 2.
    const Case cases[] = {
        {0, 0.1, 1, true}, {0, 0.3, 2, true}, {0, 0.6, 0, false}, {1, 0.3, 1, false}, {2, 0.1, 1, true},
    };
    bomberType->unitClass = ClassRA;
    f.AddAirUnit(bomberType);
    f.Place(enemyInf, 3, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " " << c.draw);
        f->spotState[0].At(3, 3) = c.before;
        // Cleared for each case, because the flag is expected only when the state changes, the
        // same condition that puts the hex on the list.
        f->ClearHexFlags(3, 3, HexReconSpotted);
        PairList hexes;
        {
            ScriptedRandom draws({c.draw});
            f->PerformAirRecon(1, 3, 3, hexes);
        }
        EXPECT_EQ(f->spotState[0].At(3, 3), c.after);
        EXPECT_EQ(hexes.Count(), c.listed ? 1u : 0u);
        EXPECT_EQ(f->TestHexFlag(3, 3, HexReconSpotted), c.listed);
    }
}

TEST_F(AirSupportTest, ReconSpotChanceFallsWithDistanceAndMorale)
{
    bomberType->unitClass = ClassRA;
    Unit& air = f.AddAirUnit(bomberType);
    // Distance 2: p = 0.5 / 2 = 0.25; contact below 0.25, spotted below 0.125.
    {
        ScriptedRandom draws({0.2});
        EXPECT_EQ(f->ReconSpotResult(air, 1, 3, 3, 3), 2);
    }
    // Changing the type is enough to alter the air unit already made from it. With contact now
    // below 0.1, the draw that succeeded above fails.
    bomberType->morale = 1;  // x 0.4: p = 0.1
    {
        ScriptedRandom draws({0.2});
        EXPECT_EQ(f->ReconSpotResult(air, 1, 3, 3, 3), 0);
    }
    air.SetStatus(StatusBroken);  // p = 0
    {
        // Even the lowest draw must fail at a chance of 0, which holds only if a draw has to be
        // strictly below the chance.
        ScriptedRandom draws({0.0});
        EXPECT_EQ(f->ReconSpotResult(air, 1, 3, 3, 3), 0);
    }
    // A file's terrain modifier at the limit: the hex is surely spotted.
    air.ClearStatus(StatusBroken);
    f->parameters.terrainCombat[f->HexTerrain(3, 3)] = INT32_MAX;
    {
        // Spotting needs a draw below half the chance, so 0.99 succeeds only if the huge modifier
        // neither wraps round nor is cut to 1 before the halving.
        ScriptedRandom draws({0.99});
        EXPECT_EQ(f->ReconSpotResult(air, 1, 3, 3, 3), 1);
    }
}

TEST_F(AirSupportTest, AntiAircraftFireOnAnAirUnit)
{
    OobUnit* aaType = f.UnitType(202, de, ClassAA, MobilityMOT, 10);
    aaType->aaAttack = 10;
    aaType->aaRange = 3;
    aaType->morale = 4;
    Unit& air = f.AddAirUnit(bomberType);
    Unit& gun = f.Place(aaType, 2, 2);
    // The whole range at 1000 per mille: the loss is the fire value itself.
    f->parameters.fireLossLow = 1000;
    f->parameters.fireLossHigh = 1000;
    // Worked out before the shot, while the air unit still has its 3 planes.
    const std::int32_t F = f->AntiAircraftFireValue(gun, 2, 2, air, 2, 2);
    ASSERT_GE(F, 30);  // enough to destroy 3 planes
    String report;
    {
        ScriptedRandom draws({0.5, 0.5, 0.0, 0.99, 0.99});  // loss 2, fatigue, rounding, effect
        f->AntiAircraftFireOnAirUnit(report, 2, 2, 2, 2, 1, air);
    }
    EXPECT_THAT(report.Std(), HasSubstr("      Loss of 3 "));
    EXPECT_THAT(report.Std(), HasSubstr("*** Target unit eliminated ***"));
    // The unit stays readable at strength 0, the state in which the availability check no longer
    // offers it.
    EXPECT_EQ(air.strength, 0);
    // Firing leaves a mark on the gun for the phase, besides the damage to the aircraft.
    EXPECT_TRUE(gun.phaseFlags & PhaseFiredAtAircraft);
}

}  // namespace
