/*
 * Mixes PCM buffers of differing formats into one 16-bit stereo stream, pulled either by SDL's
 * audio thread through AudioCallback or by a direct call of Mix. Callers change a buffer's bytes,
 * flags and position under one mutex, which Mix holds for a whole block, so a change is heard from
 * the next block on. Mix has MixBuffer add each playing buffer to a 32-bit accumulator at the
 * buffer's own rate, then clamps the sums. Buffers can be made only after one of the two open
 * calls, and closing or reopening drops them.
 */
#include "platform/sound/SoundDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

bool SoundFormat::IsPlayable() const
{
    // These limits also make BlockAlign 1, 2 or 4, so the divisions by it in CreateBuffer and
    // MixBuffer cannot meet zero.
    return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
           samplesPerSec >= 1000 && samplesPerSec <= 192000;
}

SoundDevice::SoundDevice() = default;

SoundDevice::~SoundDevice()
{
    Close();
}

bool SoundDevice::Open()
{
    Close();
    // SDL's own SIGINT/SIGTERM handlers would turn them into quit events nobody
    // reads, and the game would no longer end when it is told to.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        lastError.AssignText(SDL_GetError());
        return false;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = kOutputChannels;
    // Asks for blocks of 512 frames, about 23 ms at 22050 Hz; play positions move on in jumps of
    // about that length.
    want.samples = 512;
    want.callback = &SoundDevice::AudioCallback;
    want.userdata = this;
    SDL_AudioSpec have;
    // SDL converts to whatever the card takes; the mixer always sees this format.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        lastError.AssignText(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sdlDevice = dev;
    sdlOpen = true;
    open = true;
    // SDL opens a device paused, so the callback starts with this call, after the fields are set.
    SDL_PauseAudioDevice(dev, 0);
    return true;
}

bool SoundDevice::OpenWithoutOutput()
{
    Close();
    open = true;
    return true;
}

void SoundDevice::Close()
{
    // A device opened without output has open set but not sdlOpen, and leaves SDL alone here.
    if (sdlOpen) {
        // Not under the lock: closing waits for the callback, which takes it.
        SDL_CloseAudioDevice(sdlDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlOpen = false;
        sdlDevice = 0;
    }
    std::lock_guard<std::mutex> g(lock);
    buffers.clear();
    open = false;
}

void SoundDevice::AudioCallback(void* self, std::uint8_t* stream, int len)
{
    auto* device = static_cast<SoundDevice*>(self);
    std::size_t frames = static_cast<std::size_t>(len) / (sizeof(std::int16_t) * kOutputChannels);
    device->Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

// The caller must hold the lock, and use the pointer no longer than that: ReleaseBuffer or Close
// may then destroy the buffer.
SoundDevice::Buffer* SoundDevice::Find(int id)
{
    auto it = buffers.find(id);
    return it == buffers.end() ? nullptr : it->second.get();
}

const SoundDevice::Buffer* SoundDevice::Find(int id) const
{
    auto it = buffers.find(id);
    return it == buffers.end() ? nullptr : it->second.get();
}

int SoundDevice::CreateBuffer(const SoundFormat& format, std::size_t bytes)
{
    if (!format.IsPlayable())
        return 0;
    std::size_t align = static_cast<std::size_t>(format.BlockAlign());
    // Rounding comes before the size test: in 4-byte frames 1003 bytes become 1000, and 3 become 0
    // and are refused.
    bytes -= bytes % align;
    if (bytes == 0 || bytes > kMaxBufferBytes)
        return 0;
    std::lock_guard<std::mutex> g(lock);
    if (!open)
        return 0;
    auto b = std::make_unique<Buffer>();
    b->format = format;
    b->data.assign(bytes, format.bitsPerSample == 8 ? 0x80 : 0);
    // Close does not reset the counter, so an id from before it finds no buffer instead of a newer
    // one.
    int id = nextId++;
    buffers.emplace(id, std::move(b));
    return id;
}

void SoundDevice::ReleaseBuffer(int id)
{
    std::lock_guard<std::mutex> g(lock);
    buffers.erase(id);
}

std::size_t SoundDevice::BufferSize(int id) const
{
    std::lock_guard<std::mutex> g(lock);
    const Buffer* b = Find(id);
    return b ? b->data.size() : 0;
}

bool SoundDevice::Write(int id, std::size_t offset, const void* data, std::size_t bytes)
{
    std::lock_guard<std::mutex> g(lock);
    Buffer* b = Find(id);
    // Testing the offset first keeps the subtraction from wrapping. Nothing is copied in part or
    // wrapped round the ring: 200 bytes at 900 of 1000 are refused.
    if (!b || offset > b->data.size() || bytes > b->data.size() - offset)
        return false;
    if (bytes)
        std::memcpy(b->data.data() + offset, data, bytes);
    return true;
}

bool SoundDevice::GetPosition(int id, std::size_t* play) const
{
    std::lock_guard<std::mutex> g(lock);
    const Buffer* b = Find(id);
    if (!b)
        return false;
    *play = static_cast<std::size_t>(b->position >> 16) * static_cast<std::size_t>(b->format.BlockAlign());
    return true;
}

bool SoundDevice::SetPosition(int id, std::size_t play)
{
    std::lock_guard<std::mutex> g(lock);
    Buffer* b = Find(id);
    if (!b || play >= b->data.size())
        return false;
    // The position snaps down to a whole frame: byte 10 in 4-byte frames is frame 2, stored as
    // 131072 and read back as byte 8.
    b->position = static_cast<std::uint64_t>(play / static_cast<std::size_t>(b->format.BlockAlign())) << 16;
    return true;
}

bool SoundDevice::Play(int id, bool looping)
{
    std::lock_guard<std::mutex> g(lock);
    Buffer* b = Find(id);
    if (!b)
        return false;
    // The position stays as it is, so a buffer halted by Stop resumes where it was.
    b->playing = true;
    b->looping = looping;
    return true;
}

bool SoundDevice::PlayToEnd(int id)
{
    std::lock_guard<std::mutex> g(lock);
    Buffer* b = Find(id);
    if (!b)
        return false;
    b->looping = false;
    return true;
}

bool SoundDevice::Stop(int id)
{
    std::lock_guard<std::mutex> g(lock);
    Buffer* b = Find(id);
    if (!b)
        return false;
    b->playing = false;
    return true;
}

bool SoundDevice::IsPlaying(int id) const
{
    std::lock_guard<std::mutex> g(lock);
    const Buffer* b = Find(id);
    return b && b->playing;
}

std::uint64_t SoundDevice::FramesMixed() const
{
    std::lock_guard<std::mutex> g(lock);
    return framesMixed;
}

void SoundDevice::MixBuffer(Buffer& b, std::int32_t* acc, std::size_t frames)
{
    const int channels = b.format.channels;
    const bool eight = b.format.bitsPerSample == 8;
    const std::size_t align = static_cast<std::size_t>(b.format.BlockAlign());
    const std::uint64_t count = b.data.size() / align;
    // Source frames per output frame in 16.16 fixed point: 44100 Hz gives 131072 (every second
    // frame is taken), 11025 Hz gives 32768 (each frame is used twice). Nothing is interpolated.
    const std::uint64_t step = (static_cast<std::uint64_t>(b.format.samplesPerSec) << 16) / kOutputRate;
    const unsigned char* base = b.data.data();
    for (std::size_t i = 0; i < frames; ++i) {
        std::uint64_t index = b.position >> 16;
        if (index >= count) {
            if (!b.looping) {
                // The end is noticed when a frame past it is wanted. The rest of the block gets
                // nothing from this buffer, and the next Play starts at the beginning.
                b.playing = false;
                b.position = 0;
                return;
            }
            // Subtracting the length instead of zeroing keeps the fraction, so the loop stays in
            // step: 100.5 in a buffer of 100 frames becomes 0.5.
            b.position -= count << 16;
            index = b.position >> 16;
        }
        const unsigned char* p = base + index * align;
        std::int32_t left;
        std::int32_t right;
        if (eight) {
            // Unsigned 8-bit samples rest at 128; 0 becomes -32768 and 255 becomes 32512.
            left = (static_cast<std::int32_t>(p[0]) - 128) << 8;
            right = channels == 2 ? (static_cast<std::int32_t>(p[1]) - 128) << 8 : left;
        } else {
            left = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
            right = channels == 2 ? static_cast<std::int16_t>(static_cast<std::uint16_t>(p[2] | (p[3] << 8))) : left;
        }
        acc[2 * i] += left;
        acc[2 * i + 1] += right;
        b.position += step;
    }
}

void SoundDevice::Mix(std::int16_t* out, std::size_t frames)
{
    std::lock_guard<std::mutex> g(lock);
    accumulator.assign(frames * kOutputChannels, 0);
    for (auto& [id, b] : buffers) {
        if (b->playing)
            MixBuffer(*b, accumulator.data(), frames);
    }
    // Clamping waits until the buffers are summed: 30000 + 30000 - 20000 stays 40000 until here
    // and then becomes 32767.
    for (std::size_t i = 0; i < frames * kOutputChannels; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(accumulator[i], -32768, 32767));
    framesMixed += frames;
}
