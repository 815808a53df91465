// The stack move of the per-unit decisions, in fighting mode with a check
// before every hex; the mode decisions of a unit that does not move; and the
// retreat away from the enemy.

#include <cstdint>

#include "ai/GameAiMove.h"
#include "model/Random.h"
#include "model/Sides.h"

namespace {

// A hex with either coordinate at -1 counts as no hex; FirstRouteStep and RetreatNeighbour return
// Pair{-1, -1} for it.
bool IsHex(Pair h) { return h.x != -1 && h.y != -1; }

}  // namespace

// Returns true when the stack did something that counts as an action, even if it only changed
// mode; path then tells where. The refusal at the first check leaves path as it came in, while
// later refusals clear it.
bool GameAiMove::AiMoveStack(int x, int y, int tx, int ty, int* positions, int& count, PairList& path)
{
    const bool vehicle = AnyVehicleMover(x, y, positions, count);
    const bool supply = AnySupplyUnit(x, y, positions, count);
    if (!AiLeaveHexAllowed(x, y, vehicle, count)) return false;
    MoveStartText(positions, count, x, y);
    // The marking comes before the route search, so a stack that finds no route is marked as
    // handled too.
    MarkAiHandled(positions, count, x, y);
    // A route that is not taken is no part of the action.
    if (!FindAiRoute(x, y, Pair{tx, ty}, positions, count, path) ||
        !AiFirstStepAllowed(x, y, positions, count, path)) {
        path.Clear();
        return false;
    }
    bool changed = AiPrepareStackForCombatMove(positions, count, x, y, FirstRouteStep(x, y, path));
    // Reactions are asked for only if a mode really changed. One that strikes here ends the action
    // on the starting hex, so path holds just that hex.
    if (changed && AiStepReactions(positions, count, x, y)) {
        path.Clear();
        path.Append(Pair{x, y});
        MoveEndText(x, y);
        return true;
    }
    Pair prev{x, y};
    PairList route = path;
    for (const Pair& n : route) {
        // The route may begin with the hex the stack stands on, which is not a step.
        if (n == prev) continue;
        if (!AiLeaveHexAllowed(prev.x, prev.y, vehicle, count)) break;
        // Mode changes come before AiStepAllowed and MoveUnits because the step check reads the
        // travel status. Setting changed keeps the action counted even if the step is then
        // refused.
        if (AiModesForStep(positions, count, prev, n)) {
            changed = true;
            if (AiStepReactions(positions, count, prev.x, prev.y)) break;
        }
        if (!AiStepAllowed(positions, count, prev, n, supply)) break;
        if (!MoveUnits(prev.x, prev.y, n.x, n.y, positions, count)) break;
        // prev advances only after MoveUnits succeeds, so it is always the hex the stack stands
        // on. From here positions is read against the stack at n, no longer the one left behind.
        prev = n;
        if (AiStepReactions(positions, count, n.x, n.y)) break;
    }
    CutRouteAt(path, prev);
    MoveEndText(prev.x, prev.y);
    // This comes before AiModesAfterMove, which would look for the units in a hex they have left.
    if (AiRemoveAtExit(prev.x, prev.y, positions, count)) return true;
    if (prev != Pair{x, y}) {
        AiModesAfterMove(prev.x, prev.y, positions, count);
        return true;
    }
    // No step was made, but a changed mode is still an action and needs at least one hex in path.
    if (changed) {
        if (path.Empty()) path.Append(Pair{x, y});
        return true;
    }
    path.Clear();
    return false;
}

bool GameAiMove::AnyVehicleMover(int x, int y, const int* positions, int count)
{
    for (int i = 0; i < count; ++i)
        if (const Unit* unit = StackPosition(x, y, positions[i]))
            if (UsesVehicleMovement(*unit)) return true;
    return false;
}

bool GameAiMove::AnySupplyUnit(int x, int y, const int* positions, int count)
{
    for (int i = 0; i < count; ++i)
        if (const Unit* unit = StackPosition(x, y, positions[i]))
            if (unit->type && unit->type->unitClass == ClassSUP) return true;
    return false;
}

// Both rules bind only when the whole stack would go, that is when count equals the number of
// units in the hex. With StandOff at 2 and the enemy 2 hexes away, three of three units may not
// leave an objective, but two of three pass that test.
bool GameAiMove::AiLeaveHexAllowed(int x, int y, bool vehicle, int count) const
{
    const std::int32_t near = aiSettings.Value(AiSettings::StandOff);
    const std::int64_t inHex = static_cast<std::int64_t>(HexStackCell(x, y).Count());
    const std::int32_t d = EnemyDistanceAt(x, y);
    // The last units do not leave an objective close to the enemy.
    if (objectives.At(x, y).value > 0 && count == inHex && d <= near) return false;
    // Fortified hexes hold back only stacks without vehicles, and only while HexVacated is not
    // set.
    if (!TestHexFlag(x, y, HexPillbox | HexBunker) || vehicle || TestHexFlag(x, y, HexVacated)) return true;
    if (count != inHex) return true;
    return d > near;
}

Pair GameAiMove::FirstRouteStep(int x, int y, const PairList& path)
{
    for (const Pair& h : path)
        if (h != Pair{x, y}) return h;
    return Pair{-1, -1};
}

// Tests the first step before any mode is changed, so a refusal leaves the units in the modes they
// had. A path with no step passes, and AiMoveStack may then still change modes on the spot.
bool GameAiMove::AiFirstStepAllowed(int x, int y, const int* positions, int count, const PairList& path)
{
    const Pair n = FirstRouteStep(x, y, path);
    if (!IsHex(n)) return true;
    const int side = turnState.sideToMove;
    if (HexHolder(n.x, n.y) == OtherSide(side)) return false;
    // The zone-of-control rule with the selection's all-flying flag: a
    // listed unit that does not fly stands for all of them unless all fly.
    const Unit* probe = nullptr;
    for (int i = 0; i < count; ++i)
        if (const Unit* unit = StackPosition(x, y, positions[i]))
            if (!probe || (IsFlyingHelicopter(*probe) && !IsFlyingHelicopter(*unit))) probe = unit;
    const std::int32_t value = SelectedStackingValue(x, y, positions, count);
    // A cost of 0 means the step is barred. A stacking value of 0 is passed on as 1.
    if (probe && ZocMoveCost(1, *probe, x, y, n.x, n.y, value == 0 ? 1 : value) == 0) return false;
    if (StackingExceeded(count, value, n.x, n.y, false)) return false;
    // A towed gun not in travel mode may not go from two hexes off the enemy to one.
    for (int i = 0; i < count; ++i)
        if (const Unit* unit = StackPosition(x, y, positions[i]))
            if (unit->type && !unit->HasStatus(StatusTravelMode) && unit->type->IsTowedGun() &&
                EnemyDistanceAt(n.x, n.y) == 1 && EnemyDistanceAt(x, y) == 2)
                return false;
    return true;
}

// Decides unit by unit through a one-entry list: towed guns take up travel mode, other units leave
// it unless the first step needs it, and rail units take up rail mode.
bool GameAiMove::AiPrepareStackForCombatMove(const int* positions, int count, int x, int y, Pair first)
{
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const Unit* unit = StackPosition(x, y, positions[i]);
        if (!unit || !unit->type || unit->HasStatus(StatusRailMode)) continue;
        const int one[1] = {positions[i]};
        const bool towed = unit->type->IsTowedGun();
        if (unit->HasStatus(StatusTravelMode)) {
            // Leaving travel mode only to take it up again for the first step
            // would spend the points that step needs, a river crossing all of them.
            const bool neededFirst = map.IsOnMap(first.x, first.y) && NeedsTravelModeForStep(*unit, Pair{x, y}, first);
            // The call stands left of the || so that it still runs when an earlier unit has
            // already set changed.
            if (!towed && !neededFirst && AiMayToggleTravel(*unit)) changed = ChangeTravelMode(x, y, one, 1) || changed;
            continue;
        }
        const bool rail = unit->type->mobility == MobilityRL;
        if (towed && ChangeTravelMode(x, y, one, 1)) {
            changed = true;
            continue;
        }
        if (rail) changed = ChangeRailMode(x, y, one, 1) || changed;
    }
    return changed;
}

// Helicopters with a nonzero target category keep their travel mode. Only the places that leave
// the mode ask this; AiModesForStep does not.
bool GameAiMove::AiMayToggleTravel(const Unit& unit) const
{
    return !(unit.type && unit.type->mobility == MobilityHEL && unit.type->TargetCategory() != 0);
}

// Travel mode is needed to cross a river without the amphibious flag, or where the unit's own move
// cost is 0, meaning no entry. Terrain or mobility outside the table gives false instead of a read
// past its end.
bool GameAiMove::NeedsTravelModeForStep(const Unit& unit, Pair p, Pair n) const
{
    if (!unit.type) return false;
    if (IsRiverHexside(p.x, p.y, n.x, n.y) && !unit.type->HasFlag(OobFlagAmphibious)) return true;
    const int terrain = HexTerrain(n.x, n.y);
    const int m = unit.type->mobility;
    return m != MobilityRL && terrain >= 0 && terrain < ParameterData::TerrainTypes && m >= 0 &&
           m < ParameterData::Mobilities && parameters.moveCost[terrain][m] == 0;
}

// Only takes up travel mode, never leaves it; units stay in it until AiModesAfterMove.
bool GameAiMove::AiModesForStep(const int* positions, int count, Pair p, Pair n)
{
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const Unit* unit = StackPosition(p.x, p.y, positions[i]);
        if (!unit || !unit->type || unit->HasStatus(StatusTravelMode)) continue;
        const int one[1] = {positions[i]};
        if (NeedsTravelModeForStep(*unit, p, n)) changed = ChangeTravelMode(p.x, p.y, one, 1) || changed;
    }
    return changed;
}

bool GameAiMove::AiStepAllowed(const int* positions, int count, Pair p, Pair n, bool supply)
{
    const std::int32_t dn = EnemyDistanceAt(n.x, n.y);
    const std::int32_t dp = EnemyDistanceAt(p.x, p.y);
    const int sight = VisibilityRange();
    // A supply unit does not step into sight of the enemy.
    if (supply && dn <= sight && dp > sight) return false;
    // These limits apply on first coming next to the enemy; a stack already at distance 1 is
    // exempt.
    if (dn == 1 && InEnemyZoc(n.x, n.y, turnState.sideToMove) && dp != 1)
        for (int i = 0; i < count; ++i) {
            const Unit* unit = StackPosition(p.x, p.y, positions[i]);
            if (!unit || !unit->type) continue;
            const int c = unit->type->unitClass;
            if ((c == ClassAT || c == ClassHAA) && unit->HasStatus(StatusTravelMode)) return false;
            if (c == ClassGM && unit->type->hardRange == 2) {
                const int terrain = HexTerrain(n.x, n.y);
                const std::int32_t height =
                    terrain >= 0 && terrain < ParameterData::TerrainTypes ? parameters.terrainHeight[terrain] : 0;
                // Ground of height 0, which includes unknown terrain, is refused unless sight is 1
                // or less.
                if (height == 0 && sight > 1) return false;
                if (unit->HasStatus(StatusDisrupted)) return false;
            }
        }
    if (HexHolder(p.x, p.y) != HexHolder(n.x, n.y) && objectives.At(n.x, n.y).value == 0)
        for (int i = 0; i < count; ++i) {
            const Unit* unit = StackPosition(p.x, p.y, positions[i]);
            if (!unit || !UsesVehicleMovement(*unit)) continue;
            const std::int64_t used = static_cast<std::int64_t>(unit->usedMovement) + FireCost(*unit);
            // With 6 points used, a fire cost of 2 and an allowance of 8, the sum is not below 8,
            // so the status test decides whether the draw below is made.
            if (used < MovementAllowance(*unit) || !unit->HasStatus(StatusDisrupted | StatusOutOfSupply | StatusLowFuel))
                continue;
            // A worn-out vehicle crosses into other ground one time in four.
            return NextRandom() < 0.25;
        }
    return true;
}

void GameAiMove::AiModesAfterMove(int x, int y, const int* positions, int count)
{
    const std::int32_t d = EnemyDistanceAt(x, y);
    for (int i = 0; i < count; ++i) {
        const Unit* unit = StackPosition(x, y, positions[i]);
        if (!unit || !unit->type) continue;
        const int one[1] = {positions[i]};
        const int c = unit->type->unitClass;
        // Anti-tank and HAA classes leave travel mode one hex earlier than the rest, since
        // AiStepAllowed bars them from stepping next to the enemy in it.
        if (unit->HasStatus(StatusTravelMode) && AiMayToggleTravel(*unit) &&
            (d <= 1 || (d <= 2 && (c == ClassAT || c == ClassHAA))))
            ChangeTravelMode(x, y, one, 1);
        // Looked up again so the rail test sees the unit as it is after a possible mode change.
        unit = StackPosition(x, y, positions[i]);
        if (unit && unit->HasStatus(StatusRailMode) && d <= aiSettings.Value(AiSettings::RailDistance))
            ChangeRailMode(x, y, one, 1);
    }
}

// The chance rises evenly between the two bounds. With bounds 2 and 6 and the enemy at 3, the draw
// times 4 must fall below 1, one time in four. At or outside the bounds nothing is drawn, so equal
// bounds do no harm.
bool GameAiMove::DigInChance(int x, int y) const
{
    const std::int64_t d = EnemyDistanceAt(x, y);
    const std::int64_t lo = aiSettings.Value(AiSettings::DigInBandLow);
    const std::int64_t hi = aiSettings.Value(AiSettings::DigInBandHigh);
    if (d <= lo) return false;
    if (d >= hi) return true;
    return NextRandom() * static_cast<double>(hi - lo) < static_cast<double>(d - lo);
}

// Makes at most one change per call, for the single unit in positions[0]: rail mode first, then
// travel mode, then digging. Each failed change falls through to the next test.
bool GameAiMove::AiModeDecision(int* positions, int x, int y, PairList& path, bool digIn)
{
    MarkAiHandled(positions, 1, x, y);
    const Unit* unit = StackPosition(x, y, positions[0]);
    if (!unit) return false;
    const auto standing = [&](bool digging) {
        if (digging) {
            ReportDiggingIn(positions, 1, x, y);
        } else {
            MoveStartText(positions, 1, x, y);
            MoveEndText(x, y);
        }
        // The change happens where the unit stands, whatever an earlier try planned.
        path.Clear();
        path.Append(Pair{x, y});
        return true;
    };
    if (unit->HasStatus(StatusRailMode) && ChangeRailMode(x, y, positions, 1)) return standing(false);
    unit = StackPosition(x, y, positions[0]);
    if (unit && unit->HasStatus(StatusTravelMode) && AiMayToggleTravel(*unit) && ChangeTravelMode(x, y, positions, 1))
        return standing(false);
    unit = StackPosition(x, y, positions[0]);
    if (!unit) return false;
    const bool digging = unit->HasStatus(StatusDiggingIn);
    // A unit already digging skips this even when digIn is set, and may be told to stop below.
    if (digIn && !digging && !unit->HasStatus(StatusFixed)) {
        if (DigInChance(x, y) && ToggleDiggingIn(x, y, positions, 1)) return standing(true);
        return false;
    }
    if (!digging) return false;
    // Digging ends only once the enemy is within DigInStopDistance; ToggleDiggingIn flips the
    // state, so the digging flag must be known here.
    if (EnemyDistanceAt(x, y) > aiSettings.Value(AiSettings::DigInStopDistance)) return false;
    return ToggleDiggingIn(x, y, positions, 1) && standing(true);
}

bool GameAiMove::AiRetreat(int x, int y, int* positions, int count, std::int64_t limit, PairList& path)
{
    IntList mobilities;
    AddUnitMobilities(x, y, positions, count, mobilities);
    Pair h{x, y};
    // Each step found lies strictly farther from the enemy, so the loop cannot circle. With limit
    // 4 and a start at 2, it stops after the steps to 3 and 4, or earlier if no hex is left.
    while (EnemyDistanceAt(h.x, h.y) < limit) {
        Pair n = RetreatTowardHq(h, mobilities);
        if (!IsHex(n)) n = RetreatStep(h, mobilities);
        if (!IsHex(n)) break;
        h = n;
    }
    if (h == Pair{x, y}) return false;
    // Only the end hex is handed over; AiMoveStack finds its own route there, and a retreat short
    // of the limit is still tried.
    return AiMoveStack(x, y, h.x, h.y, positions, count, path);
}

Pair GameAiMove::RetreatNeighbour(Pair h, const IntList& mobilities, bool towardHq)
{
    const Pair hq = currentOrder ? Pair{currentOrder->hqX, currentOrder->hqY} : Pair{-1, -1};
    // Without an order, with a headquarters off the map, or when already on it, there is no
    // direction to keep, and AiRetreat turns to RetreatStep.
    if (towardHq && (!map.IsOnMap(hq.x, hq.y) || hq == h)) return Pair{-1, -1};
    const int q = towardHq ? HexDistance(hq.x, hq.y, h.x, h.y) : 0;
    const std::int32_t here = EnemyDistanceAt(h.x, h.y);
    RandomPicker picker;
    Pair choice{-1, -1};
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
        if (!map.NeighborHex(d, h.x, h.y, n) || EnemyDistanceAt(n.x, n.y) <= here) continue;
        // An equal distance is accepted: from 5 hexes off the headquarters, a neighbour at 5
        // passes and one at 6 does not.
        if (towardHq && HexDistance(hq.x, hq.y, n.x, n.y) > q) continue;
        // The picker is asked last, so hexes the units cannot enter take no part in the draw; the
        // last hex it takes is the choice.
        if (CanMobilitiesEnter(n, mobilities) && picker.Take()) choice = n;
    }
    return choice;
}

Pair GameAiMove::RetreatTowardHq(Pair h, const IntList& mobilities) { return RetreatNeighbour(h, mobilities, true); }

Pair GameAiMove::RetreatStep(Pair h, const IntList& mobilities) { return RetreatNeighbour(h, mobilities, false); }
