// Rebuilding the editor's placement palette, headless, on a generated 200 x 100
// battle with 1,000 units a side on the map: the whole order of battle goes
// into the tree and every used unit comes out again. Aim: under 200 ms.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "ai/GameState.h"
#include "editor/PlacementPalette.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "platform/headless/Headless.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

struct Scene {
    Scene()
    {
        SetSideNames("Russian", "Axis");
        SetRussianNationsSide(0);
        GenerateBattle(battle, GeneratedBattleOptions{});
        // The tree's pictures come from the data folder.
        std::filesystem::current_path(TARVEL_BUILD_DATA);
        owner.Create("Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 800, 600), nullptr);
        palette.Create(&owner);
    }
    Application app{"scnedit"};
    GameState battle;
    Window owner;
    PlacementPalette palette{&battle, &owner};
};

Scene& TheScene()
{
    Headless();
    static Scene scene;
    return scene;
}

void BM_RebuildPalette(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.palette.RebuildPalette(nullptr, nullptr);
        benchmark::DoNotOptimize(scene.palette.Tree().GetCount());
    }
}
BENCHMARK(BM_RebuildPalette)->Unit(benchmark::kMillisecond);

}  // namespace
