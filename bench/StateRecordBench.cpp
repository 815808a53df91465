// Applying a full state record ('s') through the main window, headless: the
// generated 200 x 100 battle with 1,000 units a side, as a replay or a network
// peer receives it. The battle is read from the record's text (map and order
// of battle files included), then the after-load refresh runs. Aim: under 250 ms.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "HeadlessMainFrame.h"
#include "ai/GameState.h"
#include "multiplayer/RecordCodec.h"
#include "multiplayer/RecordDispatch.h"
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
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        frame = StartHeadlessMainFrame(app, 1280, 1024);
        // After the title: the map file's checksum reads it.
        WriteGeneratedBattle(folder.string(), GeneratedBattleOptions{});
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
