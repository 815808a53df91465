#pragma once
// A small open battlefield for the fire layers: 10 x 10 Clear hexes that every
// mobility may enter, flat and in daylight, one division per side. Types are
// made with the values that the fire rules read; tests change what they test.

#include <gtest/gtest.h>

#include "model/Oob.h"
#include "rules/FireTexts.h"
#include "rules/GameFire.h"
#include "rules/RuleTexts.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

class FireFixture : public ModelGlobalsTest {
protected:
    FireFixture() : f(10, 10)
    {
        for (int t = 0; t < ParameterData::TerrainTypes; ++t)
            for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveCost[t][m] = 1;
        for (int c = 0; c < ParameterData::Conditions; ++c)
            for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveModifier[c][m] = 100;
        russian = f.Organization(100, FixtureRussian, LevelD, nullptr, "1st Division");
        axis = f.Organization(200, FixtureGerman, LevelD, nullptr, "7th Division");
    }

    // A firing type: soft attack 5 at range 3, morale 4 (no modifier), speed 4.
    OobUnit* Shooter(OobOrganization* org, int unitClass = ClassINF, int mobility = MobilityFT, int strength = 10)
    {
        OobUnit* t = f.UnitType(nextId++, org, unitClass, mobility, strength, LevelC, "Rifles");
        t->softAttack = 5;
        t->softRange = 3;
        t->hardAttack = 0;
        t->hardRange = 1;
        t->aaAttack = 0;
        t->morale = 4;
        t->speed = 4;
        t->defence = 4;
        return t;
    }

    BattleFixture<GameFire> f;
    OobOrganization* russian = nullptr;
    OobOrganization* axis = nullptr;
    int nextId = 1000;
};
