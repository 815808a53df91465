#pragma once
// A seeded generator of large battles for benchmarks and load tests: a map of
// mixed terrain with hills, roads and a few lakes, an order of battle for both
// sides and units massed toward a front in the middle. The same seed always
// gives the same battle. Header-only so that benchmark programs can use it
// without files.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "model/GameParameters.h"
#include "model/HexMap.h"
#include "model/MapFile.h"
#include "model/Oob.h"
#include "model/Random.h"
#include "model/Unit.h"

struct GeneratedBattleOptions {
    int columns = 200;
    int rows = 100;
    int unitsPerSide = 1000;
    std::uint32_t seed = 1;
    // HQ units for the army, each division and three regiments per division;
    // objective towns near the front, a supply source behind each line, and
    // fire values for every unit type.
    bool hq = false;
};

namespace scengen {

// Nations of the two sides under the start-up settings.
constexpr int kSideNation[2] = {5, 0};

inline int Pick(Random& random, int n)
{
    return std::min(n - 1, static_cast<int>(random.RandomNext() * n));
}

// Movement and sight values of a plain parameter set.
inline void SetParameters(ParameterData& p)
{
    p = ParameterData();
    const int terrainCost[ParameterData::TerrainTypes] = {2, 0, 3, 3, 4, 4, 4, 6, 8, 8, 3, 4, 3, 5, 5, 2, 2, 3, 3, 0};
    for (int t = 0; t < ParameterData::TerrainTypes; ++t)
        for (int m = 0; m < ParameterData::Mobilities; ++m) p.moveCost[t][m] = terrainCost[t];
    for (int m = 0; m < ParameterData::Mobilities; ++m) {
        p.moveCost[TerrainWater][m] = 0;
        p.moveCost[TerrainForest][m] = m >= MobilityMOT ? 8 : 4;
        p.hexsideMoveCost[HexsideTrail][m] = 2;
        p.hexsideMoveCost[HexsideSecondary][m] = 2;
        p.hexsideMoveCost[HexsidePrimary][m] = 1;
        p.hexsideMoveCost[HexsideRail][m] = 2;
        p.hexsideMoveCost[HexsideStream][m] = 2;
        p.hexsideMoveCost[HexsideRiver][m] = -1;
    }
    p.moveCost[TerrainWater][MobilityNAV] = 1;
    p.terrainHeight[TerrainForest] = 15;
    p.terrainHeight[TerrainTown] = 10;
    p.terrainHeight[TerrainCity] = 20;
    p.breakdown[0] = p.breakdown[1] = 10;
}

// An HQ unit type as the organisation's first child.
inline OobUnit* AddHqType(OobOrganization* formation, std::int32_t& nextId)
{
    auto* type = new OobUnit(formation->nation, formation->level, formation);
    type->id = nextId++;
    type->unitClass = ClassHQ;
    type->mobility = MobilityMOT;
    type->speed = 6;
    type->strength = 10;
    type->name.AssignText((OobNodeName(formation).Std() + " HQ").c_str());
    type->typeText.AssignText("Staff");
    formation->AppendChild(type);
    return type;
}

// Fire and defence values, so that the battle with HQs can be fought.
inline void SetFireValues(OobUnit& type)
{
    type.morale = 4;
    type.defence = 4;
    type.hardRange = 1;
    switch (type.unitClass) {
    case ClassARM: type.softAttack = 6; type.softRange = 3; type.hardAttack = 8; type.hardRange = 3; break;
    case ClassART: type.softAttack = 8; type.softRange = 10; break;
    case ClassREC: type.softAttack = 2; type.softRange = 2; break;
    case ClassENG: type.softAttack = 3; type.softRange = 1; break;
    default: type.softAttack = 4; type.softRange = 2; break;
    }
}

// Places an HQ on the nearest hex to (x, y) behind the side's line that is
// land with room in its stack; no draws, so the rest of the battle stays.
template <typename Battle>
void PlaceHq(Battle& battle, OobUnit* type, int x, int y, int side)
{
    const int mid = battle.map.columns / 2;
    for (int r = 0; r < battle.map.columns + battle.map.rows; ++r)
        for (int hx = x - r; hx <= x + r; ++hx)
            for (int hy = y - r; hy <= y + r; ++hy) {
                if (!battle.map.IsOnMap(hx, hy) || HexDistance(x, y, hx, hy) != r) continue;
                if (side == 0 ? hx >= mid : hx < mid) continue;
                if (battle.map.TerrainOf(hx, hy) == TerrainWater || battle.HexStackCell(hx, hy).Count() >= 3) continue;
                Unit unit = Unit::UnitFromType(type);
                unit.facing = side == 0 ? Direction::UpRight : Direction::DownLeft;
                AppendUnitCopy(battle.HexStackCell(hx, hy), unit);
                return;
            }
}

inline void GenerateMap(HexMap& map, int columns, int rows, Random& random)
{
    map.ResetHexMap();
    map.ResizeMap(columns, rows);
    // A few round hills.
    struct Hill {
        int x, y, r, h;
    } hills[24];
    for (Hill& hill : hills) hill = {Pick(random, map.columns), Pick(random, map.rows), 3 + Pick(random, 8), 2 + Pick(random, 8)};
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y) {
            HexRecord& r = map.RecordOf(x, y);
            const int roll = Pick(random, 100);
            r.terrain = roll < 62   ? TerrainClear
                        : roll < 76 ? TerrainForest
                        : roll < 84 ? TerrainField
                        : roll < 88 ? TerrainTown
                        : roll < 92 ? TerrainRough
                        : roll < 95 ? TerrainBrush
                        : roll < 97 ? TerrainMarsh
                                    : TerrainVillage;
            int level = 0;
            for (const Hill& hill : hills) {
                const int d = HexDistance(x, y, hill.x, hill.y);
                if (d < hill.r) level = std::max(level, hill.h * (hill.r - d) / hill.r);
            }
            r.elevation = std::min(level, kElevationLevels - 1);
        }
    // Small lakes.
    for (int i = 0; i < 6; ++i) {
        const int cx = Pick(random, map.columns), cy = Pick(random, map.rows);
        for (int x = std::max(0, cx - 2); x <= std::min(map.columns - 1, cx + 2); ++x)
            for (int y = std::max(0, cy - 1); y <= std::min(map.rows - 1, cy + 1); ++y)
                map.RecordOf(x, y).terrain = TerrainWater;
    }
    // Roads: some along columns, some zig-zagging along rows.
    auto road = [&](int x, int y, Direction d, int kind) {
        Pair n;
        if (!map.NeighborHex(d, x, y, n)) return false;
        if (map.TerrainOf(x, y) == TerrainWater || map.TerrainOf(n.x, n.y) == TerrainWater) return true;
        HexMap::SetHexsideFeature(map.RecordOf(x, y), DirectionSet(d.Value()), kind);
        HexMap::SetHexsideFeature(map.RecordOf(n.x, n.y), DirectionSet(d.OppositeDirection().Value()), kind);
        return true;
    };
    for (int i = 0; i < map.columns / 20; ++i) {
        const int x = Pick(random, map.columns);
        for (int y = 0; y + 1 < map.rows; ++y) road(x, y, Direction::Down, HexsidePrimary);
    }
    for (int i = 0; i < map.rows / 10; ++i) {
        int y = Pick(random, map.rows - 1);
        for (int x = 0; x + 1 < map.columns; ++x) {
            const Direction d = (x % 2 == 0) ? Direction::UpRight : Direction::DownRight;
            Pair n;
            if (!map.NeighborHex(d, x, y, n)) break;
            road(x, y, d, HexsideSecondary);
            y = n.y;
        }
    }
}

}  // namespace scengen

// Replaces the battle's map, order of battle and units. The battle's data-file
// names are cleared; the grids of every layer follow the new map.
template <typename Battle>
void GenerateBattle(Battle& battle, const GeneratedBattleOptions& options)
{
    Random random = Random::RandomFromSeed(options.seed);
    battle.mapFileName.AssignText("");
    battle.oobFileName.AssignText("");
    battle.parameterFileName.AssignText("");
    battle.oob.ClearOrderOfBattle();
    scengen::GenerateMap(battle.map, options.columns, options.rows, random);
    battle.LoadDataFiles();
    scengen::SetParameters(battle.parameters);
    battle.turnState.date.hour = 12;
    battle.visibility = 5;

    // Minefields and obstacles along the front, some of them in empty hexes.
    for (int i = 0; i < battle.map.rows * 2; ++i) {
        const int x = std::clamp(battle.map.columns / 2 - 6 + scengen::Pick(random, 12), 0, battle.map.columns - 1);
        const int y = scengen::Pick(random, battle.map.rows);
        battle.SetHexFlags(x, y, scengen::Pick(random, 2) ? HexMines1 : HexObstacles);
    }

    // Each kind has its own type text: only units of one kind may combine.
    struct Kind {
        int unitClass, mobility, speed, strength;
        std::uint32_t status;
        const char* typeText;
    };
    const Kind kinds[] = {
        {ClassINF, MobilityFT, 4, 120, 0, "Rifle Company"},
        {ClassINF, MobilityMOT, 6, 100, StatusTravelMode, "Motorized Rifle Company"},
        {ClassARM, MobilityTRK, 8, 12, 0, "Tank Company"},
        {ClassART, MobilityMOT, 6, 6, 0, "Field Battery"},
        {ClassREC, MobilityAC, 10, 8, StatusTravelMode, "Armoured Car Company"},
        {ClassENG, MobilityFT, 4, 60, 0, "Engineer Company"},
    };
    constexpr int kKinds = sizeof(kinds) / sizeof(kinds[0]);
    constexpr int kUnitsPerDivision = 50;

    std::int32_t nextId = 1;
    const int mid = battle.map.columns / 2;
    for (int side = 0; side < 2; ++side) {
        const int nation = scengen::kSideNation[side];
        auto* army = new OobOrganization(nation, LevelA, nullptr);
        army->id = nextId++;
        army->name.AssignText(side == 0 ? "Generated Army" : "Generated Panzer Army");
        battle.oob.AppendEntry(army);
        // Each formation with an HQ, and the sums of its units' hexes, for the HQ's place.
        struct Headed {
            OobOrganization* formation;
            OobUnit* hq;
            std::int64_t sumX = 0, sumY = 0, count = 0;
        };
        std::vector<Headed> headed;
        if (options.hq) headed.push_back({army, scengen::AddHqType(army, nextId)});
        OobOrganization* division = nullptr;
        OobOrganization* regiments[3] = {nullptr, nullptr, nullptr};
        for (int i = 0; i < options.unitsPerSide; ++i) {
            if (i % kUnitsPerDivision == 0) {
                division = new OobOrganization(nation, LevelD, army);
                division->id = nextId++;
                division->name.AssignText(("Division " + std::to_string(i / kUnitsPerDivision + 1)).c_str());
                army->AppendChild(division);
                if (options.hq) {
                    headed.push_back({division, scengen::AddHqType(division, nextId)});
                    for (int r = 0; r < 3; ++r) {
                        regiments[r] = new OobOrganization(nation, LevelR, division);
                        regiments[r]->id = nextId++;
                        regiments[r]->name.AssignText(
                            ("Regiment " + std::to_string(i / kUnitsPerDivision + 1) + "/" + std::to_string(r + 1)).c_str());
                        division->AppendChild(regiments[r]);
                        headed.push_back({regiments[r], scengen::AddHqType(regiments[r], nextId)});
                    }
                }
            }
            OobOrganization* parent = options.hq ? regiments[i % 3] : division;
            const Kind& kind = kinds[scengen::Pick(random, kKinds)];
            auto* type = new OobUnit(nation, LevelC, parent);
            type->id = nextId++;
            type->unitClass = kind.unitClass;
            type->mobility = kind.mobility;
            type->speed = kind.speed;
            type->strength = kind.strength;
            if (kind.unitClass == ClassART) type->flags |= OobFlagIndirectFire;
            if (options.hq) scengen::SetFireValues(*type);
            type->name.AssignText(("Unit " + std::to_string(i + 1)).c_str());
            type->typeText.AssignText(kind.typeText);
            parent->AppendChild(type);

            // Massed toward the front: the square of a draw keeps most units near it.
            for (int tries = 0; tries < 100; ++tries) {
                const double u = random.RandomNext();
                const int depth = static_cast<int>(u * u * mid);
                const int x = side == 0 ? mid - 1 - depth : mid + depth;
                const int y = scengen::Pick(random, battle.map.rows);
                if (x < 0 || x >= battle.map.columns) continue;
                if (battle.map.TerrainOf(x, y) == TerrainWater) continue;
                if (battle.HexStackCell(x, y).Count() >= 3) continue;
                Unit unit = Unit::UnitFromType(type);
                unit.status = kind.status;
                unit.facing = side == 0 ? Direction::UpRight : Direction::DownLeft;
                AppendUnitCopy(battle.HexStackCell(x, y), unit);
                for (Headed& h : headed)
                    if (IsWithin(h.formation, type)) {
                        h.sumX += x;
                        h.sumY += y;
                        h.count += 1;
                    }
                break;
            }
        }
        if (!options.hq) continue;
        // HQs stand a little behind their units, largest formations first.
        for (const Headed& h : headed) {
            if (h.count == 0) continue;
            const int back = h.formation->level == LevelA ? 8 : h.formation->level == LevelD ? 4 : 2;
            const int x = static_cast<int>(h.sumX / h.count) + (side == 0 ? -back : back);
            scengen::PlaceHq(battle, h.hq, std::clamp(x, 0, battle.map.columns - 1), static_cast<int>(h.sumY / h.count), side);
        }
        // Objective towns near the front and a supply source far behind it.
        for (int k = 1; k <= 3; ++k) {
            const int x = side == 0 ? std::max(0, mid - 3) : std::min(battle.map.columns - 1, mid + 2);
            const int y = battle.map.rows * k / 4;
            if (!battle.map.IsOnMap(x, y)) continue;
            battle.map.RecordOf(x, y).terrain = TerrainTown;
            battle.objectives.At(x, y) = ObjectiveCell{10, nation};
        }
        const int sx = side == 0 ? 0 : battle.map.columns - 1;
        const int sy = battle.map.rows / 2;
        if (battle.map.IsOnMap(sx, sy)) {
            battle.map.RecordOf(sx, sy).terrain = TerrainTown;
            battle.supplySources.At(sx, sy) = SideValueCell{side, 10};
        }
    }
}

// The generated battle as three files in the folder: gen.map, gen.oob and a
// 12-turn gen.scn that names them and the parameter-data file `pdt` (none
// when empty). False when a file cannot be written.
inline bool WriteGeneratedBattle(const std::string& folder, const GeneratedBattleOptions& options,
                                 const std::string& pdt = "")
{
    GameParameters battle;
    GenerateBattle(battle, options);
    battle.title.AssignText(("Generated battle, seed " + std::to_string(options.seed)).c_str());
    battle.mapFileName.AssignText("gen.map");
    battle.oobFileName.AssignText("gen.oob");
    battle.parameterFileName.AssignText(pdt.c_str());
    battle.turnState.lastTurn = 12;
    std::ofstream map(folder + "/gen.map", std::ios::binary);
    std::ofstream oob(folder + "/gen.oob", std::ios::binary);
    std::ofstream scn(folder + "/gen.scn", std::ios::binary);
    return map && oob && scn && WriteMapFile(battle.map, map) && battle.oob.WriteOrderOfBattle(oob) &&
           battle.WriteScenario(scn) && map.flush() && oob.flush() && scn.flush();
}
