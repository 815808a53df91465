// Line of sight for every pair within a range from 500 origins on a generated
// 200 x 100 battle. Aim: no allocation in the hot path.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "model/Random.h"
#include "model/Sides.h"
#include "rules/GameMovement.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

// Builds one battle and one fixed-seed list of origins on first use and shares them between both
// range arguments. Each timed pass takes a box of hexes around each origin, drops those beyond the
// range and hands the rest to CheckLos. Checks, hits and allocations are summed over the passes
// and become counters at the end.
struct LosScene {
    std::unique_ptr<GameMovement> battle = std::make_unique<GameMovement>();
    std::vector<Pair> origins;
    LosScene()
    {
        SetRussianNationsSide(0);
        GenerateBattle(*battle, GeneratedBattleOptions{});
        Random random = Random::RandomFromSeed(99);
        for (int i = 0; i < 500; ++i)
            origins.push_back({scengen::Pick(random, battle->map.columns), scengen::Pick(random, battle->map.rows)});
    }
};

LosScene& Scene()
{
    static LosScene scene;
    return scene;
}

void BM_CheckLosAllPairs(benchmark::State& state)
{
    LosScene& scene = Scene();
    GameMovement& b = *scene.battle;
    const int range = static_cast<int>(state.range(0));
    // The battle is shared between the runs, so its visibility has to be set anew for each range
    // argument.
    b.visibility = range;
    long long checks = 0, seen = 0, allocations = 0;
    for (auto _ : state) {
        const long long before = AllocationCount.load();
        for (const Pair& o : scene.origins) {
            int x0, x1, y0, y1;
            b.map.HexBoxAround(o.x, o.y, range, x0, x1, y0, y1);
            for (int x = x0; x <= x1; ++x)
                for (int y = y0; y <= y1; ++y) {
                    // The box can hold hexes farther away than the range; these are neither
                    // checked nor counted.
                    if (HexDistance(o.x, o.y, x, y) > range) continue;
                    seen += b.CheckLos(o.x, o.y, x, y, false);
                    ++checks;
                }
        }
        allocations += AllocationCount.load() - before;
    }
    benchmark::DoNotOptimize(seen);
    state.SetItemsProcessed(checks);
    state.counters["allocations"] = static_cast<double>(allocations);
    // checks runs over all iterations, so kAvgIterations divides it back to the pairs of one pass;
    // allocations stays a total.
    state.counters["pairs"] = benchmark::Counter(static_cast<double>(checks), benchmark::Counter::kAvgIterations);
    state.counters["seen%"] = checks ? 100.0 * static_cast<double>(seen) / static_cast<double>(checks) : 0.0;
}
BENCHMARK(BM_CheckLosAllPairs)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
