#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ai/GameAiMove.h"
#include "model/Random.h"
#include "tests/ai/AiDemoBattle.h"

namespace {

// Every order of both sides run to its end: the class phases until they give
// nothing, then the per-unit decisions until they give nothing.
std::string RunEveryOrder(GameAiMove& battle)
{
    std::string transcript;
    for (int side = 0; side < 2; ++side) {
        battle.turnState.sideToMove = side;
        battle.turnState.phase = MovementPhase;
        battle.RebuildAiMaps();
        battle.RefreshAiOrders();
        battle.ChooseAiPosture();
        battle.ClearAiUnitMarks();
        for (AiOrder& order : battle.AiOrderListOf(side)) {
            battle.currentOrder = &order;
            battle.classPhase = 0;
            battle.orderState = 0;
            battle.ResetOrderScan();
            int actions = 0;
            for (int pass = 0; pass < 2; ++pass)
                for (;; ++actions) {
                    PairList path;
                    int positions[1] = {0};
                    int count = 0;
                    const bool acted = pass == 0 ? battle.AiRunOrderClassPhases(path, positions, count)
                                                 : battle.AiOrderUnitDecisions(path, positions, count);
                    if (!acted) break;
                    EXPECT_LT(actions, 500) << OobNodeName(order.formation).Std();
                    if (actions >= 500) return transcript;
                    for (const Pair& h : path) EXPECT_NE(battle.HexHolder(h.x, h.y), 1 - side);
                    transcript += battle.reportText.Std() + "|\n";
                }
        }
    }
    return transcript;
}

using AiOrderRunTest = AiDemoBattleTest;

TEST_F(AiOrderRunTest, EveryOrderOfTheDemoEndsTheSameWayTwice)
{
    SetRandomSeed(7);
    const std::string first = RunEveryOrder(battle);
    EXPECT_FALSE(first.empty());

    GameAiMove again;
    again.scenarioFolder.AssignText(TARVEL_BUILD_DATA);
    std::ifstream file(TARVEL_BUILD_DATA "/demo.scn");
    String report;
    ASSERT_TRUE(again.StartAiMoveForNewGame(file, report, DefaultOptionalRules));
    SetRandomSeed(7);
    EXPECT_EQ(RunEveryOrder(again), first);
}

}  // namespace
