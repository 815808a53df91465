#pragma once
// Layer 10 of the battle object: carries out a fire order that the fire rules
// allowed. For each target it sums every firer's fire value into loss points,
// fatigue and a disruption effect with random draws, applies them, lets a
// broken target retreat and returns the fire report. Its loss, effect and
// rounding helpers serve air strikes, mine and chemical attacks, assaults and
// recovery as well. Engineers' bridge damage lives here too.
//
// Random draws are part of the rules: every helper draws exactly where its
// comment says, in that order, so that two machines replay the same battle.

#include <cstdint>

#include "model/HexGeometry.h"
#include "model/String.h"
#include "model/Unit.h"
#include "rules/GameFireRules.h"

class GameFire : public GameFireRules {
public:
    GameFire();
    ~GameFire() override;

    // ---- Fire resolution (GameFire.cpp) ----
    // The fire report of the selection at (fx, fy) firing at the unit at the
    // 1-based targetPosition of (tx, ty), or into the hex for modes 1 and 2.
    String FireAtHex(int fx, int fy, int tx, int ty, const int* positions, int count, int targetPosition, int mode);
    bool UseAlternativeResolution(int fx, int fy, int tx, int ty, const int* positions, int count,
                                  const Unit& target) const;
    String ResolveFire(int fx, int fy, int tx, int ty, const int* positions, int count, Unit* target, bool chosen);
    String FireReport(std::int32_t& loss, bool& effect, std::int32_t& fatigue, int fx, int fy, int tx, int ty,
                      const int* positions, int count, const Unit& target, bool chosen);
    bool FiresAtTarget(const Unit& firer, bool chosen) const;
    String FirerFireText(std::int32_t F, std::int32_t m, const Unit& firer, int fx, int fy, const Unit& target,
                         int tx, int ty) const;
    // One loss draw (two with "Optional Fire Results"), two random numbers each.
    std::int32_t FireLoss(std::int32_t F, std::int32_t m, int targetSide) const;
    // One draw.
    static bool EffectTest(const Unit& target, std::int32_t loss);
    // a / b rounded up with the chance of the remainder; one draw. b > 0.
    static std::int32_t RandomRound(std::int32_t a, std::int32_t b);
    // One draw for a target counted in men, none otherwise.
    static bool LosesWholeStrength(const Unit& target, std::int32_t loss);
    // Applies the result; the target may be eliminated or retreat, after which it is gone.
    String FireResult(std::int32_t loss, bool effect, std::int32_t fatigue, Unit& target, int tx, int ty);
    String ResultLines(std::int32_t loss, bool effect, std::int32_t fatigue, Unit& target);
    String RetreatAfterFire(Unit& target, int tx, int ty);
    bool FindRetreatHex(const Unit& unit, int x, int y, Pair& hex);
    bool RetreatSearch(const Unit& unit, int x, int y, bool strict, Pair& hex);
    String SpecialFire(int fx, int fy, int tx, int ty, const int* positions, int count, int mode);
    String ChemicalAttackOnUnit(Unit& unit, int x, int y);
    void SpendFire(int fx, int fy, const int* positions, int count);
    void SetFireDisplay(Direction firerPosition, int fx, int fy, Direction targetPosition, int tx, int ty);
    void SetGroupFireDisplay(const int* positions, int count, int fx, int fy, int tx, int ty, int targetPosition);
    // The units of (fx, fy) that fire with the one at 1-based position `chosen`;
    // out holds room for every unit of the hex.
    int CollectFireGroup(int fx, int fy, int tx, int ty, int chosen, int* out);
    // The p-th unit from the top (1-based); null for 0 or beyond the stack.
    Unit* UnitAtPosition(int x, int y, int position);

    // "<view 1|view 0>" of the distance, "?" where the firing hex is hidden.
    String RangeField(int d, int fx, int fy, const Unit& target) const;

    // ---- Fire value and combat modifiers (GameFireValue.cpp) ----
    std::int32_t FireValue(const Unit& firer, int fx, int fy, const Unit& target, int tx, int ty, int d,
                           bool chosen);
    std::int32_t FirerModifier(const Unit& firer, int fx, int fy, const Unit& target, int tx, int ty) const;
    std::int32_t ElevationFireModifier(int fx, int fy, int tx, int ty) const;
    std::int32_t HexsideFireModifier(int fx, int fy, int tx, int ty, const Unit& target) const;
    bool HexsideFacesFirer(int kind, int tx, int ty, Direction dir) const;
    std::int32_t HexCombatModifier(int tx, int ty, const Unit& target) const;
    std::int32_t TargetDefenceDivisor(const Unit& target, int x, int y) const;
    static double TargetSizeFactor(const Unit& target);
    std::int32_t AntiAircraftFireValue(const Unit& firer, int fx, int fy, const Unit& airUnit, int tx, int ty) const;

    // ---- Bridge damage by engineers (GameFireBridge.cpp) ----
    String& DamageBridgeCommand(String& out, int x, int y, const int* positions, int count, Direction dir,
                                bool& deceived);
    bool AttemptBridgeDamage(int x, int y, const int* positions, int count, Direction dir, bool& deceived);
    std::int32_t BridgeStrength(int x, int y, Direction dir) const;

    // ---- Fields, in declaration order ----
    String BridgeDamageText;
    // What the map display draws of the last shot; a hidden source is -1, -1.
    Direction fireDisplayFirerPosition = Direction::Up;
    std::int32_t fireDisplayFiringX = -1;
    std::int32_t fireDisplayFiringY = -1;
    Direction fireDisplayTargetPosition = Direction::Up;
    std::int32_t fireDisplayTargetX = -1;
    std::int32_t fireDisplayTargetY = -1;

private:
    int PositionInStack(int x, int y, const Unit* unit) const;
};
