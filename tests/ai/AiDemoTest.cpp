/*
 * Runs the map analysis on the real demo battle instead of a hand-made one. The battle is started
 * from its scenario file, then the maps are rebuilt for each side in turn and compared with who
 * holds which hex. After that the formations are tallied, a broken scenario is read, and the chain
 * is reset.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "ai/GameAiMaps.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

class AiDemoTest : public ModelGlobalsTest {
protected:
    std::unique_ptr<GameAiMaps> battle = std::make_unique<GameAiMaps>();
};

TEST_F(AiDemoTest, ChainStepsRefitTheMapsAndDrawAScan)
{
    battle->scenarioFolder.AssignText(TARVEL_BUILD_DATA);
    std::ifstream file(TARVEL_BUILD_DATA "/demo.scn");
    ASSERT_TRUE(file.is_open());
    String report;
    ASSERT_TRUE(battle->StartNewBattleWithMaps(file, report, DefaultOptionalRules)) << battle->scenarioError.Text();
    // The maps have to take their size from the scenario just read, since code that walks the
    // battle map indexes them with the same columns and rows.
    EXPECT_EQ(battle->enemyDistance.columns, battle->map.columns);
    EXPECT_EQ(battle->frontDepth.rows, battle->map.rows);
    const Pair scan = battle->ScanCursor();
    EXPECT_TRUE(battle->map.IsOnMap(scan.x, scan.y));

    // Both sides can be analysed on the demo battle.
    for (int side = 0; side < 2; ++side) {
        battle->turnState.sideToMove = side;
        // The maps describe the side to move, so changing that side calls for a rebuild before
        // they are read.
        battle->RebuildAiMaps();
        int own = 0, frontier = 0;
        for (int x = 0; x < battle->map.columns; ++x)
            for (int y = 0; y < battle->map.rows; ++y) {
                if (battle->HexHolder(x, y) == side) {
                    ++own;
                    EXPECT_TRUE(battle->IsInOwnReach(x, y));
                    // A distance other than Unreached on an own hex shows that the search from the
                    // enemy's hexes got that far, so the side does know of some enemy.
                    EXPECT_NE(battle->EnemyDistanceAt(x, y), GameAiMaps::Unreached);
                }
                // The bool adds 0 or 1, which makes this a count of frontier hexes.
                frontier += battle->IsFrontierHex(x, y);
            }
        EXPECT_GT(own, 0);
        EXPECT_GT(frontier, 0);
    }

    FormationTallyList tallies;
    // The loop left side 1 to move, so these are the formations of side 1.
    battle->TallyFormations(tallies);
    EXPECT_FALSE(tallies.Empty());

    // A damaged scenario fails the read; the maps keep fitting the map held.
    std::istringstream bad("12\nCut short\n");
    EXPECT_FALSE(battle->ReadBattleWithMaps(bad, true));
    EXPECT_EQ(battle->enemyDistance.cells.size(),
              static_cast<std::size_t>(battle->map.columns) * static_cast<std::size_t>(battle->map.rows));

    battle->ResetAiMapsChain();
    EXPECT_TRUE(battle->presetAiOrders.Empty());
}

}  // namespace
