// A whole start of phase 0 (the command report with every start-of-turn step)
// on a generated 200 x 100 battle with 1,000 units a side. Aim: under 200 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "model/Sides.h"
#include "rules/GameRoute.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

std::unique_ptr<GameRoute> MakeBattle()
{
    SetSideNames("Russian", "Axis");
    SetRussianNationsSide(0);
    auto battle = std::make_unique<GameRoute>();
    GenerateBattle(*battle, GeneratedBattleOptions{});
    battle->optionalRules = DefaultOptionalRules & ~RuleProgrammedWeather;
    battle->turnState.lastTurn = 1000000;
    return battle;
}

void BM_StartOfMovementPhase(benchmark::State& state)
{
    static std::unique_ptr<GameRoute> battle = MakeBattle();
    long long changed = 0;
    for (auto _ : state) {
        // A Movement Phase of a later turn, so that the supply report and
        // recovery run too.
        battle->turnState.sideToMove = static_cast<int>(state.range(0));
        battle->turnState.phase = MovementPhase;
        battle->turnState.turn = 2;
        PairList hexes;
        IntList reinforced, released, supplied, restored, air, withdrawn;
        String report;
        battle->StartPhase(report, hexes, reinforced, released, supplied, restored, air, withdrawn);
        changed += static_cast<long long>(hexes.Count());
        benchmark::DoNotOptimize(report.Text());
    }
    state.counters["hexes/pass"] = benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartOfMovementPhase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
