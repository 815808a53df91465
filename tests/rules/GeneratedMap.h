#pragma once
// Generated terrain for the route search's property test and benchmarks:
// patches of forest and lakes on clear ground, drawn from a seeded generator.

#include <cstdint>

#include "model/GameBase.h"
#include "model/HexMap.h"
#include "model/Random.h"

inline void GenerateTerrain(GameBase& battle, std::uint32_t seed, double forest = 0.25, double water = 0.12)
{
    Random r = Random::RandomFromSeed(seed);
    HexMap& map = battle.map;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y) map.RecordOf(x, y).terrain = TerrainClear;
    // Blobs: a centre and a radius, so that lakes block whole stretches.
    const int blobs = map.columns * map.rows / 30 + 1;
    for (int i = 0; i < blobs; ++i) {
        const double kind = r.RandomNext();
        const int cx = static_cast<int>(r.RandomNext() * map.columns);
        const int cy = static_cast<int>(r.RandomNext() * map.rows);
        const int radius = static_cast<int>(r.RandomNext() * 3);
        const int terrain = kind < water / (forest + water) ? TerrainWater : TerrainForest;
        if (r.RandomNext() > forest + water) continue;
        for (int x = cx - radius; x <= cx + radius; ++x)
            for (int y = cy - radius; y <= cy + radius; ++y)
                if (map.IsOnMap(x, y) && HexDistance(cx, cy, x, y) <= radius) map.RecordOf(x, y).terrain = terrain;
    }
}
