// VideoPlayer on clips written by VideoWriter: sizes, frame times and colours,
// pacing by the caller's clock, damaged files, and the sound on SDL's disk driver.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/video/VideoPlayer.h"
#include "platform/video/VideoWriter.h"

namespace fs = std::filesystem;

namespace {

// RGB puts one channel in each of the low three bytes, so the three entries differ from one
// another in two channels by 255, far beyond the tolerance of Near. A picture decoded from the
// wrong third of the clip therefore cannot pass as the right one.
const Colour kPlain[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test processes that run at the same time out of one another's
        // directories. Tests within one process share the path in turn, since TearDown removes it
        // after each test.
        root = fs::path(::testing::TempDir()) / ("video_" + std::to_string(::getpid()));
        fs::create_directories(root);
    }
    void TearDown() override
    {
        std::error_code ec;
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not turn a passed test into a failed one.
        fs::remove_all(root, ec);
    }
    // Two pictures of each plain colour at 15 a second, with a tone when sound is wanted.
    std::string PlainClip(const char* name, int width, int height, int perColour, bool sound)
    {
        VideoClipContent content;
        content.width = width;
        content.height = height;
        // Three runs of perColour pictures keep n / perColour within 0 to 2, the indices of
        // kPlain. With perColour 5, pictures 0 to 4 are red, 5 to 9 green and 10 to 14 blue.
        content.frameCount = 3 * perColour;
        if (sound) {
            // The tone lasts exactly as long as the pictures: 6 pictures give 6 * 22050 / 15 =
            // 8820 samples, which is 400 ms. Multiplying before dividing keeps the count exact.
            std::size_t n = static_cast<std::size_t>(content.frameCount) * 22050 / 15;
            content.samples.resize(n);
            // A square wave that changes sign every 25 samples, so one period is 50 samples, or
            // 441 Hz. Its level is 8000 throughout, and the disk driver test relies on that when
            // it counts samples beyond 4000.
            for (std::size_t i = 0; i < n; ++i)
                content.samples[i] = static_cast<std::int16_t>((i / 25) % 2 ? 8000 : -8000);
        }
        std::string path = (root / name).string();
        String error;
        // EXPECT is used because gtest's ASSERT macros return without a value and so need a void
        // function. After a failed write the path is still returned, and the caller goes on to its
        // own check of Open.
        EXPECT_TRUE(WriteVideoClip(path.c_str(), content, [perColour](int n, Surface& s) { s.Fill(kPlain[n / perColour]); },
                                   &error))
            << error.Text();
        return path;
    }
    static bool Near(Colour a, Colour b)
    {
        // Compares the three colour bytes one by one and ignores the top byte. A channel may be
        // off by 12, so 243 passes for 255 and 242 does not. The casts to int let the difference
        // go negative before abs.
        for (int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 12)
                return false;
        }
        return true;
    }
    fs::path root;
};

TEST_F(VideoPlayerTest, DecodesEveryPictureAtItsTimeInItsColour)
{
    std::string path = PlainClip("plain.avi", 64, 48, 2, true);
    VideoPlayer player;
    ASSERT_TRUE(player.Open(path.c_str())) << player.LastError().Text();
    EXPECT_EQ(64, player.Width());
    EXPECT_EQ(48, player.Height());
    EXPECT_DOUBLE_EQ(15.0, player.FrameRate());
    // Six pictures at 15 a second last 400 ms; the margin of 1 allows for rounding.
    EXPECT_NEAR(400, player.LengthMs(), 1);
    EXPECT_TRUE(player.HasPlayableSound());
    EXPECT_EQ(1, player.SoundTrackFormat().channels);
    EXPECT_EQ(16, player.SoundTrackFormat().bitsPerSample);

    int n = 0;
    std::int64_t pts = -1;
    while (player.DecodeNextFrame(&pts)) {
        // Picture 1 is due at 66.67 ms. The integer division gives 66, and the margin of 1 accepts
        // a player that rounds to 67.
        EXPECT_NEAR(n * 1000 / 15, pts, 1) << "picture " << n;
        const Surface& f = player.Frame();
        // Two opposite corners and the middle: a shifted or cropped picture would show at the
        // edges even if its centre were right.
        for (Point p : {Point(0, 0), Point(32, 24), Point(63, 47)})
            EXPECT_TRUE(Near(kPlain[n / 2], f.GetPixel(p.x, p.y) & kColourMask))
                << "picture " << n << " at " << p.x << "," << p.y << ": " << std::hex << f.GetPixel(p.x, p.y);
        ++n;
    }
    EXPECT_EQ(6, n);
    EXPECT_FALSE(player.DecodeFailed());
}

TEST_F(VideoPlayerTest, TheCallersClockPacesThePicturesAndLatePicturesAreSkipped)
{
    std::string path = PlainClip("clock.avi", 32, 32, 5, false);  // 15 pictures: one second
    VideoPlayer player;
    ASSERT_TRUE(player.Open(path.c_str()));
    EXPECT_FALSE(player.HasPlayableSound());
    // The clip's time zero is the caller's 1000, so the clock values below are 1000 plus the time
    // within the clip. The test passes these numbers itself and does not sleep.
    ASSERT_TRUE(player.Play(1000, true));
    EXPECT_FALSE(player.SoundIsPlaying());
    EXPECT_EQ(VideoPlayer::Event::NewFrame, player.Update(1000));
    EXPECT_EQ(VideoPlayer::Event::None, player.Update(1030));   // the next is due at 67 ms
    EXPECT_EQ(VideoPlayer::Event::NewFrame, player.Update(1070));
    EXPECT_EQ(2, player.FramesShown());
    // Far behind: only the latest due picture is shown, the rest skipped.
    EXPECT_EQ(VideoPlayer::Event::NewFrame, player.Update(1700));
    EXPECT_TRUE(Near(kPlain[2], player.Frame().GetPixel(5, 5)));
    EXPECT_EQ(3, player.FramesShown());
    // At 700 ms the latest due picture is number 10, at 667 ms. Pictures 0 and 1 were shown
    // before, so 2 to 9 make the eight skipped ones. Number 10 is also the first blue one, which
    // the colour check above confirms.
    EXPECT_EQ(8, player.FramesSkipped());
    // The last picture (at 933 ms) lasts one picture's time, then the clip ends.
    EXPECT_EQ(VideoPlayer::Event::NewFrame, player.Update(1940));
    EXPECT_EQ(VideoPlayer::Event::None, player.Update(1990));
    EXPECT_EQ(VideoPlayer::Event::Ended, player.Update(2000));
    EXPECT_FALSE(player.IsPlaying());
    // Ended is reported once; later updates are quiet, so a caller must act on the event when it
    // arrives.
    EXPECT_EQ(VideoPlayer::Event::None, player.Update(3000));
}

TEST_F(VideoPlayerTest, SoundOfAnotherFormatLeavesTheClipSilentAndThePicturesShow)
{
    VideoClipContent content;
    content.width = 32;
    content.height = 32;
    content.frameCount = 15;
    content.muLaw = true;
    // 22050 samples are one second of sound, the same length as the 15 pictures.
    content.samples.assign(22050, 8000);
    std::string path = (root / "mulaw.avi").string();
    ASSERT_TRUE(WriteVideoClip(path.c_str(), content, [](int, Surface& s) { s.Fill(kPlain[1]); }, nullptr));
    // SDL's dummy driver needs no sound hardware, so a machine without a sound card cannot be the
    // reason for the silence expected below.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    VideoPlayer player;
    ASSERT_TRUE(player.Open(path.c_str()));
    EXPECT_FALSE(player.HasPlayableSound());
    ASSERT_TRUE(player.Play(0, true));
    EXPECT_FALSE(player.SoundIsPlaying());
    EXPECT_EQ(VideoPlayer::Event::NewFrame, player.Update(0));
    EXPECT_TRUE(Near(kPlain[1], player.Frame().GetPixel(16, 16)));
    EXPECT_EQ(VideoPlayer::Event::NewFrame, player.Update(940));
    // Without sound the pictures still follow the caller's clock: the last one is due at 933 ms
    // and the clip ends at 15 / 15 of a second.
    EXPECT_EQ(VideoPlayer::Event::Ended, player.Update(1000));
}

TEST_F(VideoPlayerTest, DamagedClipsFailCleanly)
{
    std::string good = PlainClip("good.avi", 64, 48, 5, true);
    // Copies the first part of the good clip's bytes, rounded down, to a new file. The temporary
    // stream closes at the end of its statement, so the file is complete on disk before the path
    // is returned.
    auto cut = [&](const char* name, double share) {
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string path = (root / name).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() * share));
        return path;
    };
    std::string half = cut("half.avi", 0.5);
    // The picture stream's header says it starts twenty minutes in.
    std::string late = (root / "late.avi").string();
    {
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t strh = bytes.find("strh");
        ASSERT_NE(std::string::npos, strh);
        // The chunk's name and length take 8 bytes, and dwStart is at offset 28 of the header
        // behind them. Offset 29 is its second byte in little-endian order, so 0x40 there adds
        // 0x4000 = 16384. At 15 a second that is about 1092 seconds.
        bytes[strh + 8 + 29] = 0x40;  // dwStart = 16384 pictures
        std::ofstream(late, std::ios::binary) << bytes;
    }
    std::string stub = cut("stub.avi", 0.01);
    std::string text = (root / "text.avi").string();
    std::ofstream(text) << "This is not a clip.\nRIFF AVI LIST\n";
    auto write = [&](const char* name, int w, int h, int frames, bool picture) {
        VideoClipContent content;
        content.width = w;
        content.height = h;
        content.frameCount = frames;
        content.withPicture = picture;
        content.samples.assign(22050, 1000);
        std::string path = (root / name).string();
        EXPECT_TRUE(WriteVideoClip(path.c_str(), content, nullptr, nullptr)) << name;
        return path;
    };
    std::string noFrames = write("noframes.avi", 64, 48, 0, true);
    std::string soundOnly = write("soundonly.avi", 64, 48, 0, false);
    // 4112 is 16 more than the limit of 4096, so the width alone is what has to be refused.
    std::string huge = write("huge.avi", 4112, 16, 1, true);

    struct Row {
        std::string path;
        bool opens;
        const char* what;
    };
    const Row rows[] = {
        {half, true, "cut in half: plays what is there"},
        {late, true, "time stamps far from the start"},
        {stub, false, "cut to its first bytes"},
        {text, false, "a text file"},
        {noFrames, true, "a picture stream without pictures: ends at once"},
        {soundOnly, false, "sound and no picture"},
        {huge, false, "a picture wider than 4096"},
        {(root / "missing.avi").string(), false, "no such file"},
    };
    for (const Row& row : rows) {
        VideoPlayer player;
        bool opened = player.Open(row.path.c_str());
        EXPECT_EQ(row.opens, opened) << row.what;
        // A player that failed to open must stay harmless to call: it gives a reason, refuses to
        // play and reports no events.
        if (!opened) {
            EXPECT_FALSE(player.LastError().Empty()) << row.what;
            EXPECT_FALSE(player.Play(0));
            EXPECT_EQ(VideoPlayer::Event::None, player.Update(100));
            continue;
        }
        ASSERT_TRUE(player.Play(0, false));
        VideoPlayer::Event last = VideoPlayer::Event::None;
        std::uint64_t now = 0;
        // Simulated time in steps of 20 ms. The limit of 10000 stops the loop for a clip that does
        // not end; last would then be neither Ended nor Failed and the check below would report
        // it.
        for (; now < 10000 && player.IsPlaying(); now += 20)
            last = player.Update(now);
        EXPECT_TRUE(last == VideoPlayer::Event::Ended || last == VideoPlayer::Event::Failed) << row.what;
        EXPECT_LE(player.FramesShown(), 15) << row.what;
        // The longest clip holds 15 pictures, one second. A clip with shifted time stamps must
        // also finish by 1500 ms and not wait out its false start time.
        EXPECT_LT(now, 1500u) << row.what;
    }
}

TEST_F(VideoPlayerTest, TheSoundPlaysOnTheDiskDriver)
{
    std::string path = PlainClip("sound.avi", 32, 32, 5, true);
    std::string raw = (root / "out.raw").string();
    // These variables must be set before the player opens its sound device. The disk driver then
    // writes the sound to the named file, with the delay in milliseconds between its writes.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "10", 1);
    {
        // The inner block destroys the player before the raw file is read below.
        VideoPlayer player;
        ASSERT_TRUE(player.Open(path.c_str()));
        using Clock = std::chrono::steady_clock;
        // The start time is captured when the lambda is made, so ms() counts from about zero. Play
        // and Update must both be given this same clock.
        auto ms = [start = Clock::now()] {
            return static_cast<std::uint64_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        };
        ASSERT_TRUE(player.Play(ms(), true));
        ASSERT_TRUE(player.SoundIsPlaying()) << player.Device().LastError().Text();
        // Stops after 600 ms of a clip of one second, which is enough for sound and pictures
        // without waiting for the end.
        while (ms() < 600 && player.IsPlaying()) {
            player.Update(ms());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_GT(player.FramesShown(), 3);
    }
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 4000u);
    std::size_t loud = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Joins two bytes, low one first, into a signed sample: 0x40 and 0x1F give 0x1F40 = 8000.
        // Without the unsigned casts a low byte of 0x80 or more could be sign-extended and
        // overwrite the high byte.
        auto v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (v > 4000 || v < -4000)
            ++loud;
    }
    // There are half as many samples as bytes, so this asks for more than a quarter of them to be
    // loud. The rest may be silence: 8000 bytes are 4000 samples, of which over 1000 must exceed
    // the threshold.
    EXPECT_GT(loud, bytes.size() / 8);
}

}  // namespace
