// Keyed blits as the map window's shading pass makes them: one hex-sized
// sprite, its corners of the key colour, blitted over a 1920 x 1080 picture
// hex by hex, with each raster operation.

#include <benchmark/benchmark.h>

#include "platform/gfx/Surface.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kHexWidth = 64, kHexHeight = 56;
constexpr Colour kKey = 0xFF00FF;

Surface HexSprite()
{
    Surface sprite(kHexWidth, kHexHeight);
    for (int y = 0; y < kHexHeight; ++y) {
        const int inset = (y < kHexHeight / 2 ? kHexHeight / 2 - y : y - kHexHeight / 2) / 2;
        for (int x = 0; x < kHexWidth; ++x)
            sprite.SetPixel(x, y, x < inset || x >= kHexWidth - inset ? kKey : 0x203040 + x * 0x010203);
    }
    return sprite;
}

void BM_KeyedHexBlits(benchmark::State& state)
{
    const BlitOp op = static_cast<BlitOp>(state.range(0));
    const Surface sprite = HexSprite();
    Surface picture(kWidth, kHeight);
    picture.Fill(0x406080);
    const Colour key = kKey;
    long long blits = 0;
    for (auto _ : state) {
        for (int y = 0; y + kHexHeight <= kHeight; y += kHexHeight)
            for (int x = 0; x + kHexWidth <= kWidth; x += kHexWidth * 3 / 4) {
                picture.BlitEx(Rect(x, y, x + kHexWidth, y + kHexHeight), sprite, Point(0, 0), op, &key, {}, false);
                ++blits;
            }
        benchmark::DoNotOptimize(picture.Row(0));
    }
    state.counters["blits"] = benchmark::Counter(static_cast<double>(blits), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KeyedHexBlits)
    ->ArgName("op")
    ->DenseRange(static_cast<int>(BlitOp::Copy), static_cast<int>(BlitOp::NotCopy))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
