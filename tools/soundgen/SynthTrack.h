#pragma once
// The synthesiser's building blocks, shared by the tools that make sound:
// a seeded noise source and a track of samples that bursts, thumps, tones
// and drones are added onto.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;

constexpr double kPi = 3.14159265358979323846;

// xorshift32, seeded from the file name so every file has draws of its own.
class Noise {
public:
    explicit Noise(const std::string& name)
    {
        std::uint32_t h = 2166136261u;
        for (unsigned char c : name)
            h = (h ^ c) * 16777619u;
        state = h ? h : 1;
    }
    std::uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // [0, 1)
    double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }
    // [-1, 1)
    double Signed() { return Unit() * 2 - 1; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint32_t state;
};

class Track {
public:
    explicit Track(double seconds) : samples(static_cast<std::size_t>(seconds * kRate), 0.0) {}

    std::size_t Length() const { return samples.size(); }
    double& At(std::size_t i) { return samples[i]; }

    // A noise burst: sharp attack, exponential decay, filtered by a one-pole
    // low-pass (brightness 0..1, 1 = unfiltered).
    void Burst(Noise& rng, double start, double amp, double decay, double brightness, double length = 0)
    {
        if (length <= 0)
            length = decay * 7;
        std::size_t from = Index(start);
        std::size_t to = std::min(Length(), Index(start + length));
        double y = 0;
        for (std::size_t i = from; i < to; ++i) {
            double t = static_cast<double>(i - from) / kRate;
            double attack = std::min(1.0, t / 0.002);
            y += brightness * (rng.Signed() - y);
            samples[i] += amp * attack * std::exp(-t / decay) * y;
        }
    }
    // A falling low tone (the thump of a gun or a blast).
    void Thump(double start, double amp, double f0, double f1, double decay)
    {
        std::size_t from = Index(start);
        std::size_t to = std::min(Length(), Index(start + decay * 6));
        double phase = 0;
        for (std::size_t i = from; i < to; ++i) {
            double t = static_cast<double>(i - from) / kRate;
            double f = f1 + (f0 - f1) * std::exp(-t / (decay * 0.5));
            phase += 2 * kPi * f / kRate;
            samples[i] += amp * std::exp(-t / decay) * std::sin(phase);
        }
    }
    // Noise whose brightness and loudness follow the given curves (0..1 of the span).
    template <class Amp, class Bright>
    void Shaped(Noise& rng, double start, double length, Amp amp, Bright bright)
    {
        std::size_t from = Index(start);
        std::size_t to = std::min(Length(), Index(start + length));
        double y = 0;
        for (std::size_t i = from; i < to; ++i) {
            double u = static_cast<double>(i - from) / static_cast<double>(std::max<std::size_t>(1, to - from));
            y += bright(u) * (rng.Signed() - y);
            samples[i] += amp(u) * y;
        }
    }
    // A tone with a soft start and end; partials add overtones.
    void Tone(double start, double length, double freq, double amp, int partials = 1)
    {
        std::size_t from = Index(start);
        std::size_t to = std::min(Length(), Index(start + length));
        for (std::size_t i = from; i < to; ++i) {
            double t = static_cast<double>(i - from) / kRate;
            double env = std::min(1.0, t / 0.02) * std::min(1.0, (length - t) / 0.08);
            double v = 0;
            for (int k = 1; k <= partials; ++k)
                v += std::sin(2 * kPi * freq * k * t) / k;
            samples[i] += amp * env * v;
        }
    }
    // Engine drone: a buzzing tone with a slow swell (fly-by).
    void Engine(Noise& rng, double start, double length, double freq, double amp, double roughness)
    {
        std::size_t from = Index(start);
        std::size_t to = std::min(Length(), Index(start + length));
        double phase = 0;
        double y = 0;
        for (std::size_t i = from; i < to; ++i) {
            double u = static_cast<double>(i - from) / static_cast<double>(to - from);
            double swell = std::sin(kPi * u);
            double f = freq * (1.08 - 0.16 * u);  // pitch falls as it passes
            phase += 2 * kPi * f / kRate;
            double saw = 2 * (phase / (2 * kPi) - std::floor(phase / (2 * kPi))) - 1;
            y += 0.08 * (rng.Signed() - y);
            samples[i] += amp * swell * swell * ((1 - roughness) * saw * 0.5 + roughness * y * 3);
        }
    }

    // Peak to `level` of full scale, then 16-bit samples.
    std::vector<std::int16_t> Finish(double level = 0.8) const
    {
        double peak = 0;
        for (double v : samples)
            peak = std::max(peak, std::fabs(v));
        double gain = peak > 0 ? level / peak : 0;
        std::vector<std::int16_t> out(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            out[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i] * gain, -1.0, 1.0) * 32767));
        return out;
    }

private:
    std::size_t Index(double t) const { return static_cast<std::size_t>(std::max(0.0, t) * kRate); }
    std::vector<double> samples;
};

// A blast of the given size (0..1) starting at start seconds.
void Explosion(Track& tr, Noise& rng, double start, double size);

}  // namespace soundgen
