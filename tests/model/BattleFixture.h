#pragma once
// A small battle made in code, so that rule tests need no files: a map of a few
// hexes, an order of battle for both sides and units placed on the map.
//
//   BattleFixture<> f(4, 4);                       // 4 x 4 Clear hexes
//   auto* div = f.Organization(100, FixtureRussian, LevelD);
//   auto* inf = f.UnitType(101, div, ClassINF, MobilityFT, 10);
//   f.Place(inf, 1, 2);                             // bottom of the hex's stack
//
// The template argument is the layer to build (the highest one that the test
// needs); the map is re-fitted through LoadDataFiles with no file names, so
// every layer's grids follow the map.

#include <memory>

#include "model/GameBase.h"
#include "model/HexMap.h"
#include "model/Oob.h"
#include "model/ScheduledEvents.h"
#include "model/Unit.h"

// Nations of the fixture's two sides under the start-up settings
// (the Russian nations on side 0).
constexpr int FixtureRussian = 5;
constexpr int FixtureGerman = 0;

template <typename Battle = GameBase>
class BattleFixture {
public:
    BattleFixture(int columns, int rows, int terrain = TerrainClear) : battle(std::make_unique<Battle>())
    {
        Resize(columns, rows, terrain);
    }

    Battle& B() { return *battle; }
    Battle* operator->() { return battle.get(); }

    // A new map of one terrain; every grid of every layer follows it, cleared.
    void Resize(int columns, int rows, int terrain = TerrainClear)
    {
        battle->map.ResetHexMap();
        battle->map.ResizeMap(columns, rows);
        for (int x = 0; x < battle->map.columns; ++x)
            for (int y = 0; y < battle->map.rows; ++y) battle->map.RecordOf(x, y).terrain = terrain;
        battle->mapFileName.AssignText("");
        battle->oobFileName.AssignText("");
        battle->parameterFileName.AssignText("");
        battle->LoadDataFiles();
    }

    void Terrain(int x, int y, int terrain) { battle->map.RecordOf(x, y).terrain = terrain; }
    void Elevation(int x, int y, int level) { battle->map.RecordOf(x, y).elevation = level; }

    // A feature on side d of the hex; two-sided kinds are copied to the neighbour.
    void Hexside(int x, int y, Direction d, int kind)
    {
        HexMap::SetHexsideFeature(battle->map.RecordOf(x, y), DirectionSet(d.Value()), kind);
        Pair n;
        if (IsHexsideTwoSided(kind) && battle->map.NeighborHex(d, x, y, n))
            HexMap::SetHexsideFeature(battle->map.RecordOf(n.x, n.y),
                                      DirectionSet(d.OppositeDirection().Value()), kind);
    }

    // An organisation, at the top of the order of battle when there is no parent.
    OobOrganization* Organization(int id, int nation, int level, OobOrganization* parent = nullptr,
                                  const char* name = "")
    {
        auto* org = new OobOrganization(nation, level, parent);
        org->id = id;
        org->name.AssignText(name);
        Adopt(org, parent);
        return org;
    }

    // A unit type under the organisation, at the organisation's level unless given.
    OobUnit* UnitType(int id, OobOrganization* parent, int unitClass, int mobility, int strength,
                      int level = -1, const char* name = "")
    {
        const int nation = parent ? parent->nation : FixtureRussian;
        auto* type = new OobUnit(nation, level >= 0 ? level : (parent ? parent->level : LevelC), parent);
        type->id = id;
        type->unitClass = unitClass;
        type->mobility = mobility;
        type->strength = strength;
        type->name.AssignText(name);
        Adopt(type, parent);
        return type;
    }

    // A unit of the type at full strength, put at the bottom of the hex's stack.
    Unit& Place(OobUnit* type, int x, int y)
    {
        return AppendUnitCopy(battle->HexStackCell(x, y), Unit::UnitFromType(type))->value;
    }

    Unit& AddAirUnit(OobUnit* type) { return AppendUnitCopy(battle->airUnits, Unit::UnitFromType(type))->value; }

    // A reinforcement of one unit per type at the date.
    Reinforcement& AddReinforcement(const DateTime& date, std::initializer_list<OobUnit*> types, int x = -1,
                                    int y = -1, int probability = 100)
    {
        Reinforcement r;
        r.date = date;
        r.probability = probability;
        r.group.column = x;
        r.group.row = y;
        for (OobUnit* t : types) AppendUnitCopy(r.group.units, Unit::UnitFromType(t));
        return AppendReinforcement(battle->reinforcements, r)->value;
    }

    std::unique_ptr<Battle> battle;

private:
    void Adopt(OobNode* node, OobOrganization* parent)
    {
        if (parent)
            parent->AppendChild(node);
        else
            battle->oob.AppendEntry(node);
    }
};
