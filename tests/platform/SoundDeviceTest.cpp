// The mixer: formats, looping and playing once, mixing and clipping; and the
// SDL output with the dummy driver.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/sound/SoundDevice.h"
#include "platform/sound/WaveWriter.h"

namespace {

// One frame of this format is 2 bytes, so a buffer of 8 bytes holds 4 frames.
SoundFormat Mono16(int rate = 22050)
{
    SoundFormat f;
    f.channels = 1;
    f.bitsPerSample = 16;
    f.samplesPerSec = rate;
    return f;
}

// Pulls frames by calling the mixer directly, which makes the results exact and free of timing.
// Output is interleaved 16-bit stereo whatever the source format, hence two samples per frame.
std::vector<std::int16_t> MixFrames(SoundDevice& d, std::size_t frames)
{
    std::vector<std::int16_t> out(frames * 2);
    d.Mix(out.data(), frames);
    return out;
}

TEST(SoundDevice, MonoBufferPlaysOnceOnBothChannelsAndStops)
{
    SoundDevice d;
    ASSERT_TRUE(d.OpenWithoutOutput());
    int b = d.CreateBuffer(Mono16(), 8);  // 4 frames
    ASSERT_NE(0, b);
    std::int16_t samples[4] = {100, -200, 300, -32768};
    ASSERT_TRUE(d.Write(b, 0, samples, sizeof samples));
    ASSERT_TRUE(d.Play(b, false));
    // Asks for 6 frames from a buffer of 4: the last two come out silent, and reaching the end
    // stops the buffer.
    std::vector<std::int16_t> out = MixFrames(d, 6);
    std::vector<std::int16_t> want = {100, 100, -200, -200, 300, 300, -32768, -32768, 0, 0, 0, 0};
    EXPECT_EQ(want, out);
    EXPECT_FALSE(d.IsPlaying(b));
}

TEST(SoundDevice, LoopingBufferWrapsAndPlayToEndStopsAtTheEnd)
{
    SoundDevice d;
    ASSERT_TRUE(d.OpenWithoutOutput());
    int b = d.CreateBuffer(Mono16(), 6);  // 3 frames
    std::int16_t samples[3] = {1, 2, 3};
    d.Write(b, 0, samples, sizeof samples);
    d.Play(b, true);
    // Five frames from a loop of three give 1, 2, 3, 1, 2, each on both channels.
    std::vector<std::int16_t> out = MixFrames(d, 5);
    EXPECT_EQ((std::vector<std::int16_t>{1, 1, 2, 2, 3, 3, 1, 1, 2, 2}), out);
    std::size_t pos = 99;
    ASSERT_TRUE(d.GetPosition(b, &pos));
    // The position is in bytes: two frames of 2 bytes each.
    EXPECT_EQ(4u, pos);  // the third frame is next
    // Ends the looping without moving the position, so only the frame still ahead, 3, is heard
    // before silence.
    EXPECT_TRUE(d.PlayToEnd(b));
    out = MixFrames(d, 3);
    EXPECT_EQ((std::vector<std::int16_t>{3, 3, 0, 0, 0, 0}), out);
    EXPECT_FALSE(d.IsPlaying(b));
    // A stopped buffer stays stopped.
    d.PlayToEnd(b);
    EXPECT_FALSE(d.IsPlaying(b));
}

TEST(SoundDevice, EightBitStereoHalfRateAndClipping)
{
    SoundDevice d;
    ASSERT_TRUE(d.OpenWithoutOutput());
    SoundFormat f;
    f.channels = 2;
    f.bitsPerSample = 8;
    f.samplesPerSec = 11025;
    // Two channels of one byte each make 2 bytes a frame, so this buffer holds two frames.
    int a = d.CreateBuffer(f, 4);
    // 8-bit samples are unsigned around 0x80 and scale by 256: 64 above the middle gives 16384,
    // 0xFF gives 127 * 256 = 32512, and 0x00 gives -32768.
    unsigned char bytes[4] = {0x80 + 64, 0x80 - 64, 0xFF, 0x00};
    d.Write(a, 0, bytes, sizeof bytes);
    int loud = d.CreateBuffer(Mono16(), 8);
    std::int16_t samples[4] = {32000, 32000, 32000, 32000};
    d.Write(loud, 0, samples, sizeof samples);
    d.Play(a, false);
    std::vector<std::int16_t> out = MixFrames(d, 4);
    // Each source frame lasts two output frames at half the rate.
    EXPECT_EQ((std::vector<std::int16_t>{16384, -16384, 16384, -16384, 32512, -32768, 32512, -32768}), out);
    // The buffer has played to its end, so it is rewound to have its first frame mixed with the
    // loud one.
    d.SetPosition(a, 0);
    d.Play(a, false);
    d.Play(loud, false);
    out = MixFrames(d, 1);
    EXPECT_EQ(32767, out[0]);  // 16384 + 32000, clipped
    // The right channel sums to 15616, within range, so clipping on the left leaves it alone.
    EXPECT_EQ(32000 - 16384, out[1]);
}

TEST(SoundDevice, RefusesUnplayableFormatsAndWritesOutsideTheBuffer)
{
    SoundDevice d;
    ASSERT_TRUE(d.OpenWithoutOutput());
    // In order: no channels, too many channels, an unsupported sample size, no rate, less than one
    // whole frame, and one frame above the size limit.
    struct Case { int channels, bits, rate; std::size_t bytes; } cases[] = {
        {0, 16, 22050, 100}, {3, 16, 22050, 100}, {1, 24, 22050, 100}, {1, 16, 0, 100},
        {1, 16, 22050, 1}, {1, 16, 22050, SoundDevice::kMaxBufferBytes + 2},
    };
    for (const Case& c : cases) {
        SoundFormat f;
        f.channels = c.channels;
        f.bitsPerSample = c.bits;
        f.samplesPerSec = c.rate;
        EXPECT_EQ(0, d.CreateBuffer(f, c.bytes)) << c.channels << " " << c.bits << " " << c.rate << " " << c.bytes;
    }
    int b = d.CreateBuffer(Mono16(), 7);
    ASSERT_NE(0, b);
    EXPECT_EQ(6u, d.BufferSize(b));  // whole frames only
    char data[8] = {};
    // Bytes 4 to 7 would run past the 6 that the buffer holds; a write that does not fit is
    // refused.
    EXPECT_FALSE(d.Write(b, 4, data, 4));
    EXPECT_FALSE(d.Write(b, 7, data, 0));
    // An empty write exactly at the end is accepted, while one beyond it, at 7, is not.
    EXPECT_TRUE(d.Write(b, 6, data, 0));
    // A position must lie on a frame inside the buffer, so the end itself is refused.
    EXPECT_FALSE(d.SetPosition(b, 6));
    d.ReleaseBuffer(b);
    // After release the number no longer names a buffer, and calls with it report failure.
    EXPECT_FALSE(d.Play(b, false));
    std::size_t pos;
    EXPECT_FALSE(d.GetPosition(b, &pos));
}

TEST(SoundDevice, DummyDriverPlaysInRealTime)
{
    // Has to be set before Open, as SDL picks its driver when audio is initialised.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundDevice d;
    ASSERT_TRUE(d.Open()) << d.LastError().Text();
    // 4410 bytes are 2205 frames, the least that FramesMixed must reach below.
    int b = d.CreateBuffer(Mono16(), 22050 * 2 / 10);  // 0.1 s
    ASSERT_NE(0, b);
    auto start = std::chrono::steady_clock::now();
    d.Play(b, false);
    // The device plays on its own here, so the test polls; the 5 second limit keeps a stuck device
    // from hanging it.
    while (d.IsPlaying(b) && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(d.IsPlaying(b));
    EXPECT_GE(d.FramesMixed(), 2205u);
    d.Close();
    EXPECT_FALSE(d.IsOpen());
    // A closed device hands out no buffers, even for a format it would otherwise accept.
    EXPECT_EQ(0, d.CreateBuffer(Mono16(), 100));
}

// An open device leaves SIGTERM and SIGINT to end the program.
TEST(SoundDevice, OpenLeavesTheTerminationSignalsAlone)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundDevice d;
    ASSERT_TRUE(d.Open()) << d.LastError().Text();
    for (int sig : {SIGTERM, SIGINT}) {
        struct sigaction now {};
        // A null new action only reads the current one. SDL can install its own handlers for these
        // two signals when it starts, which would keep them from ending the program.
        ASSERT_EQ(0, sigaction(sig, nullptr, &now));
        EXPECT_TRUE(now.sa_handler == SIG_DFL) << sig;
    }
}

TEST(SoundDevice, UnknownDriverFailsToOpen)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SoundDevice d;
    EXPECT_FALSE(d.Open());
    EXPECT_FALSE(d.LastError().Std().empty());
    // Puts a working driver back for whatever opens a device later in this process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(WaveWriter, WritesRiffWaveWithPaddedData)
{
    SoundFormat f;
    f.channels = 1;
    f.bitsPerSample = 8;
    f.samplesPerSec = 8000;
    unsigned char data[3] = {1, 2, 3};
    std::vector<unsigned char> file = MakeWaveFile(f, data, 3);
    // A 44-byte header, then 3 data bytes padded to an even 4.
    ASSERT_EQ(44u + 4u, file.size());
    EXPECT_EQ(0, std::memcmp(file.data(), "RIFF", 4));
    // 48 bytes in all, less the 8 of the "RIFF" tag and the size field itself.
    EXPECT_EQ(40u, file[4]);  // everything after the size field
    EXPECT_EQ(0, std::memcmp(file.data() + 8, "WAVEfmt ", 8));
    EXPECT_EQ(8000u, file[28] | (file[29] << 8));  // bytes per second
    EXPECT_EQ(0, std::memcmp(file.data() + 36, "data", 4));
    // The data size leaves out the padding; the pad byte itself is the last one, at 44 + 3 = 47.
    EXPECT_EQ(3u, file[40]);
    EXPECT_EQ(0u, file[47]);
}

}  // namespace
