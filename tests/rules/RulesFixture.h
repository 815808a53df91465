#pragma once
// A battle made in code for the rule layers: a map of Clear hexes, one
// division per side and a parameter set with simple movement costs.

#include <gtest/gtest.h>

#include <vector>

#include "model/GameBase.h"
#include "rules/GameMovement.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

class RulesTest : public ModelGlobalsTest {
protected:
    explicit RulesTest(int columns = 10, int rows = 10) : f(columns, rows)
    {
        rus = f.Organization(100, FixtureRussian, LevelD, nullptr, "1st Rifle Division");
        ger = f.Organization(200, FixtureGerman, LevelD, nullptr, "7th Panzer Division");
        auto& p = f->parameters;
        for (int m = 0; m < ParameterData::Mobilities; ++m) {
            p.moveCost[TerrainClear][m] = 2;
            p.moveCost[TerrainForest][m] = 4;
            p.moveCost[TerrainWater][m] = 0;
        }
        p.moveCost[TerrainWater][MobilityNAV] = 1;
        p.zocMovementMultiplier = 1;
        p.terrainHeight[TerrainForest] = 10;
        f->turnState.date.hour = 12;
    }

    // A type of the side (0 Russian, 1 German) with a speed and strength.
    OobUnit* Type(int side, int unitClass, int mobility, int speed = 5, int strength = 10)
    {
        OobUnit* t = f.UnitType(nextId++, side == 0 ? rus : ger, unitClass, mobility, strength, LevelC, "Coy");
        t->speed = speed;
        return t;
    }

    Unit& Put(OobUnit* type, int x, int y, std::uint32_t status = 0)
    {
        Unit& u = f.Place(type, x, y);
        u.status = status;
        return u;
    }

    // The first unit of a hex's stack.
    Unit& Top(int x, int y) { return f->HexStackCell(x, y).Head()->value; }
    int Count(int x, int y) { return static_cast<int>(f->HexStackCell(x, y).Count()); }
    const char* Error() const { return MoveErrorText ? MoveErrorText : ""; }

    BattleFixture<GameMovement> f;
    OobOrganization* rus = nullptr;
    OobOrganization* ger = nullptr;
    int nextId = 1000;
};
