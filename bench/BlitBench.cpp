// Keyed blits as the map window's shading pass makes them: one hex-sized
// sprite, its corners of the key colour, blitted over a 1920 x 1080 picture
// hex by hex, with each raster operation; and as the map walks its hexes,
// column by column down the picture, at the 2D sprite sizes.

#include <benchmark/benchmark.h>

#include "platform/gfx/Surface.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kHexWidth = 64, kHexHeight = 56;
constexpr Colour kKey = 0xFF00FF;

Surface HexSprite(int width = kHexWidth, int height = kHexHeight)
{
    Surface sprite(width, height);
    for (int y = 0; y < height; ++y) {
        const int inset = (y < height / 2 ? height / 2 - y : y - height / 2) / 2;
        for (int x = 0; x < width; ++x)
            sprite.SetPixel(x, y, x < inset || x >= width - inset ? kKey : 0x203040 + x * 0x010203);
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

// Args: sprite width and height, column pitch, hex height (2D normal, 2D zoom-out).
void BM_KeyedHexBlitsByColumn(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const int pitch = static_cast<int>(state.range(2)), hexHeight = static_cast<int>(state.range(3));
    const Surface sprite = HexSprite(w, h);
    Surface picture(kWidth, kHeight);
    picture.Fill(0x406080);
    const Colour key = kKey;
    long long blits = 0;
    for (auto _ : state) {
        for (int x = -w / 2; x < kWidth; x += pitch)
            for (int y = (x / pitch % 2) * hexHeight / 2 - h / 2; y < kHeight; y += hexHeight) {
                picture.BlitEx(Rect(x, y, x + w, y + h), sprite, Point(0, 0), BlitOp::Copy, &key, {}, false);
                ++blits;
            }
        benchmark::DoNotOptimize(picture.Row(0));
    }
    state.counters["blits"] = benchmark::Counter(static_cast<double>(blits), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KeyedHexBlitsByColumn)->Args({36, 30, 26, 30})->Args({18, 15, 13, 15})->Unit(benchmark::kMicrosecond);

}  // namespace
