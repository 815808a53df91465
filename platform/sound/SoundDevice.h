#pragma once
// The sound card: streaming buffers mixed into one 22050 Hz, 16-bit stereo
// output. A buffer is a ring of sample bytes in its own PCM format with a play
// position; the caller keeps writing ahead of the play position while the
// buffer loops, or lets it play once to its end. Every operation is safe from
// any thread; the mixer runs on the audio thread of the backend.
//
// Open() uses SDL audio (SDL_AUDIODRIVER picks the driver; tests use "dummy"
// or "disk"). OpenWithoutOutput() makes a device that only mixes when asked
// (Mix), for callers that drive the clock themselves.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "model/String.h"

struct SoundFormat {
    int channels = 2;        // 1 or 2
    int bitsPerSample = 16;  // 8 (unsigned) or 16 (signed)
    int samplesPerSec = 22050;

    int BlockAlign() const { return channels * (bitsPerSample / 8); }
    int BytesPerSec() const { return BlockAlign() * samplesPerSec; }
    // Formats the mixer can play.
    bool IsPlayable() const;
};

class SoundDevice {
public:
    static constexpr int kOutputRate = 22050;
    static constexpr int kOutputChannels = 2;
    // Largest buffer the device accepts, in bytes (a few seconds at the
    // highest playable rate).
    static constexpr std::size_t kMaxBufferBytes = 16u * 1024u * 1024u;

    SoundDevice();
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Opens the default output device. False (see LastError) when there is none.
    bool Open();
    bool OpenWithoutOutput();
    void Close();
    bool IsOpen() const { return open; }
    const String& LastError() const { return lastError; }

    // --- buffers (ids from 1; 0 is none) ----------------------------------------------
    // A silent, stopped buffer of `bytes` (rounded down to whole frames) in
    // the given format; 0 for an unplayable format or size.
    int CreateBuffer(const SoundFormat& format, std::size_t bytes);
    void ReleaseBuffer(int id);
    std::size_t BufferSize(int id) const;
    // Copies bytes into the buffer at offset; false when they do not fit.
    bool Write(int id, std::size_t offset, const void* data, std::size_t bytes);
    // Play position in bytes.
    bool GetPosition(int id, std::size_t* play) const;
    bool SetPosition(int id, std::size_t play);
    // Starts (or keeps) the buffer playing, looping or once to its end.
    bool Play(int id, bool looping);
    // A looping buffer plays on to its end and stops there; a stopped one stays.
    bool PlayToEnd(int id);
    bool Stop(int id);
    // False for a buffer that stopped (by itself or by Stop) or is unknown.
    bool IsPlaying(int id) const;

    // Mixes the next `frames` output frames (stereo int16) and advances the
    // playing buffers. The audio thread calls this; so may a caller of a
    // device opened without output.
    void Mix(std::int16_t* out, std::size_t frames);
    // Output frames mixed so far.
    std::uint64_t FramesMixed() const;

private:
    struct Buffer {
        SoundFormat format;
        std::vector<unsigned char> data;
        std::uint64_t position = 0;  // in source frames << 16
        bool playing = false;
        bool looping = false;
    };
    static void AudioCallback(void* self, std::uint8_t* stream, int len);
    Buffer* Find(int id);
    const Buffer* Find(int id) const;
    void MixBuffer(Buffer& b, std::int32_t* acc, std::size_t frames);

    mutable std::mutex lock;
    std::map<int, std::unique_ptr<Buffer>> buffers;
    std::vector<std::int32_t> accumulator;
    int nextId = 1;
    std::uint64_t framesMixed = 0;
    bool open = false;
    bool sdlOpen = false;
    std::uint32_t sdlDevice = 0;
    String lastError;
};
