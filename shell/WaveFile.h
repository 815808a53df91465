#pragma once
// Reads RIFF/WAVE files: the format block and then the "data" chunk in pieces.
// Files may be damaged: every size read from one is checked against the chunk
// and the file that hold it before it is used.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/sound/SoundDevice.h"

// Error codes of OpenWave and ReadWave.
enum : unsigned {
    WAVE_ERR_NOMEMORY = 0xE000,     // no memory for the format block
    WAVE_ERR_CANNOTOPEN = 0xE100,   // the file cannot be opened
    WAVE_ERR_NOTWAVE = 0xE101,      // not RIFF/WAVE, "fmt " too short, extra bytes missing
    WAVE_ERR_FORMAT = 0xE102,       // the format bytes or the extra count cannot be read
    WAVE_ERR_DATAENDS = 0xE103,     // the data ends before its chunk says
    // The file layer's own failures, passed on.
    WAVE_ERR_CHUNKNOTFOUND = 0x0101,
    WAVE_ERR_CANNOTSEEK = 0x0102,
    WAVE_ERR_CANNOTREAD = 0x0103,
};

// The "fmt " chunk: the 16 PCM bytes, the extra-bytes count and the extra bytes.
struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
    std::vector<unsigned char> extra;

    // The format for the sound device; false unless this is PCM that the
    // device plays and whose block and rate fields agree with each other.
    bool ToSoundFormat(SoundFormat* out) const;
};

// A chunk: its id, its data size and where its data starts in the file.
struct WaveChunk {
    char id[5] = {};
    char form[5] = {};
    std::uint32_t size = 0;
    std::uint64_t dataOffset = 0;
};

class WaveFile {
public:
    WaveFile() = default;
    ~WaveFile() { CloseWave(); }
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    // 0 or an error code; on success the file stands at the first data byte.
    unsigned OpenWave(const char* path);
    // Up to `count` bytes of wave data into destination; *bytesRead gets the
    // number read (0 with any error). 0 or an error code.
    unsigned ReadWave(unsigned count, unsigned char* destination, unsigned* bytesRead);
    void CloseWave();

    bool IsOpen() const { return file != nullptr; }
    const WaveFormat& Format() const { return format; }
    // The "data" chunk; its size counts the data bytes not yet read.
    const WaveChunk& DataChunk() const { return data; }
    const WaveChunk& RiffChunk() const { return riff; }
    // The data chunk's size as it was when the data was found.
    std::uint32_t DataLength() const { return dataLength; }

private:
    unsigned OpenWaveFile(const char* path);
    unsigned SeekToWaveData();
    unsigned ReadWaveData(unsigned count, unsigned char* destination, unsigned* bytesRead);
    // Finds the chunk with this id among the chunks from `from` up to `end`.
    unsigned FindChunk(const char* id, std::uint64_t from, std::uint64_t end, WaveChunk* out);
    bool ReadAt(std::uint64_t offset, void* dest, std::size_t bytes);
    unsigned Advance();

    std::FILE* file = nullptr;
    std::uint64_t fileSize = 0;
    WaveFormat format;
    WaveChunk riff;
    WaveChunk data;
    std::uint32_t dataLength = 0;
    // Read buffer over the data chunk.
    std::vector<unsigned char> buffer;
    std::size_t bufferPos = 0;
    std::size_t bufferEnd = 0;
};
