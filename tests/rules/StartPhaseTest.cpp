#include <fstream>
#include <sstream>
#include <vector>

#include "tests/rules/ScriptedRandom.h"
#include "tests/rules/TurnEventsFixture.h"

namespace {

// The demo battle's objective points for its first side at the start.
constexpr std::int32_t kDemoObjectivePoints = 0;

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

    void SetUp() override
    {
        ModelGlobalsTest::SetUp();
        SetRandomSeed(1);
        battle = std::make_unique<GameRoute>();
        battle->scenarioFolder.AssignText(TARVEL_BUILD_DATA);
    }
    bool Start(std::uint32_t rules = kRules)
    {
        std::ifstream file(TARVEL_BUILD_DATA "/demo.scn");
        return file.is_open() && battle->StartNewBattle(file, first, rules);
    }
    std::string NextPhase()
    {
        lists = Lists{};
        if (!battle->AdvanceGamePhase()) return "(ended)";
        String report;
        battle->StartPhase(report, lists.hexes, lists.reinforced, lists.released, lists.supplied, lists.restored,
                           lists.air, lists.withdrawn);
        return report.Std();
    }
    struct Lists {
        PairList hexes;
        IntList reinforced, released, supplied, restored, air, withdrawn;
    } lists;
    std::unique_ptr<GameRoute> battle;
    String first;
};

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
    EXPECT_FALSE(lists.released.Empty());
    EXPECT_FALSE(lists.hexes.Empty());
}

TEST_F(DemoStartTest, UnphasedAndPhasedPlayReachTheLastTurn)
{
    struct Case {
        std::uint32_t rules;
        int phases;
    } cases[] = {{kRules & ~RuleManualDefensiveFire, 23}, {kRules | RuleManualDefensiveFire, 95}};
    for (const Case& c : cases) {
        SetUp();
        ASSERT_TRUE(Start(c.rules));
        int played = 0;
        while (NextPhase() != "(ended)") ++played;
        EXPECT_EQ(played, c.phases);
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
    String report("untouched");
    EXPECT_FALSE(battle->StartNewBattle(broken, report, kRules));
    EXPECT_EQ(report.Std(), "untouched");
}

class StartPhaseTest : public TurnEventsTest {
protected:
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
    f->turnState.phase = OffensiveFirePhase;
    EXPECT_EQ(Text(f->TurnConditionsReport()), "");
}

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
    EXPECT_EQ(tired.fatigue, 29);
}

TEST_F(StartPhaseTest, SpottingAndFixedReleasesOnlyInTheMovementAndDefensiveFirePhases)
{
    f->optionalRules = RuleManualDefensiveFire;
    Put(Type(0, ClassINF), 2, 2, StatusFixed);
    Put(Type(1, ClassINF), 2, 3);  // an enemy next to it sees it
    f->spotState[1].At(2, 2) = 1;
    f->turnState.phase = AssaultPhase;
    Start();
    EXPECT_TRUE(Top(2, 2).HasStatus(StatusFixed));
    f->turnState.phase = DefensiveFirePhase;
    Start();
    EXPECT_FALSE(Top(2, 2).HasStatus(StatusFixed));
    EXPECT_TRUE(hexes.ContainsPair(2, 2));
}

}  // namespace
