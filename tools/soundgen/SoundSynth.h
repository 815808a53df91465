#pragma once
// The game's sound effects and background sounds, synthesised from noise
// bursts, envelopes and tones. Every sound is a pure function of its file
// name (its random draws are seeded from the name), so a build makes the
// same bytes each time.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound/SoundDevice.h"
#include "tools/soundgen/SynthTrack.h"

namespace soundgen {

struct SoundFile {
    std::string name;  // file name in the sounds folder
    int kind = 0;      // what the synthesiser makes of it
    int param = 0;     // unit class, variant or size
};

// Every file the tool writes, in a fixed order.
std::vector<SoundFile> AllSoundFiles();
// Mono 16-bit samples at kRate.
std::vector<std::int16_t> Synthesise(const SoundFile& file);
SoundFormat FileFormat();
// Writes every file into the folder (which must exist); false on the first failure.
bool WriteAllSounds(const std::string& folder, std::string* error);

}  // namespace soundgen
