/*
 * Counts how many numbered wave files each kind of sound has, then turns game events into file
 * names. The constructor does the only counting, so files added later are not seen; the pickers
 * draw a number below the count it found. They hand back bare names without a folder, which
 * JoinFolderPath completes. StartBackgroundFile is the one function here that plays something.
 */
#include "shell/SoundSet.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/Oob.h"
#include "platform/core/Files.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "shell/SoundWnd.h"

void JoinFolderPath(String& buffer, const char* folder, const char* file)
{
    std::string joined = folder ? folder : "";
    if (!joined.empty() && joined.back() != '\\')
        joined += '\\';
    joined += file ? file : "";
    buffer.AssignText(joined.c_str());
}

SoundSet::SoundSet(const char* soundsFolder, const char* backgroundFolder)
{
    char classText[16];
    for (int c = 0; c < kUnitClasses; ++c) {
        std::snprintf(classText, sizeof classText, "%d", c);
        WeaponSoundCount[c] = CountFiles(soundsFolder, classText, "Weapon");
    }
    AssaultSoundCount = CountFiles(soundsFolder, "", "Assault");
    MineSoundCount = CountFiles(soundsFolder, "", "Mine");
    BackgroundSoundCount = CountFiles(backgroundFolder, "", "Backg");
}

int SoundSet::CountFiles(const char* folder, const char* classText, const char* base)
{
    std::string prefix = std::string(folder ? folder : "") + "/" + classText + base;
    // A folder cannot hold more names than this; the bound keeps a strange
    // file system from holding the count up.
    constexpr int kMaxVariants = 10000;
    int n = 0;
    // Counting stops at the first gap: with 0, 1 and 3 present the result is 2, and variant 3 is
    // never picked. Each number below the count was therefore found on disk.
    while (n < kMaxVariants && FileExists((prefix + std::to_string(n) + ".wav").c_str()))
        ++n;
    return n;
}

int SoundSet::Pick(std::unique_ptr<Random>& generator, int count)
{
    if (!generator)
        generator = std::make_unique<Random>();
    // Truncation gives 0 to count - 1: 0.6 with three variants is 1.8, so 1. The next line catches
    // a product that reaches count. Callers must rule out a count of 0, which would give -1.
    int n = static_cast<int>(generator->RandomNext() * count);
    return n < count ? n : count - 1;
}

bool SoundSet::PickWeaponSound(int unitClass, bool weapon, String& name)
{
    // The range test must come before the array access.
    if (unitClass < 0 || unitClass >= kUnitClasses || WeaponSoundCount[unitClass] == 0)
        return false;
    // Explosions share the weapon count, so each numbered weapon file needs an explosion file of
    // the same number.
    int n = Pick(weaponRandom, WeaponSoundCount[unitClass]);
    char text[64];
    std::snprintf(text, sizeof text, weapon ? "%dWeapon%d.wav" : "%dExplosion%d.wav", unitClass, n);
    name.AssignText(text);
    return true;
}

bool SoundSet::PickAssaultSound(String& name)
{
    if (AssaultSoundCount == 0)
        return false;
    char text[64];
    std::snprintf(text, sizeof text, "assault%d.wav", Pick(assaultRandom, AssaultSoundCount));
    name.AssignText(text);
    return true;
}

String SoundSet::PickMineSound()
{
    String name;
    if (MineSoundCount == 0) {
        name.AssignText("Mine.wav");
        return name;
    }
    char text[64];
    std::snprintf(text, sizeof text, "Mine%d.wav", Pick(mineRandom, MineSoundCount));
    name.AssignText(text);
    return name;
}

bool SoundSet::PickBackgroundSound(String& name)
{
    if (BackgroundSoundCount == 0)
        return false;
    char text[64];
    std::snprintf(text, sizeof text, "backg%d.wav", Pick(backgroundRandom, BackgroundSoundCount));
    name.AssignText(text);
    return true;
}

const char* SoundSet::BombSoundName(bool carpet)
{
    return carpet ? "Carpet.wav" : "Bomb.wav";
}

const char* SoundSet::InterceptionSoundName(bool interception)
{
    return interception ? "Interception.wav" : "SAM.wav";
}

const char* SoundSet::AircraftSoundName(int unitClass, unsigned oobFlags)
{
    bool jet = (oobFlags & 0x40) != 0;
    if (unitClass == ClassBO || unitClass == ClassHBO)
        return jet ? "JetBomber.wav" : "Bomber.wav";
    if (unitClass == ClassRA)
        return jet ? "JetAirRecon.wav" : "AirRecon.wav";
    return jet ? "JetFighter.wav" : "Fighter.wav";
}

const char* SoundSet::AircraftSoundName(const OobUnit& type)
{
    return AircraftSoundName(type.unitClass, type.flags);
}

const char* SoundSet::ArrivalSoundName(unsigned carrierFlags)
{
    // The lowest of the four bits wins: flags 6 give the glider sound.
    if (carrierFlags & 1)
        return "Airborne.wav";
    if (carrierFlags & 2)
        return "Glider.wav";
    if (carrierFlags & 4)
        return "Amphibious.wav";
    if (carrierFlags & 8)
        return "Helicopter.wav";
    return nullptr;
}

int SoundSet::FireSoundClass(const OobUnit& type)
{
    // Equal attack values keep the unit's own class.
    if (type.unitClass == ClassREC && type.hardAttack > type.softAttack)
        return ClassAT;
    return type.unitClass;
}

int StartBackgroundFile(SoundWnd& player, const Window* frame, const char* folder, const char* name, int currentId)
{
    String path;
    JoinFolderPath(path, folder, name);
    // Stopping drops the old sound's notification, so replacing a sound does not tell the frame
    // that it ended by itself.
    if (currentId != 0)
        player.StopWave(currentId);
    // PlayWave takes ownership even when it fails, so nothing is deleted here.
    auto* notification = new SoundNotification{frame ? frame->GetHandle() : 0, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 0};
    return player.PlayWave(path.Text(), notification);
}
