/*
 * Loads a wave file into memory and plays it through its own sound device. Open fills the samples,
 * Play copies them into a new device buffer, and a watcher thread polls that buffer when a window
 * wants to be told of the end. A deviceId of -1 means closed. Stop joins the watcher before it
 * releases the buffer, so the thread never polls a released one.
 */
#include "shell/MciWave.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "shell/WaveFile.h"

namespace {

// How often the end of a notified sound is looked for.
constexpr auto kWatchPeriod = std::chrono::milliseconds(20);

// Shared by all instances, so every successful Open gets a new number and a notification can be
// matched to the sound that sent it.
std::atomic<int> nextDeviceId{1};

}  // namespace

MciWave::MciWave(const char* fileName)
{
    if (fileName != nullptr)
        Open(fileName);
}

MciWave::~MciWave()
{
    Close();
}

bool MciWave::Open(const char* fileName)
{
    Close();
    WaveFile wave;
    if (fileName == nullptr || wave.OpenWave(fileName) != 0 || !wave.Format().ToSoundFormat(&format))
        return false;
    // The whole sound, up to what one buffer of the device holds.
    std::size_t length = std::min<std::size_t>(wave.DataLength(), SoundDevice::kMaxBufferBytes);
    samples.assign(length, 0);
    std::size_t got = 0;
    while (got < length) {
        unsigned read = 0;
        unsigned want = static_cast<unsigned>(std::min<std::size_t>(length - got, 1u << 16));
        // A failed or empty read ends the loop but keeps what has arrived, so a truncated file
        // still plays.
        if (wave.ReadWave(want, samples.data() + got, &read) != 0 || read == 0)
            break;
        got += read;
    }
    // Cuts a trailing partial block: with 4-byte blocks, 1003 bytes become 1000.
    samples.resize(got - got % static_cast<std::size_t>(format.BlockAlign()));
    if (samples.empty() || !device.Open()) {
        samples.clear();
        return false;
    }
    deviceId = nextDeviceId++;
    return true;
}

void MciWave::Close()
{
    if (deviceId == -1)
        return;
    Stop();
    device.Close();
    samples.clear();
    deviceId = -1;
}

bool MciWave::Play(Window* notify)
{
    if (deviceId == -1)
        return false;
    // Also joins an earlier watcher; assigning to a std::thread that is still joinable would
    // terminate the program.
    Stop();
    buffer = device.CreateBuffer(format, samples.size());
    if (buffer == 0 || !device.Write(buffer, 0, samples.data(), samples.size()) || !device.Play(buffer, false))
        return false;
    if (notify != nullptr) {
        // Needs no lock, as no watcher is running at this point.
        watchStop = false;
        watcher = std::thread([this, h = notify->GetHandle(), id = deviceId] { Watch(h, id); });
        return true;
    }
    // Wait mode, bounded by the sound's length and a margin for a slow device.
    auto limit = std::chrono::steady_clock::now() +
                 std::chrono::milliseconds(static_cast<long long>(samples.size()) * 1000 / format.BytesPerSec() + 2000);
    // One second of sound gives a limit of 1000 + 2000 = 3000 ms, so a device that never reports
    // the end cannot block the caller for good.
    while (device.IsPlaying(buffer) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(kWatchPeriod);
    return true;
}

void MciWave::Watch(WindowHandle target, int id)
{
    std::unique_lock<std::mutex> lock(watchLock);
    while (!watchStop) {
        if (!device.IsPlaying(buffer)) {
            PostMessage(target, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, id);
            return;
        }
        // Releases the lock while waiting, which lets EndWatch set the flag; a stop wakes it at
        // once instead of after the period.
        watchWake.wait_for(lock, kWatchPeriod, [this] { return watchStop; });
    }
}

void MciWave::EndWatch()
{
    if (!watcher.joinable())
        return;
    {
        std::lock_guard<std::mutex> g(watchLock);
        watchStop = true;
    }
    watchWake.notify_all();
    watcher.join();
}

void MciWave::Stop()
{
    // The watcher goes first, so a stop never reads as a natural end.
    EndWatch();
    if (buffer != 0) {
        device.Stop(buffer);
        device.ReleaseBuffer(buffer);
        buffer = 0;
    }
}

bool MciWave::IsPlaying() const
{
    return buffer != 0 && device.IsPlaying(buffer);
}
