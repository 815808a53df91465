// Local supply propagation and the start-of-turn supply report on a generated
// 200 x 100 battle with 1,000 units a side, supply sources along each side's
// back edge and a headquarters with every division. Aims on one core: local
// supply under 10 ms, the whole supply report under 50 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/Random.h"
#include "model/Sides.h"
#include "rules/GameSupply.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

struct Battle {
    std::unique_ptr<GameSupply> game;
    std::vector<Unit*> units;
    std::vector<std::uint32_t> status;

    void SaveStatus()
    {
        units.clear();
        status.clear();
        for (UnitList& stack : game->unitStacks.cells)
            for (Unit& u : stack) {
                units.push_back(&u);
                status.push_back(u.status);
            }
    }
    void RestoreStatus()
    {
        for (std::size_t i = 0; i < units.size(); ++i) units[i]->status = status[i];
    }
};

// The generated battle plus what the supply rules read: sources, HQs, and
// units that fired, moved, ran low or were shaken.
std::unique_ptr<Battle> MakeBattle(std::uint32_t rules)
{
    SetRussianNationsSide(0);
    auto b = std::make_unique<Battle>();
    b->game = std::make_unique<GameSupply>();
    GameSupply& g = *b->game;
    GenerateBattle(g, GeneratedBattleOptions{});
    g.SetOptionalRules(rules);
    g.turnState.date.hour = 0;  // a midnight turn: the fuel check runs in full
    g.parameters.stockpiling[0] = g.parameters.stockpiling[1] = 30;
    for (int y = 0; y < g.map.rows; y += 4) {
        g.supplySources.At(0, y) = {0, 100};
        g.supplySources.At(g.map.columns - 1, y) = {1, 80};
    }
    // A headquarters beside the first unit of every division.
    std::int32_t nextId = 100000;
    for (OobNode* top : g.oob.entries) {
        auto* army = top->AsOrganization();
        if (!army) continue;
        for (OobNode* child : army->children) {
            auto* division = child->AsOrganization();
            if (!division || division->children.Empty()) continue;
            const OobUnit* first = division->children.Head()->value->AsUnit();
            auto* hq = new OobUnit(division->nation, LevelD, division);
            hq->id = nextId++;
            hq->unitClass = ClassHQ;
            hq->mobility = MobilityMOT;
            hq->speed = 6;
            hq->strength = 5;
            hq->softRange = 8;
            hq->morale = 4;
            division->AppendChild(hq);
            Pair at;
            if (first && g.FindUnitOnMap(first, at)) AppendUnitCopy(g.HexStackCell(at.x, at.y), Unit::UnitFromType(hq));
        }
    }
    Random draw = Random::RandomFromSeed(7);
    for (UnitList& stack : g.unitStacks.cells)
        for (Unit& u : stack) {
            const double r = draw.RandomNext();
            if (r < 0.3) u.SetStatus(StatusAmmoSpent);
            if (r > 0.4 && r < 0.7) u.SetStatus(StatusMoved);
            if (r > 0.9) u.SetStatus(StatusDisrupted);
            if (r > 0.95) u.SetStatus(StatusLowFuel);
        }
    b->SaveStatus();
    return b;
}

void BM_ComputeLocalSupply(benchmark::State& state)
{
    const std::uint32_t rules = state.range(1) ? RuleVirtualSupplyTrucks : 0u;
    static std::unique_ptr<Battle> battles[2];
    auto& b = battles[state.range(1)];
    if (!b) b = MakeBattle(rules);
    b->game->turnState.sideToMove = static_cast<int>(state.range(0));
    long long isolated = 0;
    for (auto _ : state) {
        PairList hexes;
        String report;
        b->game->ComputeLocalSupply(report, hexes);
        isolated += static_cast<long long>(hexes.Count());
        benchmark::DoNotOptimize(report.Text());
    }
    b->RestoreStatus();
    state.counters["changed/pass"] = benchmark::Counter(static_cast<double>(isolated), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ComputeLocalSupply)
    ->ArgNames({"side", "trucks"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// The six steps of the report for one side, from the same unit states every time.
void BM_SupplyReport(benchmark::State& state)
{
    static std::unique_ptr<Battle> b = MakeBattle(DefaultOptionalRules);
    GameSupply& g = *b->game;
    g.turnState.sideToMove = static_cast<int>(state.range(0));
    PairList hexes;
    String report;
    g.ComputeLocalSupply(report, hexes);
    b->SaveStatus();
    long long changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b->RestoreStatus();
        SetRandomSeed(1);
        PairList list;
        state.ResumeTiming();
        g.SupplyReport(report, list);
        changed += static_cast<long long>(list.Count());
        benchmark::DoNotOptimize(report.Text());
    }
    state.counters["changed/pass"] = benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SupplyReport)->ArgName("side")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Local supply and then the report, as the start of a turn runs them.
void BM_TurnStartSupply(benchmark::State& state)
{
    static std::unique_ptr<Battle> b = MakeBattle(DefaultOptionalRules);
    GameSupply& g = *b->game;
    g.turnState.sideToMove = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        b->RestoreStatus();
        SetRandomSeed(1);
        PairList list;
        String report;
        state.ResumeTiming();
        g.ComputeLocalSupply(report, list);
        g.SupplyReport(report, list);
        benchmark::DoNotOptimize(report.Text());
    }
}
BENCHMARK(BM_TurnStartSupply)->ArgName("side")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
