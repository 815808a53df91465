// Reachable hexes of a unit with 36 movement points on a generated 200 x 100
// map: the engine's fast form against the plain reference search.

#include <benchmark/benchmark.h>

#include "model/Sides.h"
#include "rules/GameMovement.h"
#include "rules/RouteSearch.h"
#include "tests/model/BattleFixture.h"
#include "tests/rules/GeneratedMap.h"
#include "tests/rules/RouteReference.h"

namespace {

struct Scene {
    BattleFixture<GameMovement> f{200, 100};
    OobUnit* type = nullptr;
    Unit unit;
    RouteStepPrice price;
    long calls = 0;
    Scene()
    {
        SetSideNames("Russian", "Axis");
        SetRussianNationsSide(0);
        auto* div = f.Organization(100, FixtureRussian, LevelD);
        type = f.UnitType(101, div, ClassINF, MobilityFT, 10);
        type->speed = 36;
        auto& p = f->parameters;
        for (int m = 0; m < ParameterData::Mobilities; ++m) {
            p.moveCost[TerrainClear][m] = 2;
            p.moveCost[TerrainForest][m] = 4;
            p.moveCost[TerrainWater][m] = 0;
        }
        GenerateTerrain(f.B(), 5);
        f->map.RecordOf(100, 50).terrain = TerrainClear;
        unit = Unit::UnitFromType(type);
        price = [this](int fx, int fy, int tx, int ty) {
            ++calls;
            return f->MoveCost(unit, fx, fy, tx, ty, 1, 0);
        };
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_ReachableFast(benchmark::State& state)
{
    Scene& s = TheScene();
    RouteSearch search;
    search.Fit(200, 100);
    RouteNodes nodes;
    for (auto _ : state) {
        search.SearchReachable(100, 50, 36, true, s.price, nodes);
        benchmark::DoNotOptimize(nodes.data());
    }
    state.counters["hexes"] = static_cast<double>(nodes.size());
    s.calls = 0;
    search.SearchReachable(100, 50, 36, true, s.price, nodes);
    state.counters["prices"] = static_cast<double>(s.calls);
}
BENCHMARK(BM_ReachableFast)->Unit(benchmark::kMicrosecond);

void BM_ReachableReference(benchmark::State& state)
{
    Scene& s = TheScene();
    ReferenceRouteSearch search(200, 100);
    IntQuadList nodes;
    for (auto _ : state) {
        search.SearchReachable(100, 50, 36, true, s.price, nodes);
        benchmark::DoNotOptimize(nodes.Head());
    }
    state.counters["hexes"] = static_cast<double>(nodes.Count());
}
BENCHMARK(BM_ReachableReference)->Unit(benchmark::kMicrosecond);

}  // namespace
