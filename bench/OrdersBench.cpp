// A route move through the main window, headless at 1920 x 1080, on the
// generated 200 x 100 battle: a stack of the side to move walks down a road to
// the farthest hex it can reach, each step with its redraws and its four event
// checks; the move is taken back (untimed) between runs. Aim: under 200 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "HeadlessMainFrame.h"
#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "platform/headless/Headless.h"
#include "shell/MainFrame.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct Scene {
    std::unique_ptr<Application> app;
    std::unique_ptr<MainFrame> frame;
    HexCoord start{-1, -1}, goal{-1, -1};
    int steps = 0;

    Scene()
    {
        frame = StartHeadlessMainFrame(app, kWidth, kHeight);
        GameState& game = *frame->Game;
        GeneratedBattleOptions options;
        GenerateBattle(game, options);
        // Reports of the events would wait for a click: they are not shown.
        frame->ActionDelay = 0;
        frame->SoundEffects = false;
        frame->RefreshAfterTurnChange();
        FindRoadStack(game);
    }
    ~Scene()
    {
        if (frame && frame->IsCreated()) frame->DestroyWindow();
        frame.reset();
    }

    // The stack of the side to move on a road down a column with the longest reachable way down it.
    void FindRoadStack(GameState& game)
    {
        const Direction down(Direction::Down);
        for (int x = 0; x < game.map.columns; ++x) {
            for (int y = 0; y < game.map.rows; ++y) {
                if (!game.FirstUnitInHex(x, y) || game.HexHolder(x, y) != game.turnState.sideToMove || !game.map.RoadThrough(x, y, down))
                    continue;
                const int n = game.UnitCountInHex(x, y);
                std::vector<int> positions(static_cast<std::size_t>(n));
                for (int i = 0; i < n; ++i) positions[static_cast<std::size_t>(i)] = i + 1;
                int k = 0;
                while (y + k + 1 < game.map.rows && game.map.RoadThrough(x, y + k, down) && k < 30 &&
                       !game.FirstUnitInHex(x, y + k + 1))
                    ++k;
                for (; k > steps; --k) {
                    PairList route;
                    if (game.FindRoute(x, y, x, y + k, positions.data(), n, route, false, true) == 0) {
                        start = {x, y};
                        goal = {x, y + k};
                        steps = k;
                        break;
                    }
                }
            }
        }
    }

    void Select()
    {
        frame->PlaceHotSpot(start.column, start.row);
        frame->HexInfo->SelectAllHexInfoUnits(true);
    }
};

void BM_RouteMoveDownARoad(benchmark::State& state)
{
    static Scene scene;
    if (scene.steps == 0) {
        state.SkipWithError("no stack on a road");
        return;
    }
    GameState& game = *scene.frame->Game;
    int reached = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Select();
        Headless().presents.clear();
        state.ResumeTiming();
        scene.frame->MoveAlongRoute(scene.goal.column, scene.goal.row);
        state.PauseTiming();
        reached = game.UnitCountInHex(scene.goal.column, scene.goal.row) > 0 ? 1 : 0;
        scene.frame->OnUndoLastMovement();
        state.ResumeTiming();
    }
    state.counters["steps"] = scene.steps;
    state.counters["reached"] = reached;
}
BENCHMARK(BM_RouteMoveDownARoad)->Unit(benchmark::kMillisecond);

}  // namespace
