// The streaming player on SDL's dummy driver: sounds that end by themselves
// post their notification to the user-interface thread, long ones stream
// through a small buffer, stopped ones post nothing.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "ShellFixture.h"
#include "platform/core/MessageMap.h"
#include "platform/core/Window.h"
#include "platform/sound/WaveWriter.h"
#include "shell/SoundWnd.h"

namespace {

using Clock = std::chrono::steady_clock;

// Stands in for the main frame as the window that receives notifications. It keeps code, tag and
// time of each in arrival order, so the same index in the three vectors belongs to one message.
class NotifyFrame : public Window {
public:
    LRESULT OnNotify(WPARAM w, LPARAM l)
    {
        codes.push_back(static_cast<int>(w));
        params.push_back(l);
        arrivals.push_back(Clock::now());
        // The hook is optional, and calling an empty std::function would throw.
        if (onNotify)
            onNotify();
        return 0;
    }
    std::vector<int> codes;
    std::vector<LPARAM> params;
    std::vector<Clock::time_point> arrivals;
    std::function<void()> onNotify;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NotifyFrame, Window)
    ON_MESSAGE(MM_MCINOTIFY, OnNotify)
END_MESSAGE_MAP()

class SoundWndTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // SDL reads this when the device is opened, so it must come before MakePlayer. The frame
        // also has to exist by then, since the player and the notifications use its window.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(frame.Create("Frame", 0, Rect(0, 0, 200, 100), nullptr));
    }
    void TearDown() override
    {
        // The player is destroyed while the frame's window still exists, because sounds that are
        // still playing refer to that window.
        player.reset();
        frame.DestroyWindow();
        for (const std::string& f : failures)
            ADD_FAILURE() << f;
        ShellTest::TearDown();
    }
    // The defaults are a buffer of a quarter of a second and a period of 0.05 s. Creation also
    // succeeds when there is no sound device, so tests that depend on one look at HasDevice.
    void MakePlayer(double bufferSeconds = 0.25, double period = 0.05)
    {
        player = std::make_unique<SoundWnd>(bufferSeconds, period);
        ASSERT_TRUE(player->CreatePlayer(&frame));
    }
    // The object is handed to PlayWave, and no test deletes it or touches it again, even when
    // nothing plays. The tag comes back as the message's LPARAM and tells sounds apart.
    SoundNotification* Notify(LPARAM tag)
    {
        return new SoundNotification{frame.GetHandle(), MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, tag};
    }
    // Runs the loop until the condition holds or the time is up.
    bool PumpUntil(const std::function<bool()>& done, double seconds)
    {
        auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (Clock::now() < end) {
            app->PumpUntilIdle();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One last pump and check, so that something which arrived during the final sleep still
        // counts. A condition that is never true makes this a plain wait that keeps delivering
        // messages.
        app->PumpUntilIdle();
        return done();
    }

    NotifyFrame frame;
    std::unique_ptr<SoundWnd> player;
};

TEST_F(SoundWndTest, ShortSoundPlaysOnceAndPostsItsNotification)
{
    MakePlayer();
    ASSERT_TRUE(player->HasDevice());
    int id = player->PlayWave(Tone("short.wav", 0.1).c_str(), Notify(7));
    ASSERT_NE(0, id);
    EXPECT_EQ(1, player->StreamCount());
    EXPECT_TRUE(PumpUntil([&] { return !frame.codes.empty(); }, 5));
    ASSERT_EQ(1u, frame.codes.size());
    EXPECT_EQ(static_cast<int>(MCI_NOTIFY_SUCCESSFUL), frame.codes[0]);
    EXPECT_EQ(7, frame.params[0]);
    // By the time the notification has been handled the stream is gone, so its id can no longer be
    // stopped.
    EXPECT_EQ(0, player->StreamCount());
    EXPECT_FALSE(player->StopWave(id));
    // Ids go on counting.
    int next = player->PlayWave(Tone("short2.wav", 0.05).c_str(), nullptr);
    // The id of a finished sound is not given out again, so an old id cannot stop a newer sound.
    EXPECT_EQ(id + 1, next);
}

TEST_F(SoundWndTest, LongSoundStreamsThroughTheBufferToItsEnd)
{
    MakePlayer(0.25, 0.05);
    const double seconds = 1.0;
    // The device's counter keeps running, so only the difference from here says what was mixed
    // during this sound.
    std::uint64_t before = player->Device().FramesMixed();
    auto start = Clock::now();
    int id = player->PlayWave(Tone("long.wav", seconds).c_str(), Notify(1));
    ASSERT_NE(0, id);
    ASSERT_TRUE(PumpUntil([&] { return !frame.codes.empty(); }, 10));
    // Measured up to the moment the handler ran, so the time spent waiting in the message loop is
    // included.
    double took = std::chrono::duration<double>(frame.arrivals[0] - start).count();
    // It played all of its data (four buffer lengths), not one buffer's worth...
    EXPECT_GE(took, seconds - 0.05);
    EXPECT_GE(player->Device().FramesMixed() - before, static_cast<std::uint64_t>(seconds * 22050));
    // ...and ended within about one more buffer length after it.
    EXPECT_LT(took, seconds + 2.0);
    EXPECT_EQ(1u, frame.codes.size());
}

TEST_F(SoundWndTest, StoppedSoundPostsNothing)
{
    MakePlayer();
    // At 2 s this one is still playing when it is stopped, while b lasts 0.05 s and ends by
    // itself.
    int a = player->PlayWave(Tone("a.wav", 2.0).c_str(), Notify(1));
    int b = player->PlayWave(Tone("b.wav", 0.05).c_str(), Notify(2));
    ASSERT_NE(0, a);
    ASSERT_NE(0, b);
    EXPECT_EQ(2, player->StreamCount());
    // An unknown id is refused and leaves the playing sounds alone.
    EXPECT_FALSE(player->StopWave(12345));
    EXPECT_EQ(2, player->StreamCount());
    EXPECT_TRUE(player->StopWave(a));
    EXPECT_FALSE(player->StopWave(a));
    EXPECT_TRUE(PumpUntil([&] { return player->StreamCount() == 0; }, 5));
    // Gives a notification from the stopped sound time to arrive before the messages are counted.
    PumpUntil([] { return false; }, 0.3);
    ASSERT_EQ(1u, frame.codes.size());
    EXPECT_EQ(2, frame.params[0]);  // only the one that ended by itself
}

TEST_F(SoundWndTest, FilesThatCannotPlayGiveZeroAndNoStream)
{
    MakePlayer();
    std::ofstream(Path("text.wav")) << "not a wave file at all";
    SoundFormat f;
    f.channels = 1;
    f.bitsPerSample = 8;
    f.samplesPerSec = 500;  // slower than the device takes
    unsigned char data[10] = {};
    WriteWaveFile(Path("slow.wav").c_str(), f, data, sizeof data);
    // Three different failures: content that is no wave, a file that does not exist, and a proper
    // wave at a rate the device refuses. A null path below gives 0 as well.
    for (const char* name : {"text.wav", "missing.wav", "slow.wav"}) {
        EXPECT_EQ(0, player->PlayWave(Path(name).c_str(), Notify(3))) << name;
    }
    EXPECT_EQ(0, player->PlayWave(nullptr, nullptr));
    EXPECT_EQ(0, player->StreamCount());
    PumpUntil([] { return false; }, 0.1);
    EXPECT_TRUE(frame.codes.empty());
    // These failures are silent. Only the return value tells the caller, unlike the box for data
    // that ends early.
    EXPECT_TRUE(hb().messageBoxes.empty());
}

TEST_F(SoundWndTest, PathsAsDataFilesStoreThemAreResolved)
{
    MakePlayer();
    Tone("Mixed.wav", 0.05);
    // The file was written as "Mixed.wav". On a file system that tells case apart, opening the
    // stored spelling directly would fail.
    std::string stored = (folder / "MIXED.WAV").string();
    EXPECT_NE(0, player->PlayWave(stored.c_str(), nullptr));
}

TEST_F(SoundWndTest, DataEndingEarlyWhileStreamingIsReportedOnTheUserInterfaceThread)
{
    MakePlayer(0.25, 0.05);
    // The data chunk claims 2 s; the file holds 0.5 s.
    std::string path = Tone("cut.wav", 2.0);
    // 44 bytes of header and 22050 bytes of data, which is 11025 samples or 0.5 s. That is two
    // buffers of 0.25 s, so the first fill succeeds and the shortage shows only later, during
    // streaming.
    std::filesystem::resize_file(path, 44 + 22050);
    hb().ExpectMessageBox("", IDOK);
    int id = player->PlayWave(path.c_str(), Notify(5));
    ASSERT_NE(0, id);
    ASSERT_TRUE(PumpUntil([&] { return !hb().messageBoxes.empty(); }, 5));
    EXPECT_EQ("Error reading from wave file", hb().messageBoxes[0].text);
    EXPECT_EQ(0, player->StreamCount());
    // The sound had started, so its notification is still posted once although the data ran out.
    ASSERT_EQ(1u, frame.codes.size());

    // Cut so short that the first fill fails: no sound, the box at once.
    std::string shortPath = Tone("cut2.wav", 2.0);
    // 100 bytes are 50 samples, far less than the first 0.25 s buffer needs. The error therefore
    // comes up inside PlayWave itself, which returns 0.
    std::filesystem::resize_file(shortPath, 44 + 100);
    hb().ExpectMessageBox("", IDOK);
    EXPECT_EQ(0, player->PlayWave(shortPath.c_str(), Notify(6)));
    ASSERT_EQ(2u, hb().messageBoxes.size());
    EXPECT_EQ("Error reading from wave file", hb().messageBoxes[1].text);
    PumpUntil([] { return false; }, 0.1);
    // Still the one from the first file: a sound that never started posts nothing.
    EXPECT_EQ(1u, frame.codes.size());
}

TEST_F(SoundWndTest, WithoutASoundDeviceEveryPlayGivesZeroAfterOneMessage)
{
    // A driver name that SDL does not know makes opening the device fail.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    hb().ExpectMessageBox("", IDOK);
    // The frame is not shown yet: the message waits until it has been drawn.
    MakePlayer();
    // The variable belongs to the whole process, so it is put back at once. The player has already
    // tried its device by now.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(0u, hb().messageBoxes.size());
    player->ReportMissingDevice();
    // The second call shows nothing: the message is given once for each player, and later plays
    // fail silently.
    player->ReportMissingDevice();
    ASSERT_EQ(1u, hb().messageBoxes.size());
    EXPECT_EQ("Failure to create Direct Sound object", hb().messageBoxes[0].text);
    EXPECT_FALSE(player->HasDevice());
    std::string path = Tone("t.wav", 0.05);
    EXPECT_EQ(0, player->PlayWave(path.c_str(), Notify(1)));
    EXPECT_EQ(0, player->PlayWave(path.c_str(), nullptr));
    EXPECT_EQ(1u, hb().messageBoxes.size());
}

TEST_F(SoundWndTest, PlayerMadeButNotCreatedIsSilent)
{
    // CreatePlayer is never called here. Playing gives 0 and stopping gives false, so callers need
    // no special case for a player that was not opened.
    SoundWnd unopened(4, 1);
    EXPECT_EQ(0, unopened.PlayWave(Tone("t.wav", 0.05).c_str(), Notify(1)));
    EXPECT_FALSE(unopened.StopWave(1));
}

TEST_F(SoundWndTest, DestroyingThePlayerDropsPlayingSoundsUnposted)
{
    MakePlayer();
    ASSERT_NE(0, player->PlayWave(Tone("a.wav", 1.0).c_str(), Notify(1)));
    // Destroying the window ends the streams while the object itself lives on, so the count can
    // still be read before the object is deleted.
    player->DestroyWindow();
    EXPECT_EQ(0, player->StreamCount());
    player.reset();
    // The sound would have run for 1 s. This wait catches a notification posted by the destruction
    // itself.
    PumpUntil([] { return false; }, 0.2);
    EXPECT_TRUE(frame.codes.empty());
}

}  // namespace
