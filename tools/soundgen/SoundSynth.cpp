/*
 * Builds sound effects out of noise bursts, thumps, engine hums and tones, and writes them as wave
 * files. WriteAllSounds goes through the list from AllSoundFiles, where each entry joins a file
 * name to a kind and a number, and Synthesise picks the recipe by kind. What the number means
 * depends on the kind: a unit class, a variant or a place in a table. A recipe mixes its parts
 * into a Track, with times in seconds, and ends with Finish, which yields the 16-bit samples.
 */
#include "tools/soundgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/sound/WaveWriter.h"
#include "tools/soundgen/SynthTrack.h"

namespace soundgen {

void Explosion(Track& tr, Noise& rng, double start, double size)
{
    tr.Burst(rng, start, 1.0, 0.08 + 0.25 * size, 0.35 - 0.2 * size);
    tr.Thump(start, 0.6 + 0.4 * size, 120, 40, 0.1 + 0.2 * size);
    // Debris: a few late ticks.
    for (int k = 0; k < 3 + static_cast<int>(size * 5); ++k)
        tr.Burst(rng, start + rng.Range(0.05, 0.2 + 0.6 * size), 0.15, 0.01, 0.9);
}

namespace {

// Selects the recipe in Synthesise; a new kind needs a case there and entries in AllSoundFiles.
enum Kind {
    KindWeapon, KindExplosion, KindAssault, KindMine, KindBomb, KindCarpet, KindInterception, KindSam,
    KindAircraft, KindArrival, KindBackground, KindFanfare,
};

// How a unit class fires, and how large its shell bursts.
enum Weapon { SmallArms, MachineGun, Cannon, Artillery, Mortar, Rocket, Flak, AirGuns };

// Groups the unit classes, so that both the firing sound and the burst follow from one choice. Of
// the classes 0 to 23, the numbers 0, 1, 7, 14, 15 and 22 fall through to SmallArms.
Weapon WeaponOf(int unitClass)
{
    switch (unitClass) {
    case 13: return MachineGun;
    case 2: case 6: case 8: case 11: case 20: case 21: return Cannon;
    case 3: case 4: return Artillery;
    case 12: return Mortar;
    case 5: case 23: return Rocket;
    case 9: case 10: return Flak;
    case 16: case 17: case 18: case 19: return AirGuns;
    default: return SmallArms;
    }
}

// Sets how many numbered files a class gets, for its weapon and its explosion alike.
int VariantsOf(int unitClass)
{
    return unitClass == 1 || unitClass == 2 || unitClass == 3 ? 3 : 2;
}

// The variant number is not passed in: variants of a class run the same recipe and differ only
// through the generator, which Synthesise builds from the file name.
std::vector<std::int16_t> WeaponSound(Noise& rng, int unitClass)
{
    switch (WeaponOf(unitClass)) {
    case SmallArms: {
        Track tr(0.9);
        // With Unit() from 0 up to but not including 1, this gives 3 to 6 shots, scattered at
        // random and free to overlap.
        int shots = 3 + static_cast<int>(rng.Unit() * 4);
        for (int k = 0; k < shots; ++k)
            tr.Burst(rng, rng.Range(0.0, 0.6), rng.Range(0.5, 1.0), 0.012, 0.8);
        return tr.Finish();
    }
    case MachineGun:
    case AirGuns: {
        Track tr(1.0);
        // Aircraft guns fire faster than the ground machine gun. Even 12 shots at the slower gap
        // start by 11 * 0.07 + 0.008 = 0.778 s, inside the 1 s track.
        double gap = WeaponOf(unitClass) == AirGuns ? 0.045 : 0.07;
        int shots = 8 + static_cast<int>(rng.Unit() * 5);
        for (int k = 0; k < shots; ++k)
            tr.Burst(rng, k * gap + rng.Range(0, 0.008), rng.Range(0.7, 1.0), 0.01, 0.85);
        return tr.Finish();
    }
    case Cannon: {
        Track tr(0.8);
        tr.Burst(rng, 0, 1.0, 0.04, 0.7);
        tr.Thump(0, 0.7, 150, 60, 0.08);
        tr.Burst(rng, 0.01, 0.3, 0.15, 0.1);  // echo
        return tr.Finish();
    }
    case Artillery: {
        Track tr(1.5);
        tr.Burst(rng, 0, 1.0, 0.15, 0.25);
        tr.Thump(0, 1.0, 90, 35, 0.2);
        tr.Burst(rng, 0.3, 0.25, 0.3, 0.05);  // the roll of the report
        return tr.Finish();
    }
    case Mortar: {
        Track tr(0.6);
        tr.Thump(0, 1.0, 220, 90, 0.05);
        tr.Burst(rng, 0, 0.4, 0.03, 0.4);
        return tr.Finish();
    }
    case Rocket: {
        Track tr(1.6);
        // The first curve climbs to 0.875 at u = 1/8 and then falls in a straight line to 0 at u =
        // 1, a quick ignition and a long fade.
        tr.Shaped(rng, 0, 1.5, [](double u) { return std::min(1.0, u * 8) * (1 - u); },
                  [](double u) { return 0.1 + 0.6 * u; });
        return tr.Finish();
    }
    case Flak: {
        Track tr(1.0);
        for (int k = 0; k < 5; ++k)
            tr.Burst(rng, k * 0.16 + rng.Range(0, 0.03), 1.0, 0.03, 0.5);
        return tr.Finish();
    }
    }
    // Each Weapon value returns from the switch, so this only serves a value added later without a
    // case, which would get a short track with nothing mixed in.
    return Track(0.1).Finish();
}

// Sounds the hit rather than the shot. Bullets give 3 to 7 sharp ticks, while shells share
// Explosion at two sizes, 0.4 for the lighter weapons and 0.9 for artillery and rockets.
std::vector<std::int16_t> ExplosionSound(Noise& rng, int unitClass)
{
    switch (WeaponOf(unitClass)) {
    case SmallArms:
    case MachineGun:
    case AirGuns: {
        Track tr(0.7);
        int hits = 3 + static_cast<int>(rng.Unit() * 5);
        for (int k = 0; k < hits; ++k)
            tr.Burst(rng, rng.Range(0, 0.5), rng.Range(0.3, 0.8), 0.006, 0.95);
        return tr.Finish();
    }
    case Cannon:
    case Mortar:
    case Flak: {
        Track tr(1.2);
        Explosion(tr, rng, 0, 0.4);
        return tr.Finish();
    }
    case Artillery:
    case Rocket: {
        Track tr(2.0);
        Explosion(tr, rng, 0, 0.9);
        return tr.Finish();
    }
    }
    return Track(0.1).Finish();
}

std::vector<std::int16_t> AircraftSound(Noise& rng, int which)
{
    // 0 Bomber, 1 JetBomber, 2 AirRecon, 3 JetAirRecon, 4 Fighter, 5 JetFighter
    bool jet = which % 2 == 1;
    Track tr(3.0);
    // Integer division pairs each type with its jet form: 0 and 1 give 55, 2 and 3 give 85, 4 and
    // 5 give 110. The order of the aircraft names in AllSoundFiles must keep this pairing.
    double freq = which / 2 == 0 ? 55 : which / 2 == 1 ? 85 : 110;
    if (jet) {
        // The squared sine starts and ends at 0 and peaks halfway, so the jet swells as it passes
        // and fades again.
        tr.Shaped(rng, 0, 3.0, [](double u) { double s = std::sin(kPi * u); return s * s; },
                  [](double u) { return 0.15 + 0.3 * std::sin(kPi * u); });
        tr.Engine(rng, 0, 3.0, freq * 8, 0.15, 0.2);
    } else {
        tr.Engine(rng, 0, 3.0, freq, 1.0, 0.3);
    }
    return tr.Finish();
}

std::vector<std::int16_t> ArrivalSound(Noise& rng, int which)
{
    Track tr(3.0);
    // Swings between 0.1 and 0.7, so the wind never drops out entirely.
    auto wind = [](double u) { return 0.4 + 0.3 * std::sin(2 * kPi * u * 1.5); };
    switch (which) {
    case 0:  // airborne: transports overhead and wind
        tr.Engine(rng, 0, 3.0, 60, 1.0, 0.3);
        tr.Shaped(rng, 0, 3.0, wind, [](double) { return 0.05; });
        break;
    case 1:  // glider: wind only, swelling
        tr.Shaped(rng, 0, 3.0, [](double u) { return std::sin(kPi * u); },
                  [](double u) { return 0.03 + 0.05 * std::sin(kPi * u); });
        break;
    case 2:  // amphibious: surf and a boat's motor
        tr.Shaped(rng, 0, 3.0, [](double u) { return 0.5 + 0.5 * std::sin(2 * kPi * u * 2); },
                  [](double) { return 0.04; });
        tr.Engine(rng, 0, 3.0, 40, 0.5, 0.4);
        break;
    default:  // helicopter: rotor beats over a turbine
        // A beat every 0.11 s makes 28 of them, the last at 2.97 s. The added 0.1 keeps the beats
        // at the ends from vanishing where the sine is near 0.
        for (double t = 0; t < 3.0; t += 0.11)
            tr.Burst(rng, t, std::sin(kPi * t / 3.0) + 0.1, 0.025, 0.15);
        tr.Engine(rng, 0, 3.0, 400, 0.1, 0.1);
        break;
    }
    return tr.Finish();
}

std::vector<std::int16_t> BackgroundSound(Noise& rng)
{
    // Battle far off: a low rumble, wind, and distant guns at random times.
    const double seconds = 20;
    Track tr(seconds);
    tr.Shaped(rng, 0, seconds, [](double u) { return 0.25 + 0.1 * std::sin(2 * kPi * u * 3); },
              [](double) { return 0.01; });
    tr.Shaped(rng, 0, seconds, [](double u) { return 0.08 + 0.06 * std::sin(2 * kPi * u * 5 + 1); },
              [](double) { return 0.08; });
    double t = rng.Range(0.2, 1.0);
    // New guns stop 2 s before the end, which leaves room for the machine gun, whose last shot
    // comes 0.9 s after t.
    while (t < seconds - 2) {
        double size = rng.Unit();
        tr.Burst(rng, t, 0.3 + 0.4 * size, 0.3 + 0.4 * size, 0.03);
        tr.Thump(t, 0.2 + 0.3 * size, 60, 30, 0.3);
        if (rng.Unit() < 0.3) {  // a far machine gun
            for (int k = 0; k < 6; ++k)
                tr.Burst(rng, t + 0.5 + k * 0.08, 0.08, 0.01, 0.3);
        }
        // The step is at least 0.6 s, so the loop is sure to end.
        t += rng.Range(0.6, 2.5);
    }
    // Fade in and out so one background joins the next without a click.
    for (std::size_t i = 0; i < tr.Length(); ++i) {
        double s = static_cast<double>(i) / kRate;
        // The smallest factor wins: at 0.25 s it is 0.5, in the middle 1, and at 19.75 s again
        // 0.5. This has to happen before Finish turns the track into samples.
        tr.At(i) *= std::min({1.0, s / 0.5, (seconds - s) / 0.5});
    }
    // Quieter than the effects that play over it.
    return tr.Finish(0.35);
}

// The value picks a row of notes and is not checked, so it must be 0 to 3, in the order of the
// fanfare names in AllSoundFiles.
std::vector<std::int16_t> FanfareSound(int which)
{
    // Rising major notes for a win, falling minor ones for a draw, a short
    // call for the cover picture.
    static const double notes[4][4] = {
        {261.6, 329.6, 392.0, 523.3},
        {293.7, 370.0, 440.0, 587.3},
        {392.0, 311.1, 261.6, 233.1},
        {392.0, 523.3, 392.0, 523.3},
    };
    Track tr(2.6);
    // Notes start 0.45 s apart and last 0.4 s, leaving a small gap; the last is held for 1.2 s and
    // ends at 1.35 + 1.2 = 2.55 s, just inside the track.
    for (int k = 0; k < 4; ++k)
        tr.Tone(k * 0.45, k == 3 ? 1.2 : 0.4, notes[which][k], 0.5, 4);
    return tr.Finish();
}

}  // namespace

// One channel of 16 bits matches the std::int16_t samples the recipes return; changing either
// alone would garble the files.
SoundFormat FileFormat()
{
    SoundFormat f;
    f.channels = 1;
    f.bitsPerSample = 16;
    f.samplesPerSec = kRate;
    return f;
}

// Lists 129 files: 102 for the unit classes, as three classes have 3 variants and 21 have 2, each
// with a weapon and an explosion, and 27 others. In the name tables the position becomes the
// number given to the recipe, so reordering a table gives its files the wrong sounds.
std::vector<SoundFile> AllSoundFiles()
{
    std::vector<SoundFile> files;
    char name[64];
    for (int c = 0; c < 24; ++c) {
        for (int n = 0; n < VariantsOf(c); ++n) {
            std::snprintf(name, sizeof name, "%dWeapon%d.wav", c, n);
            files.push_back({name, KindWeapon, c});
            std::snprintf(name, sizeof name, "%dExplosion%d.wav", c, n);
            files.push_back({name, KindExplosion, c});
        }
    }
    for (int n = 0; n < 3; ++n) {
        std::snprintf(name, sizeof name, "Assault%d.wav", n);
        files.push_back({name, KindAssault, n});
    }
    for (int n = 0; n < 2; ++n) {
        std::snprintf(name, sizeof name, "Mine%d.wav", n);
        files.push_back({name, KindMine, n});
    }
    // Has the same kind and number as Mine0.wav, so the two differ only by what the name does to
    // the generator.
    files.push_back({"Mine.wav", KindMine, 0});
    files.push_back({"Bomb.wav", KindBomb, 0});
    files.push_back({"Carpet.wav", KindCarpet, 0});
    files.push_back({"Interception.wav", KindInterception, 0});
    files.push_back({"SAM.wav", KindSam, 0});
    const char* aircraft[] = {"Bomber.wav", "JetBomber.wav", "AirRecon.wav", "JetAirRecon.wav", "Fighter.wav", "JetFighter.wav"};
    for (int k = 0; k < 6; ++k)
        files.push_back({aircraft[k], KindAircraft, k});
    const char* arrivals[] = {"Airborne.wav", "Glider.wav", "Amphibious.wav", "Helicopter.wav"};
    for (int k = 0; k < 4; ++k)
        files.push_back({arrivals[k], KindArrival, k});
    for (int n = 0; n < 3; ++n) {
        std::snprintf(name, sizeof name, "Backg%d.wav", n);
        files.push_back({name, KindBackground, n});
    }
    const char* fanfares[] = {"avictory.wav", "xvictory.wav", "nvictory.wav", "cover.wav"};
    for (int k = 0; k < 4; ++k)
        files.push_back({fanfares[k], KindFanfare, k});
    return files;
}

std::vector<std::int16_t> Synthesise(const SoundFile& file)
{
    // Each sound gets its own generator, so it does not depend on which sounds were made before
    // it.
    Noise rng(file.name);
    switch (file.kind) {
    case KindWeapon: return WeaponSound(rng, file.param);
    case KindExplosion: return ExplosionSound(rng, file.param);
    case KindAssault: {
        Track tr(2.5);
        for (int k = 0; k < 14; ++k)
            tr.Burst(rng, rng.Range(0, 2.0), rng.Range(0.3, 1.0), 0.012, 0.8);
        for (int k = 0; k < 3; ++k)
            Explosion(tr, rng, rng.Range(0.1, 1.6), rng.Range(0.2, 0.5));
        return tr.Finish();
    }
    case KindMine: {
        Track tr(1.8);
        // Mine0 gets size 0.6 and Mine1 size 0.8.
        Explosion(tr, rng, 0, 0.6 + 0.2 * file.param);
        return tr.Finish();
    }
    case KindBomb: {
        Track tr(2.5);
        // The whistle grows until 0.6 s, exactly where the explosion begins; move both times
        // together.
        tr.Shaped(rng, 0, 0.6, [](double u) { return 0.3 * u; }, [](double u) { return 0.2 + 0.5 * u; });
        Explosion(tr, rng, 0.6, 1.0);
        return tr.Finish();
    }
    case KindCarpet: {
        Track tr(4.0);
        // Nine blasts about 0.3 s apart, the last starting by 2.7 s, so its debris still fits in
        // the 4 s track.
        for (int k = 0; k < 9; ++k)
            Explosion(tr, rng, 0.2 + k * 0.3 + rng.Range(0, 0.1), rng.Range(0.6, 1.0));
        return tr.Finish();
    }
    case KindInterception: {
        Track tr(2.5);
        tr.Engine(rng, 0, 2.5, 85, 0.8, 0.3);
        for (int k = 0; k < 12; ++k)
            tr.Burst(rng, 0.6 + k * 0.05, 0.8, 0.01, 0.85);
        return tr.Finish();
    }
    case KindSam: {
        Track tr(2.5);
        // The motor is still at half strength when it stops at 1.2 s, and the burst takes over at
        // that moment.
        tr.Shaped(rng, 0, 1.2, [](double u) { return std::min(1.0, u * 6) * (1 - 0.5 * u); },
                  [](double u) { return 0.2 + 0.5 * u; });
        Explosion(tr, rng, 1.2, 0.4);
        return tr.Finish();
    }
    case KindAircraft: return AircraftSound(rng, file.param);
    case KindArrival: return ArrivalSound(rng, file.param);
    case KindBackground: return BackgroundSound(rng);
    case KindFanfare: return FanfareSound(file.param);
    }
    return {};
}

// Stops at the first file that cannot be written and leaves the earlier ones in place. The error
// pointer may be null, and the text is set only on failure.
bool WriteAllSounds(const std::string& folder, std::string* error)
{
    for (const SoundFile& f : AllSoundFiles()) {
        std::string path = folder + "/" + f.name;
        if (!WriteWaveFile(path.c_str(), FileFormat(), Synthesise(f))) {
            if (error)
                *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

}  // namespace soundgen
