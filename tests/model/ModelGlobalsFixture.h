#pragma once
// The battle model keeps a few program-wide settings and texts (side names,
// the Russian nations' side, the night air rule, the first year, the default
// visibility, the application text, the global generator). Tests that change
// them, or that depend on the start-up values, derive from ModelGlobalsTest so
// that every test starts from the game's start-up values and leaves them so.

#include <gtest/gtest.h>

#include "model/DateTime.h"
#include "model/GameBase.h"
#include "model/HexMap.h"
#include "model/Random.h"
#include "model/Sides.h"
#include "rules/AirAssaultTexts.h"
#include "rules/FireTexts.h"
#include "rules/RuleTexts.h"

// The game's start-up values. Layers that add program-wide state (error texts
// of the rule layers) add their reset here.
inline void ResetModelGlobals()
{
    SetSideNames("Russian", "Axis");
    SetRussianNationsSide(0);
    SetNightAirRule(false);
    FirstYear = 1939;
    DefaultVisibility = 5;
    AppTitleText.AssignText("Tarvel '51");
    SetRandomClock([]() -> std::int32_t { return 1000; });
    SetRandomSeed(1);
    ResetRuleTexts();
    ResetAirAssaultTexts();
    ResetFireTexts();
}

class ModelGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetModelGlobals(); }
    void TearDown() override { ResetModelGlobals(); }
};
