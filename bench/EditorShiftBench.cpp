// The editor's Shift Units on Map, (1, 1), on a generated 200 x 100 battle
// with 1,000 units a side, reinforcements and computer-opponent orders.
// Aim: under 100 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "model/GameParameters.h"
#include "model/Sides.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

std::unique_ptr<GameParameters> MakeBattle()
{
    SetSideNames("Russian", "Axis");
    SetRussianNationsSide(0);
    auto battle = std::make_unique<GameParameters>();
    GenerateBattle(*battle, GeneratedBattleOptions{});
    // A scenario's share of scheduled records, in the middle of the map.
    const UnitList& stack = battle->HexStackCell(99, 50).Empty() ? battle->HexStackCell(100, 50)
                                                                  : battle->HexStackCell(99, 50);
    for (int i = 0; i < 200; ++i) {
        AppendReinforcement(battle->reinforcements,
                            GameBase::MakeReinforcement(stack, 1944, 6, 22, 6, 100, 0, 0, 0, 50 + i % 100, i % 100));
        AppendTripleNode(battle->presetAiOrders, GameBase::MakePresetAiOrder(nullptr, 50 + i % 100, i % 100));
        battle->deceptionHexes.AppendPair(50 + i % 100, i % 100);
    }
    return battle;
}

void BM_ShiftMapContents(benchmark::State& state)
{
    static std::unique_ptr<GameParameters> battle = MakeBattle();
    // Shifting back and forth keeps the battle the same after the first pair.
    int step = 1;
    for (auto _ : state) {
        battle->ShiftMapContents(step, step);
        step = -step;
        benchmark::DoNotOptimize(battle->unitStacks.cells.data());
    }
}
BENCHMARK(BM_ShiftMapContents)->Unit(benchmark::kMillisecond);

}  // namespace
