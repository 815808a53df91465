/*
 * Paints the clips with plain shapes and builds their sound tracks from the soundgen blocks. Each
 * drawing function turns a frame number into seconds through kFps and repaints the whole picture
 * for that moment, so no frame depends on an earlier one. Shapes are opaque and go down from back
 * to front, which makes the order of drawing calls matter. MakeClip joins size, frame count,
 * samples and drawing function into a Clip, and WriteClip passes that to the video writer.
 */
#include "tools/videogen/ClipArt.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/gfx/DC.h"
#include "tools/soundgen/SynthTrack.h"

namespace videogen {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFps = 15;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Blends each 8-bit channel separately and rounds it: 60 and 235 at u = 0.5 give 147.5, stored as
// 148. Because u is clamped, callers can let a fade run past its end and the final colour simply
// holds.
Colour Mix(Colour a, Colour b, double u)
{
    u = Clamp01(u);
    auto part = [u](Colour x, Colour y, int shift) {
        double p = ((x >> shift) & 255) * (1 - u) + ((y >> shift) & 255) * u;
        return static_cast<int>(std::lround(p));
    };
    return RGB(part(a, b, 16), part(a, b, 8), part(a, b, 0));
}

void Disc(DC& dc, int cx, int cy, int rx, int ry, Colour c)
{
    // A fireball has radius 0 in the instant its blast begins, so empty sizes are skipped here.
    if (rx <= 0 || ry <= 0)
        return;
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(Brush(c));
    dc.Ellipse(cx - rx, cy - ry, cx + rx + 1, cy + ry + 1);
}

// Fills in bands 4 pixels high, the last one cut at the horizon: for 330 it starts at 328 and is 2
// high. A horizon of 0 skips the loop, so the division is never reached.
void Sky(DC& dc, int horizon, Colour top, Colour bottom)
{
    for (int y = 0; y < horizon; y += 4)
        dc.FillSolidRect(Rect(0, y, kWidth, std::min(horizon, y + 4)), Mix(top, bottom, static_cast<double>(y) / horizon));
}

void Caption(DC& dc, const char* face, int height, int weight, const Rect& r, Colour c, const char* text)
{
    dc.SelectObject(Font(face, height, weight));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(c);
    dc.DrawText(text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// --- the introduction ---------------------------------------------------------------

constexpr int kIntroFrames = 8 * kFps;
constexpr int kHorizon = 330;

struct Blast {
    double time;
    int x;
    int y;
    double size;
};

// The fixed seed gives DrawIntro and IntroSound the same list, which keeps each bang in step with
// its fireball. The draws are taken in the order time, x, y, size; adding or reordering one
// changes the blasts that follow.
std::vector<Blast> IntroBlasts()
{
    soundgen::Noise rng("intro.avi");
    std::vector<Blast> blasts;
    for (int k = 0; k < 14; ++k) {
        Blast b;
        b.time = rng.Range(0.2, 5.0);
        b.x = static_cast<int>(rng.Range(40, 600));
        b.y = static_cast<int>(rng.Range(kHorizon - 25, kHorizon + 10));
        b.size = rng.Range(0.3, 1.0);
        blasts.push_back(b);
    }
    return blasts;
}

// x is the hull's left end and ground its lowest edge. Offsets are in units before scaling: the
// hull is 100 long and the gun reaches 120, so at scale 0.8 the muzzle is 96 pixels from x.
void Tank(DC& dc, int x, int ground, double scale)
{
    auto s = [scale](double v) { return static_cast<int>(std::lround(v * scale)); };
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(Brush(RGB(12, 12, 10)));
    Point hull[] = {{x, ground - s(8)}, {x + s(10), ground}, {x + s(90), ground}, {x + s(100), ground - s(8)},
                    {x + s(92), ground - s(22)}, {x + s(6), ground - s(22)}};
    dc.Polygon(hull, 6);
    dc.Rectangle(x + s(30), ground - s(38), x + s(66), ground - s(21));
    // The gun is a line, so it needs a real pen in place of the null pen used for the filled
    // shapes.
    dc.SelectObject(Pen(PS_SOLID, std::max(2, s(4)), RGB(12, 12, 10)));
    dc.MoveTo(x + s(64), ground - s(31));
    dc.LineTo(x + s(120), ground - s(33));
}

void DrawIntro(int n, Surface& picture)
{
    static const std::vector<Blast> blasts = IntroBlasts();
    const double t = static_cast<double>(n) / kFps;
    DC dc(&picture);
    Sky(dc, kHorizon, RGB(10, 14, 40), RGB(150, 70, 30));
    dc.FillSolidRect(Rect(0, kHorizon, kWidth, kHeight), RGB(40, 38, 25));
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(Brush(RGB(28, 27, 18)));
    Point ridge[] = {{0, kHorizon + 30}, {120, kHorizon + 12}, {260, kHorizon + 26}, {420, kHorizon + 8},
                     {640, kHorizon + 28}, {640, kHeight}, {0, kHeight}};
    dc.Polygon(ridge, 7);

    for (const Blast& b : blasts) {
        double dt = t - b.time;
        // The latest blast starts before 5.0 s and lasts 1.6 s, so all are over before the 8 s
        // clip ends.
        if (dt < 0 || dt > 1.6)
            continue;
        if (dt < 0.6) {
            // The fireball reaches full radius in 0.15 s, then only cools in colour until 0.6 s;
            // the smoke outlives it.
            int r = static_cast<int>(b.size * 55 * Clamp01(dt / 0.15));
            Colour c = Mix(RGB(255, 230, 150), RGB(140, 45, 10), dt / 0.6);
            Disc(dc, b.x, b.y, r, r * 3 / 4, c);
        }
        int smoke = static_cast<int>(b.size * (20 + 40 * dt));
        Disc(dc, b.x, b.y - static_cast<int>(30 * dt * b.size) - 10, smoke, smoke * 2 / 3,
             Mix(RGB(80, 70, 60), RGB(45, 40, 40), dt / 1.6));
    }

    // The four arrays share index k. Tanks run from far to near, so the larger, lower ones cover
    // those behind. All start beyond the left edge: the first has its muzzle at -100 + 96 = -4.
    const double starts[] = {-100, -250, -380};
    const double speeds[] = {70, 60, 85};
    const int grounds[] = {395, 430, 460};
    const double scales[] = {0.8, 1.1, 1.4};
    for (int k = 0; k < 3; ++k)
        Tank(dc, static_cast<int>(starts[k] + speeds[k] * t), grounds[k], scales[k]);

    // The title fades up from a dark colour and is fully gold at 5.0 s, just as the second line
    // begins.
    if (t >= 3.5) {
        Colour gold = Mix(RGB(60, 40, 40), RGB(235, 195, 70), (t - 3.5) / 1.5);
        Caption(dc, "DejaVu Serif", 84, FW_BOLD, Rect(0, 90, kWidth, 200), gold, "Tarvel '51");
    }
    if (t >= 5.0) {
        Colour grey = Mix(RGB(60, 40, 40), RGB(220, 215, 200), (t - 5.0) / 1.0);
        Caption(dc, "DejaVu Sans", 28, FW_NORMAL, Rect(0, 200, kWidth, 250), grey, "Operational Battles");
    }
}

std::vector<std::int16_t> IntroSound()
{
    soundgen::Noise rng("intro.avi sound");
    soundgen::Track tr(8.0);
    tr.Engine(rng, 0, 6.5, 45, 0.5, 0.3);
    for (const Blast& b : IntroBlasts())
        soundgen::Explosion(tr, rng, b.time, b.size * 0.8);
    // The notes enter with the captions, at 3.5 and 5.0 s, and all stop together at 7.8 s. Finish
    // rescales the whole track, so these amplitudes only set the balance between parts.
    tr.Tone(3.5, 4.3, 130.8, 0.3, 3);
    tr.Tone(3.5, 4.3, 196.0, 0.25, 3);
    tr.Tone(4.2, 3.6, 261.6, 0.25, 4);
    tr.Tone(5.0, 2.8, 329.6, 0.2, 4);
    return tr.Finish();
}

// --- the nuclear ending ---------------------------------------------------------------

constexpr int kNuclearFrames = 6 * kFps;
constexpr int kGround = 380;

void DrawNuclear(int n, Surface& picture)
{
    const double t = static_cast<double>(n) / kFps;
    DC dc(&picture);
    // Frames 0 to 3 are pure white; frame 4, at 0.27 s, is the first with scenery.
    if (t < 0.25) {
        dc.FillSolidRect(picture.Bounds(), RGB(255, 255, 255));
        return;
    }
    double dim = Clamp01((t - 0.25) / 1.25);
    Sky(dc, kGround, Mix(RGB(255, 250, 235), RGB(50, 18, 12), dim), Mix(RGB(255, 240, 200), RGB(140, 55, 25), dim));
    dc.FillSolidRect(Rect(0, kGround, kWidth, kHeight), Mix(RGB(200, 180, 150), RGB(30, 20, 15), dim));

    double rise = Clamp01(t / 4.0);
    double grow = Clamp01(t / 3.5);
    // Over 4 s the cap's centre climbs from 310 to 140, while its half-width grows from 40 to 160
    // in 3.5 s.
    int capY = kGround - 70 - static_cast<int>(170 * rise);
    int capRx = 40 + static_cast<int>(120 * grow);
    int capRy = capRx * 11 / 20;
    // Both halves meet at the same orange at 2 s, so the colour doesn't jump.
    Colour hot = t < 2.0 ? Mix(RGB(255, 240, 180), RGB(220, 100, 35), t / 2.0)
                         : Mix(RGB(220, 100, 35), RGB(110, 62, 48), (t - 2.0) / 3.0);
    Colour stem = Mix(hot, RGB(70, 45, 38), 0.35);
    int stemHalf = 15 + static_cast<int>(12 * grow);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(Brush(stem));
    Point column[] = {{320 - stemHalf, capY}, {320 + stemHalf, capY}, {320 + stemHalf * 2, kGround},
                      {320 - stemHalf * 2, kGround}};
    dc.Polygon(column, 4);
    int dust = 50 + static_cast<int>(230 * Clamp01(t / 5.0));
    Disc(dc, 320, kGround, dust, 18 + dust / 12, Mix(RGB(150, 100, 60), RGB(80, 55, 40), dim));
    Disc(dc, 320, capY, capRx, capRy, hot);
    // This darker disc covers only the cap's lower half, its bottom level with the cap's, to shade
    // the underside.
    Disc(dc, 320, capY + capRy / 2, capRx * 3 / 4, capRy / 2, Mix(hot, RGB(60, 30, 25), 0.3));
}

std::vector<std::int16_t> NuclearSound()
{
    soundgen::Noise rng("nuclear.avi sound");
    soundgen::Track tr(6.0);
    soundgen::Explosion(tr, rng, 0.0, 1.0);
    tr.Thump(0.0, 1.0, 70, 18, 0.9);
    // Loudness falls with the square of the time left, and the shrinking brightness makes the
    // rumble duller as it fades.
    tr.Shaped(rng, 0.0, 6.0, [](double u) { return 0.9 * (1 - u) * (1 - u); }, [](double u) { return 0.04 - 0.03 * u; });
    return tr.Finish();
}

// --- the test clip -----------------------------------------------------------------------

std::vector<std::int16_t> SoftTone(double seconds)
{
    soundgen::Track tr(seconds);
    tr.Tone(0.0, seconds, 440.0, 0.3, 2);
    return tr.Finish(0.4);
}

// Nothing here checks that sound and picture are equally long; callers must match them, as 120
// frames and 8.0 s do for the intro.
Clip MakeClip(const char* name, int width, int height, int frames, std::vector<std::int16_t> samples,
              VideoFrameDrawer draw)
{
    Clip c;
    c.name = name;
    c.content.width = width;
    c.content.height = height;
    c.content.framesPerSecond = kFps;
    c.content.frameCount = frames;
    c.content.samplesPerSec = soundgen::kRate;
    c.content.samples = std::move(samples);
    c.draw = std::move(draw);
    return c;
}

}  // namespace

Clip IntroClip()
{
    // DrawIntro uses fixed 640 by 480 coordinates, so the clip has to be made at that size.
    return MakeClip("intro.avi", kWidth, kHeight, kIntroFrames, IntroSound(), DrawIntro);
}

Clip NuclearClip()
{
    return MakeClip("nuclear.avi", kWidth, kHeight, kNuclearFrames, NuclearSound(), DrawNuclear);
}

Clip PlainColourClip(int width, int height)
{
    return MakeClip("plain.avi", width, height, 3 * kFps, SoftTone(3.0), [](int n, Surface& s) {
        static const Colour colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
        // Frames 0-14 are red, 15-29 green and 30-44 blue; the min keeps the index inside the
        // array.
        s.Fill(colours[std::min(2, n / kFps)]);
    });
}

std::vector<Clip> GameClips()
{
    return {IntroClip(), NuclearClip()};
}

// error may be null, and it is written only on failure.
bool WriteClip(const std::string& path, const Clip& clip, std::string* error)
{
    String why;
    if (WriteVideoClip(path.c_str(), clip.content, clip.draw, &why))
        return true;
    if (error)
        *error = "cannot write " + path + ": " + why.Text();
    return false;
}

}  // namespace videogen
