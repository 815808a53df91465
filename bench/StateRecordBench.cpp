// Applying a full state record ('s') through the main window, headless: the
// generated 200 x 100 battle with 1,000 units a side, as a replay or a network
// peer receives it. The battle is read from the record's text (map and order
// of battle files included), then the after-load refresh runs. Aim: under 250 ms.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "ai/GameState.h"
#include "model/Sides.h"
#include "multiplayer/RecordCodec.h"
#include "multiplayer/RecordDispatch.h"
#include "platform/core/Application.h"
#include "platform/headless/Headless.h"
#include "shell/MainFrame.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

struct Scene {
    std::filesystem::path folder;
    std::unique_ptr<Application> app;
    std::unique_ptr<MainFrame> frame;
    std::string record;
    std::string error;

    Scene()
    {
        folder = std::filesystem::temp_directory_path() / ("tarvel_state_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(TARVEL_BUILD_DATA);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        Headless().Reset();
        Headless().AcceptUnscriptedMessageBoxes(true);
        app = std::make_unique<Application>("Tarvel51");
        app->WriteProfileInt("Options", "intro", 0);
        app->WriteProfileInt("Options", "prompt", 0);
        AppTitleText.AssignText("Tarvel '51");
        SetSideNames("Russian", "Axis");
        SetRussianNationsSide(0);
        // After the title: the map file's checksum reads it.
        WriteGeneratedBattle(folder.string(), GeneratedBattleOptions{});
        frame = std::make_unique<MainFrame>("", 0, false);
        frame->Create("Tarvel '51", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 1280, 1024), nullptr);
        app->SetMainWindow(frame.get());
        frame->SoundEffects = false;
        frame->BackgroundSound = false;

        GameState& game = *frame->Game;
        game.scenarioFolder.AssignText(folder.c_str());
        std::ifstream scenario(folder / "gen.scn");
        const std::int32_t control[2] = {0, 0};
        const bool fog[2] = {false, false};
        String report;
        if (!game.StartAiForNewGame(scenario, control, fog, report, DefaultOptionalRules)) {
            error = "the generated battle did not start: " + game.scenarioError.Std();
            return;
        }
        std::ostringstream state;
        game.WriteGameState(state);
        record = StateRecordText(1, state.str());
    }
    ~Scene()
    {
        if (frame && frame->IsCreated()) frame->DestroyWindow();
        frame.reset();
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void BM_ApplyStateRecord(benchmark::State& state)
{
    static Scene scene;
    if (scene.record.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    for (auto _ : state) {
        if (DispatchRecord(scene.record, *scene.frame) != DispatchResult::Applied) {
            state.SkipWithError("the state record was rejected");
            break;
        }
    }
    state.counters["record_bytes"] = static_cast<double>(scene.record.size());
}
BENCHMARK(BM_ApplyStateRecord)->Unit(benchmark::kMillisecond);

}  // namespace
