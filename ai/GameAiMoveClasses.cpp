// The unit-class phases of the current order: its units are brought toward
// the order's target one per action, class by class, along routes with the
// computer opponent's stop rules; and the move texts.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "ai/GameAiMove.h"
#include "model/HexMap.h"
#include "model/Random.h"
#include "model/Sides.h"

namespace {

// A pair with -1 in either coordinate stands for no hex, the value a bridgehead choice starts
// from.
bool IsHex(Pair h) { return h.x != -1 && h.y != -1; }

}  // namespace

// Each call ends with at most one action. classPhase keeps its value between calls, so after a
// true result the next call goes on in the same class phase, and once it reaches 5 the answer
// stays false until it is set back. positions needs room for one entry. count comes back as 0 when
// the unit left the map at an exit hex.
bool GameAiMove::AiRunOrderClassPhases(PairList& path, int* positions, int& count)
{
    // An order read from a file may aim at no hex of this map.
    if (!currentOrder || !map.IsOnMap(currentOrder->objectiveX, currentOrder->objectiveY)) return false;
    if (classPhase >= 5) return false;
    const Pair o{currentOrder->objectiveX, currentOrder->objectiveY};
    // Nothing changes between a search that finds nobody and the search of
    // the next class phase: the first search answers for both.
    PhaseFind later[5];
    bool haveLater = false;
    for (;;) {
        Pair u;
        int p = 0;
        const bool found = haveLater ? later[classPhase].found : FindNearestOrderUnit(u, p, later);
        if (!found) {
            haveLater = true;
            if (++classPhase >= 5) return false;
            continue;
        }
        // From here on the unit is moved or marked, and either can change who is found next. The
        // notes are therefore dropped, and the next round searches afresh.
        if (haveLater) {
            u = later[classPhase].hex;
            p = later[classPhase].position;
            haveLater = false;
        }
        const std::int32_t level = currentOrder->formation ? currentOrder->formation->level : LevelD;
        // For the levels from LevelAG to LevelK the target is chosen anew for each unit. Below or
        // above them moveTarget carries over from the unit before, until a unit stands no farther
        // from the objective than that target does. With the unit 4 hexes and the target 6 hexes
        // from the objective, the target becomes the objective itself.
        if (level >= LevelAG && level <= LevelK)
            moveTarget = IsExitHexFor(o.x, o.y, -1) ? o : AiTargetTowardEnemy(u.x, u.y);
        else if (HexDistance(u.x, u.y, o.x, o.y) <= HexDistance(moveTarget.x, moveTarget.y, o.x, o.y))
            moveTarget = o;
        int moved[1] = {p};
        // An objective that the own side already holds and that needs a bridge is replaced by a
        // hex beside it. Only moveTarget changes; o still names the objective.
        if (moveTarget == o && HexNeedsBridge(o.x, o.y) && HexHolder(o.x, o.y) == turnState.sideToMove)
            AiBridgeheadTarget(moveTarget, u.x, u.y, moved, 1);
        int n = 1;
        path.Clear();
        // moveTarget goes in as the goal and comes back as the hex reached, or near it, so the
        // next search looks for the unit nearest to that place. If a route was found but its first
        // step failed, moveTarget is left on the unit's own hex.
        if (AiMoveAlongRoute(u.x, u.y, moveTarget, moved, n, path)) {
            positions[0] = moved[0];
            count = n;
            if (const PairList::Node* last = path.Tail())
                if (map.IsOnMap(last->value.x, last->value.y)) RefreshAiOrderAtHex(last->value.x, last->value.y, *currentOrder);
            return true;
        }
        // The unit could not act. Without the mark the next search could return it again and the
        // loop would not come to an end.
        MarkAiHandled(moved, 1, u.x, u.y);
    }
}

bool GameAiMove::FindNearestOrderUnit(Pair& hex, int& position) const
{
    return FindNearestOrderUnit(hex, position, nullptr);
}

// Finds the unit of the current class phase that is nearest to moveTarget. Only a strictly smaller
// distance wins, so among equals the first hex walked and the first fitting unit in its stack are
// kept. hex and position are not written when the result is false.
bool GameAiMove::FindNearestOrderUnit(Pair& hex, int& position, PhaseFind* later) const
{
    if (later)
        for (int k = 0; k < 5; ++k) later[k] = PhaseFind{};
    if (!currentOrder || !currentOrder->formation) return false;
    const OobOrganization* formation = currentOrder->formation->AsOrganization();
    const HexRect& a = currentOrder->area;
    if (!formation || a.IsEmpty()) return false;
    // Serves as the distance of nothing found yet: a hex counts only when it is nearer than this.
    const std::int64_t none = static_cast<std::int64_t>(map.columns) + map.rows;
    std::int64_t best = none;
    std::int64_t laterBest[5] = {none, none, none, none, none};
    bool found = false;
    const Pair t = moveTarget;
    // The walk by columns over the hexes that may hold the formation's units:
    // the other hexes of the area give neither the unit nor a later note.
    const std::int32_t rows = unitStacks.rows;
    for (std::int32_t cell : OrderCommandStacks()) {
        // A cell number is column times rows plus row. With 50 rows, cell 107 is column 2, row 7.
        const int x = cell / rows, y = cell % rows;
        // Only a nearer unit can win, and a hex is no nearer than its column
        // or its row is.
        if (std::abs(static_cast<std::int64_t>(x) - t.x) >= best) continue;
        // This keeps the rows less than best away from the target. With best 4 and the target in
        // row 10, rows 7 to 13 pass.
        if (y < t.y - best + 1 || y >= t.y + best) continue;
        if (!map.IsOnMap(x, y) || HexStackCell(x, y).Empty()) continue;
        const std::int64_t d = HexDistance(x, y, t.x, t.y);
        if (d >= best) continue;
        // Positions count from 1 at the head of the stack, so p must also advance past units that
        // do not fit.
        int p = 1;
        for (const Unit& unit : HexStackCell(x, y)) {
            // The tests have no effects; the cheap ones go first.
            if (IsOrderUnitCandidate(unit, classPhase) && IsUnderCommandOf(formation, unit.type) &&
                IsOrderUnitEligible(unit, x, y)) {
                best = d;
                hex = Pair{x, y};
                position = p;
                found = true;
                break;
            }
            // The notes are used only when the whole walk finds nobody. Until a unit is found best
            // keeps its start value, so the skips above do not drop a near candidate of a later
            // phase.
            if (later && !found) NoteLaterPhase(unit, x, y, p, d, formation, laterBest, later);
            ++p;
        }
    }
    return found;
}

// The order's area is cut to the map before the index is asked: columns -3 to 12 on a map of 10
// columns become 0 to 9. Without an order or a formation the list is empty.
std::vector<std::int32_t> GameAiMove::OrderCommandStacks() const
{
    std::vector<std::int32_t> cells;
    if (!currentOrder || !currentOrder->formation) return cells;
    const HexRect& a = currentOrder->area;
    stackIndex.CommandStacks(currentOrder->formation->AsOrganization(), std::max(a.minX, 0),
                             std::min(a.maxX, map.columns - 1), std::max(a.minY, 0), std::min(a.maxY, map.rows - 1),
                             cells);
    return cells;
}

// Applies the tests of IsOrderUnitEligible with phase k in place of classPhase, and the same
// strict comparison of distances. The note thus names the unit that a new search in phase k would
// find, and a change to the tests in one place must be made in the other.
void GameAiMove::NoteLaterPhase(const Unit& unit, int x, int y, int p, std::int64_t d,
                                const OobOrganization* formation, std::int64_t* laterBest, PhaseFind* later) const
{
    for (int k = classPhase + 1; k < 5; ++k) {
        if (d >= laterBest[k] || !IsOrderUnitCandidate(unit, k) || !IsUnderCommandOf(formation, unit.type) ||
            IsUnitEngaged(unit, x, y) || IsNearFrontLine(x, y))
            continue;
        laterBest[k] = d;
        later[k] = PhaseFind{true, Pair{x, y}, p};
    }
}

// Adds the tests of place to those of the unit itself: a unit within reach of the enemy or close
// to the front line is left out of the class phases.
bool GameAiMove::IsOrderUnitEligible(const Unit& unit, int x, int y) const
{
    return IsOrderUnitCandidate(unit, classPhase) && !IsUnitEngaged(unit, x, y) && !IsNearFrontLine(x, y);
}

bool GameAiMove::IsOrderUnitCandidate(const Unit& unit, int phase) const
{
    if (!unit.type || unit.type->mobility == MobilityRL) return false;
    if (unit.HasStatus(StatusFixed | StatusRailMode | StatusBroken)) return false;
    // Either mark rules the unit out, which is how MarkAiHandled keeps a unit from being picked a
    // second time.
    if ((unit.phaseFlags & (PhaseAiMark1 | PhaseAiMark2)) != 0) return false;
    return IsUnitInClassPhase(unit.type, phase);
}

// Each class falls in exactly one phase from 0 to 4, and a class not listed goes to phase 2. A
// case added here must stay within that range, since the callers stop at 5. A null type belongs to
// no phase.
bool GameAiMove::IsUnitInClassPhase(const OobUnit* type, int phase)
{
    if (!type) return false;
    switch (type->unitClass) {
    case ClassREC: return phase == 0;
    case ClassINF: case ClassARM: case ClassPAR: case ClassCOM: return phase == 1;
    case ClassART: return phase == 3;
    case ClassHART: return phase == 4;
    default: return phase == 2;
    }
}

// A unit with indirect fire measures by its own softRange, the others by the EngagementReach
// setting. With softRange 8 and the enemy 7 hexes away such a unit is engaged. A broken unit never
// counts as engaged.
bool GameAiMove::IsUnitEngaged(const Unit& unit, int x, int y) const
{
    if (unit.HasStatus(StatusBroken) || !unit.type) return false;
    const std::int32_t reach =
        unit.type->HasFlag(OobFlagIndirectFire) ? unit.type->softRange : aiSettings.Value(AiSettings::EngagementReach);
    return EnemyDistanceAt(x, y) <= reach;
}

// The front line is taken as endless through its two points, not as the stretch between them, and
// the smaller of the vertical and the horizontal gap decides. For a front from 0,10 to 20,10 the
// hex 7,14 has a gap of 4 and is near, while 7,15 has 5 and is not.
bool GameAiMove::IsNearFrontLine(int x, int y) const
{
    if (!currentOrder) return false;
    const double x0 = currentOrder->front1X, y0 = currentOrder->front1Y;
    const double dx = static_cast<double>(currentOrder->front2X) - x0;
    const double dy = static_cast<double>(currentOrder->front2Y) - y0;
    double best = static_cast<double>(map.columns) + map.rows;
    // Each slope is worked out only when its divisor is not zero. If both points are the same,
    // neither gap is measured and best keeps its large start value.
    if (dx != 0.0) {
        const double a = std::fabs(std::trunc(y - ((x - x0) * (dy / dx) + y0)));
        if (a < best) best = a;
    }
    if (dy != 0.0) {
        const double b = std::fabs(std::trunc(x - ((y - y0) * (dx / dy) + x0)));
        if (b < best) best = b;
    }
    return best < 5.0;
}

// Gathers each mobility of the stack once, so that terrain is tested per mobility and not per
// unit. Positions that name no unit are passed over.
void GameAiMove::AddUnitMobilities(int x, int y, const int* positions, int count, IntList& mobilities)
{
    for (int i = 0; i < count; ++i) {
        const Unit* unit = StackPosition(x, y, positions[i]);
        if (!unit || !unit->type) continue;
        bool known = false;
        for (std::int32_t m : mobilities) known = known || m == unit->type->mobility;
        if (!known) mobilities.Append(unit->type->mobility);
    }
}

// A move cost of 0 closes the terrain to that mobility, and one closed mobility is enough to
// refuse the hex. Values outside the table refuse too, before it is read. An empty list is
// accepted everywhere.
bool GameAiMove::CanMobilitiesEnter(Pair n, const IntList& mobilities) const
{
    const int terrain = HexTerrain(n.x, n.y);
    for (std::int32_t m : mobilities) {
        if (terrain < 0 || terrain >= ParameterData::TerrainTypes || m < 0 || m >= ParameterData::Mobilities) return false;
        if (parameters.moveCost[terrain][m] == 0) return false;
    }
    return true;
}

bool GameAiMove::IsBridgeheadHex(Pair t, Pair n, const IntList& mobilities) const
{
    if (IsRiverHexside(t.x, t.y, n.x, n.y) || TestHexFlag(n.x, n.y, HexAnyMines)) return false;
    return CanMobilitiesEnter(n, mobilities);
}

// Draws one of the neighbours of target that the whole stack can enter without a river hexside or
// mines in between. Take is asked last, so unsuitable neighbours do not join the draw. If none is
// suitable, target stays as it was.
void GameAiMove::AiBridgeheadTarget(Pair& target, int x, int y, const int* positions, int count)
{
    if (!map.IsOnMap(target.x, target.y)) return;
    IntList mobilities;
    AddUnitMobilities(x, y, positions, count, mobilities);
    RandomPicker picker;
    Pair choice{-1, -1};
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (map.NeighborHex(d, target.x, target.y, n) && IsBridgeheadHex(target, n, mobilities) && picker.Take())
            choice = n;
    if (IsHex(choice)) target = choice;
}

// ---- The move along a route ----

bool GameAiMove::FindAiRoute(int x, int y, Pair target, const int* positions, int count, PairList& path)
{
    const bool avoid = orderState != 1;
    const bool scenario = currentOrder && (currentOrder->flags & AiOrderFromScenarioHex) != 0;
    path.Clear();
    if (!map.IsOnMap(target.x, target.y)) return false;
    // The route to the target itself is tried first. Its remains are cleared before the second
    // search, which may end short of the target.
    if (FindRoute(x, y, target.x, target.y, positions, count, path, false, avoid) == 0) return true;
    path.Clear();
    if (FindRouteToward(x, y, target.x, target.y, positions, count, path, true, avoid) == 0) return true;
    // A scenario order goes as far as the route leads, when that is nearer.
    const PairList::Node* last = path.Tail();
    // With the start 9 hexes from the target and the route's last hex 4 away, the partial route is
    // accepted. On a false result path may still hold hexes, and the caller has to clear it.
    return scenario && last &&
           HexDistance(last->value.x, last->value.y, target.x, target.y) < HexDistance(x, y, target.x, target.y);
}

// Keeps the hexes up to and including the first one equal to last. If last does not occur, the
// path stays whole.
void GameAiMove::CutRouteAt(PairList& path, Pair last)
{
    PairList kept;
    for (const Pair& h : path) {
        kept.Append(h);
        if (h == last) break;
    }
    path = std::move(kept);
}

// Walks the stack hex by hex until the route ends, a stop rule applies, a step is refused or
// something reacts. The result is true if a mode changed, a step was made or the stack left the
// map. Only then does path describe an action; otherwise it is empty.
bool GameAiMove::AiMoveAlongRoute(int x, int y, Pair& target, int* positions, int& count, PairList& path)
{
    MoveStartText(positions, count, x, y);
    const bool changed = AiPrepareStackForMove(positions, count, x, y);
    // Reports an action that took place without a step, as a path holding the start hex alone.
    const auto standStill = [&] {
        path.Clear();
        path.Append(Pair{x, y});
        MoveEndText(x, y);
        return true;
    };
    if (changed && AiStepReactions(positions, count, x, y)) return standStill();
    // A mode change without a route is the action: the shell and the other
    // machines learn of it only through one.
    if (!FindAiRoute(x, y, target, positions, count, path)) {
        if (changed) return standStill();
        path.Clear();
        return false;
    }
    // The goal is no longer needed; from here target records where the next units should head.
    target = Pair{x, y};
    Pair prev{x, y};
    PairList route = path;
    for (const Pair& n : route) {
        if (n == prev) continue;
        // The first step is exempt, so a stack already within its stand-off distance can still
        // move one hex nearer.
        if (prev != Pair{x, y} && AiStopBeforeEnemy(positions, count, prev, n)) break;
        if (AiRoadHexCrowded(n)) break;
        if (!MoveUnits(prev.x, prev.y, n.x, n.y, positions, count)) break;
        // In class phase 0 the target trails one hex behind. After steps to A, B and C it is B,
        // while in the other phases it is C.
        target = classPhase == 0 ? prev : n;
        prev = n;
        if (AiStepReactions(positions, count, n.x, n.y)) break;
    }
    // Hexes that were planned but not entered are cut off, so path ends where the stack stands.
    CutRouteAt(path, prev);
    MoveEndText(prev.x, prev.y);
    // This comes before the marking, because after a removal the positions no longer name these
    // units.
    if (AiRemoveAtExit(prev.x, prev.y, positions, count)) return true;
    if (changed || prev != Pair{x, y}) {
        if (!InterdictionPending) MarkAiHandled(positions, count, prev.x, prev.y);
        return true;
    }
    path.Clear();
    return false;
}

// Each unit is handled as a stack of one and looked up again before each change, since a mode
// change may leave the earlier pointer stale. The result tells whether at least one change took
// place.
bool GameAiMove::AiPrepareStackForMove(const int* positions, int count, int x, int y)
{
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const Unit* unit = StackPosition(x, y, positions[i]);
        if (!unit || !unit->type) continue;
        const int one[1] = {positions[i]};
        // The call stands to the left of the || so that it still runs when changed is already
        // true.
        if (unit->type->mobility == MobilityRL && !unit->HasStatus(StatusRailMode))
            changed = ChangeRailMode(x, y, one, 1) || changed;
        unit = StackPosition(x, y, positions[i]);
        if (unit && !unit->HasStatus(StatusTravelMode)) changed = ChangeTravelMode(x, y, one, 1) || changed;
        unit = StackPosition(x, y, positions[i]);
        if (unit && unit->HasStatus(StatusBridgeOps))
            changed = BridgeOperations(x, y, one, 1, Direction(Direction::None)) || changed;
    }
    return changed;
}

bool GameAiMove::AiStepReactions(const int* positions, int count, int x, int y)
{
    // All three are asked, always in this order: each may draw.
    const bool reactions = CheckAiActionReactions(positions, count, Pair{x, y});
    const bool interdiction = RollInterdiction(x, y);
    const bool deception = RollDeceptionDisruption(positions, count, x, y);
    // The stored results are combined, not the calls, because || would skip the later calls after
    // a first true.
    return reactions || interdiction || deception;
}

// The order of the cases matters, as the first that fits decides, and the indirect fire rule
// applies only to units left over by the others. Half of softRange is rounded up and used when it
// exceeds the StandOff setting: softRange 9 gives 5, which beats a setting of 3 but not one of 6.
std::int32_t GameAiMove::StandOffDistance(const Unit& unit) const
{
    const OobUnit* type = unit.type;
    if (!type) return aiSettings.Value(AiSettings::StandOff);
    if (type->IsHqClass() && (!type->parent || type->parent->level <= LevelK))
        return aiSettings.Value(AiSettings::EngagementReach);
    if (type->HasFlag(OobFlagDeception)) {
        const int side = unit.UnitSide();
        return IsSide(side) ? parameters.deceptionRange[side] : 0;
    }
    if (type->unitClass == ClassREC) return 2;
    std::int32_t d = aiSettings.Value(AiSettings::StandOff);
    if (type->HasFlag(OobFlagIndirectFire)) {
        const std::int32_t half = type->softRange / 2 + type->softRange % 2;
        if (half > d) d = half;
    }
    return d;
}

// Only a step that brings the enemy nearer can be stopped, and the distance is measured at the
// present hex p. With the enemy 4 hexes from p and 3 from n, one unit with a stand-off of 4 halts
// the whole stack.
bool GameAiMove::AiStopBeforeEnemy(const int* positions, int count, Pair p, Pair n)
{
    const std::int32_t here = EnemyDistanceAt(p.x, p.y);
    if (EnemyDistanceAt(n.x, n.y) >= here) return false;
    for (int i = 0; i < count; ++i)
        if (const Unit* unit = StackPosition(p.x, p.y, positions[i]))
            if (here <= StandOffDistance(*unit)) return true;
    return false;
}

// Counts only units that are in travel mode and already marked as handled. A sum equal to
// roadStacking still leaves the hex open, and a hex without a road exit is never crowded.
bool GameAiMove::AiRoadHexCrowded(Pair n) const
{
    if (!HasRoadExit(n.x, n.y)) return false;
    std::int64_t sum = 0;
    for (const Unit& unit : HexStackCell(n.x, n.y))
        if ((unit.phaseFlags & PhaseAiMark1) != 0 && unit.HasStatus(StatusTravelMode)) sum += StackingValue(unit);
    return sum > parameters.roadStacking;
}

// AiRemoveAtExit asks this first, so a stack on an exit hex does not leave while fire, mines,
// interdiction or a deception disruption is still to be settled.
bool GameAiMove::IsFireOrMinePending(const int* positions, int count, int x, int y) const
{
    return CanMinesAttack(positions, count, x, y) || HasFiringHex() || InterdictionPending ||
           DeceptionDisruptionPending;
}

bool GameAiMove::AiRemoveAtExit(int x, int y, const int* positions, int& count)
{
    if (IsFireOrMinePending(positions, count, x, y)) return false;
    if (!IsExitHexFor(x, y, -1)) return false;
    if (!RemoveFromMap(x, y, positions, count)) return false;
    if (IsHexShownToOpponent(x, y)) reportText.AppendText("\nRemoving units from map");
    // The units are gone: a position would name another unit of the hex.
    count = 0;
    removedAtExit = true;
    return true;
}

// The positions must belong to the hex given, so after a move the callers pass the hex reached.
// AiRoadHexCrowded reads the same mark.
void GameAiMove::MarkAiHandled(const int* positions, int count, int x, int y)
{
    for (int i = 0; i < count; ++i)
        if (Unit* unit = StackPosition(x, y, positions[i])) unit->phaseFlags |= PhaseAiMark1;
}

// Replaces the old report text, while MoveEndText appends to it, so this must run first. For a hex
// not shown to the opponent the text gives neither the place nor the unit names.
void GameAiMove::MoveStartText(const int* positions, int count, int x, int y)
{
    if (!IsHexShownToOpponent(x, y)) {
        reportText = String("Moving units at unknown location\n");
        return;
    }
    reportText = String("Moving units");
    reportText.AppendString(HexMap::LocationText(x, y));
    reportText.AppendText("\n");
    AppendUnitNames(positions, count, x, y);
}

void GameAiMove::MoveEndText(int x, int y)
{
    // A hex that the move made visible counts as shown.
    if (map.IsOnMap(x, y)) UpdateHexSpotting(x, y);
    if (!IsHexShownToOpponent(x, y)) {
        reportText.AppendText("to hex at unknown location");
        return;
    }
    reportText.AppendText("to hex");
    reportText.AppendString(HexMap::LocationText(x, y));
}
