#pragma once
// The demo battle of the build's data folder, started as a new game on the
// computer opponent's top layer built so far.

#include <gtest/gtest.h>

#include <fstream>

#include "ai/GameAiMove.h"
#include "tests/model/ModelGlobalsFixture.h"

class AiDemoBattleTest : public ModelGlobalsTest {
protected:
    void SetUp() override
    {
        ModelGlobalsTest::SetUp();
        battle.scenarioFolder.AssignText(TARVEL_BUILD_DATA);
        std::ifstream file(TARVEL_BUILD_DATA "/demo.scn");
        String report;
        ASSERT_TRUE(battle.StartAiMoveForNewGame(file, report, DefaultOptionalRules)) << battle.scenarioError.Text();
    }

    GameAiMove battle;
};
