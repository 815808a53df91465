// MoveCost over every hex and direction of a generated 200 x 100 battle.
// Aim: over 10 million steps per second.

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
    battle->ComputeSpotting();
    return battle;
}

// Arg 0: a rifle company on foot; 1: a motorised company in travel mode.
void BM_MoveCostEveryStep(benchmark::State& state)
{
    static std::unique_ptr<GameMovement> battle = MakeBattle();
    GameMovement& b = *battle;
    // A copy of the first unit of that kind on the map; the copy stays off the map.
    Unit unit;
    const bool motor = state.range(0) == 1;
    Pair hex;
    for (int x = 0; x < b.map.columns && !unit.type; ++x)
        for (int y = 0; y < b.map.rows && !unit.type; ++y)
            for (const Unit& u : b.HexStackCell(x, y))
                if (u.type->mobility == (motor ? MobilityMOT : MobilityFT) && u.type->unitClass == ClassINF) {
                    unit = u;
                    break;
                }
    unit.status = motor ? StatusTravelMode : 0;
    const std::int32_t stackValue = b.StackingValue(unit);
    long long steps = 0, sum = 0;
    for (auto _ : state) {
        for (int x = 0; x < b.map.columns; ++x)
            for (int y = 0; y < b.map.rows; ++y)
                for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
                    if (!b.map.NeighborHex(d, x, y, hex)) continue;
                    sum += b.MoveCost(unit, x, y, hex.x, hex.y, 1, stackValue);
                    ++steps;
                }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_MoveCostEveryStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
