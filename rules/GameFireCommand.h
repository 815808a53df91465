#pragma once
// Layer 13 of the battle object: fire without an order. Reaction fire of the
// side not moving against a hex where the moving side acted, and the
// anti-aircraft fire of ground units at an air mission. The game shell asks for
// one shot at a time (Select..., animate, ...Report) until none comes; the
// chosen firing hex, target hex and positions are kept in between.

#include <cstdint>

#include "model/Lists.h"
#include "model/String.h"
#include "model/Unit.h"
#include "rules/GameAssault.h"

class GameFireCommand : public GameAssault {
public:
    GameFireCommand() = default;
    ~GameFireCommand() override;

    // Hexes within this distance of the target may fire.
    static constexpr int ReactionRadius = 20;

    // ---- Reaction fire ----
    bool SelectReactionFire(int tx, int ty, bool adjacentOnlyIndirect);
    bool HasFiringHex() const { return ReactingHex.x != -1 && ReactingHex.y != -1; }
    String ReactionFireReport();
    bool TargetIsFlyingHelicopter() const;
    // The 1-based place of the target in (tx, ty), 0 when none; direction: its place inside the hex.
    int PickTargetUnit(const Unit& firer, int fx, int fy, int tx, int ty, Direction& direction);

    // ---- Anti-aircraft fire ----
    bool SelectAntiAircraftFire(int tx, int ty, bool heavy);
    String AntiAircraftReport(Unit& air);
    void ResetAntiAircraftFlags(int x, int y);

    // ---- Steps ----
    bool CanHexReactTo(int x, int y, int tx, int ty, bool flag);
    bool CanUnitReact(const Unit& unit, int x, int y, int tx, int ty, bool flag);
    bool ChooseReactingUnit(bool flag);
    bool ChooseReactionTarget();
    int PickTargetArmourFirst(const Unit& firer, int fx, int fy, int tx, int ty, bool attacking, bool fit,
                              Direction& direction);
    int PickTargetWithPreference(const Unit& firer, int fx, int fy, int tx, int ty, bool attacking, bool fit,
                                 bool hardOnly, Direction& direction);
    bool HexCanAaFire(int x, int y, int tx, int ty, bool heavy) const;
    bool CanUnitAaFire(const Unit& unit, int x, int y, int tx, int ty, bool heavy) const;
    bool ChooseAaUnit(bool heavy);

    // ---- Fields ----
    Pair ReactingHex{-1, -1};
    Pair ReactionTargetHex{-1, -1};
    int ReactingPosition = 1;
    int ReactionTargetPosition = 1;
    std::int32_t ReactionCount = 1;
    double ReactionWeight = 1.0;
};
