// The map window's whole chain and the hex information area, headless, on a
// 1920 x 1080 screen and client: a generated 150 x 120 battle with 500 units a
// side in all four views, 3D counters on, and once with figures. Aims: full
// redraw 30 ms (50 ms in 2D Zoom-Out), cached redraw 8 ms, also in shade mode 1,
// a one-step scroll by a column or a row with its strip 4 ms, a whole-client
// present 4 ms, one hex 0.5 ms, the information area of a six-unit hex 2 ms,
// one animation step (a sprite step and a present) 4 ms; with Visible Hexes
// shading, cached redraw 5 ms in every view, and full redraw in 2D Zoom-Out
// 8 ms. Every loop clears the headless present records.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "platform/headless/Headless.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct Scene {
    Application app{"Tarvel51"};
    Window frame;
    std::unique_ptr<GameState> game;
    std::unique_ptr<MapView> map;
    std::unique_ptr<HexInfoWnd> info;
    HexCoord six{-1, -1};

    Scene()
    {
        std::filesystem::current_path(TARVEL_BUILD_DATA);
        Headless().Reset();
        Headless().SetScreenSize(Size(kWidth, kHeight));
        SetRussianNationsSide(0);
        game = std::make_unique<GameState>();
        GeneratedBattleOptions options;
        options.columns = 150;
        options.rows = 120;
        options.unitsPerSide = 500;
        GenerateBattle(*game, options);
        frame.Create("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, kWidth + 400, kHeight + 200), nullptr);
        map = std::make_unique<MapView>(game.get());
        map->SetBlinkHotSpot(false);
        map->Create("", 0, Rect(0, 0, kWidth, kHeight), &frame, 10);
        // The client, not the window, is 1920 x 1080.
        const Size c = map->GetClientSize();
        map->MoveWindow(0, 0, kWidth + (kWidth - c.cx), kHeight + (kHeight - c.cy));
        info = std::make_unique<HexInfoWnd>(game.get(), map.get());
        info->Create("", 0, Rect(0, 0, 200, kHeight), &frame, 11);
        info->ReloadUnitPictures();
        // A six-unit stack in the middle of the map.
        six = {options.columns / 2, options.rows / 2};
        UnitList& stack = game->HexStackCell(six.column, six.row);
        for (const UnitNode* n = game->FirstUnitInHex(options.columns / 2 - 1, options.rows / 2); stack.Count() < 6;) {
            if (!n) {
                for (int x = 0; x < game->map.columns && !n; ++x)
                    for (int y = 0; y < game->map.rows && !n; ++y)
                        if (!(HexCoord{x, y} == six)) n = game->FirstUnitInHex(x, y);
            }
            AppendUnitCopy(stack, n->value);
            n = n->next;
        }
    }
    void View(int mode)
    {
        if (map->GetViewMode() != mode) map->SetViewMode(mode, six.column, six.row);
        Headless().presents.clear();
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_RedrawAll(benchmark::State& state)
{
    Scene& s = TheScene();
    s.View(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.map->RedrawAll();
        Headless().presents.clear();
    }
}
BENCHMARK(BM_RedrawAll)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_RedrawCached(benchmark::State& state)
{
    Scene& s = TheScene();
    s.View(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.map->RedrawView(false);
        Headless().presents.clear();
    }
}
BENCHMARK(BM_RedrawCached)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Back and forth by one column (axis 0) or one row (axis 1), each step a line
// scroll that shifts the surfaces and renders and presents the strip.
void BM_ScrollLine(benchmark::State& state)
{
    Scene& s = TheScene();
    s.View(static_cast<int>(state.range(0)));
    const bool rows = state.range(1) != 0;
    bool forward = true;
    for (auto _ : state) {
        if (rows)
            forward ? s.map->ScrollLineDown() : s.map->ScrollLineUp();
        else
            forward ? s.map->ScrollLineRight() : s.map->ScrollLineLeft();
        forward = !forward;
        Headless().presents.clear();
        Headless().scrolls.clear();
    }
}
BENCHMARK(BM_ScrollLine)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->ArgNames({"view", "rows"})->Unit(benchmark::kMillisecond);

void BM_PresentClient(benchmark::State& state)
{
    Scene& s = TheScene();
    s.View(1);
    for (auto _ : state) {
        s.map->PresentClientArea();
        Headless().presents.clear();
    }
}
BENCHMARK(BM_PresentClient)->Unit(benchmark::kMillisecond);

void BM_RedrawHex(benchmark::State& state)
{
    Scene& s = TheScene();
    s.View(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.map->RedrawHex(s.six.column, s.six.row);
        Headless().presents.clear();
    }
}
BENCHMARK(BM_RedrawHex)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_RefreshHexInfo(benchmark::State& state)
{
    Scene& s = TheScene();
    s.info->ShowHexInfo(s.six.column, s.six.row);
    for (auto _ : state) {
        s.info->RefreshHexInfo();
        Headless().presents.clear();
    }
}
BENCHMARK(BM_RefreshHexInfo)->Unit(benchmark::kMillisecond);

// 3D Normal with units as figures.
void BM_RedrawAllFigures(benchmark::State& state)
{
    Scene& s = TheScene();
    s.View(0);
    s.map->SetCounters3D(false);
    for (auto _ : state) {
        s.map->RedrawAll();
        Headless().presents.clear();
    }
    s.map->SetCounters3D(true);
}
BENCHMARK(BM_RedrawAllFigures)->Unit(benchmark::kMillisecond);

// Visible Hexes shading: one line of sight per visible hex from the hot spot.
void BM_RedrawCachedVisibleHexes(benchmark::State& state)
{
    Scene& s = TheScene();
    s.View(static_cast<int>(state.range(0)));
    s.map->SetHotSpot(s.six.column, s.six.row);
    s.map->SetShadeMode(MapView::kShadeVisibleHexes);
    for (auto _ : state) {
        s.map->RedrawView(false);
        Headless().presents.clear();
    }
    s.map->SetShadeMode(MapView::kShadeVisibleHexes);
}
BENCHMARK(BM_RedrawCachedVisibleHexes)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// One step of an explosion: the sprite's step and a present of the client.
void BM_AnimationStep(benchmark::State& state)
{
    Scene& s = TheScene();
    s.View(static_cast<int>(state.range(0)));
    s.map->RedrawAll();
    MaskedBitmap* picture = s.map->ExplosionPicture();
    const int size = s.map->AnimationCellSize();
    const Rect r(s.map->HexCenterX(s.six.column, s.six.row) - size / 2, s.map->HexCenterY(s.six.column, s.six.row) - size / 2,
                 s.map->HexCenterX(s.six.column, s.six.row) + size / 2, s.map->HexCenterY(s.six.column, s.six.row) + size / 2);
    Sprite sprite;
    SurfaceDC dc(*s.map, false);
    for (auto _ : state) {
        if (sprite.CurrentFrame() == 0 || sprite.CurrentFrame() > 12) sprite.StartSprite(dc, r, picture, Point(0, size), 12, -1);
        sprite.StepSprite(dc);
        s.map->PresentClientArea();
        Headless().presents.clear();
    }
}
BENCHMARK(BM_AnimationStep)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
