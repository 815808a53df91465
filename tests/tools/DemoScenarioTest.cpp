/*
 * Checks the built demo.scn in two ways: loaded for play, its contents are counted and its
 * placements tested against the map; read plainly and written again, it must give the same bytes.
 * Both tests work on the fixture's battle, which needs the title, side names and data folder set
 * before anything is loaded. The test framework builds a new fixture for each test, so neither
 * sees the other's battle.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "model/GameParameters.h"
#include "model/Sides.h"

namespace {

class DemoScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppTitleText = String(kTarvelAppTitle);
        SetSideNames("Russian", "Axis");
        SetRussianNationsSide(0);
        battle.scenarioFolder.AssignText(TARVEL_BUILD_DATA);
    }
    // The title is global and outlives the fixture, so it is emptied for whatever test runs next
    // in the process.
    void TearDown() override { AppTitleText.AssignText(""); }

    GameParameters battle;
};

TEST_F(DemoScenarioTest, LoadsForPlayWithItsDataFiles)
{
    std::ifstream file(TARVEL_BUILD_DATA "/demo.scn");
    ASSERT_TRUE(file.is_open());
    ASSERT_TRUE(battle.LoadScenarioForPlay(file, DefaultOptionalRules)) << battle.scenarioError;
    EXPECT_EQ(battle.map.columns, 40);
    EXPECT_EQ(battle.map.rows, 30);
    EXPECT_EQ(battle.turnState.lastTurn, 12);
    EXPECT_EQ(battle.firstSide, 1);

    int units[2] = {0, 0};
    int objectives = 0;
    int exits = 0;
    for (const UnitList& stack : battle.unitStacks.cells)
        for (const Unit& unit : stack) {
            // Stops the test on a null type, because the class check below dereferences it.
            ASSERT_NE(unit.type, nullptr);
            ++units[unit.UnitSide()];
            EXPECT_NE(unit.type->unitClass, ClassSUP);  // no explicit supply: supply units leave
        }
    // The sign decides: a value above 0 counts as an objective, below 0 as an exit, and 0 as
    // neither.
    for (const ObjectiveCell& cell : battle.objectives.cells) {
        if (cell.value > 0) ++objectives;
        if (cell.value < 0) ++exits;
    }
    EXPECT_GT(units[0], 20);
    EXPECT_GT(units[1], 20);
    EXPECT_GE(objectives, 8);
    EXPECT_EQ(exits, 1);
    EXPECT_GE(battle.reinforcements.Count(), 4u);
    EXPECT_GE(battle.releases.Count(), 2u);
    EXPECT_FALSE(battle.presetAiOrders.Empty());
    EXPECT_FALSE(battle.strategies.Empty());
    // Every stack is within the stacking limits and on land.
    for (int x = 0; x < battle.map.columns; ++x)
        for (int y = 0; y < battle.map.rows; ++y) {
            if (!battle.HexHasUnits(x, y)) continue;
            EXPECT_NE(battle.HexTerrain(x, y), TerrainWater) << x << "," << y;
            EXPECT_FALSE(battle.StackingExceeded(0, 0, x, y, false)) << x << "," << y;
            EXPECT_FALSE(battle.StackingExceeded(0, 0, x, y, true)) << x << "," << y;
        }
    // Every arrival lies on land.
    for (const Reinforcement& r : battle.reinforcements)
        EXPECT_NE(battle.HexTerrain(r.group.column, r.group.row), TerrainWater);
}

TEST_F(DemoScenarioTest, IsWrittenInTheWritersForm)
{
    // Binary mode keeps the line ends as they are on disk, so the comparison covers them too.
    std::ifstream file(TARVEL_BUILD_DATA "/demo.scn", std::ios::binary);
    std::ostringstream original;
    original << file.rdbuf();
    std::istringstream in(original.str());
    ASSERT_TRUE(battle.ReadScenario(in, false)) << battle.scenarioError;
    std::ostringstream out;
    ASSERT_TRUE(battle.WriteScenario(out));
    EXPECT_EQ(out.str(), original.str());
}

}  // namespace
