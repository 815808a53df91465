// MoveCost over every hex and direction of a generated 200 x 100 battle.
// Aim: 40 million steps per second on foot.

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

// A copy of the first unit of that kind on the map; the copy stays off the
// map. Motorised units move in travel mode.
Unit FirstUnitOfKind(GameMovement& b, bool motor)
{
    Unit unit;
    for (int x = 0; x < b.map.columns && !unit.type; ++x)
        for (int y = 0; y < b.map.rows && !unit.type; ++y)
            for (const Unit& u : b.HexStackCell(x, y))
                if (u.type->mobility == (motor ? MobilityMOT : MobilityFT) && u.type->unitClass == ClassINF) {
                    unit = u;
                    break;
                }
    unit.status = motor ? StatusTravelMode : 0;
    return unit;
}

// Every step of the map priced by `price(x, y, toX, toY)`.
template <class Price>
void EveryStep(benchmark::State& state, GameMovement& b, const Price& price)
{
    Pair hex;
    long long steps = 0, sum = 0;
    for (auto _ : state) {
        for (int x = 0; x < b.map.columns; ++x)
            for (int y = 0; y < b.map.rows; ++y)
                for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
                    if (!b.map.NeighborHex(d, x, y, hex)) continue;
                    sum += price(x, y, hex.x, hex.y);
                    ++steps;
                }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(steps);
}

// Arg 0: a rifle company on foot; 1: a motorised company in travel mode.
void BM_MoveCostEveryStep(benchmark::State& state)
{
    static std::unique_ptr<GameMovement> battle = MakeBattle();
    GameMovement& b = *battle;
    const Unit unit = FirstUnitOfKind(b, state.range(0) == 1);
    const std::int32_t stackValue = b.StackingValue(unit);
    EveryStep(state, b, [&](int x, int y, int tx, int ty) { return b.MoveCost(unit, x, y, tx, ty, 1, stackValue); });
}
BENCHMARK(BM_MoveCostEveryStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same with the unit read once, as the route searches price their steps.
void BM_MoveCostEveryStepOneMover(benchmark::State& state)
{
    static std::unique_ptr<GameMovement> battle = MakeBattle();
    GameMovement& b = *battle;
    const Unit unit = FirstUnitOfKind(b, state.range(0) == 1);
    const std::int32_t stackValue = b.StackingValue(unit);
    const GameMovement::Mover mover = b.MoverOf(unit);
    EveryStep(state, b, [&](int x, int y, int tx, int ty) { return b.MoveCost(mover, x, y, tx, ty, 1, stackValue); });
}
BENCHMARK(BM_MoveCostEveryStepOneMover)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
