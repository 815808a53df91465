#pragma once
// Writes PCM sound as a RIFF/WAVE file: "RIFF" of form "WAVE" holding a
// 16-byte "fmt " chunk and one "data" chunk.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound/SoundDevice.h"

// The whole file as bytes.
std::vector<unsigned char> MakeWaveFile(const SoundFormat& format, const void* data, std::size_t bytes);
// 16-bit samples (interleaved when stereo).
std::vector<unsigned char> MakeWaveFile(const SoundFormat& format, const std::vector<std::int16_t>& samples);
bool WriteWaveFile(const char* path, const SoundFormat& format, const void* data, std::size_t bytes);
bool WriteWaveFile(const char* path, const SoundFormat& format, const std::vector<std::int16_t>& samples);
