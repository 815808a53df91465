// The frame's sound effects, the shots and explosions that go with them, and
// the background sounds that follow one another until stopped.

#include "ai/GameState.h"
#include "mapview/MapView.h"
#include "platform/core/Application.h"
#include "shell/CoreFrame.h"
#include "shell/SoundWnd.h"

namespace {

bool Is3DView(int view) { return view == kView3DNormal || view == kView3DZoomOut; }

}  // namespace

void CoreFrame::PlayEffect(const char* name)
{
    if (!SoundEffects || name == nullptr) return;
    String path;
    JoinFolderPath(path, SoundsFolder.Text(), name);
    SoundPlayer->PlayWave(path.Text(), nullptr);
}

void CoreFrame::PlayWeaponSound(int unitClass, bool weapon)
{
    String name;
    if (Sounds->PickWeaponSound(unitClass, weapon, name)) PlayEffect(name.Text());
}

void CoreFrame::PlayAssaultSound()
{
    String name;
    if (Sounds->PickAssaultSound(name)) PlayEffect(name.Text());
}

void CoreFrame::PlayMineSound() { PlayEffect(Sounds->PickMineSound().Text()); }

void CoreFrame::PlayBombSound(bool carpet) { PlayEffect(SoundSet::BombSoundName(carpet)); }

void CoreFrame::PlayInterceptionSound(bool interception) { PlayEffect(SoundSet::InterceptionSoundName(interception)); }

void CoreFrame::PlayAircraftSound(const Unit& airUnit)
{
    if (airUnit.type != nullptr) PlayEffect(SoundSet::AircraftSoundName(*airUnit.type));
}

void CoreFrame::PlayArrivalSound(unsigned carrierFlags) { PlayEffect(SoundSet::ArrivalSoundName(carrierFlags)); }

void CoreFrame::PlayAssaultEffect(int x, int y)
{
    PlayAssaultSound();
    if (Is3DView(Map->GetViewMode())) Map->AnimateAssaultExplosion(x, y);
}

void CoreFrame::PlayMineEffect(int x, int y, int hexsideDirection)
{
    constexpr int kNoHexside = 64;
    if (!Game->TestHexFlag(x, y, HexAnyMines) && hexsideDirection == kNoHexside) return;
    PlayMineSound();
    if (Is3DView(Map->GetViewMode()) && Game->IsHexRevealed(x, y)) Map->AnimateMineExplosion(x, y, Direction(hexsideDirection));
}

void CoreFrame::PlayAirStrikeEffect(int x, int y, bool carpet)
{
    PlayBombSound(carpet);
    if (Is3DView(Map->GetViewMode())) Map->AnimateBombExplosion(x, y);
}

void CoreFrame::AnimateFire(const Unit& unit, int x, int y, int tx, int ty)
{
    UpdateWindow();
    if (!Is3DView(Map->GetViewMode())) Map->RedrawMarkers2D();
    const int soundClass = unit.type != nullptr ? SoundSet::FireSoundClass(*unit.type) : 0;
    PlayWeaponSound(soundClass, true);
    if (!SoundEffects && !Is3DView(Map->GetViewMode())) {
        if (ActionDelay != 0) Sleep(static_cast<unsigned>(ActionDelay));
    } else {
        Map->AnimateShot(unit, x, y, tx, ty);
    }
    PlayWeaponSound(soundClass, false);
    Map->AnimateImpact(unit, tx, ty);
}

void CoreFrame::AnimateFireAt(int x, int y, int position, int tx, int ty)
{
    if (const UnitNode* n = Game->UnitAtStackPosition(x, y, position)) AnimateFire(n->value, x, y, tx, ty);
}

void CoreFrame::AnimateFireAtHelicopter(const Unit& unit, int x, int y, int tx, int ty)
{
    UpdateWindow();
    Map->RedrawMarkers2D();
    constexpr int kAntiAircraft = 9;
    PlayWeaponSound(kAntiAircraft, true);
    if (!SoundEffects && !Is3DView(Map->GetViewMode())) return;
    Map->AnimateShot(unit, x, y, tx, ty);
}

void CoreFrame::PlayRandomBackground()
{
    String name;
    if (Sounds->PickBackgroundSound(name)) PlayBackgroundFile(name.Text());
}

void CoreFrame::PlayBackgroundFile(const char* name)
{
    if (!BackgroundSound) return;
    BackgroundSoundId = StartBackgroundFile(*SoundPlayer, this, BackgroundFolder.Text(), name, BackgroundSoundId);
}

void CoreFrame::StopBackground()
{
    if (BackgroundSoundId != 0) SoundPlayer->StopWave(BackgroundSoundId);
    BackgroundSoundId = 0;
}
