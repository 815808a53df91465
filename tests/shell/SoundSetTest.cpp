// Counting numbered sound files, the pickers, the fixed effect names, the
// background chain, and the game's generated sound set.

#include <set>

#include "ShellFixture.h"
#include "model/Oob.h"
#include "platform/core/Files.h"
#include "platform/core/MessageMap.h"
#include "platform/core/Window.h"
#include "platform/sound/WaveWriter.h"
#include "shell/SoundSet.h"
#include "shell/SoundWnd.h"
#include "shell/WaveFile.h"

namespace {

class SoundSetTest : public ShellTest {
protected:
    // Writes a real but very short wave file into the test's folder, for tests that care about
    // which names exist or need a sound that ends quickly.
    void Touch(const char* name)
    {
        SoundFormat f;
        f.channels = 1;
        // 441 samples at 22050 Hz last 0.02 s.
        std::vector<std::int16_t> s(441, 1000);
        ASSERT_TRUE(WriteWaveFile(Path(name).c_str(), f, s));
    }
};

// An empty folder adds no separator, since "\Bomb.wav" would point to the root instead of the
// current folder.
TEST(JoinFolderPath, AddsOneSeparatorOnlyWhereNeeded)
{
    struct Case { const char* folder; const char* file; const char* want; } cases[] = {
        {"Media", "Bomb.wav", "Media\\Bomb.wav"},
        {"Media\\", "Bomb.wav", "Media\\Bomb.wav"},
        {"", "Bomb.wav", "Bomb.wav"},
        {"C:\\Game\\Sounds", "x.wav", "C:\\Game\\Sounds\\x.wav"},
    };
    for (const Case& c : cases) {
        String out;
        JoinFolderPath(out, c.folder, c.file);
        EXPECT_EQ(std::string(c.want), out.Std()) << c.folder;
    }
}

TEST_F(SoundSetTest, CountsStopAtTheFirstMissingNumber)
{
    Touch("3Weapon0.wav");
    Touch("3Weapon1.wav");
    Touch("3Weapon3.wav");  // after a gap: not counted
    Touch("3Explosion0.wav");
    Touch("Assault0.wav");
    Touch("Backg0.wav");
    Touch("Backg1.wav");
    Touch("Mine1.wav");  // no Mine0: none counted
    // The counts are taken from the folder as it is now, so the files have to be in place before
    // the set is made.
    SoundSet set(folder.c_str(), folder.c_str());
    EXPECT_EQ(2, set.WeaponSoundCount[3]);
    EXPECT_EQ(0, set.WeaponSoundCount[4]);
    EXPECT_EQ(1, set.AssaultSoundCount);
    EXPECT_EQ(0, set.MineSoundCount);
    EXPECT_EQ(2, set.BackgroundSoundCount);

    // Class 3 fires with one of its two weapon files, and its explosion is
    // numbered below the weapon count whatever explosion files exist.
    std::set<std::string> weapons, explosions;
    // The picks vary between calls. If both numbers are equally likely, 200 draws practically rule
    // out that one of them never turns up.
    for (int i = 0; i < 200; ++i) {
        String name;
        ASSERT_TRUE(set.PickWeaponSound(3, true, name));
        weapons.insert(name.Std());
        ASSERT_TRUE(set.PickWeaponSound(3, false, name));
        explosions.insert(name.Std());
    }
    EXPECT_EQ((std::set<std::string>{"3Weapon0.wav", "3Weapon1.wav"}), weapons);
    // 3Explosion1.wav does not exist here. The name is still handed out, because the weapon count
    // of 2 sets the range, so each weapon file needs an explosion file with the same number.
    EXPECT_EQ((std::set<std::string>{"3Explosion0.wav", "3Explosion1.wav"}), explosions);

    String name;
    // Class 4 has no files, and -1 and 24 are not valid classes. All three give false, so a caller
    // must check the result before it uses the name.
    EXPECT_FALSE(set.PickWeaponSound(4, true, name));
    EXPECT_FALSE(set.PickWeaponSound(-1, true, name));
    EXPECT_FALSE(set.PickWeaponSound(24, true, name));
    ASSERT_TRUE(set.PickAssaultSound(name));
    // The picker's own spelling is returned, not that of the file on disk, which was written as
    // "Assault0.wav". Whoever opens it must resolve the case.
    EXPECT_EQ("assault0.wav", name.Std());
    // With no numbered mine files the plain name is the fallback, which is why this picker returns
    // a name directly and has no failure result.
    EXPECT_EQ("Mine.wav", set.PickMineSound().Std());
    ASSERT_TRUE(set.PickBackgroundSound(name));
    EXPECT_TRUE(name.Std() == "backg0.wav" || name.Std() == "backg1.wav");

    // A set made without folders has counted nothing, so these pickers report failure.
    SoundSet empty;
    EXPECT_FALSE(empty.PickAssaultSound(name));
    EXPECT_FALSE(empty.PickBackgroundSound(name));
}

TEST(SoundSetNames, FixedEffectsByCase)
{
    EXPECT_STREQ("Carpet.wav", SoundSet::BombSoundName(true));
    EXPECT_STREQ("Bomb.wav", SoundSet::BombSoundName(false));
    EXPECT_STREQ("Interception.wav", SoundSet::InterceptionSoundName(true));
    EXPECT_STREQ("SAM.wav", SoundSet::InterceptionSoundName(false));
    // Bit 0x40 selects the jet name. Other bits do not matter: 0x41 still gives the jet and 0x20
    // alone does not. ClassBO and ClassHBO share the bomber sounds.
    struct Air { int cls; unsigned flags; const char* want; } air[] = {
        {ClassBO, 0, "Bomber.wav"}, {ClassHBO, 0x40, "JetBomber.wav"}, {ClassRA, 0, "AirRecon.wav"},
        {ClassRA, 0x41, "JetAirRecon.wav"}, {ClassFI, 0, "Fighter.wav"}, {ClassFI, 0x40, "JetFighter.wav"},
        {ClassBO, 0x20, "Bomber.wav"},
    };
    for (const Air& a : air)
        EXPECT_STREQ(a.want, SoundSet::AircraftSoundName(a.cls, a.flags)) << a.cls << " " << a.flags;
    // When several bits are set the lowest one decides: 3 is 1 and 2 and gives Airborne, 6 is 2
    // and 4 and gives Glider, 12 is 4 and 8 and gives Amphibious.
    struct Arrival { unsigned flags; const char* want; } arrivals[] = {
        {1, "Airborne.wav"}, {3, "Airborne.wav"}, {2, "Glider.wav"}, {6, "Glider.wav"},
        {4, "Amphibious.wav"}, {12, "Amphibious.wav"}, {8, "Helicopter.wav"},
    };
    for (const Arrival& a : arrivals)
        EXPECT_STREQ(a.want, SoundSet::ArrivalSoundName(a.flags)) << a.flags;
    // No known arrival bit means a null pointer, not an empty name, so the result must be checked
    // before use.
    EXPECT_EQ(nullptr, SoundSet::ArrivalSoundName(0));
    EXPECT_EQ(nullptr, SoundSet::ArrivalSoundName(16));

    OobUnit rec(0, 0, nullptr);
    rec.unitClass = ClassREC;
    rec.hardAttack = 5;
    rec.softAttack = 4;
    // A ClassREC unit sounds like ClassAT when its hard attack is greater than its soft attack, as
    // with 5 against 4. At 4 against 4 it keeps its own class.
    EXPECT_EQ(ClassAT, SoundSet::FireSoundClass(rec));
    rec.hardAttack = 4;
    EXPECT_EQ(ClassREC, SoundSet::FireSoundClass(rec));
    rec.unitClass = ClassART;
    rec.hardAttack = 9;
    // Even 9 against 4 changes nothing for ClassART: the comparison does not apply to that class.
    EXPECT_EQ(ClassART, SoundSet::FireSoundClass(rec));
}

// Background sounds follow one another through the frame's notification
// until the current one is stopped.
class ChainFrame : public Window {
public:
    // Runs on the thread that pumps messages, once for each notification. The next sound starts
    // only after a successful end and while running is set, so clearing that flag breaks the
    // chain.
    LRESULT OnDone(WPARAM code, LPARAM)
    {
        ++done;
        if (code == MCI_NOTIFY_SUCCESSFUL && running)
            current = StartBackgroundFile(*player, this, folder.c_str(), "backg0.wav", 0);
        return 0;
    }
    // Not owned. The test sets it after the player has been created and before the first sound
    // starts, because OnDone uses it without a check.
    SoundWnd* player = nullptr;
    std::string folder;
    bool running = true;
    int current = 0;
    int done = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ChainFrame, Window)
    ON_MESSAGE(MM_MCINOTIFY, OnDone)
END_MESSAGE_MAP()

TEST_F(SoundSetTest, BackgroundSoundsRunOneAfterAnotherUntilStopped)
{
    // Has to be set before the player opens its device, since SDL reads the variable when audio
    // starts. The dummy driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Touch("Backg0.wav");
    ChainFrame frame;
    ASSERT_TRUE(frame.Create("Frame", 0, Rect(0, 0, 100, 100), nullptr));
    SoundWnd player(0.1, 0.02);
    ASSERT_TRUE(player.CreatePlayer(&frame));
    frame.player = &player;
    frame.folder = folder.string();
    // Only the first sound is started by hand; each later one comes from OnDone. The final 0 means
    // that there is no current sound to stop first.
    frame.current = StartBackgroundFile(player, &frame, frame.folder.c_str(), "backg0.wav", 0);
    ASSERT_NE(0, frame.current);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Notifications are delivered only while messages are pumped, so the loop has to keep pumping.
    // The deadline turns a broken chain into a failure instead of a hang.
    while (frame.done < 3 && std::chrono::steady_clock::now() < until) {
        app->PumpUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(frame.done, 3);
    // Stopping the one that plays drops its notification: no next one starts.
    frame.running = false;
    EXPECT_TRUE(player.StopWave(frame.current));
    int seen = frame.done;
    // 400 ms is twenty times the length of the 0.02 s sound, enough for a wrongly started follower
    // to end and be counted.
    auto quiet = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < quiet) {
        app->PumpUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(seen, frame.done);
    EXPECT_EQ(0, player.StreamCount());
    // Starting a new one in place of the current one stops that first.
    int a = StartBackgroundFile(player, &frame, frame.folder.c_str(), "backg0.wav", 0);
    // Passing the first id replaces that sound, so one stream is left instead of two.
    int b = StartBackgroundFile(player, &frame, frame.folder.c_str(), "backg0.wav", a);
    EXPECT_NE(0, b);
    EXPECT_EQ(1, player.StreamCount());
    // The player goes before the frame, because its sounds send their notifications to the frame's
    // window.
    player.DestroyWindow();
    frame.DestroyWindow();
}

// The sounds the build made: every name the game can ask for exists and
// reads as a wave the device plays.
TEST(GeneratedSounds, EveryPickableNameIsAPlayableWave)
{
    std::string media = std::string(TARVEL_BUILD_DATA) + "/Media";
    SoundSet set(media.c_str(), media.c_str());
    std::vector<std::string> names;
    for (int c = 0; c < SoundSet::kUnitClasses; ++c) {
        ASSERT_GT(set.WeaponSoundCount[c], 0) << c;
        // Explosion names run up to the weapon count, just as PickWeaponSound hands them out. A
        // missing explosion file for any weapon number therefore fails here.
        for (int n = 0; n < set.WeaponSoundCount[c]; ++n) {
            names.push_back(std::to_string(c) + "Weapon" + std::to_string(n) + ".wav");
            names.push_back(std::to_string(c) + "Explosion" + std::to_string(n) + ".wav");
        }
    }
    ASSERT_GT(set.AssaultSoundCount, 0);
    ASSERT_GT(set.MineSoundCount, 0);
    ASSERT_GT(set.BackgroundSoundCount, 0);
    for (int n = 0; n < set.AssaultSoundCount; ++n)
        names.push_back("assault" + std::to_string(n) + ".wav");
    for (int n = 0; n < set.MineSoundCount; ++n)
        names.push_back("Mine" + std::to_string(n) + ".wav");
    for (int n = 0; n < set.BackgroundSoundCount; ++n)
        names.push_back("backg" + std::to_string(n) + ".wav");
    // Names without a number. No count covers these, so a new fixed sound has to be added to this
    // list by hand to be checked.
    for (const char* fixed : {"Mine.wav", "Bomb.wav", "Carpet.wav", "Interception.wav", "SAM.wav", "Bomber.wav",
                              "JetBomber.wav", "AirRecon.wav", "JetAirRecon.wav", "Fighter.wav", "JetFighter.wav",
                              "Airborne.wav", "Glider.wav", "Amphibious.wav", "Helicopter.wav", "avictory.wav",
                              "xvictory.wav", "nvictory.wav", "cover.wav"})
        names.push_back(fixed);
    for (const std::string& name : names) {
        String stored;
        // The joined path has a backslash and the game's spelling of the name, neither of which
        // need match the disk. ResolveFileName turns it into the path of the real file.
        JoinFolderPath(stored, media.c_str(), name.c_str());
        String real = ResolveFileName(stored.Text());
        WaveFile w;
        ASSERT_EQ(0u, w.OpenWave(real.Text())) << name;
        SoundFormat f;
        EXPECT_TRUE(w.Format().ToSoundFormat(&f)) << name;
        EXPECT_GT(w.DataLength(), 0u) << name;
        std::vector<unsigned char> all(w.DataLength());
        unsigned got = 0;
        // Reading the full stated length and getting all of it back shows that the header does not
        // promise more data than the file holds.
        EXPECT_EQ(0u, w.ReadWave(w.DataLength(), all.data(), &got)) << name;
        EXPECT_EQ(w.DataLength(), got) << name;
    }
}

}  // namespace
