#pragma once
// A small open battlefield for the turn-events and route layers: Clear hexes
// that every mobility may enter at cost 2 (Water at 0), noon, one division per
// side, side 0 to move.

#include <gtest/gtest.h>

#include <string>

#include "model/Oob.h"
#include "rules/AirAssaultTexts.h"
#include "rules/GameRoute.h"
#include "rules/RuleTexts.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

class TurnEventsTest : public ModelGlobalsTest {
protected:
    explicit TurnEventsTest(int columns = 8, int rows = 8) : f(columns, rows)
    {
        auto& p = f->parameters;
        for (int t = 0; t < ParameterData::TerrainTypes; ++t)
            for (int m = 0; m < ParameterData::Mobilities; ++m) p.moveCost[t][m] = 2;
        for (int m = 0; m < ParameterData::Mobilities; ++m) p.moveCost[TerrainWater][m] = 0;
        for (int c = 0; c < ParameterData::Conditions; ++c)
            for (int m = 0; m < ParameterData::Mobilities; ++m) p.moveModifier[c][m] = 100;
        rus = f.Organization(100, FixtureRussian, LevelD, nullptr, "1st Division");
        ger = f.Organization(200, FixtureGerman, LevelD, nullptr, "7th Division");
        f->turnState.date.hour = 12;
    }
    // A type of the side (0 Russian, 1 German), named "<name>".
    OobUnit* Type(int side, int unitClass, int mobility = MobilityFT, const char* name = "Coy", int strength = 10,
                  OobOrganization* parent = nullptr)
    {
        OobUnit* t = f.UnitType(nextId++, parent ? parent : (side == 0 ? rus : ger), unitClass, mobility, strength,
                                LevelC, name);
        t->speed = 6;
        t->morale = 4;
        t->defence = 4;
        return t;
    }
    Unit& Put(OobUnit* type, int x, int y, std::uint32_t status = 0)
    {
        Unit& u = f.Place(type, x, y);
        u.status = status;
        return u;
    }
    Unit& Top(int x, int y) { return f->HexStackCell(x, y).Head()->value; }
    static std::string Text(const String& s) { return s.Std(); }

    BattleFixture<GameRoute> f;
    OobOrganization* rus = nullptr;
    OobOrganization* ger = nullptr;
    int nextId = 1000;
};
