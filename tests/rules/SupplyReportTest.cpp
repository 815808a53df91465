#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/CombatFormulas.h"
#include "rules/GameSupply.h"
#include "tests/model/SeededDraws.h"
#include "tests/rules/ScriptedRandom.h"
#include "tests/rules/SupplyFixture.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

// Army (A) { HQ, corps (K) { HQ, division (D) { HQ, units } } } on side 0.
// Midday, Russian to move; no hex is supplied unless a test says so.
class SupplyReportTest : public SupplyBattleTest<GameSupply> {
protected:
    SupplyReportTest() : SupplyBattleTest(10, 8)
    {
        army = f.Organization(1, FixtureRussian, LevelA, nullptr, "Army");
        corps = f.Organization(2, FixtureRussian, LevelK, army, "Corps");
        division = f.Organization(3, FixtureRussian, LevelD, corps, "Division");
        armyHq = Hq(army, "Army HQ");
        corpsHq = Hq(corps, "Corps HQ");
        divisionHq = Hq(division, "Division HQ");
        rifles = Type(0, ClassINF, MobilityFT, 10, "Rifles", division);
        motor = Type(0, ClassINF, MobilityMOT, 10, "Motor Rifles", division);
        guns = Type(0, ClassART, MobilityTRK, 4, "Guns", division);
        guns->flags |= OobFlagIndirectFire;
        trucks = Type(0, ClassSUP, MobilityTRK, 1, "Supply Column", division);
        trucks->softRange = 4;
        f->parameters.refuelPercentage = 0;
    }
    OobUnit* Hq(OobOrganization* org, const char* name)
    {
        OobUnit* t = Type(0, ClassHQ, MobilityMOT, 5, name, org);
        t->softRange = 5;
        t->morale = 4;
        return t;
    }
    std::string Report()
    {
        String report;
        f->SupplyReport(report, hexes);
        return report.Std();
    }
    std::vector<Pair> Hexes() const
    {
        std::vector<Pair> v;
        for (const Pair& p : hexes) v.push_back(p);
        return v;
    }

    OobOrganization *army, *corps, *division;
    OobUnit *armyHq, *corpsHq, *divisionHq, *rifles, *motor, *guns, *trucks;
    PairList hexes;
};

}  // namespace

TEST_F(SupplyReportTest, NothingToReportGivesNoLine)
{
    Put(rifles, 2, 2);
    EXPECT_EQ(Report(), "");
    // Only the rifles' leaving command range (no HQ) names their hex.
    EXPECT_EQ(Hexes(), (std::vector<Pair>{{2, 2}}));
    hexes.ClearPairList();
    EXPECT_EQ(Report(), "");
    EXPECT_TRUE(hexes.Empty());
}

TEST_F(SupplyReportTest, HeadquartersTestTopDown)
{
    // All in one hex, so that a superior in command always passes its
    // subordinate; but without supply the army HQ, which has none, drops out
    // first, and then each one below it.
    Put(divisionHq, 3, 3);
    Put(corpsHq, 3, 3);
    Put(armyHq, 3, 3);
    f->supplyLevel[0] = 0;
    EXPECT_EQ(Report(), "3 out of 3 HQs out of command\n");
    EXPECT_EQ(Hexes(), (std::vector<Pair>{{3, 3}}));
    for (const Unit& u : f->HexStackCell(3, 3)) EXPECT_TRUE(u.HasStatus(StatusOutOfSupply));

    // With full supply every HQ regains command: no line.
    f->supplyLevel[0] = 100;
    EXPECT_EQ(Report(), "");
    for (const Unit& u : f->HexStackCell(3, 3)) EXPECT_FALSE(u.HasStatus(StatusOutOfSupply));

    f->HexStackCell(3, 3).Clear();
    Put(armyHq, 3, 3);
    f->supplyLevel[0] = 0;
    EXPECT_EQ(Report(), "1 out of 1 HQ out of command\n");
}

TEST_F(SupplyReportTest, AmmunitionAndArtilleryLines)
{
    Put(rifles, 1, 1, StatusAmmoSpent | StatusIsolated);
    Put(rifles, 1, 2, StatusOutOfSupply | StatusIsolated);
    Put(guns, 2, 1, StatusAmmoSpent | StatusIsolated);
    Put(guns, 2, 2, StatusAmmoSpent | StatusIsolated | StatusStockpiled);
    EXPECT_EQ(Report(), "1 artillery unit unavailable\n2 units low on ammo\n");
    EXPECT_TRUE(f->HexStackCell(1, 1).Head()->value.HasStatus(StatusOutOfSupply));
    EXPECT_FALSE(f->HexStackCell(1, 1).Head()->value.HasStatus(StatusAmmoSpent));
    EXPECT_TRUE(f->HexStackCell(2, 1).Head()->value.HasStatus(StatusOutOfSupply));
    const Unit& stockpiled = f->HexStackCell(2, 2).Head()->value;
    EXPECT_FALSE(stockpiled.HasStatus(StatusStockpiled));  // the stockpile was used up instead
    EXPECT_FALSE(stockpiled.HasStatus(StatusOutOfSupply));
    // (1, 2): the rifles there left command range.
    EXPECT_EQ(Hexes(), (std::vector<Pair>{{1, 1}, {2, 1}, {2, 2}, {1, 2}}));

    // Still cut off at the next report: counted again; plural artillery.
    Put(guns, 3, 3, StatusAmmoSpent | StatusIsolated);
    hexes.ClearPairList();
    EXPECT_EQ(Report(), "2 artillery units unavailable\n2 units low on ammo\n");

    // Back in command and supplied, everything recovers.
    f->HexStackCell(1, 2).Clear();
    Put(divisionHq, 1, 1);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 8; ++y)
            for (Unit& u : f->HexStackCell(x, y)) u.ClearStatus(StatusIsolated);
    f->supplyLevel[0] = 100;
    for (std::int32_t& v : f->SupplyValues.cells) v = 10000;
    EXPECT_EQ(Report(), "");
}

TEST_F(SupplyReportTest, RallyTextsSingularAndPlural)
{
    rifles->morale = 6;
    Put(divisionHq, 4, 4);
    Unit& shaken = Put(rifles, 4, 4, StatusDisrupted);
    f->SetHexFlags(6, 6, HexChemicals);
    Put(rifles, 6, 6, StatusBroken);          // never in chemicals
    Put(rifles, 7, 7, StatusBroken).fatigue = 300;  // nor broken at fatigue 300
    // The HQ's own supply draw, the command draw at distance 0 (always
    // passes), then the die.
    const int morale = EffectiveMorale(shaken);
    ASSERT_GT(morale, 0);
    SetRandomSeed(SeedForDraws({{0.0, 1.0}, {0.0, 1.0}, {0.0, morale / 6.0}}));
    EXPECT_EQ(Report(), "1 unit undisrupted or unbroken\nout of 3 units checked:\n    Rifles at (4, 4)\n");
    EXPECT_FALSE(shaken.HasStatus(StatusDisrupted));
    EXPECT_EQ(Hexes(), (std::vector<Pair>{{4, 4}}));
    EXPECT_TRUE(f->HexStackCell(6, 6).Head()->value.HasStatus(StatusBroken));

    f->HexStackCell(4, 4).Clear();
    f->HexStackCell(7, 7).Clear();
    EXPECT_EQ(Report(), "0 units undisrupted or unbroken\nout of 1 unit checked\n");
}

TEST_F(SupplyReportTest, DetachedFollowsTheCommandRange)
{
    Put(divisionHq, 0, 0);
    Unit& near = Put(rifles, 1, 1, StatusDetached);
    Unit& far = Put(rifles, 9, 7);
    Report();
    EXPECT_FALSE(near.HasStatus(StatusDetached));
    EXPECT_TRUE(far.HasStatus(StatusDetached));
}

TEST_F(SupplyReportTest, StockpilingOnlyByDayAndOnLand)
{
    f->parameters.stockpiling[0] = 100;
    Unit& battery = Put(guns, 2, 2);
    Put(guns, 3, 3, StatusActive);  // acted: not examined
    f.Terrain(5, 5, TerrainWater);
    Put(guns, 5, 5);
    EXPECT_EQ(Report(), "1 unit stockpiled\nout of 1 unit checked:\n    Guns at (2, 2)\n");
    EXPECT_TRUE(battery.HasStatus(StatusStockpiled));

    battery.ClearStatus(StatusStockpiled);
    f->turnState.date.hour = 20;
    EXPECT_EQ(Report(), "");
    f->turnState.date.hour = 12;
    f->parameters.stockpiling[0] = 0;
    EXPECT_EQ(Report(), "");
}

TEST_F(SupplyReportTest, ArtillerySetUpTexts)
{
    Unit& battery = Put(guns, 2, 2, StatusBoatsOrSetUp);
    Put(guns, 3, 2, StatusBoatsOrSetUp);
    f->parameters.artillerySetUp[0] = 100;
    EXPECT_EQ(Report(),
              "2 artillery units set up\nout of 2 units checked:\n    Guns at (2, 2)\n    Guns at (3, 2)\n");
    EXPECT_FALSE(battery.HasStatus(StatusBoatsOrSetUp));
    battery.SetStatus(StatusBoatsOrSetUp);
    f->parameters.artillerySetUp[0] = 0;
    EXPECT_EQ(Report(), "0 artillery units set up\nout of 1 unit checked\n");
}

TEST_F(SupplyReportTest, FuelRunsLowOnlyAtMidnightAndRefuelsAnyTurn)
{
    Unit& moved = Put(motor, 2, 2, StatusMoved | StatusIsolated);
    Unit& walker = Put(rifles, 3, 3, StatusMoved | StatusIsolated);  // carries no supply
    Unit& still = Put(motor, 4, 4, StatusIsolated);
    EXPECT_EQ(Report(), "");  // not a midnight turn
    EXPECT_TRUE(moved.HasStatus(StatusMoved));

    f->turnState.date.hour = 0;
    EXPECT_EQ(Report(), "1 unit low on fuel\n");
    EXPECT_TRUE(moved.HasStatus(StatusLowFuel));
    EXPECT_FALSE(moved.HasStatus(StatusMoved));
    EXPECT_FALSE(walker.HasStatus(StatusLowFuel | StatusMoved));
    EXPECT_FALSE(still.HasStatus(StatusLowFuel));

    f->turnState.date.hour = 12;
    Put(motor, 5, 5, StatusLowFuel | StatusIsolated);
    EXPECT_EQ(Report(), "2 units low on fuel\n");
    f->parameters.refuelPercentage = 100;
    hexes.ClearPairList();
    EXPECT_EQ(Report(), "");
    EXPECT_FALSE(moved.HasStatus(StatusLowFuel));
    EXPECT_EQ(Hexes(), (std::vector<Pair>{{2, 2}, {5, 5}}));

    // "No Low Fuel Effects" skips the step.
    f->parameters.refuelPercentage = 0;
    moved.SetStatus(StatusLowFuel);
    f->SetOptionalRules(RuleNoLowFuelEffects);
    EXPECT_EQ(Report(), "");
    EXPECT_TRUE(moved.HasStatus(StatusLowFuel));
}

TEST_F(SupplyReportTest, EmptiedSupplyUnitsLeaveAfterTheWalk)
{
    f->SetOptionalRules(RuleExplicitSupply);
    // The supply column sits under the first unit it supplies, with one point.
    Put(rifles, 3, 3, StatusAmmoSpent);
    Put(trucks, 3, 3);
    Put(rifles, 4, 3, StatusAmmoSpent);
    // Both chances of 80 fail; the first unit's 10 men take the last point
    // with the chance of their remainder.
    SetRandomSeed(SeedForDraws({{0.8, 1.0}, {0.0, 0.1}, {0.8, 1.0}}));
    EXPECT_EQ(Report(), "1 unit low on ammo\n");
    EXPECT_EQ(f->HexStackCell(3, 3).Count(), 1u);
    EXPECT_FALSE(f->HexStackCell(3, 3).Head()->value.HasStatus(StatusOutOfSupply));
    EXPECT_TRUE(f->HexStackCell(4, 3).Head()->value.HasStatus(StatusOutOfSupply));
    EXPECT_EQ(Hexes(), (std::vector<Pair>{{4, 3}, {3, 3}}));
}

TEST_F(SupplyReportTest, AnEmptiedSupplyUnitsHexCountsAsEmptyForTheRestOfThePass)
{
    f->SetOptionalRules(RuleExplicitSupply);
    // Water everywhere but a corridor: S2 (3,4) - (3,3) - S1 (3,2), beside
    // which stand U1 (2,1), U2 (4,1) and an enemy unit (3,1).
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 8; ++y) f.Terrain(x, y, TerrainWater);
    for (Pair h : {Pair{3, 4}, Pair{3, 3}, Pair{3, 2}, Pair{3, 1}, Pair{2, 1}, Pair{4, 1}})
        f.Terrain(h.x, h.y, TerrainClear);
    Put(trucks, 3, 2);  // S1, one point
    Unit& s2 = Put(trucks, 3, 4);
    s2.strength = 5;
    Put(rifles, 2, 1, StatusAmmoSpent);
    Put(rifles, 4, 1, StatusAmmoSpent);
    Put(Type(1, ClassINF, MobilityFT), 3, 1);
    // Both supply units reach U1; of the two hexes the picker keeps the first
    // (its second draw is not below one half).
    Random picker = Random::RandomFromSeed(ClockSeed(RandomClockSeconds()));
    picker.RandomNext();
    ASSERT_GE(picker.RandomNext(), 0.5);
    // U1: its chance of 80 fails, S1 gives its last point by the remainder's
    // chance. U2: its chance fails, and S1's hex, now empty beside the
    // enemy, cuts S2 off: no supply and no draw for a remainder.
    {
        ScriptedRandom draws({0.9, 0.05, 0.9});
        EXPECT_EQ(Report(), "1 unit low on ammo\n");
    }
    EXPECT_TRUE(f->HexStackCell(3, 2).Empty());
    EXPECT_EQ(f->HexStackCell(3, 4).Head()->value.strength, 5);
    EXPECT_FALSE(f->HexStackCell(2, 1).Head()->value.HasStatus(StatusOutOfSupply));
    EXPECT_TRUE(f->HexStackCell(4, 1).Head()->value.HasStatus(StatusOutOfSupply));
}

TEST_F(SupplyReportTest, FuelDrawnFromSupplyUnitsIsRedrawn)
{
    f->SetOptionalRules(RuleExplicitSupply);
    f->turnState.date.hour = 0;
    Put(motor, 2, 2, StatusMoved);
    Unit& column = Put(trucks, 4, 2);
    column.strength = 5;
    // The chance of 80 fails; the supply column gives fuel (one point by the remainder's chance).
    SetRandomSeed(SeedForDraws({{0.8, 1.0}, {0.0, 0.1}}));
    EXPECT_EQ(Report(), "");
    EXPECT_FALSE(f->HexStackCell(2, 2).Head()->value.HasStatus(StatusLowFuel));
    EXPECT_LT(column.strength, 5);
    // (2, 2): the motorised unit left command range.
    EXPECT_EQ(Hexes(), (std::vector<Pair>{{2, 2}, {4, 2}}));
}

namespace {

// A generated battle with statuses scattered over its units; with explicit
// supply, one kind of unit becomes a weak supply column that the report
// empties and removes part-way.
void ScatterStatuses(GameSupply& b, std::uint32_t seed, bool explicitSupply)
{
    Random draw = Random::RandomFromSeed(seed);
    auto roll = [&](int n) { return static_cast<int>(draw.RandomNext() * n); };
    constexpr std::uint32_t kinds[] = {StatusAmmoSpent, StatusOutOfSupply, StatusLowFuel,  StatusMoved,
                                       StatusDisrupted, StatusBroken,      StatusIsolated, StatusStockpiled};
    b.ForEachOccupiedHex([&](int x, int y) {
        for (Unit& u : b.HexStackCell(x, y)) {
            for (std::uint32_t status : kinds)
                if (roll(4) == 0) u.SetStatus(status);
            // Every unit has a type of its own here.
            if (explicitSupply && u.type && u.type->unitClass != ClassHQ && roll(5) == 0) {
                auto* column = const_cast<OobUnit*>(u.type);
                column->unitClass = ClassSUP;
                column->softRange = 6;
                u.strength = 1 + roll(3);
            }
        }
    });
    if (explicitSupply) b.optionalRules |= RuleExplicitSupply;
}

std::string StackText(const GameSupply& b)
{
    std::string text;
    b.ForEachOccupiedHex([&](int x, int y) {
        text += std::to_string(x) + ',' + std::to_string(y) + ':';
        for (const Unit& u : b.HexStackCell(x, y))
            text += std::to_string(u.status) + '/' + std::to_string(u.strength) + ' ';
        text += '\n';
    });
    return text;
}

int UnitCount(const GameSupply& b)
{
    int n = 0;
    b.ForEachOccupiedHex([&](int x, int y) { n += static_cast<int>(b.HexStackCell(x, y).Count()); });
    return n;
}

}  // namespace

// The pickers of supply columns are seeded from the clock: it stands still here.
using SupplyReportHolders = ModelGlobalsTest;

// The report reads each hex's holder once for all its walks; its steps taken
// one at a time read them hex by hex. Both must draw, change and report the same.
TEST_F(SupplyReportHolders, TheWholeReportMatchesItsStepsTakenOneByOne)
{
    const GeneratedBattleOptions sizes[] = {{30, 20, 120, 1}, {60, 40, 400, 2}};
    int removed = 0;
    for (const GeneratedBattleOptions& base : sizes)
        for (const bool explicitSupply : {false, true})
            for (const int hour : {0, 12}) {
                GeneratedBattleOptions options = base;
                options.hq = true;
                GameSupply whole, steps;
                GenerateBattle(whole, options);
                GenerateBattle(steps, options);
                for (GameSupply* b : {&whole, &steps}) {
                    ScatterStatuses(*b, options.seed * 7 + static_cast<std::uint32_t>(hour), explicitSupply);
                    b->turnState.date.hour = hour;
                    b->turnState.turn = 2;
                }
                const int units = UnitCount(whole);
                PairList wholeHexes, stepHexes;
                SetRandomSeed(options.seed + 40);
                String report;
                whole.SupplyReport(report, wholeHexes);
                const double wholeNext = NextRandom();
                SetRandomSeed(options.seed + 40);
                std::string text = steps.CommandReport(stepHexes).Std();
                text += steps.AmmunitionReport(stepHexes).Std();
                text += steps.RallyReport(stepHexes).Std();
                text += steps.StockpileReport(stepHexes).Std();
                text += steps.SetUpReport(stepHexes).Std();
                if (!steps.RuleIsOn(RuleNoLowFuelEffects)) text += steps.FuelReport(stepHexes).Std();
                SCOPED_TRACE(std::to_string(options.columns) + (explicitSupply ? " explicit" : "") + " hour " +
                             std::to_string(hour));
                EXPECT_EQ(NextRandom(), wholeNext);
                EXPECT_EQ(report.Std(), text);
                std::vector<std::pair<int, int>> a, c;
                for (const Pair& p : wholeHexes) a.emplace_back(p.x, p.y);
                for (const Pair& p : stepHexes) c.emplace_back(p.x, p.y);
                EXPECT_EQ(a, c);
                EXPECT_EQ(StackText(whole), StackText(steps));
                if (UnitCount(whole) < units) ++removed;
            }
    // Emptied columns left part-way through, so the read holders were dropped.
    EXPECT_GT(removed, 0);
}
