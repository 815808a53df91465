/*
 * Checks what happens to moving ground units and aircraft when enemy fighters, missile sites,
 * deception units or mines get at them. The tests drive the fire rules through one fixture, in
 * which side 0 normally moves and side 1 owns the fighter and the deception unit. Chance is
 * replaced by ScriptedRandom objects set up around the calls under test, so each script spells out
 * the numbers a rule takes and their order. Interdiction and deception work in two steps: a roll
 * raises a pending flag, then a report or apply call acts on it and lowers it again.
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

// The Russians (side 0) move; the Axis (side 1) interdicts and intercepts.
class AirEventsTest : public ModelGlobalsTest {
public:
    // The worked numbers in the tests rest on the values set here, above all men of strength 10
    // and morale 4 and a maximum stacking of 1600. Changing one of them shifts the expected
    // chances and losses.
    AirEventsTest() : f(8, 8)
    {
        ru = f.Organization(100, FixtureRussian, LevelD);
        de = f.Organization(200, FixtureGerman, LevelD);
        inf = f.UnitType(101, ru, ClassINF, MobilityFT, 10, LevelB);
        inf->morale = 4;
        fighter = f.UnitType(201, de, ClassFI, MobilityAIR, 4);
        fighter->morale = 4;
        fighter->softAttack = 2;
        fighter->softRange = 0;
        deception = f.UnitType(202, de, ClassDES, MobilityMOT, 1);
        deception->flags = OobFlagDeception;
        f->turnState.sideToMove = 0;
        f->parameters.maxStacking = 1600;
    }

    // Places a rifle unit and sets it moving. The reference is to the unit inside the hex stack,
    // so a test can change it, or look at it after the rule has run.
    Unit& Travelling(int x, int y)
    {
        Unit& u = f.Place(inf, x, y);
        u.SetStatus(StatusTravelMode);
        return u;
    }

    // The members are public because the case lambdas reach them through an AirEventsTest
    // reference; from a test's derived class, protected members could not be used that way.
    BattleFixture<GameFireCommand> f;
    OobOrganization* ru = nullptr;
    OobOrganization* de = nullptr;
    // A type is shared by the units built from it, so a test that changes its flags or class
    // between cases must put them back.
    OobUnit* inf = nullptr;
    OobUnit* fighter = nullptr;
    OobUnit* deception = nullptr;
};

// Each case takes away one condition for interdiction, and the roll must then say no before it
// asks for a random number.
TEST_F(AirEventsTest, NoInterdictionWithoutDrawing)
{
    struct Case {
        const char* name;
        std::function<void(AirEventsTest&)> setup;
    };
    const Case cases[] = {
        {"night", [](AirEventsTest& t) { t.f->turnState.date.hour = 22; }},
        {"visibility 1", [](AirEventsTest& t) { t.f->visibility = 1; }},
        {"no interdiction value", [](AirEventsTest& t) { t.f->parameters.airInterdiction[1] = 0; }},
        {"only jets", [](AirEventsTest& t) { t.fighter->flags = OobFlagJet; }},
        {"only single use", [](AirEventsTest& t) { t.fighter->flags = OobFlagSingleUse; }},
        {"only recon aircraft", [](AirEventsTest& t) { t.fighter->unitClass = ClassRA; }},
        {"air units of the moving side only", [](AirEventsTest& t) { t.f->turnState.sideToMove = 1; }},
    };
    Travelling(2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to a state in which interdiction is possible: noon, visibility 5, a value of 50 and
        // an ordinary fighter of the side not moving. Otherwise a case could pass on what the one
        // before it left behind.
        f->airUnits.Clear();
        fighter->flags = 0;
        fighter->unitClass = ClassFI;
        f->turnState.date.hour = 12;
        f->turnState.sideToMove = 0;
        f->visibility = 5;
        f->parameters.airInterdiction[1] = 50;
        f.AddAirUnit(fighter);
        // The setup comes last, so that the defaults above do not overwrite its change.
        c.setup(*this);
        ScriptedRandom draws({});
        EXPECT_FALSE(f->RollInterdiction(2, 2));
    }
}

TEST_F(AirEventsTest, InterdictionChance)
{
    // 50 x 10 men / (1600 x 100) = 0.003125, halved at dawn, scaled by the
    // visibility limit under "Low Visibility Air Effects".
    f.AddAirUnit(fighter);
    f->parameters.airInterdiction[1] = 50;
    Travelling(2, 2);
    f.Place(inf, 2, 2);  // not travelling: not counted
    ASSERT_EQ(f->TravellingStackingValue(2, 2), 10);
    struct Case {
        int hour;
        std::uint32_t rules;
        double draw;
        bool hit;
    };
    // The draws sit close to either side of the chance: 0.0031 and 0.0032 around 0.003125 at noon,
    // 0.0015 and 0.0016 around 0.0015625 at hour 4.
    const Case cases[] = {
        {12, 0, 0.0031, true},
        {12, 0, 0.0032, false},
        {4, 0, 0.0015, true},
        {4, 0, 0.0016, false},
        {12, RuleLowVisibilityAirEffects, 0.0031, true},  // visibility 5: 100 per cent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << " " << c.draw);
        f->turnState.date.hour = c.hour;
        f->SetOptionalRules(c.rules);
        ScriptedRandom draws({c.draw});
        EXPECT_EQ(f->RollInterdiction(2, 2), c.hit);
        // A miss has to lower the flag too: the second case starts with it still raised by the
        // first.
        EXPECT_EQ(f->InterdictionPending, c.hit);
    }
    f->visibility = 2;
    f->SetOptionalRules(RuleLowVisibilityAirEffects);
    f->turnState.date.hour = 12;
    const double limit = f->parameters.AirLimitByVisibility(2) * 0.01;
    {
        // One per cent above the reduced chance must miss. If the limit were 50 per cent, the
        // chance would be 0.0015625 and the draw about 0.001578.
        ScriptedRandom draws({0.003125 * limit * 1.01});
        EXPECT_FALSE(f->RollInterdiction(2, 2));
    }
    // A file's terrain modifier at the limit makes the attack sure.
    f->SetOptionalRules(0);
    // The chance has to survive so large a factor: if the product wrapped below zero, the draw of
    // 0.99 would miss.
    f->parameters.terrainCombat[f->HexTerrain(2, 2)] = INT32_MAX;
    ScriptedRandom draws({0.99});
    EXPECT_TRUE(f->RollInterdiction(2, 2));
}

TEST_F(AirEventsTest, InterdictionReportWithoutAnAirUnitIsEmpty)
{
    Travelling(2, 2);
    // Raised by hand, as a successful roll would do. The report must lower it even when it finds
    // no aircraft to attack with, or the event would stay pending.
    f->InterdictionPending = true;
    ScriptedRandom draws({});
    String report;
    EXPECT_EQ(f->InterdictionReport(report, 2, 2).Std(), "");
    EXPECT_FALSE(f->InterdictionPending);
    // An air unit of the moving side never interdicts its own units.
    OobUnit* ownFighter = f.UnitType(102, ru, ClassFI, MobilityAIR, 4);
    f.AddAirUnit(ownFighter);
    f->InterdictionPending = true;
    EXPECT_EQ(f->InterdictionReport(report, 2, 2).Std(), "");
    EXPECT_FALSE(f->InterdictionPending);
}

TEST_F(AirEventsTest, InterdictionReportAttacksATravellingUnit)
{
    f.AddAirUnit(fighter);
    // This resting unit is placed first and so lies on top of the stack; the report has to pass
    // over it to reach the travelling one.
    f.Place(inf, 2, 2);
    Unit& target = Travelling(2, 2);
    // With both loss limits at 0 the strike costs no men whatever its fire value.
    f->parameters.fireLossLow = 0;
    f->parameters.fireLossHigh = 0;
    f->InterdictionPending = true;
    String report;
    {
        ScriptedRandom draws({0.0, 0.0, 0.0, 0.0});  // loss 2, fatigue, effect; no rubble test
        f->InterdictionReport(report, 2, 2);
    }
    EXPECT_FALSE(f->InterdictionPending);
    EXPECT_EQ(report.Std().rfind("Target unit: " + f->DualViewUnitName(target, 2, 2).Std() + "\n", 0), 0u);
    EXPECT_THAT(report.Std(), HasSubstr("      Modifier = 0%\n!      Fire = "));
    // A hex with no unit on the move gives no report.
    target.ClearStatus(StatusTravelMode);
    ScriptedRandom none({});
    EXPECT_EQ(f->InterdictionReport(report, 2, 2).Std(), "");
}

// Aircraft are tried first at 40 per cent, then missiles at 30. A draw of 0.39 settles it with an
// aircraft, while 0.41 and 0.29 fail the first test and pass the second.
TEST_F(AirEventsTest, Interception)
{
    OobUnit* samType = f.UnitType(203, de, ClassAA, MobilityMOT, 1);
    struct Case {
        const char* name;
        int hour;
        bool nightRule;
        bool jet;
        int samX;  // -1: no SAM site
        bool enemyOnSite;
        std::vector<double> script;
        bool intercepted;
        bool byAir;
    };
    // For a jet the 40 per cent becomes 20, so 0.25 misses; under the night air rule it stays 40
    // and the same draw hits. At hour 22 without that rule no aircraft are tried, and the first
    // number goes to the missiles.
    const Case cases[] = {
        {"aircraft", 12, false, false, -1, false, {0.39}, true, true},
        {"aircraft missed, no sites: every hex covered", 12, false, false, -1, false, {0.41, 0.29}, true, false},
        {"SAM missed", 12, false, false, -1, false, {0.41, 0.31}, false, false},
        {"jet halves the aircraft chance", 12, false, true, -1, false, {0.25, 0.5}, false, false},
        {"jet under the night air rule", 12, true, true, -1, false, {0.25}, true, true},
        {"night: SAM only", 22, false, false, -1, false, {0.29}, true, false},
        {"night air rule: aircraft at night", 22, true, false, -1, false, {0.39}, true, true},
        {"site in range", 12, false, false, 4, false, {0.9, 0.29}, true, false},
        {"site out of range", 12, false, false, 7, false, {0.9}, false, false},
        {"overrun site does not count", 12, false, false, 7, true, {0.9, 0.29}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetModelGlobals();
        SetNightAirRule(c.nightRule);
        f->turnState.date.hour = c.hour;
        f->parameters.airInterception[1] = 40;
        f->parameters.samIntercept[1] = 30;
        for (int x = 0; x < 8; ++x) f->HexStackCell(x, 2).Clear();
        // A site left over from the previous case would matter: without sites the missiles cover
        // every hex, with one they reach only its surroundings.
        FillGrid(f->samSites, SideValueCell{});
        if (c.samX >= 0) {
            // Sites at x 4 and x 7 lie two and five hexes from the target. A Russian unit on the
            // site at x 7 puts it out of account, and the side is then treated as having no sites,
            // which covers the target again.
            f->samSites.At(c.samX, 2) = SideValueCell{1, 2};
            if (c.enemyOnSite) f.Place(inf, c.samX, 2);
            else f.Place(samType, c.samX, 2);
        }
        // Starts as true, so the cases that expect false also prove that the call writes it.
        bool byAir = true;
        ScriptedRandom draws(c.script);
        EXPECT_EQ(f->RollAirInterception(byAir, 2, 2, c.jet), c.intercepted);
        EXPECT_EQ(byAir, c.byAir);
    }
}

TEST_F(AirEventsTest, DeceptionDisruption)
{
    f->parameters.deceptionRange[1] = 3;
    f->parameters.deceptionEffect[1] = 40;
    // Deception units are kept in cells of their own, apart from the ordinary hex stacks. This one
    // is two hexes from the target stack, inside the range of 3.
    AppendUnitCopy(f->DeceptionUnitCell(4, 2), Unit::UnitFromType(deception));
    Unit& fit = Travelling(2, 2);
    Unit& broken = Travelling(2, 2);
    broken.SetStatus(StatusBroken);
    Unit& resting = f.Place(inf, 2, 2);
    // Positions count from 1 at the top, and the unit placed first is on top: 1 is fit, 2 is
    // broken, 3 is resting.
    int positions[] = {1, 2, 3};
    {
        // Just under the effect of 40 per cent. The roll only marks the disruption as pending; the
        // units change in the apply call.
        ScriptedRandom draws({0.39});
        EXPECT_TRUE(f->RollDeceptionDisruption(positions, 3, 2, 2));
        EXPECT_TRUE(f->DeceptionDisruptionPending);
    }
    String text;
    EXPECT_EQ(f->ApplyDeceptionDisruption(text, positions, 3, 2, 2).Std(),
              "*** Movement disrupted by Deception Unit ***");
    EXPECT_FALSE(f->DeceptionDisruptionPending);
    EXPECT_TRUE(fit.HasStatus(StatusDisrupted));
    // Movement is taken away by marking the whole allowance as used.
    EXPECT_EQ(fit.usedMovement, f->MovementAllowance(fit));
    EXPECT_FALSE(broken.HasStatus(StatusDisrupted));  // broken units lose their points only
    EXPECT_EQ(broken.usedMovement, f->MovementAllowance(broken));
    EXPECT_FALSE(resting.HasStatus(StatusDisrupted));
    EXPECT_EQ(resting.usedMovement, 0);

    ScriptedRandom none({});
    int restingOnly[] = {3};
    EXPECT_FALSE(f->RollDeceptionDisruption(restingOnly, 1, 2, 2));  // nobody travels
    // Three units stand here, so 7 is beyond the stack. It spoils the whole selection, although
    // position 1 names a real unit.
    int beyond[] = {1, 7};
    EXPECT_FALSE(f->RollDeceptionDisruption(beyond, 2, 2, 2));  // a position that names no unit
    EXPECT_FALSE(f->RollDeceptionDisruption(positions, 3, 6, 6));  // an empty hex has no side
    Travelling(7, 7);
    int top[] = {1};
    EXPECT_FALSE(f->RollDeceptionDisruption(top, 1, 7, 7));  // out of range
}

TEST_F(AirEventsTest, MinesThenChemicalsOnTheSurvivors)
{
    // Loss ranges of exactly the value: a mine attack of level 4 on men of
    // strength s loses s x 4 x 2 / 10 points.
    f->parameters.fireLossLow = 1000;
    f->parameters.fireLossHigh = 1000;
    Unit& a = f.Place(inf, 3, 3);
    a.strength = 10;
    OobUnit* other = f.UnitType(102, ru, ClassINF, MobilityFT, 50, LevelB, "Second Rifles");
    other->morale = 4;
    Unit& b = f.Place(other, 3, 3);
    // The names are fetched while both units are in the stack, because the attack takes A out of
    // it.
    const std::string nameA = f->DualViewUnitName(a, 3, 3).Std();
    const std::string nameB = f->DualViewUnitName(b, 3, 3).Std();
    f->SetHexFlags(3, 3, HexMines2 | HexChemicals);
    // The report reads the array and the count as the selection and writes the survivors back into
    // them.
    int positions[] = {1, 2};
    int n = 2;
    ASSERT_TRUE(f->CanMinesAttack(positions, n, 3, 3));
    String report;
    {
        ScriptedRandom draws({
            // A: loss 8 (2 draws), fatigue, effect fails, 10 - 8 <= 0.5 x 10: all lost
            0.5, 0.5, 0.0, 0.99, 0.5,
            // B: loss 40, fatigue, effect fails, 50 - 40 > 5: keeps 10
            0.5, 0.5, 0.0, 0.99, 0.5,
            // chemicals on B (morale 4: x 2): loss 4, fatigue, effect fails, keeps 6
            0.5, 0.5, 0.0, 0.99, 0.5,
        });
        f->MineAttackReport(report, positions, n, 3, 3);
    }
    const std::string text = report.Std();
    EXPECT_THAT(text, StartsWith("Attack against units in minefield\n" + nameA + "\n"));
    EXPECT_THAT(text, HasSubstr("*** Target unit eliminated ***"));
    EXPECT_THAT(text, HasSubstr(nameB + "\n"));
    const auto chemical = text.find("Chemical attack against units\n");
    ASSERT_NE(chemical, std::string::npos);
    EXPECT_EQ(text.find(nameA, chemical), std::string::npos);  // the eliminated unit is not attacked again
    EXPECT_NE(text.find(nameB, chemical), std::string::npos);
    // The selection now names B alone, at its new place on top.
    ASSERT_EQ(n, 1);
    EXPECT_EQ(positions[0], 1);
    ASSERT_EQ(f->HexStackCell(3, 3).Count(), 1u);
    // The chemicals work on what the mines left: 50 - 40 = 10, then 10 - 4 = 6.
    EXPECT_EQ(f->HexStackCell(3, 3).Head()->value.strength, 6);
    EXPECT_EQ(f->eliminatedUnits.Count(), 1u);
}

TEST_F(AirEventsTest, MineDensityAndVulnerability)
{
    f->parameters.fireLossLow = 0;
    f->parameters.fireLossHigh = 0;
    OobUnit* sapper = f.UnitType(104, ru, ClassENG, MobilityFT, 10);
    // Units that clear mines are not attacked by them. A selection can be attacked as soon as it
    // holds one other unit.
    sapper->flags = OobFlagMineClear;
    f.Place(sapper, 3, 3);
    Unit& rifle = f.Place(inf, 3, 3);
    int sapperOnly[] = {1};
    int both[] = {1, 2};
    EXPECT_FALSE(f->CanMinesAttack(both, 2, 3, 3));  // no mines yet
    f->SetHexFlags(3, 3, HexMines3);
    EXPECT_FALSE(f->CanMinesAttack(sapperOnly, 1, 3, 3));
    EXPECT_TRUE(f->CanMinesAttack(both, 2, 3, 3));
    EXPECT_FALSE(f->CanMinesAttack(both, 0, 3, 3));
    int n = 2;
    String report;
    {
        ScriptedRandom draws({0.0, 0.0, 0.0, 0.0});  // the rifle only: loss 2, fatigue, effect
        f->MineAttackReport(report, both, n, 3, 3);
    }
    EXPECT_THAT(report.Std(), HasSubstr("\n      No effect\n"));
    // The selection is unchanged, since the sapper was not attacked and the rifles lost nothing.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(rifle.strength, 10);
}

TEST_F(AirEventsTest, OnlyTheFirstSetMineDensityCounts)
{
    // Loss ranges of exactly the value: men of strength 100 lose 40 points to
    // mines of level 2, 80 to level 4 and all of them to level 6.
    f->parameters.fireLossLow = 1000;
    f->parameters.fireLossHigh = 1000;
    struct Case {
        std::uint32_t flags;
        int left;
    };
    // If the levels added up, mines 1 and 2 together would make level 6 and wipe the unit out; 60
    // men left shows that level 2 alone was used.
    const Case cases[] = {
        {HexMines1 | HexMines3, 60},
        {HexMines1 | HexMines2, 60},
        {HexMines1 | HexMines2 | HexMines3, 60},
        {HexMines2 | HexMines3, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        f->HexStackCell(3, 3).Clear();
        Unit& rifle = f.Place(inf, 3, 3);
        rifle.strength = 100;
        // Setting flags does not remove those already there. With the first density left over, the
        // last case would end at 60 men instead of 20.
        f->ClearHexFlags(3, 3, HexMinesOrObstacles);
        f->SetHexFlags(3, 3, c.flags);
        int positions[] = {1};
        int n = 1;
        String report;
        {
            ScriptedRandom draws({0.5, 0.5, 0.0, 0.99, 0.5});  // loss, fatigue, effect fails
            f->MineAttackReport(report, positions, n, 3, 3);
        }
        ASSERT_EQ(n, 1);
        EXPECT_EQ(f->HexStackCell(3, 3).Head()->value.strength, c.left);
    }
}

}  // namespace
