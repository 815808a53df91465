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

// Times reachable-hex searches in two pairs, each pair on a scene that is built once and shared.
// The first pair runs RouteSearch and the reference search directly on a fixture map with costs
// set by hand, from the same hex with the same 36 points. The second pair goes through a GameRoute
// on a generated battle, where the points and step costs come from the battle's own state. The
// hexes counter gives the node count of each search, so the two forms of a pair can be compared.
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
            // Every mobility gets the same costs. By these figures alone, 36 points pay for 18
            // clear steps or 9 forest steps.
            p.moveCost[TerrainClear][m] = 2;
            p.moveCost[TerrainForest][m] = 4;
            p.moveCost[TerrainWater][m] = 0;
        }
        GenerateTerrain(f.B(), 5);
        // Comes after GenerateTerrain, which may have put another terrain on the hex where the
        // searches start.
        f->map.RecordOf(100, 50).terrain = TerrainClear;
        unit = Unit::UnitFromType(type);
        // The closure holds this, so the Scene must not move while price is in use; the static in
        // TheScene keeps it in place.
        price = [this](int fx, int fy, int tx, int ty) {
            ++calls;
            return f->MoveCost(unit, fx, fy, tx, ty, 1, 0);
        };
    }
};

// Both benchmarks call this before their timed loop, so building the scene is not in their
// figures.
Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// The unit is read once for the search and the price called directly, as the
// engine's own searches do.
void BM_ReachableFast(benchmark::State& state)
{
    Scene& s = TheScene();
    RouteSearch search;
    search.Fit(200, 100);
    RouteNodes nodes;
    const GameMovement::Mover mover = s.f->MoverOf(s.unit);
    long calls = 0;
    const auto price = [&](int fx, int fy, int tx, int ty) {
        ++calls;
        return s.f->MoveCost(mover, fx, fy, tx, ty, 1, 0);
    };
    for (auto _ : state) {
        search.SearchReachableWith(100, 50, 36, true, price, nodes);
        benchmark::DoNotOptimize(nodes.data());
    }
    state.counters["hexes"] = static_cast<double>(nodes.size());
    // The timed loop has summed calls over all its passes. One more search from zero, outside the
    // timing, gives the price calls of a single search.
    calls = 0;
    search.SearchReachableWith(100, 50, 36, true, price, nodes);
    state.counters["prices"] = static_cast<double>(calls);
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

// The layer's own operation on a generated battle (1,000 units a side): a
// motorised armoured unit of speed 6 in unphased play has 36 points.
#include "rules/GameRoute.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

struct LayerScene {
    std::unique_ptr<GameRoute> battle = std::make_unique<GameRoute>();
    int x = 100, y = 50;
    // Positions in a stack count from 1, so this selects the first unit.
    int positions[1] = {1};
    LayerScene()
    {
        SetSideNames("Russian", "Axis");
        SetRussianNationsSide(0);
        GenerateBattle(*battle, GeneratedBattleOptions{});
        battle->optionalRules = 0;
        // Side 0 is the one given to the Russian nations above, so the unit built below belongs to
        // the side to move.
        battle->turnState.sideToMove = 0;
        // A free land hex near the middle for the unit.
        while (!battle->HexStackCell(x, y).Empty() || battle->HexTerrain(x, y) == TerrainWater) --x;
        auto* org = new OobOrganization(FixtureRussian, LevelD, nullptr);
        org->id = 990000;
        battle->oob.AppendEntry(org);
        auto* type = new OobUnit(FixtureRussian, LevelC, org);
        type->id = 990001;
        type->unitClass = ClassARM;  // a vehicle: never on foot
        type->mobility = MobilityMOT;
        type->speed = 6;
        type->morale = 4;
        type->strength = 10;
        org->AppendChild(type);
        // Comes last, when x and y have settled on an empty hex and the type is filled in. The new
        // unit is then alone in its stack, at position 1.
        AppendUnitCopy(battle->HexStackCell(x, y), Unit::UnitFromType(type));
    }
};

LayerScene& TheLayerScene()
{
    static LayerScene scene;
    return scene;
}

void BM_FindReachableHexes(benchmark::State& state)
{
    LayerScene& s = TheLayerScene();
    IntQuadList nodes;
    for (auto _ : state) {
        s.battle->FindReachableHexes(s.x, s.y, s.positions, 1, nodes);
        benchmark::DoNotOptimize(nodes.Head());
    }
    state.counters["hexes"] = static_cast<double>(nodes.Count());
    state.counters["points"] = s.battle->remainingPoints;
}
BENCHMARK(BM_FindReachableHexes)->Unit(benchmark::kMicrosecond);

void BM_FindReachableHexesReference(benchmark::State& state)
{
    LayerScene& s = TheLayerScene();
    GameRoute& b = *s.battle;
    // ReachStepCost is given only the two hexes of a step, so the start hex and the moving unit
    // must be in the battle before the search. The search then takes its budget from
    // remainingPoints.
    b.startX = s.x;
    b.startY = s.y;
    b.SetRouteUnitFromSelection(s.positions, 1, false);
    const RouteStepPrice price = [&b](int fx, int fy, int tx, int ty) { return b.ReachStepCost(fx, fy, tx, ty); };
    ReferenceRouteSearch search(b.map.columns, b.map.rows);
    IntQuadList nodes;
    // Cleared for the reference searches and set again after the loop, because the battle is
    // shared with BM_FindReachableHexes and the flag would otherwise carry over to later runs.
    b.allHexesSeen = false;
    for (auto _ : state) {
        search.SearchReachable(s.x, s.y, b.remainingPoints, true, price, nodes);
        benchmark::DoNotOptimize(nodes.Head());
    }
    b.allHexesSeen = true;
    state.counters["hexes"] = static_cast<double>(nodes.Count());
}
BENCHMARK(BM_FindReachableHexesReference)->Unit(benchmark::kMicrosecond);

}  // namespace
