// Decoding one picture of the introduction clip into a Surface: what the
// video window does on its timer at 15 pictures a second. Aim: under 5 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/video/VideoPlayer.h"

namespace {

const std::string kIntro = std::string(TARVEL_BUILD_DATA) + "/Media/intro.avi";

void BM_DecodeIntroFrame(benchmark::State& state)
{
    VideoPlayer player;
    if (!player.Open(kIntro.c_str())) {
        state.SkipWithError("no intro.avi in the build's data folder");
        return;
    }
    for (auto _ : state) {
        if (!player.DecodeNextFrame()) {
            state.PauseTiming();
            player.Open(kIntro.c_str());
            state.ResumeTiming();
            player.DecodeNextFrame();
        }
        benchmark::DoNotOptimize(player.Frame().Bits());
    }
    state.SetLabel(std::to_string(player.Width()) + "x" + std::to_string(player.Height()));
}
BENCHMARK(BM_DecodeIntroFrame)->Unit(benchmark::kMillisecond);

}  // namespace
