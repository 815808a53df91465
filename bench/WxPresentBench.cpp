// Presents through the wx backend on an X display (scripts/bench runs it under
// a 1920 x 1080 Xvfb): the full client of a screen-sized window and a 32-pixel
// strip, as the map display presents on every scroll step and animation frame.

#include <benchmark/benchmark.h>

#include "platform/core/Application.h"
#include "platform/core/Backend.h"
#include "platform/core/Window.h"
#include "platform/gfx/Surface.h"
#include "platform/wx/WxBackend.h"

namespace {

struct Screen {
    Screen()
    {
        Size s = PlatformBackend().ScreenSize();
        frame.Create("Present Bench", WS_POPUP, Rect(0, 0, s.cx, s.cy), nullptr);
        map.Create("", WS_CHILD | WS_VISIBLE, Rect(Point(0, 0), frame.GetClientSize()), &frame);
        frame.ShowWindow(SW_SHOW);
        picture.Create(map.GetClientSize().cx, map.GetClientSize().cy);
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) picture.SetPixel(x, y, RGB(x & 255, y & 255, (x ^ y) & 255));
        }
        for (int i = 0; i < 50; ++i) {
            PlatformBackend().WaitForEvents(10);
            app.PumpUntilIdle();
        }
    }
    Application app{"PresentBench"};
    Window frame;
    Window map;
    Surface picture;
};

Screen& TheScreen()
{
    static Screen screen;
    return screen;
}

// The pixels must reach the X server, not only the backing.
bool OnScreen(Screen& s) { return wxbackend::MirrorOf(s.map)->client->IsShownOnScreen(); }

void BM_PresentFullClient(benchmark::State& state)
{
    Screen& s = TheScreen();
    if (!OnScreen(s)) state.SkipWithError("the window is not on the screen");
    for (auto _ : state) s.map.Present(s.picture, s.picture.Bounds(), Point(0, 0));
    state.SetLabel(std::to_string(s.picture.Width()) + "x" + std::to_string(s.picture.Height()));
}
BENCHMARK(BM_PresentFullClient)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PresentStrip32(benchmark::State& state)
{
    Screen& s = TheScreen();
    if (!OnScreen(s)) state.SkipWithError("the window is not on the screen");
    int y = 0;
    for (auto _ : state) {
        Rect strip(0, y, s.picture.Width(), y + 32);
        s.map.Present(s.picture, strip, strip.TopLeft());
        y = (y + 32) % std::max(32, s.picture.Height() - 32);
    }
}
BENCHMARK(BM_PresentStrip32)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
