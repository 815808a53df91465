// Rebuilding the organisation tree, grouped by nation, over the order of
// battle of a generated battle with 1,000 units a side, headless: the
// organisations alone (the View menu's tree) and with every unit listed and
// the entry-to-item map kept. Aim: under 50 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "model/GameParameters.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "platform/headless/Headless.h"
#include "shell/OrgTree.h"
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
        owner.Create("Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 400, 300), nullptr);
        tree.CreateControl("", WS_VISIBLE, Rect(0, 0, 300, 200), &owner, 101);
        tree.CreateOrgImageList(18, 12, "Star", "Orgs", RGB(255, 255, 255));
        tree.GroupByNation = true;
    }
    Application app{"Tarvel51"};
    GameParameters battle;
    Window owner;
    OrgTree tree{"Organizations", &battle.oob.entries};
};

Scene& TheScene()
{
    Headless();
    static Scene scene;
    return scene;
}

void BM_RebuildOrgTreeOrganizations(benchmark::State& state)
{
    Scene& scene = TheScene();
    scene.tree.ListUnits = false;
    for (auto _ : state) {
        scene.tree.RebuildOrgTree();
        benchmark::DoNotOptimize(scene.tree.GetCount());
    }
    state.counters["items"] = scene.tree.GetCount();
}
BENCHMARK(BM_RebuildOrgTreeOrganizations)->Unit(benchmark::kMillisecond);

void BM_RebuildOrgTreeWithUnitsAndMap(benchmark::State& state)
{
    Scene& scene = TheScene();
    scene.tree.ListUnits = true;
    scene.tree.CreateOrgItemMap();
    for (auto _ : state) {
        scene.tree.RebuildOrgTree();
        benchmark::DoNotOptimize(scene.tree.GetCount());
    }
    state.counters["items"] = scene.tree.GetCount();
}
BENCHMARK(BM_RebuildOrgTreeWithUnitsAndMap)->Unit(benchmark::kMillisecond);

}  // namespace
