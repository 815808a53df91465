#pragma once
// Plays a video clip: opens it, decodes its pictures into a Surface at their
// time stamps and plays its sound through a SoundDevice of its own. The
// caller drives it from a window timer: Update(now) says whether a new
// picture is due, the clip has ended or it failed part-way.
//
// The clock is the sound's play position when the clip has sound that plays,
// and the caller's clock otherwise (also once the sound device stops moving).
// Pictures that are late are skipped, so a clip never runs longer than its
// length.
//
// Clips are files from disk and may be damaged or hostile: only AVI files are
// opened, every size is checked (at most kMaxSide pixels a side), and a
// damaged clip fails to open or ends early, never more.
//
// Only PCM sound of 8 or 16 bits, one or two channels, plays; any other sound
// leaves the clip silent and the pictures still show.

#include <cstdint>
#include <memory>

#include "model/String.h"
#include "platform/gfx/Surface.h"
#include "platform/sound/SoundDevice.h"

class VideoPlayer {
public:
    static constexpr int kMaxSide = 4096;

    enum class Event {
        None,      // nothing new
        NewFrame,  // Frame() holds the picture to show now
        Ended,     // the clip has played to its end
        Failed,    // a decoding error part-way
    };

    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // False (see LastError) when the file is missing, is not a clip, has no
    // picture or a picture larger than kMaxSide a side.
    bool Open(const char* path);
    void Close();
    bool IsOpen() const;
    const String& LastError() const { return lastError; }

    int Width() const;
    int Height() const;
    double FrameRate() const;
    // Length in milliseconds as the file gives it (0 when unknown).
    std::int64_t LengthMs() const;
    // The clip has a sound track in a format that plays.
    bool HasPlayableSound() const;
    const SoundFormat& SoundTrackFormat() const;

    // Starts playing at the caller's time nowMs; the sound plays when wanted,
    // playable and a device opens.
    bool Play(std::uint64_t nowMs, bool withSound = true);
    Event Update(std::uint64_t nowMs);
    // Stops playing and the sound; the clip stays open.
    void Stop();
    bool IsPlaying() const;
    bool SoundIsPlaying() const;
    // The picture last decoded for showing (the clip's size).
    const Surface& Frame() const { return frame; }
    int FramesShown() const { return framesShown; }
    int FramesSkipped() const { return framesSkipped; }

    // Decodes the next picture into Frame() without playing; false at the end
    // of the pictures or on an error (DecodeFailed tells which).
    bool DecodeNextFrame(std::int64_t* ptsMs = nullptr);
    bool DecodeFailed() const;

    // The device the sound plays on (for tests: mixed frames, errors).
    SoundDevice& Device() { return device; }

private:
    struct Media;
    bool ConvertShown();
    void ServiceSound(std::uint64_t nowMs);
    std::int64_t ClockMs(std::uint64_t nowMs);

    std::unique_ptr<Media> media;
    Surface frame;
    SoundDevice device;
    String lastError;
    int framesShown = 0;
    int framesSkipped = 0;
};
