// The terrain layer of the map window, headless at 1920 x 1080, on a generated
// 150 x 120 map: a full redraw with terrain and a one-step scroll in each of
// the four views. Aims (the whole map window): full redraw 30 ms (50 ms in
// 2D Zoom-Out), one-step scroll 4 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "mapview/MapTerrain.h"
#include "platform/core/Application.h"
#include "platform/headless/Headless.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

struct TerrainView {
    Application app{"Tarvel51"};
    Window frame;
    HexMap map{150, 120};
    std::unique_ptr<MapTerrain> view;

    TerrainView()
    {
        std::filesystem::current_path(TARVEL_BUILD_DATA);
        Headless().Reset();
        Headless().SetScreenSize(Size(1920, 1080));
        Random random = Random::RandomFromSeed(1);
        scengen::GenerateMap(map, 150, 120, random);
        frame.Create("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 1920, 1080), nullptr);
        view = std::make_unique<MapTerrain>(&map);
        view->Create("", 0, Rect(0, 0, 1920, 1080), &frame, 10);
        view->SetBlinkHotSpot(false);
    }
};

TerrainView& Shared()
{
    static TerrainView shared;
    return shared;
}

void BM_TerrainFullRedraw(benchmark::State& state)
{
    MapTerrain& view = *Shared().view;
    view.SetViewMode(static_cast<int>(state.range(0)), 75, 60);
    for (auto _ : state) view.RedrawAll();
}
BENCHMARK(BM_TerrainFullRedraw)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_TerrainScrollStep(benchmark::State& state)
{
    MapTerrain& view = *Shared().view;
    view.SetViewMode(static_cast<int>(state.range(0)), 75, 60);
    bool down = true;
    for (auto _ : state) {
        if (down) view.ScrollLineDown();
        else view.ScrollLineUp();
        down = !down;
    }
}
BENCHMARK(BM_TerrainScrollStep)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
