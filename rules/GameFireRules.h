#pragma once
// Layer 9 of the battle object: whether a unit, or the selected units of a
// hex, may fire at a hex or at one unit in it, and why not; the entry of a
// player's fire order, which also turns the firers toward their target.
//
// Every check writes FireErrorText only when its report argument is set.
// Refusals that are not about sight clear the line-of-sight blocking hex; a
// refusal for lack of sight keeps it, so that the map display can mark it.

#include <cstdint>

#include "model/String.h"
#include "model/Unit.h"
#include "rules/FireTexts.h"
#include "rules/GameMovement.h"

enum FireMode : int {
    FireNormal = 0,
    FireChemicals = 1,      // "Use Chemical Weapons"
    FireArtilleryMines = 2, // "Use Artillery Mines"
};

class GameFireRules : public GameMovement {
public:
    GameFireRules();
    ~GameFireRules() override;

    bool CanUnitFire(const Unit& unit, bool report) const;
    // Whether firing strength v more from (x, y) passes three times the stacking limit this turn.
    bool ExceedsHexFireLimit(std::int32_t v, int x, int y) const;
    bool CanFireAtHex(const Unit& unit, int x0, int y0, int x1, int y1, int mode, bool report);
    bool CanFireAtUnit(const Unit& unit, int x0, int y0, const Unit& target, int x1, int y1, bool report);
    bool CanSelectionFire(const int* positions, int count, int x0, int y0, int x1, int y1, int mode, bool report);
    // "" when the order may go ahead (the firers are then turned to the target).
    String& FireCommand(String& out, const int* positions, int count, int x0, int y0, int x1, int y1, int mode);

    bool CheckFireTarget(const Unit& unit, int x0, int y0, int x1, int y1, bool los, int mode, bool report);
    bool CheckHexTargets(const Unit& unit, int x0, int y0, int x1, int y1, bool los, int mode, bool report);
    bool CheckUnitTarget(const Unit& unit, int x0, int y0, const Unit& target, int x1, int y1, bool los,
                         bool report);
    bool CheckFireAtUnit(const Unit& unit, int x0, int y0, const Unit& target, int x1, int y1, bool report);
    static String RangeExcessText(int distance, int limit);

    void TurnUnitToTarget(Unit& unit, int x0, int y0, int x1, int y1);
    void TurnUnitsToTarget(const int* positions, int count, int x0, int y0, int x1, int y1);
    bool NeedsTargetChoice(const int* positions, int count, int x0, int y0, int x1, int y1, int mode) const;
    bool NeedsAirTargetChoice(const Unit& airUnit, int x, int y) const;
    bool CanUseSpecialAmmunition(int x, int y, const int* positions, int count) const;
    bool HasSpecialAmmunition(int x, int y, const int* positions, int count, int mode) const;

protected:
    // The selected unit at a stack position (0: the bottom unit); null when none.
    Unit* SelectedUnit(int x, int y, int position);
    const Unit* SelectedUnit(int x, int y, int position) const;
    bool IsPhased() const { return RuleIsOn(RuleManualDefensiveFire); }
};
