#pragma once
// The game's sound effects and background sounds by file name: how many
// numbered variants of each sound the folders hold (counted once), and the
// pickers that choose one of them at random each time.

#include <memory>

#include "model/Random.h"
#include "model/String.h"

class OobUnit;
class SoundWnd;
class Window;

// buffer := folder, a '\' when the folder is not empty and does not end with
// one, then the file name.
void JoinFolderPath(String& buffer, const char* folder, const char* file);

class SoundSet {
public:
    static constexpr int kUnitClasses = 24;

    SoundSet() = default;
    // Counts the numbered files of each sound in the two folders.
    SoundSet(const char* soundsFolder, const char* backgroundFolder);

    int WeaponSoundCount[kUnitClasses] = {};
    int AssaultSoundCount = 0;
    int MineSoundCount = 0;
    int BackgroundSoundCount = 0;

    // "%dWeapon%d.wav" (weapon) or "%dExplosion%d.wav" with n below the
    // class's weapon count; false when the class has none.
    bool PickWeaponSound(int unitClass, bool weapon, String& name);
    // "assault%d.wav"; false when there is none.
    bool PickAssaultSound(String& name);
    // "Mine%d.wav", or "Mine.wav" when there are no numbered ones.
    String PickMineSound();
    // "backg%d.wav"; false when there is none.
    bool PickBackgroundSound(String& name);

    static const char* BombSoundName(bool carpet);
    static const char* InterceptionSoundName(bool interception);
    // By the air unit's class; the jet name when its flags carry 0x40.
    static const char* AircraftSoundName(int unitClass, unsigned oobFlags);
    static const char* AircraftSoundName(const OobUnit& type);
    // By the carrier bits of an arriving group (1 airborne, 2 glider,
    // 4 amphibious, 8 helicopter); null for none.
    static const char* ArrivalSoundName(unsigned carrierFlags);
    // The class whose weapon sounds a unit fires with: a reconnaissance unit
    // that hits harder against armour sounds like anti-tank.
    static int FireSoundClass(const OobUnit& type);

private:
    static int CountFiles(const char* folder, const char* classText, const char* base);
    static int Pick(std::unique_ptr<Random>& generator, int count);

    std::unique_ptr<Random> weaponRandom;
    std::unique_ptr<Random> assaultRandom;
    std::unique_ptr<Random> mineRandom;
    std::unique_ptr<Random> backgroundRandom;
};

// Starts a background sound from the folder in place of the one playing now
// (currentId): when it ends by itself, MM_MCINOTIFY with
// MCI_NOTIFY_SUCCESSFUL goes to `frame`. The new sound's id (0 when none).
int StartBackgroundFile(SoundWnd& player, const Window* frame, const char* folder, const char* name, int currentId);
