// Reading a scenario whose records name ids of a large order of battle: a
// file of N unit types and N units on the map. Aim: linear in N (a damaged
// or hostile file of a few megabytes must not take minutes).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "model/GameBase.h"
#include "model/MapFile.h"

namespace {

namespace fs = std::filesystem;

struct BigScenario {
    fs::path folder;
    std::string text;

    explicit BigScenario(int n)
    {
        AppTitleText.AssignText(kTarvelAppTitle);
        folder = fs::temp_directory_path() /
                 ("tarvel-bench-scenario-" + std::to_string(::getpid()) + "-" + std::to_string(n));
        fs::create_directories(folder);
        {
            std::ofstream map(folder / "big.map", std::ios::binary);
            WriteMapFile(HexMap(4, 4), map);
        }
        {
            std::ofstream oob(folder / "big.oob", std::ios::binary);
            oob << "2 7 generated\nGerman D 1 Division\n  Begin\n";
            for (int i = 0; i < n; ++i)
                oob << "  C. " << 10 + i << " INF FT 10 4 0 1 0 2 1 0 0 1 0 3 2 10 0 Company, Rifles\n";
            oob << "  End\n";
        }
        std::ostringstream s;
        s << "12\nGenerated\n1944 6 21 6 0 0 1 20\n-50 -10 10 50\n0 0 100 90 0 0 0 0 0 0\n1 5 4 0\n0\n0 0 0\n";
        for (int i = 0; i < 4; ++i) s << "0 0 0 0 0 0\n";
        s << "big.map\nbig.oob\n\n";
        // Every unit names the last type: the one a walk of the tree reaches last.
        for (int i = 0; i < n; ++i) s << "1 " << i % 4 << ' ' << (i / 4) % 4 << ' ' << 10 + n - 1 << " 1 1 10 0 0 0\n";
        s << "0\n";
        text = s.str();
    }
    ~BigScenario() { fs::remove_all(folder); }
};

void BM_ReadScenarioWithManyIds(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    BigScenario scenario(n);
    for (auto _ : state) {
        GameBase battle;
        battle.scenarioFolder.AssignText(scenario.folder.string().c_str());
        std::istringstream in(scenario.text);
        if (!battle.ReadScenario(in, false)) {
            state.SkipWithError(battle.scenarioError.Text());
            break;
        }
        benchmark::DoNotOptimize(battle.unitStacks.cells.data());
    }
    state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_ReadScenarioWithManyIds)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Complexity(benchmark::oN);
