// One whole computer Movement phase: the battle is restored from its saved
// text (not timed), then the start of the phase and every step of the A/I
// machine to its end, reporting the actions, the mean and the slowest.
//   BM_DemoPhase/0, /1: each side's first Movement phase reached by a phase
//   advance in the demo, the computer playing both sides before it. Aim: the
//   whole phase under 300 ms, no action over 50 ms.
//   BM_GeneratedPhase/C/R/U: side 0's first Movement phase of the generated
//   C x R battle with headquarters, U units a side. Aims: no action over
//   50 ms; 400 x 200 with 4,000 a side, the whole phase under 500 ms, and its
//   mean action within 1.5 times that of 200 x 100 with 1,000 a side (the
//   same number of units a hex): the cost of an action does not grow with
//   the map.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "ai/AiStepMachine.h"
#include "ai/GameState.h"
#include "model/Random.h"
#include "model/Sides.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

// The saved text at the start of side's first Movement phase reached by an
// advance; the computer plays the phases before it when `play` is set.
std::int32_t FixedClock() { return 1000; }

// The game's start-up settings, with a fixed clock for the fresh generators.
void StartUp()
{
    SetSideNames("Russian", "Axis");
    SetRussianNationsSide(0);
    AppTitleText = String(kTarvelAppTitle);
    SetRandomClock(FixedClock);
    SetRandomSeed(1);
}

std::string SavedBeforePhaseOf(const std::string& folder, const char* scenario, int side, bool play)
{
    StartUp();
    GameState battle;
    battle.scenarioFolder.AssignText(folder.c_str());
    std::ifstream file(folder + "/" + scenario);
    const std::int32_t controls[2] = {1, 1};
    const bool fogs[2] = {false, false};
    String report;
    if (!battle.StartAiForNewGame(file, controls, fogs, report, DefaultOptionalRules)) {
        std::fprintf(stderr, "%s: %s\n", scenario, battle.scenarioError.Text());
        return "";
    }
    AiStepMachine machine(battle);
    for (;;) {
        if (play) machine.RunAiPhase();
        if (!battle.AdvanceGamePhase()) return "";
        if (battle.turnState.sideToMove == side && battle.turnState.phase == MovementPhase) break;
        PairList hexes;
        IntList a, b, c, d, e, f;
        battle.StartPhaseWithAi(hexes, a, b, c, d, e, f);
    }
    std::ostringstream out;
    battle.WriteGameState(out);
    return out.str();
}

void RunPhase(benchmark::State& state, const std::string& folder, const std::string& saved)
{
    if (saved.empty()) {
        state.SkipWithError("the battle does not start");
        return;
    }
    std::int64_t actions = 0;
    double total = 0.0, slowest = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<GameState>();
        battle->scenarioFolder.AssignText(folder.c_str());
        std::istringstream in(saved);
        battle->ReadGameState(in, false);
        SetRandomSeed(1);
        AiStepMachine machine(*battle);
        state.ResumeTiming();
        PairList hexes;
        IntList a, b, c, d, e, f;
        battle->StartPhaseWithAi(hexes, a, b, c, d, e, f);
        machine.FirstAiStep();
        actions = 0;
        total = 0.0;
        for (;;) {
            const auto start = std::chrono::steady_clock::now();
            AiAction action;
            const AiChoice choice = machine.ChooseAction(action);
            if (choice == AiChoice::Action) {
                machine.CarryOut(action);
                machine.FollowUp(action);
            }
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            if (choice != AiChoice::Action) break;
            ++actions;
            total += took.count();
            slowest = std::max(slowest, took.count());
        }
    }
    state.counters["actions"] = static_cast<double>(actions);
    state.counters["mean_action_ms"] = actions ? total / actions : 0.0;
    state.counters["slowest_action_ms"] = slowest;
}

void BM_DemoPhase(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    static const std::string saved[2] = {SavedBeforePhaseOf(TARVEL_BUILD_DATA, "demo.scn", 0, true),
                                         SavedBeforePhaseOf(TARVEL_BUILD_DATA, "demo.scn", 1, true)};
    RunPhase(state, TARVEL_BUILD_DATA, saved[side]);
}
BENCHMARK(BM_DemoPhase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GeneratedPhase(benchmark::State& state)
{
    GeneratedBattleOptions options;
    options.columns = static_cast<int>(state.range(0));
    options.rows = static_cast<int>(state.range(1));
    options.unitsPerSide = static_cast<int>(state.range(2));
    options.hq = true;
    // A folder of this run's own: two runs at once must not write one battle.
    const std::string name = "tarvel_ai_phase_bench_" + std::to_string(::getpid()) + "_" +
                             std::to_string(options.columns) + "x" + std::to_string(options.rows) + "_" +
                             std::to_string(options.unitsPerSide);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(path);
    StartUp();
    WriteGeneratedBattle(path.string(), options);
    const std::string saved = SavedBeforePhaseOf(path.string(), "gen.scn", 0, false);
    RunPhase(state, path.string(), saved);
}
BENCHMARK(BM_GeneratedPhase)
    ->Args({100, 50, 250})
    ->Args({200, 100, 1000})
    ->Args({400, 200, 1000})
    ->Args({400, 200, 4000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
