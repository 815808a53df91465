// The presentation windows on the headless clock: the video dialog's size,
// place, pictures and end; the picture dialogs' display time, sound end and
// closing input; the wave device's notifications on SDL's dummy driver.

#include <chrono>
#include <cstdlib>
#include <thread>

#include "mapview/Dib.h"
#include "platform/sound/WaveWriter.h"
#include "platform/video/VideoWriter.h"
#include "shell/MciWave.h"
#include "shell/PresentationDialogs.h"
#include "shell/SoundWnd.h"
#include "shell/VideoDialog.h"
#include "tests/shell/ShellFixture.h"

namespace {

using RealClock = std::chrono::steady_clock;

// Records every MM_MCINOTIFY it receives in order of arrival. The two vectors grow together, so
// codes[i] and params[i] belong to the same notification, and their size tells how many have come.
class NotifyWindow : public Window {
public:
    LRESULT OnNotify(WPARAM w, LPARAM l)
    {
        codes.push_back(w);
        params.push_back(l);
        return 0;
    }
    std::vector<WPARAM> codes;
    std::vector<LPARAM> params;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NotifyWindow, Window)
    ON_MESSAGE(MM_MCINOTIFY, OnNotify)
END_MESSAGE_MAP()

class PresentationTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The last argument replaces a driver already set in the environment, so the tests need no
        // sound hardware. It has to be set before a test opens the sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The sound's end arrives from another thread in real time.
        hb().SetIdleWaitLimit(3000);
    }
    // A red picture with a white top-left pixel, so its place and its way up show.
    std::string Picture(const char* name, int w, int h)
    {
        Dib dib(w, h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                dib.SetPixel(x, y, x == 0 && y == 0 ? RGB(255, 255, 255) : RGB(200, 0, 0));
        std::string path = Path(name);
        EXPECT_TRUE(dib.SaveDib(path.c_str()));
        return path;
    }
    // One second each of plain red, green and blue.
    std::string Clip(const char* name, int w, int h, bool sound = false)
    {
        VideoClipContent content;
        content.width = w;
        content.height = h;
        content.frameCount = 45;
        if (sound)
            content.samples.assign(3 * 22050, 3000);
        std::string path = Path(name);
        static const Colour colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
        // Frame n takes colours[n / 15]: 0 to 14 are red, 15 to 29 green and 30 to 44 blue. More
        // than 45 frames would read past the three colours, so frameCount and this divisor must
        // change together.
        EXPECT_TRUE(WriteVideoClip(path.c_str(), content, [](int n, Surface& s) { s.Fill(colours[n / 15]); }, nullptr));
        return path;
    }
    static int Channel(Colour c, int shift) { return static_cast<int>((c >> shift) & 255); }
    // The channel at shift must be strong and the other two weak; the modulo wraps round the three
    // channels. For shift 16 the others are (16 + 8) % 24 = 0 and (16 + 16) % 24 = 8. The limits
    // 200 and 60 leave room for colours that do not come back exactly from the clip.
    static bool Mostly(Colour c, int shift) { return Channel(c, shift) > 200 && Channel(c, (shift + 8) % 24) < 60 && Channel(c, (shift + 16) % 24) < 60; }
};

TEST_F(PresentationTest, WaveDeviceNotifiesANaturalEndOnceAndAStopNever)
{
    NotifyWindow w;
    ASSERT_TRUE(w.Create("w", 0, Rect(0, 0, 10, 10), nullptr));
    std::string tone = Tone("tone.wav", 0.15);

    MciWave wave(tone.c_str());
    ASSERT_TRUE(wave.IsOpen());
    ASSERT_TRUE(wave.Play(&w));
    auto start = RealClock::now();
    // Play with a window returns while the tone is still sounding, and the notification comes in
    // through the message queue. The limit of three real seconds turns a missing notification into
    // a failed check below.
    while (w.codes.empty() && RealClock::now() - start < std::chrono::seconds(3))
        app->PumpMessage(true);
    // Waits on and empties the queue again, so that a second notification for the same end would
    // be counted too.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    app->PumpUntilIdle();
    ASSERT_EQ(1u, w.codes.size());
    EXPECT_EQ(MCI_NOTIFY_SUCCESSFUL, w.codes[0]);
    EXPECT_EQ(wave.DeviceId(), w.params[0]);

    ASSERT_TRUE(wave.Play(&w));
    wave.Stop();
    // Twice the tone's length of 150 ms: had Stop left the natural end to be reported, its
    // notification would be in the queue by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    app->PumpUntilIdle();
    EXPECT_EQ(1u, w.codes.size());

    // Without a window, play returns when the sound has ended.
    start = RealClock::now();
    ASSERT_TRUE(wave.Play());
    // The tone lasts 150 ms; the lower limit of 120 allows some slack but still fails if Play
    // returns without waiting.
    EXPECT_GE(RealClock::now() - start, std::chrono::milliseconds(120));
    EXPECT_FALSE(wave.IsPlaying());

    wave.Close();
    EXPECT_FALSE(wave.Play(&w));
    std::ofstream(Path("text.wav")) << "not a wave";
    EXPECT_FALSE(MciWave(Path("text.wav").c_str()).IsOpen());
    EXPECT_FALSE(MciWave(Path("missing.wav").c_str()).IsOpen());
    app->PumpUntilIdle();
    // The count is still 1, so neither the blocking play nor the refused play after Close has
    // notified the window.
    EXPECT_EQ(1u, w.codes.size());
}

TEST_F(PresentationTest, VideoDialogPlaysTheClipCentredAtItsTimesAndClosesAtItsEnd)
{
    std::string clip = Clip("plain.avi", 64, 48);
    VideoDialog dialog("VideoDialog", nullptr, clip.c_str());
    std::uint64_t start = hb().Clock();
    ASSERT_TRUE(dialog.Create());
    // Centred on the 1024 by 768 screen: left (1024 - 64) / 2 = 480, top (768 - 48) / 2 = 360, and
    // the window is exactly as large as the clip.
    EXPECT_EQ(Rect(480, 360, 544, 408), dialog.GetWindowRect());
    EXPECT_EQ(0u, dialog.GetStyle() & WS_CAPTION);
    struct Look {
        std::uint64_t at;
        int shift;  // the colour's channel
    };
    // Each look falls in the middle of a colour's second, half a second from the nearest change,
    // so a frame early or late does not matter.
    for (Look look : {Look{500, 16}, Look{1500, 8}, Look{2500, 0}}) {
        // RunFor takes a duration, so the time already gone is subtracted. If the clock stands at
        // start + 500, the look at 1500 runs 1000 ms more, and delays do not add up over the loop.
        hb().RunFor(start + look.at - hb().Clock());
        Colour c = hb().ScreenPixel(dialog, 32, 24);
        EXPECT_TRUE(Mostly(c, look.shift)) << look.at << " ms: " << std::hex << c;
        EXPECT_FALSE(dialog.IsEnded());
    }
    hb().RunFor(start + 3200 - hb().Clock());
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(IDCANCEL, dialog.GetResult());
    // A late frame may be skipped instead of shown, so only the sum is fixed.
    EXPECT_EQ(45, dialog.Player().FramesShown() + dialog.Player().FramesSkipped());
}

TEST_F(PresentationTest, VideoDialogRunsModallyToTheEndAndClosesAtOnceWithoutAClip)
{
    std::string clip = Clip("plain.avi", 64, 48);
    // The script presses nothing, so DoModal can return only because the clip's end closes the
    // dialog.
    hb().ExpectDialog("VideoDialog", [](Dialog&) {});
    std::uint64_t start = hb().Clock();
    EXPECT_EQ(IDCANCEL, VideoDialog("VideoDialog", nullptr, clip.c_str()).DoModal());
    EXPECT_GE(hb().Clock() - start, 3000u);
    EXPECT_LE(hb().Clock() - start, 3100u);

    // The sound device runs in real time, far behind this clock: the pictures
    // go on by the clock once the sound stands still, and the clip still ends.
    std::string withSound = Clip("sound.avi", 64, 48, true);
    hb().ExpectDialog("VideoDialog", [](Dialog&) {});
    start = hb().Clock();
    EXPECT_EQ(IDCANCEL, VideoDialog("VideoDialog", nullptr, withSound.c_str()).DoModal());
    EXPECT_GE(hb().Clock() - start, 3000u);
    EXPECT_LE(hb().Clock() - start, 6000u);

    std::ofstream(Path("text.avi")) << "RIFF but not a clip";
    VideoClipContent soundOnly;
    soundOnly.withPicture = false;
    soundOnly.samples.assign(2205, 100);
    ASSERT_TRUE(WriteVideoClip(Path("soundonly.avi").c_str(), soundOnly, nullptr, nullptr));
    for (const std::string& path : {Path("missing.avi"), Path("text.avi"), Path("soundonly.avi")}) {
        start = hb().Clock();
        // No script: it must end while opening.
        EXPECT_EQ(IDCANCEL, VideoDialog("VideoDialog", nullptr, path.c_str()).DoModal()) << path;
        // The headless clock has not moved, so the dialog closed without waiting for a timer or a
        // frame.
        EXPECT_EQ(start, hb().Clock()) << path;
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(PresentationTest, PictureWithoutSoundShowsCentredOnBlackForTheDisplayTime)
{
    std::string picture = Picture("cover.bmp", 64, 32);
    PictureDialog dialog("BlankDialog", nullptr, nullptr, picture.c_str(), 2000);
    hb().ExpectDialog("BlankDialog", [&](Dialog& d) {
        // The 64 by 32 picture starts at (1024 - 64) / 2 = 480 and (768 - 32) / 2 = 368, which
        // makes 543, 399 its last pixel. The points at x 479 and 544 lie just outside it and must
        // be black.
        EXPECT_EQ(Rect(0, 0, 1024, 768), d.GetWindowRect());
        EXPECT_EQ(RGB(255, 255, 255), hb().ScreenPixel(d, 480, 368));  // the picture's top-left corner
        EXPECT_EQ(RGB(200, 0, 0), hb().ScreenPixel(d, 543, 399));
        EXPECT_EQ(RGB(0, 0, 0), hb().ScreenPixel(d, 479, 368));
        EXPECT_EQ(RGB(0, 0, 0), hb().ScreenPixel(d, 544, 399));
        EXPECT_EQ(RGB(0, 0, 0), hb().ScreenPixel(d, 0, 0));
        EXPECT_EQ(RGB(0, 0, 0), hb().ScreenPixel(d, 1023, 767));
    });
    std::uint64_t start = hb().Clock();
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(2000u, hb().Clock() - start);
    // No script is left waiting, which proves that the pixel checks above really ran.
    EXPECT_EQ(0u, hb().PendingScripts());
}

TEST_F(PresentationTest, PictureWithSoundClosesAtTheSoundsEnd)
{
    std::string picture = Picture("cover.bmp", 64, 32);
    std::string tone = Tone("cover.wav", 0.2);
    PictureDialog dialog("BlankDialog", nullptr, tone.c_str(), picture.c_str(), 2000);
    hb().ExpectDialog("BlankDialog", [](Dialog&) {});
    std::uint64_t start = hb().Clock();
    auto realStart = RealClock::now();
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    // Less than the display time on the headless clock means the sound closed the dialog, not the
    // timer. The real clock below shows that the 0.2 second tone was played and not cut off at
    // once.
    EXPECT_LT(hb().Clock() - start, 2000u);
    EXPECT_GE(RealClock::now() - realStart, std::chrono::milliseconds(150));
    // A sound that cannot play falls back to the display time.
    std::ofstream(Path("bad.wav")) << "not a wave";
    hb().ExpectDialog("BlankDialog", [](Dialog&) {});
    start = hb().Clock();
    EXPECT_EQ(IDCANCEL, PictureDialog("BlankDialog", nullptr, Path("bad.wav").c_str(), picture.c_str(), 2000).DoModal());
    EXPECT_EQ(2000u, hb().Clock() - start);
}

TEST_F(PresentationTest, AClickOrAKeyClosesAsOkAndAMissingPictureAtOnce)
{
    std::string picture = Picture("cover.bmp", 64, 32);
    struct Row {
        const char* what;
        std::function<void(Dialog&)> act;
    };
    // Each action runs while the dialog is open. A modifier key such as shift counts as a key
    // press too.
    const Row rows[] = {
        {"click", [this](Dialog& d) { hb().Click(d, Point(3, 3)); }},
        {"space", [this](Dialog&) { hb().PressKey(VK_SPACE); }},
        {"escape", [this](Dialog&) { hb().PressKey(VK_ESCAPE); }},
        {"shift", [this](Dialog&) { hb().PressKey(VK_SHIFT); }},
    };
    for (const Row& row : rows) {
        hb().ExpectDialog("BlankDialog", row.act);
        std::uint64_t start = hb().Clock();
        EXPECT_EQ(IDOK, PictureDialog("BlankDialog", nullptr, nullptr, picture.c_str(), 2000).DoModal()) << row.what;
        // The unmoved clock and IDOK together tell closing by input from closing by time, which
        // gives IDCANCEL after 2000 ms.
        EXPECT_EQ(start, hb().Clock()) << row.what;
    }
    std::ofstream(Path("text.bmp")) << "BM but not a picture";
    // The last path is a folder: it exists but cannot be read as a picture.
    for (const std::string& path : {Path("missing.bmp"), Path("text.bmp"), folder.string()}) {
        EXPECT_EQ(IDCANCEL, PictureDialog("BlankDialog", nullptr, nullptr, path.c_str(), 2000).DoModal()) << path;
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(PresentationTest, VictoryPictureStopsItsSoundWhenDestroyedAndEndsWithIt)
{
    Window frame;
    ASSERT_TRUE(frame.Create("Frame", 0, Rect(0, 0, 200, 100), nullptr));
    SoundWnd player(0.25, 0.05);
    ASSERT_TRUE(player.CreatePlayer(&frame));
    std::string picture = Picture("avictory.bmp", 64, 32);

    {
        VictoryPictureDialog victory(Tone("long.wav", 2.0).c_str(), picture.c_str(), &player, 2000);
        ASSERT_TRUE(victory.Create(&frame));
        app->PumpUntilIdle();
        EXPECT_TRUE(victory.IsWindowVisible());
        EXPECT_NE(0, victory.SoundId());
        EXPECT_EQ(1, player.StreamCount());
        // The tone lasts two seconds and is still playing here, so the stream count can drop to 0
        // only because destroying the dialog stops its sound.
        victory.DestroyWindow();
        EXPECT_EQ(0, player.StreamCount());
    }
    {
        VictoryPictureDialog victory(Tone("short.wav", 0.1).c_str(), picture.c_str(), &player, 2000);
        ASSERT_TRUE(victory.Create(&frame));
        auto start = RealClock::now();
        // The sound ends in real time, so this wait is measured by the real clock and gives up
        // after three seconds.
        while (!victory.IsEnded() && RealClock::now() - start < std::chrono::seconds(3))
            app->PumpMessage(true);
        EXPECT_TRUE(victory.IsEnded());
        EXPECT_EQ(IDCANCEL, victory.GetResult());
        EXPECT_FALSE(victory.IsWindowVisible());
    }
    {
        VictoryPictureDialog victory(nullptr, picture.c_str(), &player, 2000);
        ASSERT_TRUE(victory.Create(&frame));
        // Without a sound the display time decides: after 1999 ms the dialog is still open, and
        // the next millisecond completes the 2000 and ends it.
        hb().RunFor(1999);
        EXPECT_FALSE(victory.IsEnded());
        hb().RunFor(1);
        EXPECT_TRUE(victory.IsEnded());
        EXPECT_EQ(IDCANCEL, victory.GetResult());
    }
    // The player was created on the frame, so it is destroyed before the frame.
    player.DestroyWindow();
    frame.DestroyWindow();
}

TEST_F(PresentationTest, BackdropIsBlackAndMaximised)
{
    BackdropDialog backdrop;
    ASSERT_TRUE(backdrop.Create());
    app->PumpUntilIdle();
    EXPECT_TRUE(backdrop.IsZoomed());
    EXPECT_EQ(Rect(0, 0, 1024, 768), backdrop.GetWindowRect());
    EXPECT_EQ(RGB(0, 0, 0), hb().ScreenPixel(backdrop, 512, 384));
    EXPECT_EQ(RGB(0, 0, 0), hb().ScreenPixel(backdrop, 1023, 767));
    // A posted message waits in the queue, so the backdrop closes only when the loop is pumped on
    // the next line.
    backdrop.PostMessage(WM_CLOSE);
    app->PumpUntilIdle();
    EXPECT_FALSE(backdrop.IsWindowVisible());
}

}  // namespace
