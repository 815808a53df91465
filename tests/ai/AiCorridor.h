/*
 * Sets up a small battle in which one computer-opponent decision can be called directly and its
 * result worked out by hand. The constructor fills in flat movement costs and the two formations;
 * a test then puts the enemy and its own units on the map and calls Order last. That sequence
 * matters, because EnemyLine builds the maps from the units present at that moment and Order
 * refreshes the order from the units already placed.
 */
#pragma once
// The computer opponent's movement tests share this battle.

#include <gtest/gtest.h>

#include "ai/GameAiMove.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

// A corridor 20 x 10 of Clear hexes: a Russian division (side 0, moving)
// in the west, an Axis line down column 16.
class AiCorridorTest : public ModelGlobalsTest {
protected:
    AiCorridorTest() : f(20, 10)
    {
        for (int t = 0; t < ParameterData::TerrainTypes; ++t)
            for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveCost[t][m] = 1;
        // Water gets its 0 after the loop that gives each terrain a cost of 1, so this line has to
        // stay below it.
        for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveCost[TerrainWater][m] = 0;
        for (int c = 0; c < ParameterData::Conditions; ++c)
            for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveModifier[c][m] = 100;
        f->parameters.zocMovementMultiplier = 1;
        f->turnState.date.hour = 12;
        f->turnState.sideToMove = 0;
        div = f.Organization(110, FixtureRussian, LevelD, nullptr, "Div");
        hq = Type(111, ClassHQ, MobilityMOT, LevelD);
        rec = Type(112, ClassREC, MobilityAC);
        inf = Type(113, ClassINF, MobilityFT);
        guns = Type(114, ClassART, MobilityFT);
        ger = f.Organization(200, FixtureGerman, LevelD, nullptr, "Pz");
        gerInf = f.UnitType(201, ger, ClassINF, MobilityFT, 10, LevelC, "Grenadiers");
    }

    OobUnit* Type(int id, int unitClass, int mobility, int level = LevelC)
    {
        OobUnit* t = f.UnitType(id, div, unitClass, mobility, 10, level, "Coy");
        t->speed = 10;
        t->morale = 4;
        return t;
    }

    void EnemyLine(int x = 16)
    {
        for (int y = 0; y < 10; ++y) f.Place(gerInf, x, y);
        f->RebuildAiMaps();
    }

    // The division's order toward (x, y), its front across the corridor far east.
    void Order(int x, int y, std::uint32_t flags = 0)
    {
        AiOrder order(div, x, y, HexRect{}, Unit{}, -1, -1, flags);
        // The front ends are set while the order is still a local, since the next line moves it
        // into the battle's list. Tests that need another front change it afterwards through
        // currentOrder.
        order.SetFrontEnds(19, 0, 19, 9);
        f->InsertAiOrder(std::move(order), true);
        f->StartAtHead();
        f->RefreshAiOrders();
        f->ResetOrderScan();
    }

    BattleFixture<GameAiMove> f;
    OobOrganization *div, *ger;
    OobUnit *hq, *rec, *inf, *guns, *gerInf;
};
