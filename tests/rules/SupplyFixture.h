/*
 * Gives supply tests a ready battle: the constructor builds the organisations, costs and clock,
 * then a test calls Type for a unit type, Put to place units of it and Source to mark supply
 * hexes. All of them work on the one battle held in f.
 */
#pragma once
// A battle made in code for the supply layers: a map of Clear hexes, one
// division per side and simple movement costs (Clear 2, Forest 4, no Water).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/GameBase.h"
#include "rules/GameSupply.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

template <typename Battle>
class SupplyBattleTest : public ModelGlobalsTest {
protected:
    explicit SupplyBattleTest(int columns = 8, int rows = 8) : f(columns, rows)
    {
        rus = f.Organization(100, FixtureRussian, LevelD, nullptr, "1st Rifle Division");
        ger = f.Organization(200, FixtureGerman, LevelD, nullptr, "7th Panzer Division");
        SimpleCosts();
        f->turnState.date.hour = 12;
        f->turnState.sideToMove = 0;
    }

    void SimpleCosts()
    {
        auto& p = f->parameters;
        for (int m = 0; m < ParameterData::Mobilities; ++m) {
            // Fills the whole column with 2 first, so the exceptions below must come after it.
            for (int t = 0; t < kTerrainTypes; ++t) p.moveCost[t][m] = 2;
            p.moveCost[TerrainForest][m] = 4;
            p.moveCost[TerrainWater][m] = 0;
            p.moveCost[TerrainImpassible][m] = 0;
        }
        // Must follow the loop, which sets Water to 0 for this mobility too.
        p.moveCost[TerrainWater][MobilityNAV] = 1;
        p.zocMovementMultiplier = 1;
    }

    // A type of the side (0 Russian, 1 German).
    OobUnit* Type(int side, int unitClass, int mobility, int strength = 10, const char* name = "Coy",
                  OobOrganization* parent = nullptr)
    {
        // A given parent wins over side; without one the type joins that side's division.
        OobUnit* t = f.UnitType(nextId++, parent ? parent : side == 0 ? rus : ger, unitClass, mobility, strength,
                                LevelC, name);
        t->speed = 5;
        return t;
    }

    Unit& Put(OobUnit* type, int x, int y, std::uint32_t status = 0)
    {
        Unit& u = f.Place(type, x, y);
        // Assigns the whole word, so the default 0 leaves no status set.
        u.status = status;
        return u;
    }

    void Source(int x, int y, int side, int value) { f->supplySources.At(x, y) = {side, value}; }

    BattleFixture<Battle> f;
    OobOrganization* rus = nullptr;
    OobOrganization* ger = nullptr;
    // Starts above the organisation ids 100 and 200.
    int nextId = 1000;
};
