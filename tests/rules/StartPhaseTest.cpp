/*
 * Tests what happens when a battle or a phase begins, in three groups. The demo scenario is loaded
 * from disk under a fixed seed and stepped phase by phase against exact report texts. A small
 * hand-made battle then sets hour, phase, side and turn itself to test single steps of the phase
 * start. Last, pairs of equal generated battles run the same Movement Phase start, one through
 * StartPhase and one through its steps called in turn, and must agree on draws, reports, lists and
 * final state. The draws come from the shared global generator, so the seed has to be set before a
 * run that is compared.
 */
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/rules/ScriptedRandom.h"
#include "tests/rules/TurnEventsFixture.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

// The demo battle's objective points for its first side at the start.
constexpr std::int32_t kDemoObjectivePoints = 0;

// Copies the list into a vector so that EXPECT_EQ compares length, order and duplicates and prints
// the numbers when they differ.
std::vector<std::intptr_t> Values(const IntList& list)
{
    return std::vector<std::intptr_t>(list.begin(), list.end());
}

// The demo battle started under a fixed seed. The weather is drawn rather
// than read from a table, so the reports do not depend on the folder the
// tests run in.
class DemoStartTest : public ModelGlobalsTest {
protected:
    static constexpr std::uint32_t kRules = DefaultOptionalRules & ~RuleProgrammedWeather;

    // Starts over completely: reseeds the generator and replaces the battle. A test may therefore
    // call it again in its body to play a second battle from the same point in the draws.
    void SetUp() override
    {
        ModelGlobalsTest::SetUp();
        SetRandomSeed(1);
        battle = std::make_unique<GameRoute>();
        battle->scenarioFolder.AssignText(TARVEL_BUILD_DATA);
    }
    // Puts the report of the opening phase in first. An unopened file gives false without
    // StartNewBattle being called. TARVEL_BUILD_DATA has to be a string literal, because the path
    // is joined to it by the compiler.
    bool Start(std::uint32_t rules = kRules)
    {
        std::ifstream file(TARVEL_BUILD_DATA "/demo.scn");
        return file.is_open() && battle->StartNewBattle(file, first, rules);
    }
    // Moves the battle on one phase and returns that phase's report. When AdvanceGamePhase
    // refuses, StartPhase is not run and "(ended)" comes back; a quiet phase gives an empty string
    // instead, so a loop that waits for "(ended)" still counts it.
    std::string NextPhase()
    {
        lists = Lists{};
        if (!battle->AdvanceGamePhase()) return "(ended)";
        String report;
        // The six lists after hexes share one type, so the compiler does not notice two of them
        // swapped; keep them in the order StartPhase takes them.
        battle->StartPhase(report, lists.hexes, lists.reinforced, lists.released, lists.supplied, lists.restored,
                           lists.air, lists.withdrawn);
        return report.Std();
    }
    // Held in one struct so that a single assignment in NextPhase empties all the lists, and a
    // test sees the entries of the latest phase alone.
    struct Lists {
        PairList hexes;
        IntList reinforced, released, supplied, restored, air, withdrawn;
    } lists;
    std::unique_ptr<GameRoute> battle;
    String first;
};

// The expectations form one sequence: each NextPhase call carries the same battle on, so a call
// added or removed shifts all the reports after it.
TEST_F(DemoStartTest, GoldenReportsOfTheFirstPhases)
{
    ASSERT_TRUE(Start()) << battle->scenarioError.Text();
    EXPECT_EQ(first.Std(), "*** Dawn Turn ***\n*** Air units are available ***\n");
    EXPECT_EQ(NextPhase(),
              "*** Dawn Turn ***\n"
              "*** Withdrawal in 16 hours for ***\n    Army Flak Battalion\n"
              "*** Air units are available ***\n");
    EXPECT_EQ(NextPhase(), "*** Reinforcements have arrived ***\n*** Air units are available ***\n");
    // Two records arrive; the first is gone when the second fires.
    EXPECT_EQ(Values(lists.reinforced), (std::vector<std::intptr_t>{1, 1}));
    // From the second turn on the supply report runs too.
    EXPECT_EQ(NextPhase(),
              "*** Withdrawal in 14 hours for ***\n    Army Flak Battalion\n"
              "*** Air units are available ***\n"
              "1 out of 6 HQs out of command\n");
    EXPECT_EQ(NextPhase(),
              "*** Reinforcements have arrived ***\n"
              "*** Units that have been released ***\n    317th Grenadier Regiment\n"
              "*** Air units are available ***\n");
    // These lists belong to the fourth NextPhase call, the one that reported the released
    // regiment.
    EXPECT_FALSE(lists.released.Empty());
    EXPECT_FALSE(lists.hexes.Empty());
}

TEST_F(DemoStartTest, UnphasedAndPhasedPlayReachTheLastTurn)
{
    // Phases counts successful NextPhase calls, which leaves out the phase opened by Start. Over
    // 12 turns, 23 + 1 = 24 makes two phases a turn, and 95 + 1 = 96 makes eight.
    struct Case {
        std::uint32_t rules;
        int phases;
    } cases[] = {{kRules & ~RuleManualDefensiveFire, 23}, {kRules | RuleManualDefensiveFire, 95}};
    for (const Case& c : cases) {
        // The framework has already called SetUp once, but the second case needs a new battle and
        // seed; without this call it would begin with the battle that the first case played to its
        // end.
        SetUp();
        ASSERT_TRUE(Start(c.rules));
        int played = 0;
        while (NextPhase() != "(ended)") ++played;
        EXPECT_EQ(played, c.phases);
        // The refused advance leaves the turn counter on the last turn rather than stepping it to
        // 13.
        EXPECT_EQ(battle->turnState.turn, 12);
        EXPECT_EQ(battle->turnState.lastTurn, 12);
        EXPECT_TRUE(battle->BattleGoesOn());
        std::int32_t losses[TargetCategoryCount][2], points[TargetCategoryCount][2];
        battle->CategoryLosses(losses, points);
        for (int k = 0; k < TargetCategoryCount; ++k) EXPECT_EQ(points[k][0] + points[k][1], 0);
        // Nobody moved: every objective stays with the side that held it at the start.
        EXPECT_EQ(battle->ObjectivePoints(), kDemoObjectivePoints);
    }
}

TEST_F(DemoStartTest, AScenarioThatCannotBeReadWritesNoReport)
{
    std::istringstream broken("not a scenario");
    // Filled beforehand so that even clearing the report on failure would show.
    String report("untouched");
    EXPECT_FALSE(battle->StartNewBattle(broken, report, kRules));
    EXPECT_EQ(report.Std(), "untouched");
}

// Runs on the small battle of the base fixture, where a test places the units and sets the turn
// state before it calls a step.
class StartPhaseTest : public TurnEventsTest {
protected:
    // Empties hexes first, so after the call it holds the changes of this run alone. The other
    // lists are local and dropped; a test that needs them has to call the step itself.
    std::string Start()
    {
        hexes.Clear();
        String report;
        IntList a, b, c, d, e, g;
        f->StartPhase(report, hexes, a, b, c, d, e, g);
        return report.Std();
    }
    PairList hexes;
    IntList restoredList, airList;
};

TEST_F(StartPhaseTest, ConditionsLines)
{
    f->turnState.date.hour = 12;
    EXPECT_EQ(Text(f->TurnConditionsReport()), "");
    f->turnState.date.hour = f->parameters.dawnHour;
    EXPECT_EQ(Text(f->TurnConditionsReport()), "*** Dawn Turn ***\n");
    f->turnState.date.hour = f->parameters.duskHour;
    EXPECT_EQ(Text(f->TurnConditionsReport()), "*** Dusk Turn ***\n");
    // Midnight: the night line and the corps attachments, in the Movement Phase only.
    f->turnState.date.hour = 0;
    EXPECT_EQ(Text(f->TurnConditionsReport()), "*** Night Turn ***\n*** Corps Attachments are possible ***\n");
    OobUnit* dummy = Type(0, ClassINF);
    dummy->flags |= OobFlagDeception;
    Put(dummy, 3, 3);
    EXPECT_EQ(Text(f->TurnConditionsReport()),
              "*** Night Turn ***\n*** Corps Attachments are possible ***\n"
              "*** Deception Units can be redeployed ***\n");
    // The hour is still 0 and the deception unit still stands on the map, so the empty report is
    // due to the phase alone.
    f->turnState.phase = OffensiveFirePhase;
    EXPECT_EQ(Text(f->TurnConditionsReport()), "");
}

// Each limit is set for one side only: 3 chemical for side 0 and 2 mines for side 1. Changing the
// side to move must therefore swap which line is written and which is empty.
TEST_F(StartPhaseTest, AmmunitionLinesOfTheSideToMove)
{
    f->chemicalLimit[0] = 3;
    f->artilleryMineLimit[1] = 2;
    EXPECT_EQ(Text(f->ChemicalAmmoLine()), "Chemical ammunition available: 3\n");
    EXPECT_EQ(Text(f->MineAmmoLine()), "");
    f->turnState.sideToMove = 1;
    EXPECT_EQ(Text(f->ChemicalAmmoLine()), "");
    EXPECT_EQ(Text(f->MineAmmoLine()), "Artillery mine ammunition available: 2\n");
}

TEST_F(StartPhaseTest, GroundUnitsRecoverFromTheSecondTurnOn)
{
    Unit& tired = Put(Type(0, ClassINF, MobilityFT, "Rifles"), 2, 2);
    tired.fatigue = 40;
    f->turnState.turn = 1;
    {
        ScriptedRandom none({});
        f->StartTurnEvents(hexes, restoredList, airList);
    }
    EXPECT_EQ(tired.fatigue, 40);
    f->turnState.turn = 2;
    ScriptedRandom draws({0.5});
    EXPECT_EQ(Text(f->StartTurnEvents(hexes, restoredList, airList)), "1 unit recovered fatigue\n");
    // The scripted draw of 0.5 takes off 11 points, from 40 to 29.
    EXPECT_EQ(tired.fatigue, 29);
}

TEST_F(StartPhaseTest, SpottingAndFixedReleasesOnlyInTheMovementAndDefensiveFirePhases)
{
    // Assigned rather than added, so all other optional rules are off in this test.
    f->optionalRules = RuleManualDefensiveFire;
    Put(Type(0, ClassINF), 2, 2, StatusFixed);
    Put(Type(1, ClassINF), 2, 3);  // an enemy next to it sees it
    // Marked as seen by side 1 before the Assault Phase starts, so the unit staying fixed there
    // cannot be put down to a missing sighting.
    f->spotState[1].At(2, 2) = 1;
    f->turnState.phase = AssaultPhase;
    Start();
    EXPECT_TRUE(Top(2, 2).HasStatus(StatusFixed));
    f->turnState.phase = DefensiveFirePhase;
    Start();
    EXPECT_FALSE(Top(2, 2).HasStatus(StatusFixed));
    EXPECT_TRUE(hexes.ContainsPair(2, 2));
}

// A generated battle with start-of-turn work scattered over its units and
// hexes: bridge work, digging in, mines, fatigue and losses, units on foot,
// fixed units, counter-battery and dust marks, an eliminated headquarters to
// restore and, with explicit supply, weak supply columns that the supply
// report empties and removes part-way.
void ScatterTurnWork(GameRoute& b, std::uint32_t seed, bool explicitSupply)
{
    // A generator of its own leaves the global sequence alone, and the same seed scatters the same
    // work over two equal battles.
    Random draw = Random::RandomFromSeed(seed);
    // Cuts the product down to a whole number, so a draw from 0 up to but below 1 gives 0 to n -
    // 1: 0.99 x 4 = 3.96 becomes 3, the last index of hexKinds.
    auto roll = [&](int n) { return static_cast<int>(draw.RandomNext() * n); };
    constexpr std::uint32_t kinds[] = {StatusBridgeOps, StatusDiggingIn,      StatusLayingMines, StatusClearing,
                                       StatusOnFoot,    StatusInCombat,       StatusIsolated,    StatusOutOfSupply,
                                       StatusAmmoSpent, StatusLowFuel,        StatusBroken,      StatusDisrupted,
                                       StatusFixed,     StatusCounterBattery, StatusDust};
    constexpr std::uint32_t hexKinds[] = {HexMines1, HexMines3, HexObstacles, HexRubble};
    const Unit* hq = nullptr;
    b.ForEachOccupiedHex([&](int x, int y) {
        if (roll(6) == 0) b.SetHexFlags(x, y, hexKinds[roll(4)]);
        for (Unit& u : b.HexStackCell(x, y)) {
            // The statuses are rolled independently, so one unit can carry several at once,
            // including combinations that play might not produce.
            for (std::uint32_t status : kinds)
                if (roll(5) == 0) u.SetStatus(status);
            if (roll(3) == 0) u.fatigue = roll(300);
            if (roll(3) == 0) u.strength = 1 + roll(u.strength > 0 ? u.strength : 1);
            if (u.type && u.type->IsHqClass() && u.type->parent && !hq) hq = &u;
            // Every unit has a type of its own here.
            if (explicitSupply && u.type && !u.type->IsHqClass() && roll(5) == 0) {
                // The type is changed in place, which would alter other units if they shared it.
                // Strength 1 to 3 keeps the column weak enough to run dry during the supply
                // report.
                auto* column = const_cast<OobUnit*>(u.type);
                column->unitClass = ClassSUP;
                column->softRange = 6;
                u.strength = 1 + roll(3);
            }
        }
    });
    // The first headquarters with a parent found in the walk is used. A copy goes on the
    // eliminated list while the unit on the map stays; without such a headquarters the list is
    // left as it was.
    if (hq) {
        Unit lost = *hq;
        auto* type = const_cast<OobUnit*>(lost.type);
        type->morale = 12;  // its return draw always succeeds
        AppendUnitCopy(b.eliminatedUnits, lost);
    }
    if (explicitSupply) b.optionalRules |= RuleExplicitSupply;
}

// Writes the compared state as one string, units in stack order. A unit with status 0, strength 10
// and fatigue 40 in hex (2, 3) without flags gives "2,3:0:0/10/40 " and a line end. A field not
// written here can differ without the test noticing, so add new state that a phase start changes.
std::string BattleText(const GameRoute& b)
{
    std::string text;
    b.ForEachOccupiedHex([&](int x, int y) {
        text += std::to_string(x) + ',' + std::to_string(y) + ':' + std::to_string(b.HexFlags(x, y)) + ':';
        for (const Unit& u : b.HexStackCell(x, y))
            text += std::to_string(u.status) + '/' + std::to_string(u.strength) + '/' + std::to_string(u.fatigue) +
                    ' ';
        text += '\n';
    });
    for (const std::int32_t v : b.SupplyValues.cells) text += std::to_string(v) + ' ';
    for (const std::uint8_t m : b.TraceableMask.cells) text += static_cast<char>('0' + m);
    return text;
}

std::vector<std::pair<int, int>> HexesOf(const PairList& list)
{
    std::vector<std::pair<int, int>> hexes;
    for (const Pair& p : list) hexes.emplace_back(p.x, p.y);
    return hexes;
}

class TurnStartHoldersTest : public ModelGlobalsTest {};

struct PhaseLists {
    PairList hexes;
    IntList reinforced, released, supplied, restored, air, withdrawn;
};

// The start of a Movement Phase with every step taken on its own, as StartPhase
// takes them.
std::string StartPhaseStepByStep(GameRoute& b, PhaseLists& l)
{
    // The order of the calls fixes both the text and the sequence of draws. A step added to or
    // moved within StartPhase has to be added or moved here too.
    std::string report = b.TurnConditionsReport().Std();
    report += b.NewTurnEvents(b.IsMidnightTurn(), l.reinforced, l.released, l.supplied, l.withdrawn, l.hexes).Std();
    // Single-use units are asked for first and hide the general line, so at most one of the two is
    // reported.
    const bool singleUse = b.CheckAirSupport(true);
    if (singleUse)
        report += "*** Single Use air units are available ***\n";
    else if (b.CheckAirSupport(false))
        report += "*** Air units are available ***\n";
    report += b.ChemicalAmmoLine().Std();
    report += b.MineAmmoLine().Std();
    b.ResetAssault();
    // Passed through ComputeLocalSupply and then SupplyReport; what goes into the report is their
    // return values, not this text.
    String text;
    report += b.BridgeWorks(l.hexes).Std();
    report += b.ComputeLocalSupply(text, l.hexes).Std();
    report += b.SupplyReport(text, l.hexes).Std();
    report += b.UnitRecovery(l.hexes).Std();
    report += b.AirLossRecovery(l.air).Std();
    report += b.ImprovedPositions(l.hexes).Std();
    report += b.MineClearing(l.hexes).Std();
    report += b.MineLaying(l.hexes).Std();
    report += b.RestoreUnits(l.hexes, l.restored).Std();
    report += b.TransportRecovery(l.hexes).Std();
    report += b.DeceptionEvents(l.hexes).Std();
    // Has to come before the release of fixed units, which depends on who is spotted now, and
    // after the steps that can restore or remove units.
    b.RecomputeSpotting(l.hexes);
    report += b.ReleaseFixedUnits(l.released, l.hexes).Std();
    report += b.SignalsEvents(l.hexes).Std();
    return report;
}

// The start of a phase reads each hex's holder once for all its walks; its
// steps taken one at a time read them hex by hex. Both must draw, change and
// report the same, also once a restored headquarters or a removed supply
// column has made the holders read stale.
TEST_F(TurnStartHoldersTest, TheWholeStartOfAPhaseMatchesItsStepsTakenOneByOne)
{
    const GeneratedBattleOptions sizes[] = {{30, 20, 120, 3}, {60, 40, 400, 4}};
    auto fixedUnits = [](const GameRoute& b) {
        int n = 0;
        b.ForEachOccupiedHex([&](int x, int y) {
            for (const Unit& u : b.HexStackCell(x, y)) n += u.HasStatus(StatusFixed) ? 1 : 0;
        });
        return n;
    };
    int freed = 0;
    for (const GeneratedBattleOptions& base : sizes)
        for (const bool explicitSupply : {false, true})
            for (const int side : {0, 1}) {
                GeneratedBattleOptions options = base;
                options.hq = true;
                GameRoute whole, steps;
                for (GameRoute* b : {&whole, &steps}) {
                    GenerateBattle(*b, options);
                    // Both battles of a pair get the same seed, while the two sides get different
                    // ones: an options seed of 3 gives 15 for side 0 and 16 for side 1.
                    ScatterTurnWork(*b, options.seed * 5 + static_cast<std::uint32_t>(side), explicitSupply);
                    b->turnState.sideToMove = side;
                    b->turnState.phase = MovementPhase;
                    // Ground units do not recover in turn 1, so a first turn would leave that step
                    // untested. Hour 12 is daylight, which dust marks need in order to draw.
                    b->turnState.turn = 2;
                    b->turnState.date.hour = 12;
                }
                SCOPED_TRACE(std::to_string(options.columns) + (explicitSupply ? " explicit" : "") + " side " +
                             std::to_string(side));
                PhaseLists a, c;
                const int fixed = fixedUnits(whole);
                SetRandomSeed(options.seed + 70);
                String report;
                whole.StartPhase(report, a.hexes, a.reinforced, a.released, a.supplied, a.restored, a.air,
                                 a.withdrawn);
                // The next draw shows how far the run has moved along the sequence, so equal
                // values after both runs mean equally many draws. It must be taken before the
                // generator is seeded again.
                const double wholeNext = NextRandom();
                SetRandomSeed(options.seed + 70);
                const std::string stepReport = StartPhaseStepByStep(steps, c);
                EXPECT_EQ(NextRandom(), wholeNext);
                EXPECT_EQ(report.Std(), stepReport);
                EXPECT_EQ(HexesOf(a.hexes), HexesOf(c.hexes));
                for (const auto& [x, y] : {std::pair{&a.released, &c.released}, {&a.restored, &c.restored},
                                           {&a.air, &c.air}, {&a.reinforced, &c.reinforced}})
                    EXPECT_EQ(Values(*x), Values(*y));
                EXPECT_EQ(BattleText(whole), BattleText(steps));
                for (int s = 0; s < 2; ++s) EXPECT_EQ(whole.spotState[s].cells, steps.spotState[s].cells);
                // Holders read for one phase start must not outlive it, or later calls would work
                // from units that have since moved or gone.
                EXPECT_TRUE(whole.runHolders.sides.empty());
                // Summed over all eight rounds, so a single round may free no unit as long as
                // another does.
                freed += fixed - fixedUnits(whole);
            }
    // Spotted fixed units were freed, so the releases walked the holders read.
    EXPECT_GT(freed, 0);
}

}  // namespace
