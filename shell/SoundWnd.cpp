/*
 * Plays wave files by streaming them through device buffers that a service thread keeps topped up.
 * PlayWave opens the file, fills the buffer, starts it and only then adds the stream to the list;
 * from there the service thread refills it until it stops, then removes it and posts its
 * notification. listLock guards the list and the streams in it, stopLock the request to end the
 * thread. Shutdown ends the thread first, then the streams, then the device.
 */
#include "shell/SoundWnd.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/core/Application.h"
#include "platform/core/Files.h"

namespace {

// Posted by the service thread to the player's own window, so that a refill
// error is shown by the user-interface thread.
constexpr unsigned WM_SOUND_SERVICE_ERROR = WM_USER + 1;

// The numbers follow RefillError, so the two must change together. Null, the answer for RefillOk
// too, keeps ShowRefillError silent.
const char* RefillErrorText(int error)
{
    switch (error) {
    case 1: return "Failure to get Direct Sound buffer position";
    case 2: return "Failure to lock Direct Sound buffer";
    case 3: return "Error reading from wave file";
    case 4: return "Error unlocking Direct Sound buffer";
    default: return nullptr;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(SoundWnd, Window)
    ON_WM_CREATE(OnSoundWndCreate)
    ON_WM_DESTROY(OnSoundWndDestroy)
    ON_MESSAGE(WM_SOUND_SERVICE_ERROR, OnServiceError)
END_MESSAGE_MAP()

SoundWnd::SoundWnd(double bufferSeconds_, double servicePeriodSeconds)
    : bufferSeconds(bufferSeconds_ > 0 && bufferSeconds_ <= 60 ? bufferSeconds_ : 4),
      servicePeriod(servicePeriodSeconds > 0 && servicePeriodSeconds <= 60 ? servicePeriodSeconds : 1)
{
}

SoundWnd::~SoundWnd()
{
    // The destroy handler may have done this already; the second pass then finds no thread to join
    // and an empty list. A std::thread still joinable at destruction would terminate the program.
    Shutdown();
}

bool SoundWnd::CreatePlayer(Window* parent)
{
    return Create("", parent ? WS_CHILD : 0, Rect(0, 0, 0, 0), parent);
}

int SoundWnd::OnSoundWndCreate()
{
    if (!device.Open()) {
        // Before its window shows, the box waits for ReportMissingDevice:
        // it would come over a frame not yet drawn.
        missingDevice = true;
        Window* top = GetParent() ? GetParent()->GetTopLevelParent() : nullptr;
        if (top == nullptr || top->IsWindowVisible()) ReportMissingDevice();
        // Returning 0 lets the window exist without a device; deviceReady stays false and PlayWave
        // answers 0.
        return 0;
    }
    deviceReady = true;
    {
        std::lock_guard<std::mutex> g(stopLock);
        // An earlier Shutdown leaves this true, and the new thread would return at its first
        // check.
        stopRequested = false;
    }
    serviceThread = std::thread([this] { SoundServiceLoop(); });
    return 0;
}

void SoundWnd::ReportMissingDevice()
{
    if (!missingDevice) return;
    missingDevice = false;
    AfxMessageBox("Failure to create Direct Sound object");
}

void SoundWnd::OnSoundWndDestroy()
{
    Shutdown();
}

void SoundWnd::Shutdown()
{
    if (serviceThread.joinable()) {
        {
            std::lock_guard<std::mutex> g(stopLock);
            stopRequested = true;
        }
        stopEvent.notify_all();
        // Join before taking listLock: the thread needs that lock to finish a round, so waiting
        // for it with the lock held could hang.
        serviceThread.join();
    }
    {
        std::lock_guard<std::mutex> g(listLock);
        for (auto& s : streams)
            DestroyStream(*s);
        streams.clear();
    }
    device.Close();
    deviceReady = false;
}

int SoundWnd::StreamCount() const
{
    std::lock_guard<std::mutex> g(listLock);
    return static_cast<int>(streams.size());
}

int SoundWnd::PlayWave(const char* path, SoundNotification* notificationIn)
{
    // Owned at once, so each early return below frees it.
    std::unique_ptr<SoundNotification> notification(notificationIn);
    if (!deviceReady || !path)
        return 0;
    auto stream = std::make_unique<SoundStream>();
    stream->wave = std::make_unique<WaveFile>();
    String real = ResolveFileName(path);
    if (stream->wave->OpenWave(real.Text()) != 0)
        return 0;

    SoundFormat format;
    if (!stream->wave->Format().ToSoundFormat(&format))
        return 0;
    // For example, 44100 bytes a second and 4 seconds give 176400 bytes.
    auto bytes = static_cast<std::size_t>(static_cast<double>(format.BytesPerSec()) * bufferSeconds);
    stream->buffer = device.CreateBuffer(format, bytes);
    if (stream->buffer == 0)
        return 0;
    device.SetPosition(stream->buffer, 0);
    stream->writeOffset = 0;
    stream->notification = std::move(notification);

    // With play position and write offset both 0, the whole buffer counts as free and is filled
    // before playing starts.
    int error = RefillStream(*stream);
    std::size_t size = device.BufferSize(stream->buffer);
    // A sound that fits in the buffer plays once; a longer one needs the buffer to wrap.
    bool looping = stream->wave->DataLength() > size;
    if (error != RefillOk || !device.Play(stream->buffer, looping)) {
        ShowRefillError(error);
        DestroyStream(*stream);
        return 0;
    }

    std::lock_guard<std::mutex> g(listLock);
    stream->id = nextId++;
    // Read before the move below empties the pointer.
    int id = stream->id;
    streams.push_back(std::move(stream));
    return id;
}

bool SoundWnd::StopWave(int id)
{
    std::lock_guard<std::mutex> g(listLock);
    for (auto it = streams.begin(); it != streams.end(); ++it) {
        if ((*it)->id == id) {
            device.Stop((*it)->buffer);
            (*it)->notification.reset();
            DestroyStream(**it);
            streams.erase(it);
            return true;
        }
    }
    // Also the answer for a sound that has already ended; its notification may still be waiting in
    // the message queue.
    return false;
}

void SoundWnd::DestroyStream(SoundStream& s)
{
    if (s.buffer) {
        device.Stop(s.buffer);
        device.ReleaseBuffer(s.buffer);
        s.buffer = 0;
    }
    if (s.wave)
        s.wave->CloseWave();
}

// Reads wave data into one part of the buffer and pads the rest with silence.
bool SoundWnd::FillPart(SoundStream& s, std::size_t offset, std::size_t bytes, unsigned* read, int* error)
{
    s.scratch.resize(bytes);
    *read = 0;
    if (s.wave->ReadWave(static_cast<unsigned>(bytes), s.scratch.data(), read) != 0) {
        *error = ErrRead;
        return false;
    }
    // Eight-bit samples are unsigned with their middle at 0x80; wider ones are signed around 0.
    unsigned char silence = s.wave->Format().bitsPerSample == 8 ? 0x80 : 0;
    std::fill(s.scratch.begin() + *read, s.scratch.end(), silence);
    if (!device.Write(s.buffer, offset, s.scratch.data(), bytes)) {
        *error = ErrLock;
        return false;
    }
    return true;
}

int SoundWnd::RefillStream(SoundStream& s)
{
    std::size_t play = 0;
    if (!device.GetPosition(s.buffer, &play))
        return ErrPosition;
    std::size_t size = device.BufferSize(s.buffer);
    if (size == 0 || s.writeOffset >= size)
        return ErrLock;
    // Free space: from the write offset up to the play position, around the end.
    std::size_t free = play > s.writeOffset ? play - s.writeOffset : size - s.writeOffset + play;
    // With size 100, write offset 80 and play position 30, 50 bytes are free: 20 at the end, then
    // 30 at the start, and the write offset becomes 30. Equal offsets count as all free, so the
    // service period must stay well below the buffer length.
    std::size_t first = std::min(free, size - s.writeOffset);
    std::size_t second = free - first;

    int error = RefillOk;
    unsigned read = 0;
    if (!FillPart(s, s.writeOffset, first, &read, &error))
        return error;
    if (second > 0) {
        if (!FillPart(s, 0, second, &read, &error))
            return error;
        // The data is used up: play on to the end of the buffer (silence after
        // the last sound) and stop there.
        if (read == 0)
            device.PlayToEnd(s.buffer);
    }
    s.writeOffset = (s.writeOffset + first + second) % size;
    return RefillOk;
}

void SoundWnd::SoundServiceLoop()
{
    auto period = std::chrono::duration<double>(servicePeriod);
    std::unique_lock<std::mutex> lk(stopLock);
    for (;;) {
        if (stopEvent.wait_for(lk, period, [this] { return stopRequested; }))
            return;
        // Unlocked while servicing, so that Shutdown can set the flag without waiting for the
        // refills.
        lk.unlock();
        ServiceStreams();
        lk.lock();
    }
}

void SoundWnd::ServiceStreams()
{
    std::lock_guard<std::mutex> g(listLock);
    for (auto it = streams.begin(); it != streams.end();) {
        SoundStream& s = **it;
        int error = RefillOk;
        if (device.IsPlaying(s.buffer)) {
            error = RefillStream(s);
            if (error == RefillOk) {
                ++it;
                continue;
            }
        }
        // Reached when the sound has stopped or its refill failed; the notification goes out in
        // both cases.
        DestroyStream(s);
        if (s.notification)
            ::PostMessage(s.notification->window, s.notification->message, s.notification->wParam,
                          s.notification->lParam);
        if (error != RefillOk)
            PostMessage(WM_SOUND_SERVICE_ERROR, static_cast<WPARAM>(error));
        // The reference s points into this node, so the erase comes last.
        it = streams.erase(it);
    }
}

void SoundWnd::ShowRefillError(int error)
{
    if (const char* text = RefillErrorText(error))
        AfxMessageBox(text);
}

LRESULT SoundWnd::OnServiceError(WPARAM which, LPARAM)
{
    ShowRefillError(static_cast<int>(which));
    return 0;
}
