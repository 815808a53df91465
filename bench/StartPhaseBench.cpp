// A whole start of phase 0 (the command report with every start-of-turn step)
// on generated battles: 200 x 100 and 800 x 400 with 1,000 units a side, and
// 1000 x 1000 with 50,000. Aims on one core: 200 x 100 under 200 ms, 800 x 400
// under 60 ms, 1000 x 1000 under 200 ms.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "model/Sides.h"
#include "rules/GameRoute.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

constexpr GeneratedBattleOptions kSizes[] = {
    {200, 100, 1000, 1},
    {800, 400, 1000, 1},
    {1000, 1000, 50000, 1},
};

std::unique_ptr<GameRoute> MakeBattle(const GeneratedBattleOptions& options)
{
    SetSideNames("Russian", "Axis");
    SetRussianNationsSide(0);
    auto battle = std::make_unique<GameRoute>();
    GenerateBattle(*battle, options);
    battle->optionalRules = DefaultOptionalRules & ~RuleProgrammedWeather;
    battle->turnState.lastTurn = 1000000;
    return battle;
}

GameRoute& BattleOfSize(int size)
{
    static std::map<int, std::unique_ptr<GameRoute>> battles;
    std::unique_ptr<GameRoute>& battle = battles[size];
    if (!battle) battle = MakeBattle(kSizes[size]);
    return *battle;
}

void BM_StartOfMovementPhase(benchmark::State& state)
{
    GameRoute& battle = BattleOfSize(static_cast<int>(state.range(1)));
    long long changed = 0;
    for (auto _ : state) {
        // A Movement Phase of a later turn, so that the supply report and
        // recovery run too.
        battle.turnState.sideToMove = static_cast<int>(state.range(0));
        battle.turnState.phase = MovementPhase;
        battle.turnState.turn = 2;
        PairList hexes;
        IntList reinforced, released, supplied, restored, air, withdrawn;
        String report;
        battle.StartPhase(report, hexes, reinforced, released, supplied, restored, air, withdrawn);
        changed += static_cast<long long>(hexes.Count());
        benchmark::DoNotOptimize(report.Text());
    }
    state.counters["hexes/pass"] = benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartOfMovementPhase)
    ->ArgNames({"side", "size"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// The first start of phase of a battle, which finds most hexes changed: a
// fresh battle each time, made and dropped outside the timing. Aim: within
// 1.3 times the repeated start above.
void BM_FirstStartOfMovementPhase(benchmark::State& state)
{
    const GeneratedBattleOptions& options = kSizes[state.range(1)];
    long long changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<GameRoute> battle = MakeBattle(options);
        battle->turnState.sideToMove = static_cast<int>(state.range(0));
        battle->turnState.phase = MovementPhase;
        battle->turnState.turn = 2;
        PairList hexes;
        IntList reinforced, released, supplied, restored, air, withdrawn;
        String report;
        state.ResumeTiming();
        battle->StartPhase(report, hexes, reinforced, released, supplied, restored, air, withdrawn);
        state.PauseTiming();
        changed += static_cast<long long>(hexes.Count());
        benchmark::DoNotOptimize(report.Text());
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["hexes/pass"] = benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstStartOfMovementPhase)
    ->ArgNames({"side", "size"})
    ->ArgsProduct({{0}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The local supply pass alone, the largest part of the start of a phase.
void BM_LocalSupplyPass(benchmark::State& state)
{
    GameRoute& battle = BattleOfSize(static_cast<int>(state.range(1)));
    battle.turnState.sideToMove = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PairList hexes;
        String report;
        battle.ComputeLocalSupply(report, hexes);
        benchmark::DoNotOptimize(report.Text());
    }
}
BENCHMARK(BM_LocalSupplyPass)
    ->ArgNames({"side", "size"})
    ->ArgsProduct({{0}, {1, 2}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
