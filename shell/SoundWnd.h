#pragma once
// The streaming sound player: a hidden child window of the frame that owns the
// sound device and a service thread. Each sound streams from its wave file
// through a buffer of a few seconds; the service thread tops the buffers up
// once per period, removes the sounds that ended and posts their
// notifications. The stream list is shared between the two threads under
// one lock; nothing else is.

#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/MessageMap.h"
#include "platform/core/Window.h"
#include "platform/sound/SoundDevice.h"
#include "shell/WaveFile.h"

// What to post when a sound has played to its end.
struct SoundNotification {
    WindowHandle window = 0;
    unsigned message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class SoundWnd : public Window {
public:
    // Buffer length and service period in seconds (the game uses 4 and 1;
    // values outside 0..60 take those).
    SoundWnd(double bufferSeconds, double servicePeriodSeconds);
    ~SoundWnd() override;

    // Creates the hidden window under the parent, and with it the device and
    // the service thread.
    bool CreatePlayer(Window* parent);

    // The player owns the notification from the call on (null: none). The id
    // of the new sound, or 0 when it cannot play.
    int PlayWave(const char* path, SoundNotification* notification);
    // False when no sound has that id. The sound's notification is dropped.
    bool StopWave(int id);

    bool HasDevice() const { return deviceReady; }
    // The message about a device that would not open, once, if it is still due.
    void ReportMissingDevice();
    int StreamCount() const;
    SoundDevice& Device() { return device; }

    int OnSoundWndCreate();
    void OnSoundWndDestroy();
    LRESULT OnServiceError(WPARAM which, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    struct SoundStream {
        int buffer = 0;
        std::unique_ptr<WaveFile> wave;
        std::size_t writeOffset = 0;
        int id = 0;
        std::unique_ptr<SoundNotification> notification;
        std::vector<unsigned char> scratch;
    };
    enum RefillError : int { RefillOk = 0, ErrPosition, ErrLock, ErrRead, ErrUnlock };

    int RefillStream(SoundStream& s);
    bool FillPart(SoundStream& s, std::size_t offset, std::size_t bytes, unsigned* read, int* error);
    void DestroyStream(SoundStream& s);
    void SoundServiceLoop();
    void ServiceStreams();
    void Shutdown();
    static void ShowRefillError(int error);

    double bufferSeconds;
    double servicePeriod;
    SoundDevice device;
    bool deviceReady = false;
    bool missingDevice = false;
    int nextId = 1;

    mutable std::mutex listLock;
    std::list<std::unique_ptr<SoundStream>> streams;

    std::mutex stopLock;
    std::condition_variable stopEvent;
    bool stopRequested = false;
    std::thread serviceThread;
};
