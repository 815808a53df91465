// The decisions of the order's units other than line units: indirect fire,
// anti-tank and anti-aircraft, guided-missile helicopters, reconnaissance,
// HQ, bridge and ditch engineers, mine clearing and rail damage.

#include <cstdint>
#include <limits>

#include "ai/GameAiMove.h"
#include "model/Random.h"
#include "model/Sides.h"

namespace {

// Tests the results of the hex searches below, where -1 stands for nothing found.
bool IsHex(Pair h) { return h.x != -1 && h.y != -1; }

}  // namespace

// Without an order the result is -1, -1. Callers test it with IsOnMap before they read the map
// there, or leave that test to MoveUnitTo.
Pair GameAiMove::Objective() const
{
    return currentOrder ? Pair{currentOrder->objectiveX, currentOrder->objectiveY} : Pair{-1, -1};
}

// Moves the one unit at positions[0]. A target off the map is refused here, which lets callers
// pass an objective they have not tested. count is local, so a change to it does not reach the
// caller.
bool GameAiMove::MoveUnitTo(int* positions, int x, int y, Pair to, PairList& path)
{
    if (!map.IsOnMap(to.x, to.y)) return false;
    int count = 1;
    return AiMoveStack(x, y, to.x, to.y, positions, count, path);
}

// The unit heads for an exit objective only while the enemy is beyond EngagementReach. With the
// enemy nearer, or when that move fails, the beach and mode decisions follow.
bool GameAiMove::AiAdvanceFireUnit(int* positions, int x, int y, PairList& path)
{
    const Pair o = Objective();
    if (map.IsOnMap(o.x, o.y) && IsExitHexFor(o.x, o.y, -1) &&
        EnemyDistanceAt(x, y) > aiSettings.Value(AiSettings::EngagementReach) && MoveUnitTo(positions, x, y, o, path))
        return true;
    return AiBeachOrModes(positions, x, y, path);
}

// The decisions are tried in a fixed order and the first that acts ends the turn of the unit; one
// that fails hands over to the next. An objective that is an exit hex comes before all special
// tasks.
bool GameAiMove::AiAdvanceSupportUnit(int* positions, int x, int y, PairList& path)
{
    const Unit* unit = StackPosition(x, y, positions[0]);
    if (!unit || !unit->type) return false;
    const OobUnit& type = *unit->type;
    const Pair o = Objective();
    if (map.IsOnMap(o.x, o.y) && IsExitHexFor(o.x, o.y, -1) && MoveUnitTo(positions, x, y, o, path)) return true;
    if (type.HasFlag(OobFlagBridgeEngineer) && AiBridgeEngineerMove(positions, x, y, path)) return true;
    if (type.unitClass == ClassREC && AiReconMove(positions, x, y, path)) return true;
    if (type.unitClass == ClassHQ && AiHqMove(positions, x, y, path)) return true;
    if (type.unitClass == ClassENG && AiDitchEngineer(positions, x, y, path)) return true;
    // The unit is looked up again, because the tries above may have changed the stack and left the
    // earlier pointer stale.
    unit = StackPosition(x, y, positions[0]);
    if (unit && CanWorkMines(*unit) &&
        (AiClearMinesNearby(positions, x, y, path) || AiDamageRail(positions, x, y, path)))
        return true;
    if (type.unitClass == ClassAT || type.unitClass == ClassHAA) {
        // A unit that fires farther than one hex goes for the objective first, and looks for an
        // anti-tank position only if that move fails.
        if (type.MaxFireRange() > 1 && MoveUnitTo(positions, x, y, o, path)) return true;
        if (AiAntiTankPosition(positions, x, y, path)) return true;
    }
    if (type.mobility == MobilityHEL && type.unitClass == ClassGM && AiHuntArmour(positions, x, y, path)) return true;
    return AiBeachOrModes(positions, x, y, path);
}

// Differs from AiAdvanceSupportUnit in that the exit move and the advance of long-range anti-tank
// units are missing. A bridge engineer first looks to the objective, and ditches are worked on
// only when objectivePosture is set.
bool GameAiMove::AiHoldSupportUnit(int* positions, int x, int y, PairList& path)
{
    const Unit* unit = StackPosition(x, y, positions[0]);
    if (!unit || !unit->type) return false;
    const OobUnit& type = *unit->type;
    if (type.HasFlag(OobFlagBridgeEngineer) &&
        (AiBridgeEngineerAtObjective(positions, x, y, path) || AiBridgeEngineerMove(positions, x, y, path)))
        return true;
    if (type.unitClass == ClassREC && AiReconMove(positions, x, y, path)) return true;
    if (type.unitClass == ClassHQ && AiHqMove(positions, x, y, path)) return true;
    if (type.unitClass == ClassENG && objectivePosture && AiDitchEngineer(positions, x, y, path)) return true;
    // Mine clearing is not sought while holding.
    unit = StackPosition(x, y, positions[0]);
    if (unit && CanWorkMines(*unit) && AiDamageRail(positions, x, y, path)) return true;
    if ((type.unitClass == ClassAT || type.unitClass == ClassHAA) && AiAntiTankPosition(positions, x, y, path))
        return true;
    if (type.mobility == MobilityHEL && type.unitClass == ClassGM && AiHuntArmour(positions, x, y, path)) return true;
    return AiBeachOrModes(positions, x, y, path);
}

bool GameAiMove::AiBeachOrModes(int* positions, int x, int y, PairList& path)
{
    if (AiBeachMove(positions, x, y, path)) return true;
    // A unit still waiting to leave the beach does nothing, so that the mode decision does not
    // take it out of travel mode.
    if (IsBeachWait(positions, x, y)) return false;
    return AiModeDecision(positions, x, y, path, false);
}

// Leaves a beach hex for the objective unless the enemy is less than 2 hexes away. A unit that
// clears mines stays where there are mines or obstacles to work on.
bool GameAiMove::AiBeachMove(int* positions, int x, int y, PairList& path)
{
    if (HexTerrain(x, y) != TerrainBeach || EnemyDistanceAt(x, y) < 2) return false;
    const Unit* unit = StackPosition(x, y, positions[0]);
    if (unit && unit->type && unit->type->HasFlag(OobFlagMineClear) && TestHexFlag(x, y, HexMinesOrObstacles))
        return false;
    return MoveUnitTo(positions, x, y, Objective(), path);
}

bool GameAiMove::IsBeachWait(int* positions, int x, int y)
{
    const Unit* unit = StackPosition(x, y, positions[0]);
    return unit && HexTerrain(x, y) == TerrainBeach && unit->HasStatus(StatusTravelMode) && EnemyDistanceAt(x, y) > 1;
}

// ---- Anti-tank, anti-aircraft and guided missiles ----

bool GameAiMove::HexHasTrackedUnit(int x, int y) const
{
    for (const Unit& unit : HexStackCell(x, y))
        if (unit.type && unit.type->mobility == MobilityTRK) return true;
    return false;
}

bool GameAiMove::HexHasAntiTankUnit(int x, int y) const
{
    for (const Unit& unit : HexStackCell(x, y))
        if (unit.type && unit.type->unitClass == ClassAT) return true;
    return false;
}

// The hex must be held by the own side, contain a unit of the order's formation and no tracked
// unit, and touch an enemy-held hex with a tracked unit.
bool GameAiMove::IsAntiTankHex(Pair h, Pair u) const
{
    const int s = turnState.sideToMove;
    if (HexHolder(h.x, h.y) != s || !currentOrder || !currentOrder->formation) return false;
    const OobOrganization* f = currentOrder->formation->AsOrganization();
    if (!f || !HexHasUnitOf(h.x, h.y, f) || HexHasTrackedUnit(h.x, h.y)) return false;
    // The unit's own hex u is exempt, since the unit itself would otherwise rule it out.
    if (h != u && HexHasAntiTankUnit(h.x, h.y)) return false;
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (map.NeighborHex(d, h.x, h.y, n) && HexHolder(n.x, n.y) == OtherSide(s) && HexHasTrackedUnit(n.x, n.y))
            return true;
    return false;
}

bool GameAiMove::AiAntiTankPosition(int* positions, int x, int y, PairList& path)
{
    // In fortifications, or with the enemy within 2 hexes, the unit keeps its place and only its
    // mode is decided.
    if (TestHexFlag(x, y, HexFortifications) || EnemyDistanceAt(x, y) <= 2)
        return AiModeDecision(positions, x, y, path, false);
    if (!currentOrder || currentOrder->area.IsEmpty()) return false;
    const HexRect& a = currentOrder->area;
    // Only hexes up to 8 away can win. Of several at the same distance the first by columns is
    // kept.
    int best = 9;
    Pair choice{-1, -1};
    for (int hx = a.minX; hx <= a.maxX; ++hx)
        for (int hy = a.minY; hy <= a.maxY; ++hy) {
            if (!map.IsOnMap(hx, hy)) continue;
            const int d = HexDistance(x, y, hx, hy);
            // The distance is tested first, so the costlier look at stacks and neighbours is made
            // only for hexes that could win.
            if (d < best && IsAntiTankHex(Pair{hx, hy}, Pair{x, y})) {
                best = d;
                choice = Pair{hx, hy};
            }
        }
    return IsHex(choice) && MoveUnitTo(positions, x, y, choice, path);
}

// Sends the unit to the nearest enemy-held hex with a tracked unit, at most 24 hexes away. The
// corners of the box can lie farther off than that, so the distance is checked for each hex as
// well.
bool GameAiMove::AiHuntArmour(int* positions, int x, int y, PairList& path)
{
    const int o = OtherSide(turnState.sideToMove);
    int x0, x1, y0, y1;
    map.HexBoxAround(x, y, 24, x0, x1, y0, y1);
    int best = 25;
    Pair choice{-1, -1};
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy) {
            const int d = HexDistance(x, y, hx, hy);
            if (d < best && HexHolder(hx, hy) == o && HexHasTrackedUnit(hx, hy)) {
                best = d;
                choice = Pair{hx, hy};
            }
        }
    return IsHex(choice) && MoveUnitTo(positions, x, y, choice, path);
}

// ---- Reconnaissance and HQ ----

bool GameAiMove::AiReconMove(int* positions, int x, int y, PairList& path)
{
    const Pair o = Objective();
    if (!map.IsOnMap(o.x, o.y)) return false;
    const int holder = HexHolder(o.x, o.y);
    // An objective that nobody holds is taken at once; one held by the enemy is left to other
    // units.
    if (holder == -1) return MoveUnitTo(positions, x, y, o, path);
    if (holder != turnState.sideToMove) return false;
    // A unit alone on the objective stays, because leaving would empty the hex.
    if (Pair{x, y} == o && HexStackCell(o.x, o.y).Count() < 2) return false;
    if (EnemyDistanceAt(x, y) >= aiSettings.Value(AiSettings::EngagementReach)) return false;
    // An objective that no seen enemy reaches gives no finite limit.
    const std::int64_t from = EnemyDistanceAt(o.x, o.y);
    // The fall-back is measured from the objective: with the enemy 3 hexes from it and a
    // FallBackDistance of 4, the limit is 7. Unreached is passed on as it is, since adding to it
    // would turn it into a meaningless distance.
    const std::int64_t limit = from == Unreached ? Unreached : from + aiSettings.Value(AiSettings::FallBackDistance);
    return AiRetreat(x, y, positions, 1, limit, path);
}

// Once spotted, the HQ first tries to hide, then, if alone in its hex, to join other units, and
// retreats only when the enemy is nearer than FallBackDistance.
bool GameAiMove::AiHqMove(int* positions, int x, int y, PairList& path)
{
    // An HQ the enemy has not found stays hidden.
    if (HexSpotState(x, y) == 0) return false;
    if (AiHqHide(positions, x, y, path)) return true;
    if (HexStackCell(x, y).Count() == 1 && AiHqJoin(positions, x, y, path)) return true;
    if (EnemyDistanceAt(x, y) >= aiSettings.Value(AiSettings::FallBackDistance)) return false;
    return AiRetreat(x, y, positions, 1, aiSettings.Value(AiSettings::FallBackDistance), path);
}

bool GameAiMove::AiHqHide(int* positions, int x, int y, PairList& path)
{
    const int o = OtherSide(turnState.sideToMove);
    const std::int32_t here = EnemyDistanceAt(x, y);
    // o is used as an index into spotState below, so a value that is no side must be turned away
    // first.
    if (!IsSide(o)) return false;
    // The new hex is at most 3 away, no nearer to the enemy than the present one, out of the other
    // side's sight and free of mines.
    const Pair choice = RandomHexAround(x, y, 3, [&](int hx, int hy) {
        return HexDistance(x, y, hx, hy) < 4 && EnemyDistanceAt(hx, hy) >= here && spotState[o].At(hx, hy) == 0 &&
               !CanSideSeeHex(hx, hy, o) && !TestHexFlag(hx, hy, HexAnyMines);
    });
    return IsHex(choice) && MoveUnitTo(positions, x, y, choice, path);
}

bool GameAiMove::AiHqJoin(int* positions, int x, int y, PairList& path)
{
    const OobOrganization* f = OrderFormation();
    if (!f) return false;
    const std::int32_t here = EnemyDistanceAt(x, y);
    const Pair choice = RandomHexAround(x, y, 3, [&](int hx, int hy) {
        // The present hex is excluded, since an HQ of the same formation would otherwise find
        // itself there.
        return Pair{hx, hy} != Pair{x, y} && HexDistance(x, y, hx, hy) < 4 && EnemyDistanceAt(hx, hy) >= here &&
               HexHasUnitOf(hx, hy, f) && !TestHexFlag(hx, hy, HexAnyMines);
    });
    return IsHex(choice) && MoveUnitTo(positions, x, y, choice, path);
}

// ---- Bridge engineers ----

bool GameAiMove::AiBridgeEngineerAtObjective(int* positions, int x, int y, PairList& path)
{
    const Pair o = Objective();
    if (!map.IsOnMap(o.x, o.y) || !HexNeedsBridge(o.x, o.y)) return false;
    // Away from the objective, the engineer goes there only if the own side holds the hex and its
    // spot state is not 1. Work on a bridge begins only on the objective itself.
    if (Pair{x, y} != o) {
        if (HexHolder(o.x, o.y) == turnState.sideToMove && HexSpotState(o.x, o.y) != 1)
            return MoveUnitTo(positions, x, y, o, path);
        return false;
    }
    const Unit* unit = StackPosition(x, y, positions[0]);
    // A unit that has a bridge, or is already working on one, is not given a second task.
    if (!unit || unit->HasStatus(StatusBridgeOps | StatusHasBridge)) return false;
    return AiBridgeWork(positions, x, y, path);
}

bool GameAiMove::AiBridgeEngineerMove(int* positions, int x, int y, PairList& path)
{
    // Applies only to scenario orders, and only where the present hex needs a bridge.
    if (!currentOrder || (currentOrder->flags & AiOrderFromScenarioHex) == 0 || !HexNeedsBridge(x, y)) return false;
    const Pair o = Objective();
    // Moving on to the objective is preferred; bridge work here follows if that move fails or the
    // unit is already there.
    if (Pair{x, y} != o && MoveUnitTo(positions, x, y, o, path)) return true;
    const Unit* unit = StackPosition(x, y, positions[0]);
    if (!unit || unit->HasStatus(StatusBridgeOps | StatusHasBridge)) return false;
    return AiBridgeWork(positions, x, y, path);
}

// True when a unit in p has or is preparing a bridge that points at q. The direction matters, so
// callers ask for both ends of a hexside.
bool GameAiMove::OwnBridgeUnitFacing(Pair p, Pair q) const
{
    if (!map.IsOnMap(p.x, p.y) || HexHolder(p.x, p.y) != turnState.sideToMove) return false;
    const Direction d = DirectionTo(p.x, p.y, q.x, q.y);
    for (const Unit& unit : HexStackCell(p.x, p.y))
        if (unit.HasStatus(StatusBridgeOps | StatusHasBridge) && unit.facing == d) return true;
    return false;
}

// Looks at the hexsides from a to b and to the two hexes flanking b, in both directions. a and b
// must be neighbours for the flanking hexes to make sense.
bool GameAiMove::NearBridgeWork(Pair a, Pair b) const
{
    const Direction d = DirectionTo(a.x, a.y, b.x, b.y);
    Pair m[3] = {b, {-1, -1}, {-1, -1}};
    Pair n;
    if (map.NeighborHex(d.ClockwiseDirection(), a.x, a.y, n)) m[1] = n;
    if (map.NeighborHex(d.CounterClockwiseDirection(), a.x, a.y, n)) m[2] = n;
    for (const Pair& h : m)
        if (map.IsOnMap(h.x, h.y) && (OwnBridgeUnitFacing(h, a) || OwnBridgeUnitFacing(a, h))) return true;
    return false;
}

// Seen from either end the flanking hexes are the same two, but the first call checks the hexsides
// between them and a, the second those between them and b. The result therefore covers the
// crossing and those next to it.
bool GameAiMove::BridgeWorkNear(Pair a, Pair b) const { return NearBridgeWork(a, b) || NearBridgeWork(b, a); }

bool GameAiMove::AiBridgeWork(int* positions, int x, int y, PairList& path)
{
    // One picker serves the three passes, each looser than the one before.
    RandomPicker picker;
    Direction choice(Direction::None);
    Pair n;
    for (int pass = 1; pass <= 3 && !choice.IsValidDirection(); ++pass)
        for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
            // These tests hold in all three passes: the hexside must need a bridge and have no own
            // bridge work beside it.
            if (!map.NeighborHex(d, x, y, n) || !NeedsBridge(x, y, n.x, n.y) || BridgeWorkNear(Pair{x, y}, n)) continue;
            // The first pass rejects both blocked and mined hexes, the second only mined ones, and
            // the third neither. A later pass runs only while no direction has been chosen.
            if (pass == 1 && IsBlockedForAi(n.x, n.y)) continue;
            if (pass <= 2 && TestHexFlag(n.x, n.y, HexAnyMines)) continue;
            if (picker.Take()) choice = d;
        }
    if (!choice.IsValidDirection() || !BridgeOperations(x, y, positions, 1, choice)) return false;
    path.Append(Pair{x, y});
    ReportBridgeOperations(positions, 1, x, y);
    // The reactions come after the report, and their result does not matter here, because the
    // bridge work has already been done.
    CheckAiActionReactions(positions, 1, Pair{x, y});
    return true;
}

// ---- Ditches, mines and rail ----

bool GameAiMove::AiDitchEngineer(int* positions, int x, int y, PairList& path)
{
    const Pair o = Objective();
    // The map test must come first, as the ditches are read by the objective's coordinates.
    if (!map.IsOnMap(o.x, o.y) || antiTankDitches.At(o.x, o.y).DirectionSetEmpty()) return false;
    if (Pair{x, y} != o) {
        if (HexHolder(o.x, o.y) == turnState.sideToMove) return MoveUnitTo(positions, x, y, o, path);
        return false;
    }
    return AiDamageDitchBridge(positions, x, y, path);
}

// Draws one direction that has a ditch and no bridge damage yet, then attempts the damage there.
// If every ditch side is already damaged, nothing happens and path is left alone.
bool GameAiMove::AiDamageDitchBridge(int* positions, int x, int y, PairList& path)
{
    RandomPicker picker;
    Direction choice(Direction::None);
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (map.NeighborHex(d, x, y, n) && antiTankDitches.At(x, y).HasDirection(d) &&
            !bridgeDamage.At(x, y).HasDirection(d) && picker.Take())
            choice = d;
    if (!choice.IsValidDirection()) return false;
    const int one[1] = {positions[0]};
    bool deceived = false;
    // There are three outcomes. A success is reported as an action, a failure due to deception is
    // also an action but with its own text, and any other failure returns false so that the caller
    // can try something else.
    if (AttemptBridgeDamage(x, y, one, 1, choice, deceived)) {
        path.Clear();
        path.Append(Pair{x, y});
        facing = choice;
        ReportDamageAttempt(positions, 1, x, y);
        return true;
    }
    if (!deceived) return false;
    path.Clear();
    path.Append(Pair{x, y});
    AiActionText("Damage attempt failed due to Deception", positions, 1, x, y);
    return true;
}

// A hex held by the own side qualifies even next to the enemy. One that nobody holds must have the
// enemy more than 1 hex away or be a beach, and one held by the enemy never qualifies. A mine
// engineer already there also rules the hex out.
bool GameAiMove::IsMineWorkHex(int x, int y) const
{
    if (!TestHexFlag(x, y, HexMinesOrObstacles) || HexHasMineEngineer(x, y)) return false;
    const int holder = HexHolder(x, y);
    if (holder == OtherSide(turnState.sideToMove)) return false;
    return holder == turnState.sideToMove || EnemyDistanceAt(x, y) > 1 || HexTerrain(x, y) == TerrainBeach;
}

bool GameAiMove::AiClearMinesNearby(int* positions, int x, int y, PairList& path)
{
    // A unit that already stands among mines or obstacles does not go looking for others.
    if (TestHexFlag(x, y, HexMinesOrObstacles)) return false;
    const Pair choice = RandomHexAround(x, y, 5, [&](int hx, int hy) { return IsMineWorkHex(hx, hy); });
    return IsHex(choice) && MoveUnitTo(positions, x, y, choice, path);
}

bool GameAiMove::AiDamageRail(int* positions, int x, int y, PairList& path)
{
    const int s = turnState.sideToMove;
    // Rail is damaged only when the own side has no rail capacity and the other side has some, so
    // the own side has no rail movement to lose. The IsSide test guards the table lookups that
    // follow it.
    if (!IsSide(s) || parameters.railCapacity[s] != 0 || parameters.railCapacity[OtherSide(s)] == 0) return false;
    // Nothing is added to path until the damage has succeeded, so after a refusal the caller can
    // go on with an unchanged path.
    if (!DamageRail(x, y, positions, 1)) return false;
    path.Append(Pair{x, y});
    ReportRailDamage(positions, 1, x, y);
    CheckAiActionReactions(positions, 1, Pair{x, y});
    return true;
}
