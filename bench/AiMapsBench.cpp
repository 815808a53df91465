// Rebuild of the computer opponent's analysis maps for the side to move,
// 1,000 units per side on a generated 200 x 100 battle. It runs once per
// Movement phase. Aim: under 10 ms on one core.

#include <benchmark/benchmark.h>

#include <memory>

#include "ai/GameAiMaps.h"
#include "model/Sides.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

std::unique_ptr<GameAiMaps> MakeBattle()
{
    SetRussianNationsSide(0);
    auto battle = std::make_unique<GameAiMaps>();
    GenerateBattle(*battle, GeneratedBattleOptions{});
    return battle;
}

void BM_RebuildAiMaps(benchmark::State& state)
{
    static std::unique_ptr<GameAiMaps> battle = MakeBattle();
    battle->turnState.sideToMove = static_cast<int>(state.range(0));
    for (auto _ : state) battle->RebuildAiMaps();
    benchmark::DoNotOptimize(battle->frontDepth.cells.data());
}
BENCHMARK(BM_RebuildAiMaps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
