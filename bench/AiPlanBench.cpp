// The computer opponent's planning and fire on a generated 200 x 100 battle
// with headquarters, 1,000 units a side, side 0 to move.
//   BM_PlanSide: maps, order upkeep and the posture choice with no orders
//   yet, once per Movement phase. Aim: under 200 ms.
//   BM_FireStep: a whole last fire step (choose and fire until the empty
//   text), reporting the fires and the slowest choice. Aim: no choice over 50 ms.
//   BM_DivisionOrder: one division's orders run to their end, its own and its
//   three regiments' (whose units the regiments command): class phases until
//   they give nothing, then the unit decisions until they give nothing,
//   reporting the actions, the mean and the slowest. Aim: no action over 50 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "ai/GameAiMove.h"
#include "model/Sides.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

std::unique_ptr<GameAiMove> MakeBattle()
{
    SetRussianNationsSide(0);
    auto battle = std::make_unique<GameAiMove>();
    GeneratedBattleOptions options;
    options.hq = true;
    GenerateBattle(*battle, options);
    battle->turnState.sideToMove = 0;
    battle->ComputeSpotting();
    battle->NewScanOrder();
    return battle;
}

void BM_PlanSide(benchmark::State& state)
{
    static std::unique_ptr<GameAiMove> battle = MakeBattle();
    std::size_t orders = 0;
    for (auto _ : state) {
        battle->EmptyAiOrderList(0);
        battle->RebuildAiMaps();
        battle->RefreshAiOrders();
        battle->ChooseAiPosture();
        orders = battle->AiOrderListOf(0).Count();
    }
    state.counters["orders"] = static_cast<double>(orders);
}
BENCHMARK(BM_PlanSide)->Unit(benchmark::kMillisecond);

void BM_FireStep(benchmark::State& state)
{
    int fires = 0;
    double slowest = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<GameAiMove> battle = MakeBattle();
        battle->RebuildAiMaps();
        state.ResumeTiming();
        fires = 0;
        for (;;) {
            String text;
            Pair firing, target;
            int position = 0;
            bool flying = false;
            const auto start = std::chrono::steady_clock::now();
            battle->AiChooseFire(text, firing, target, position, flying, 2);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
            if (text.Empty()) break;
            battle->AiRunFire(firing, target);
            ++fires;
        }
    }
    state.counters["fires"] = fires;
    state.counters["slowest_choice_ms"] = slowest;
}
BENCHMARK(BM_FireStep)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DivisionOrder(benchmark::State& state)
{
    int actions = 0;
    double slowest = 0.0;
    double total = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<GameAiMove> battle = MakeBattle();
        battle->RebuildAiMaps();
        battle->RefreshAiOrders();
        battle->ChooseAiPosture();
        battle->ClearAiUnitMarks();
        const OobOrganization* division = nullptr;
        for (const AiOrder& o : battle->AiOrderListOf(0))
            if (!division && o.formation && o.formation->level == LevelD) division = o.formation->AsOrganization();
        state.ResumeTiming();
        actions = 0;
        total = 0.0;
        for (AiOrder& order : battle->AiOrderListOf(0)) {
            if (!division || !IsWithin(division, order.formation)) continue;
            battle->currentOrder = &order;
            battle->classPhase = 0;
            battle->orderState = 0;
            battle->ResetOrderScan();
            for (int pass = 0; pass < 2; ++pass)
                for (;;) {
                    PairList path;
                    int positions[1] = {0};
                    int count = 0;
                    const auto start = std::chrono::steady_clock::now();
                    const bool acted = pass == 0 ? battle->AiRunOrderClassPhases(path, positions, count)
                                                 : battle->AiOrderUnitDecisions(path, positions, count);
                    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
                    slowest = std::max(slowest, took.count());
                    total += took.count();
                    if (!acted) break;
                    ++actions;
                }
        }
    }
    state.counters["actions"] = actions;
    state.counters["mean_ms"] = actions ? total / actions : 0.0;
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_DivisionOrder)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
