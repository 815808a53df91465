#pragma once
// The events a unit action may set off without an order (reaction fire,
// anti-aircraft fire, mines, interdiction, deception disruption): which battle
// operations run, in which order, and when a loop ends. Written once for every
// caller (the main window's commands and the computer opponent's steps); what
// a caller shows around each step goes through the hooks.

#include "model/HexGeometry.h"
#include "model/Lists.h"
#include "model/String.h"

class GameState;
class Unit;

// One shot of a reaction or anti-aircraft fire loop, as the battle object chose it.
struct EventShot {
    int fx = -1, fy = -1;  // firing hex
    int tx = -1, ty = -1;  // target hex
    int position = 1;      // the firing unit's 1-based place in its stack
    // The target unit's facing, which the fire record carries; none for anti-aircraft fire.
    Direction direction{Direction::None};
    bool atHelicopter = false;
};

class CombatEventHooks {
public:
    virtual ~CombatEventHooks() = default;
    // Reaction fire: before the report is resolved (selection read, shot drawn), and after it.
    virtual void BeforeReactionShot(const EventShot& shot) { (void)shot; }
    virtual void AfterReactionShot(const EventShot& shot, const String& report, bool newRubble)
    {
        (void)shot, (void)report, (void)newRubble;
    }
    // Anti-aircraft fire: the air unit arrives (before any fire is chosen), before each
    // shot, after it, and once when the loop is over.
    virtual void AircraftArriving(const Unit& airUnit) { (void)airUnit; }
    virtual void BeforeAntiAircraftShot(const EventShot& shot) { (void)shot; }
    virtual void AfterAntiAircraftShot(const EventShot& shot) { (void)shot; }
    virtual void AntiAircraftDone(const String& report) { (void)report; }
    // Mines: before the attack is resolved (spotted: the hex was spotted then), and after it
    // with the 1-based positions the attack left.
    virtual void BeforeMineAttack(int x, int y) { (void)x, (void)y; }
    virtual void AfterMineAttack(int x, int y, const int* positions, int count, bool spotted, const String& report)
    {
        (void)x, (void)y, (void)positions, (void)count, (void)spotted, (void)report;
    }
    virtual void BeforeInterdiction(int x, int y) { (void)x, (void)y; }
    virtual void AfterInterdiction(int x, int y, const String& report) { (void)x, (void)y, (void)report; }
    virtual void AfterDeceptionDisruption(int x, int y, const String& report) { (void)x, (void)y, (void)report; }
};

// Each returns true when the event happened (and went through the hooks).
bool RunReactionFire(GameState& game, CombatEventHooks& hooks, int x, int y, bool flag);
// The same loop when the first fire at (x, y) is chosen already (a computer's move chose it).
bool RunChosenReactionFire(GameState& game, CombatEventHooks& hooks, int x, int y, bool flag);
bool RunAntiAircraftFire(GameState& game, CombatEventHooks& hooks, Unit& airUnit, int x, int y);
bool RunMineAttack(GameState& game, CombatEventHooks& hooks, int* positions, int& count, int x, int y);
bool RunInterdiction(GameState& game, CombatEventHooks& hooks, int x, int y);
bool RunDeceptionDisruption(GameState& game, CombatEventHooks& hooks, const int* positions, int count, int x, int y);
// Interdiction and deception disruption whose roll came out already (a computer's move rolled it).
void ReportInterdiction(GameState& game, CombatEventHooks& hooks, int x, int y);
void ReportDeceptionDisruption(GameState& game, CombatEventHooks& hooks, const int* positions, int count, int x,
                               int y);
