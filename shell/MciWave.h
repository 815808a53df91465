#pragma once
// A thin wave-audio device: one wave file read whole on open and played on a
// sound output of its own (the introduction plays before the frame's player
// window exists, so it cannot borrow that one). Played with a window, it posts
// MM_MCINOTIFY (MCI_NOTIFY_SUCCESSFUL, the device id) to the window when the
// sound ends by itself; played without one, Play returns when the sound has
// ended. Stop and Close post nothing.

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "model/String.h"
#include "platform/core/Window.h"
#include "platform/sound/SoundDevice.h"

class MciWave {
public:
    MciWave() = default;
    // Opens the file at once when one is given.
    explicit MciWave(const char* fileName);
    ~MciWave();
    MciWave(const MciWave&) = delete;
    MciWave& operator=(const MciWave&) = delete;

    // Closes any open device first; false when the file is not a wave file
    // that plays or no sound output opens.
    bool Open(const char* fileName);
    void Close();
    // With a window: notification mode; without: waits for the end. False
    // when closed or when the sound cannot start.
    bool Play(Window* notify = nullptr);
    void Stop();

    bool IsOpen() const { return deviceId != -1; }
    int DeviceId() const { return deviceId; }
    bool IsPlaying() const;

private:
    void Watch(WindowHandle target, int id);
    void EndWatch();

    int deviceId = -1;
    SoundDevice device;
    SoundFormat format;
    std::vector<unsigned char> samples;
    int buffer = 0;

    std::mutex watchLock;
    std::condition_variable watchWake;
    bool watchStop = false;
    std::thread watcher;
};
