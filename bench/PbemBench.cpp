// Writing and reading an enciphered play-by-e-mail file of the generated
// 200 x 100 battle with 1,000 units a side, with the battle's whole state and a
// turn's move log. Aim: under 250 ms each.

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "ai/GameState.h"
#include "model/Sides.h"
#include "multiplayer/PbemEnvelope.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

// Sets up one battle, a move log and a side key, then times the envelope in both directions.
// Writing streams the game state through a callback into a file held in memory. Reading gives such
// a file to a second envelope, which gets the side key through a callback and then passes the
// staged state to another. That last callback only counts characters, so loading a GameState is
// not part of the read time.
struct PbemScene {
    PbemScene() : battle(std::make_unique<GameState>())
    {
        SetSideNames("Russian", "Axis");
        GenerateBattle(*battle, GeneratedBattleOptions{});
        envelope.Log().OpenLog(false);
        // A turn's move log: a few hundred hex records.
        for (int i = 0; i < 400; ++i) {
            // Record 250 is hex (50, 50). The pairs repeat after 200 records, so each hex in the
            // log appears twice.
            envelope.Log().Stream() << 'g' << i % 200 << ' ' << i % 100 << ' ';
            battle->WriteHexState(envelope.Log().Stream(), Pair{i % 200, i % 100});
            envelope.Log().Stream() << "|\n";
        }
        envelope.SetSideKey(0, "tiger");
    }

    bool WriteState(std::ostream& out) const { return battle->WriteGameState(out); }

    std::string WriteFile()
    {
        std::ostringstream file;
        envelope.WritePbemFile(file, {true, false, true, 0},
                               [this](std::ostream& out) { return WriteState(out); }, nullptr);
        return file.str();
    }

    std::unique_ptr<GameState> battle;
    PbemEnvelope envelope{String(kDefaultPbemKey)};
};

PbemScene& Scene()
{
    static PbemScene scene;
    return scene;
}

void BM_PbemxWrite(benchmark::State& state)
{
    PbemScene& scene = Scene();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string file = scene.WriteFile();
        bytes = file.size();
        benchmark::DoNotOptimize(file);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PbemxWrite)->Unit(benchmark::kMillisecond);

void BM_PbemxRead(benchmark::State& state)
{
    PbemScene& scene = Scene();
    // Written once before the loop, so that only reading is timed; each pass opens a fresh stream
    // on it.
    const std::string file = scene.WriteFile();
    PbemEnvelope reader{String(kDefaultPbemKey)};
    for (auto _ : state) {
        std::istringstream in(file);
        // Gives the word PbemScene set as the key of side 0, whichever side is asked for.
        const PbemReadResult r = reader.ReadPbemFile(in, [](int, String& typed) {
            typed.AssignText("tiger");
            return true;
        });
        std::size_t read = 0;
        reader.LoadStagedState([&read](std::istream& s) {
            // getline drops the line ends, so read falls short of the staged size; the check below
            // only needs it to be above zero.
            std::string line;
            while (std::getline(s, line)) read += line.size();
            return true;
        });
        if (!r.ok || read == 0) state.SkipWithError("the file did not read");
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_PbemxRead)->Unit(benchmark::kMillisecond);

}  // namespace
