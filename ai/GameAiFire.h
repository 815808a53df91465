#pragma once
// Layer 22 of the battle object: the computer opponent's fire. One fire per
// call: a sweep of the scan order finds an own unit with a target, the unit is
// turned toward it and the fire text returned; a second call fires it through
// the fire rules, as for a player.

#include "ai/GameAiAir.h"
#include "model/Lists.h"
#include "model/String.h"

class GameAiFire : public GameAiAir {
public:
    GameAiFire() = default;
    ~GameAiFire() override;

    // Modes: 0 before the first movement, 1 after it, 2 the last fire step.
    // "" (a new scan order drawn) when a whole sweep found no fire.
    String& AiChooseFire(String& text, Pair& firing, Pair& target, int& position, bool& flying, int mode);
    String AiRunFire(Pair& firing, Pair& target);

    bool FindFireAt(int x, int y, int mode);
    bool IsAiFireCandidate(const Unit& unit, int x, int y, int mode) const;
    bool FindTargetFor(const Unit& unit, int x, int y);
    bool NearestTargetInRange(const Unit& unit, int x, int y);
    bool RandomTargetAround(const Unit& unit, int x, int y, Pair centre, int radius, bool counterbattery);
    bool FireAtOrderObjective(const Unit& unit, int x, int y);
    bool IsFireTarget(const Unit& unit, int x, int y, int hx, int hy, bool counterbattery);
    bool ChooseTargetUnit(const Unit& unit, int x, int y);
    bool UseChemicals();
    bool UseArtilleryMines();

    // ---- Members, in order ----
    Pair firingHex{-1, -1};
    Pair fireTarget{-1, -1};
    int firingPosition = 1;
    int targetPosition = 0;
    String fireText;

private:
    // The unit at a 1-based stack position; 0 is the last unit.
    Unit* UnitAtPlaceOrLast(int x, int y, int position);
    bool UseSpecialFire(std::int32_t limit, std::uint32_t typeFlag);
};
