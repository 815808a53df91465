/*
 * Finds one fire at a time for the side to move and carries it out in a second call. AiChooseFire
 * advances the scan cursor, FindFireAt walks the stack there, and FindTargetFor tries ways of
 * picking a hex, each ending in ChooseTargetUnit. The hexes and stack positions found are kept in
 * members for AiRunFire, so the stacks must not be reordered between the calls. A failed attempt
 * can leave some of these members changed; they count only when AiChooseFire returns a text.
 */
#include "ai/GameAiFire.h"

#include <vector>

#include "ai/NearestChoice.h"
#include "model/HexGeometry.h"
#include "model/HexMap.h"
#include "model/Random.h"
#include "model/Sides.h"

GameAiFire::~GameAiFire() = default;

Unit* GameAiFire::UnitAtPlaceOrLast(int x, int y, int position)
{
    if (!map.IsOnMap(x, y)) return nullptr;
    // Position 0 stands for the last unit of the stack; other values are looked up as given.
    if (position == 0) {
        UnitNode* last = HexStackCell(x, y).Tail();
        return last ? &last->value : nullptr;
    }
    return UnitAtPosition(x, y, position);
}

String& GameAiFire::AiChooseFire(String& text, Pair& firing, Pair& target, int& position, bool& flying, int mode)
{
    while (scanX != -1 || scanY != -1) {
        if (map.IsOnMap(scanX, scanY) && FindFireAt(scanX, scanY, mode)) break;
        NextScanHex();
    }
    if (scanX == -1 && scanY == -1) {
        NewScanOrder();
        return text.AssignText("");
    }
    // The cursor stays: the next call looks at this hex first.
    firingHex = Pair{scanX, scanY};
    firing = firingHex;
    target = fireTarget;
    position = firingPosition;
    // flying is written only if the target unit is found; otherwise it keeps the caller's value.
    if (const Unit* unit = UnitAtPlaceOrLast(fireTarget.x, fireTarget.y, targetPosition))
        flying = IsFlyingHelicopter(*unit);
    const int one[1] = {firingPosition};
    TurnUnitsToTarget(one, 1, firingHex.x, firingHex.y, fireTarget.x, fireTarget.y);
    return text.AssignString(fireText);
}

bool GameAiFire::FindFireAt(int x, int y, int mode)
{
    if (HexHolder(x, y) != turnState.sideToMove) return false;
    // Kept in step with the loop, because ChooseTargetUnit already reads it when collecting the
    // fire group.
    firingPosition = 1;
    for (const Unit& unit : HexStackCell(x, y)) {
        if (IsAiFireCandidate(unit, x, y, mode) && FindTargetFor(unit, x, y)) return true;
        ++firingPosition;
    }
    return false;
}

bool GameAiFire::IsAiFireCandidate(const Unit& unit, int x, int y, int mode) const
{
    if (!unit.type || !CanUnitFire(unit, false)) return false;
    if (CanWorkMines(unit) && TestHexFlag(x, y, HexMinesOrObstacles)) return false;
    const bool indirect = unit.type->HasFlag(OobFlagIndirectFire);
    // Mode 0 takes indirect-fire units that have not fired, mode 1 takes indirect-fire units and
    // those that have used no movement, and other modes take every unit left by the tests above.
    switch (mode) {
    case 0: return indirect && !unit.HasStatus(StatusFired);
    case 1: return indirect || unit.usedMovement == 0;
    default: return true;
    }
}

bool GameAiFire::FindTargetFor(const Unit& unit, int x, int y)
{
    const int range = unit.type->MaxFireRange();
    if (!unit.type->HasFlag(OobFlagIndirectFire)) {
        const double r = NextRandom();
        // A failed nearest search is final: the random choice is for draws of 0.75 and above, not
        // a fallback.
        if (r < 0.75) return NearestTargetInRange(unit, x, y);
        return RandomTargetAround(unit, x, y, Pair{x, y}, range, false);
    }
    // The draw is made only inside an enemy zone of control.
    if (InEnemyZoc(x, y, turnState.sideToMove) && NextRandom() < 0.8) return NearestTargetInRange(unit, x, y);
    // Tried in order: recon-spotted hexes for counterbattery, the surroundings of the formation's
    // objective, then an ordinary target in range.
    if (RandomTargetAround(unit, x, y, Pair{x, y}, range, true)) return true;
    if (FireAtOrderObjective(unit, x, y)) return true;
    return RandomTargetAround(unit, x, y, Pair{x, y}, range, false);
}

bool GameAiFire::NearestTargetInRange(const Unit& unit, int x, int y)
{
    const int range = unit.type->MaxFireRange();
    int x0, x1, y0, y1;
    map.HexBoxAround(x, y, range, x0, x1, y0, y1);
    NearestChoice nearest;
    Pair choice{-1, -1};
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy) {
            const int d = HexDistance(x, y, hx, hy);
            // The box can hold hexes beyond the range, so distance is checked again; Offer comes
            // last so that a near hex without a valid target cannot win.
            if (d <= range && IsFireTarget(unit, x, y, hx, hy, false) && nearest.Offer(d)) choice = Pair{hx, hy};
        }
    if (!nearest.Found()) return false;
    fireTarget = choice;
    return ChooseTargetUnit(unit, x, y);
}

// The radius is measured from centre, not from the unit; whether the unit itself can fire there is
// left to IsFireTarget.
bool GameAiFire::RandomTargetAround(const Unit& unit, int x, int y, Pair centre, int radius, bool counterbattery)
{
    if (counterbattery && !RuleIsOn(RuleCounterbatteryFire)) return false;
    if (!map.IsOnMap(centre.x, centre.y)) return false;
    int x0, x1, y0, y1;
    map.HexBoxAround(centre.x, centre.y, radius, x0, x1, y0, y1);
    RandomPicker picker;
    Pair choice{-1, -1};
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy)
            if (HexDistance(centre.x, centre.y, hx, hy) <= radius &&
                IsFireTarget(unit, x, y, hx, hy, counterbattery) && picker.Take())
                choice = Pair{hx, hy};
    if (choice.x == -1) return false;
    fireTarget = choice;
    return ChooseTargetUnit(unit, x, y);
}

bool GameAiFire::FireAtOrderObjective(const Unit& unit, int x, int y)
{
    if (!unit.type->HasFlag(OobFlagIndirectFire)) return false;
    // Climbs from the unit's type to the first formation of division level or above, whose order
    // is then looked up.
    const OobNode* f = unit.type;
    while (f && !IsDivisionOrAbove(f->level)) f = f->parent;
    if (!f) return false;
    const int side = SideOfNation(f->nation);
    if (!IsSide(side)) return false;
    const AiOrderNode* order = FindAiOrder(f, aiOrders[side]);
    if (!order || order->value.IsHoldObjective()) return false;
    const Pair o{order->value.objectiveX, order->value.objectiveY};
    // Only an objective that needs a bridge draws this fire, at targets within 2 hexes of it.
    if (!map.IsOnMap(o.x, o.y) || !HexNeedsBridge(o.x, o.y)) return false;
    return RandomTargetAround(unit, x, y, o, 2, false);
}

bool GameAiFire::IsFireTarget(const Unit& unit, int x, int y, int hx, int hy, bool counterbattery)
{
    const int side = turnState.sideToMove;
    if (HexHolder(hx, hy) != OtherSide(side)) return false;
    // Counterbattery goes by the recon flag here; other fire needs the hex visible and in spot
    // state 1.
    if (counterbattery) {
        if (!TestHexFlag(hx, hy, HexReconSpotted)) return false;
    } else if (!AreHexUnitsVisibleToOtherSide(hx, hy) || HexSpotState(hx, hy) != 1) {
        return false;
    }
    if (!CanFireAtHex(unit, x, y, hx, hy, FireNormal, false)) return false;
    if (!unit.type->HasFlag(OobFlagIndirectFire)) return true;
    if (HexSpotState(hx, hy) == 0 && !TestHexFlag(hx, hy, HexReconSpotted)) return false;
    if (AllUnitsBroken(hx, hy)) return false;
    // While the firing hex is unspotted or unseen by the other side, no line of sight is needed;
    // once it is exposed, one is.
    if (HexSpotState(x, y) != 1 || !CanSideSeeHex(x, y, OtherSide(side))) return true;
    return HasLos(x, y, hx, hy);
}

bool GameAiFire::ChooseTargetUnit(const Unit& unit, int x, int y)
{
    const Pair t = fireTarget;
    // Only counterbattery gets here with state 2, since other fire required state 1.
    if (HexSpotState(t.x, t.y) == 2) {
        // Known by contact only: any unit of the stack.
        RandomPicker picker;
        targetPosition = 0;
        int place = 1;
        for (UnitNode* p = HexStackCell(t.x, t.y).Head(); p; p = p->next, ++place)
            if (picker.Take()) targetPosition = place;
    } else {
        Direction ignored;
        targetPosition = PickTargetUnit(unit, x, y, t.x, t.y, ignored);
    }
    if (targetPosition == 0) return false;
    const Unit* target = UnitAtPosition(t.x, t.y, targetPosition);
    if (!target) return false;
    SetFireDisplay(unit.position, x, y, target->position, t.x, t.y);
    std::vector<int> group(HexStackCell(x, y).Count() + 1);
    const int n = CollectFireGroup(x, y, t.x, t.y, firingPosition, group.data());
    fireText = String("Firing unit");
    // The firing hex is named only if the opponent is shown it, while the target hex is named in
    // any case.
    if (IsHexShownToOpponent(x, y)) fireText.AppendString(HexMap::LocationText(x, y));
    fireText.AppendText("\n");
    for (int i = 0; i < n; ++i)
        if (const Unit* member = UnitAtPosition(x, y, group[i])) {
            fireText.AppendText("    ");
            fireText.AppendString(DualViewUnitName(*member, x, y));
            fireText.AppendText("\n");
        }
    fireText.AppendText("Target unit");
    fireText.AppendString(HexMap::LocationText(t.x, t.y));
    fireText.AppendText("\n");
    return true;
}

String GameAiFire::AiRunFire(Pair& firing, Pair& target)
{
    firing = firingHex;
    target = fireTarget;
    if (!map.IsOnMap(firingHex.x, firingHex.y) || !map.IsOnMap(fireTarget.x, fireTarget.y)) return String("");
    int mode = FireNormal;
    // Chemicals are tried first; mines are considered, with their own draw, only when chemicals
    // were not chosen.
    if (UseChemicals())
        mode = FireChemicals;
    else if (UseArtilleryMines())
        mode = FireArtilleryMines;
    // One extra entry keeps group[0] valid even if the stack is empty.
    std::vector<int> group(HexStackCell(firingHex.x, firingHex.y).Count() + 1);
    int n = 1;
    group[0] = firingPosition;
    // Special fire comes from the chosen unit alone; normal fire brings in the collected group.
    if (mode == FireNormal)
        n = CollectFireGroup(firingHex.x, firingHex.y, fireTarget.x, fireTarget.y, firingPosition, group.data());
    return FireAtHex(firingHex.x, firingHex.y, fireTarget.x, fireTarget.y, group.data(), n, targetPosition, mode);
}

bool GameAiFire::UseSpecialFire(std::int32_t limit, std::uint32_t typeFlag)
{
    const Unit* unit = UnitAtPlaceOrLast(firingHex.x, firingHex.y, firingPosition);
    if (!unit || !unit->type || limit == 0 || !unit->type->HasFlag(typeFlag)) return false;
    const std::int64_t left = static_cast<std::int64_t>(turnState.lastTurn) - turnState.turn;
    // With a limit of 6 the fire is held back until 3 turns or fewer are left, then chosen on
    // draws below 0.5.
    if (static_cast<double>(left) > limit * 0.5) return false;
    return NextRandom() < 0.5;
}

bool GameAiFire::UseChemicals()
{
    const int side = turnState.sideToMove;
    return IsSide(side) && UseSpecialFire(chemicalLimit[side], OobFlagChemical);
}

bool GameAiFire::UseArtilleryMines()
{
    const int side = turnState.sideToMove;
    return IsSide(side) && UseSpecialFire(artilleryMineLimit[side], OobFlagIndirectFire);
}
