#pragma once
// A small battle for the movement commands: an 8 x 8 Clear map that every
// land mobility may enter for 1 point, a division on each side, the Russian
// side to move at noon of a non-phased game.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/Random.h"
#include "rules/GameMovement.h"
#include "rules/RuleTexts.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

class MovementCommandTest : public ModelGlobalsTest {
public:
    MovementCommandTest() : f(8, 8)
    {
        own = f.Organization(100, FixtureRussian, LevelD, nullptr, "Rifle Division");
        enemy = f.Organization(200, FixtureGerman, LevelD, nullptr, "Panzer Division");
        for (int t = 0; t < kTerrainTypes; ++t)
            for (int m = 0; m < MobilityCount; ++m)
                f->parameters.moveCost[t][m] = t == TerrainWater || t == TerrainImpassible ? 0 : 1;
        f->parameters.moveCost[TerrainWater][MobilityNAV] = 1;
    }

    // Morale 4 leaves allowances unscaled: speed s gives 6 s points.
    OobUnit* Type(int unitClass, int mobility, int speed, int strength = 10, OobOrganization* org = nullptr,
                  int level = LevelC)
    {
        OobUnit* t = f.UnitType(nextId++, org ? org : own, unitClass, mobility, strength, level, "Coy");
        t->speed = speed;
        t->morale = 4;
        return t;
    }

    Unit& Put(OobUnit* type, int x, int y, std::uint32_t status = 0)
    {
        Unit& u = f.Place(type, x, y);
        u.status = status;
        return u;
    }

    Unit& At(int x, int y, int position) { return f->UnitAtStackPosition(x, y, position)->value; }

    void Phased(int phase)
    {
        f->SetOptionalRules(f->optionalRules | RuleManualDefensiveFire);
        f->turnState.phase = phase;
    }

    static std::string Text(const String& s) { return s.Text(); }

    BattleFixture<GameMovement> f;
    String r;  // the entries' result text
    OobOrganization* own = nullptr;
    OobOrganization* enemy = nullptr;
    int nextId = 1000;
};

// A table of command cases over MovementCommandTest. Each case starts from an
// empty 8 x 8 map in the Movement Phase under normal conditions; setup places
// the units and call runs the command on the top n units.
template <class Self>
class MovementCaseTest : public MovementCommandTest {
public:
    struct Case {
        const char* name;
        std::function<void(Self&)> setup;
        int n;
        const char* text;
    };

    template <typename Call>
    void RunCases(const std::vector<Case>& cases, Call call)
    {
        for (const Case& c : cases) {
            f.Resize(8, 8);
            f->SetOptionalRules(0);
            f->turnState.phase = MovementPhase;
            f->conditions = ConditionsNormal;
            c.setup(static_cast<Self&>(*this));
            const int positions[] = {1, 2, 3};
            EXPECT_EQ(Text(call(positions, c.n)), c.text) << c.name;
        }
    }
};
