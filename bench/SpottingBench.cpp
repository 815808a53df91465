// Full spotting recompute of both sides, 1,000 units per side on a generated
// 200 x 100 battle. Aim: under 20 ms on one core.

#include <benchmark/benchmark.h>

#include <memory>

#include "model/Sides.h"
#include "rules/GameMovement.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

std::unique_ptr<GameMovement> MakeBattle()
{
    SetRussianNationsSide(0);
    auto battle = std::make_unique<GameMovement>();
    GenerateBattle(*battle, GeneratedBattleOptions{});
    return battle;
}

// One recompute (both grids) with the given side to move.
void BM_ComputeSpotting(benchmark::State& state)
{
    static std::unique_ptr<GameMovement> battle = MakeBattle();
    battle->turnState.sideToMove = static_cast<int>(state.range(0));
    for (auto _ : state) battle->ComputeSpotting();
    benchmark::DoNotOptimize(battle->spotState[0].cells.data());
}
BENCHMARK(BM_ComputeSpotting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same at a visibility of 20 hexes, where the general line walk dominates.
// Aim: 3 ms.
void BM_ComputeSpottingSight20(benchmark::State& state)
{
    static std::unique_ptr<GameMovement> battle = MakeBattle();
    battle->turnState.sideToMove = 0;
    battle->visibility = 20;
    for (auto _ : state) battle->ComputeSpotting();
    benchmark::DoNotOptimize(battle->spotState[0].cells.data());
}
BENCHMARK(BM_ComputeSpottingSight20)->Unit(benchmark::kMillisecond);

// The start-of-phase form with the list of changed hexes, each side in turn.
void BM_RecomputeSpottingBothSides(benchmark::State& state)
{
    static std::unique_ptr<GameMovement> battle = MakeBattle();
    long long changed = 0;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            battle->turnState.sideToMove = side;
            PairList list;
            battle->RecomputeSpotting(list);
            changed += static_cast<long long>(list.Count());
        }
    }
    state.counters["changed/pass"] = benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RecomputeSpottingBothSides)->Unit(benchmark::kMillisecond);

}  // namespace
