// The actions over the current order's area, once its class phases and unit
// decisions are done: a fixed series of tries hex by hex, then, once per
// Movement phase, an engineer of the parent formation called in to bridge
// the objective.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/GameAiMove.h"
#include "model/Random.h"
#include "model/Sides.h"

namespace {

// Tells a found hex from Pair{-1, -1}, which the searches below return when they find nothing. It
// does not test the map's bounds.
bool IsHex(Pair h) { return h.x != -1 && h.y != -1; }

}  // namespace

// Does at most one action per call: true means path, positions and count describe it. The engineer
// gets a turn only when no try in the area acted.
bool GameAiMove::AiOrderAreaActions(PairList& path, int* positions, int& count)
{
    if (AiAreaHexActions(path, positions, count)) return true;
    // The hex walk returns early, with the outputs untouched, when there is no order or its area
    // is empty, so they are cleared here too.
    path.Clear();
    count = 0;
    return AiCallBridgeEngineer(path, positions, count);
}

// Stops at the first try that succeeds. The walk's state is local, so the next call starts again
// from the lowest cell of the area.
bool GameAiMove::AiAreaHexActions(PairList& path, int* positions, int& count)
{
    if (!currentOrder || currentOrder->area.IsEmpty()) return false;
    HexRect a = currentOrder->area;
    // The area may reach past the map. With 50 columns, an area from -2 to 60 is walked from 0 to
    // 49.
    a.minX = std::max(a.minX, 0);
    a.minY = std::max(a.minY, 0);
    a.maxX = std::min(a.maxX, map.columns - 1);
    a.maxY = std::min(a.maxY, map.rows - 1);
    // A try that gives up may leave hexes behind; each starts on an empty path.
    const auto fresh = [&] {
        path.Clear();
        count = 0;
        // The constant true lets the reset stand in a condition: it runs after the need test has
        // passed and just before the try itself.
        return true;
    };
    using Try = bool (GameAiMove::*)(int, int, PairList&, int*, int&);
    // What a try needs in the hex: a unit of the order's formation, Water,
    // a supply unit or a flying helicopter.
    enum Need { Own, Water, Supply, Flying, Any };
    // The need is a cheap test made once per stack, which saves calling tries that could find
    // nothing there. The try still checks its own units.
    struct Step {
        Try t;
        Need need;
    };
    // The order is the priority, since the first success ends the walk. Combining comes before the
    // moves, so matching companies join before one of them leaves. The Water, Supply and Flying
    // steps do not depend on the stack holding a unit of the order's formation.
    static constexpr Step before[] = {{&GameAiMove::AiCombineInHex, Own},  {&GameAiMove::AiNavalApproach, Water},
                                      {&GameAiMove::AiLandFromWater, Water}, {&GameAiMove::AiSupplyUnits, Supply},
                                      {&GameAiMove::AiRailMove, Own},      {&GameAiMove::AiHelicopterHop, Flying}};
    // These run after the neighbour check and only where the formation has a unit in the stack,
    // because each of them passes over units outside it.
    static constexpr Try after[] = {&GameAiMove::AiLeaveModesNearEnemy, &GameAiMove::AiHelicopterLand,
                                    &GameAiMove::AiHelicopterTakeOff};
    const OobOrganization* formation = OrderFormation();
    // Every try acts on units of the hex: an empty one gives nothing, and a
    // try that finds none of the units it needs gives nothing. The walk by
    // columns looks only at the stacks that may hold such units, and looks
    // them up again after a try that may have moved units.
    std::vector<std::int32_t> cells, others;
    // A cell number is x * rows + y, so ascending numbers run down one column after another. With
    // 40 rows, cell 125 is x = 3, y = 5.
    const std::int32_t rows = unitStacks.rows;
    bool looked = false;
    std::uint64_t seen = 0;
    std::size_t next = 0;
    std::int32_t last = -1;
    for (;;) {
        // A try can change stacks and still return false. The version tells when the list no
        // longer matches the map; while it stays the same, the list is reused.
        if (!looked || stackIndex.Version() != seen) {
            stackIndex.CommandStacks(formation, a.minX, a.maxX, a.minY, a.maxY, cells);
            stackIndex.OtherAreaStacks(a.minX, a.maxX, a.minY, a.maxY, others);
            cells.insert(cells.end(), others.begin(), others.end());
            // The merge needs both lists sorted by cell number. A stack present in both then
            // stands twice side by side, and unique drops the copy.
            std::inplace_merge(cells.begin(), cells.end() - static_cast<std::ptrdiff_t>(others.size()), cells.end());
            cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
            looked = true;
            seen = stackIndex.Version();
            // Resumes behind the last cell visited. With last = 125 and cells 40, 125, 130, the
            // next is 130. As last only grows, no cell is visited twice and the loop must end,
            // even when tries keep changing stacks. The starting value -1 selects the first cell.
            next = static_cast<std::size_t>(std::upper_bound(cells.begin(), cells.end(), last) - cells.begin());
        }
        if (next >= cells.size()) break;
        last = cells[next++];
        {
            const int x = last / rows, y = last % rows;
            const UnitList& stack = HexStackCell(x, y);
            if (stack.Empty()) continue;
            // The initial values follow the order of Need: Own, Water, Supply, Flying, Any. Water
            // comes from the terrain and Any is fixed; the other three are filled from the stack.
            // A new need must keep the two in step.
            bool has[Any + 1] = {false, HexTerrain(x, y) == TerrainWater, false, false, true};
            for (const Unit& unit : stack) {
                if (!unit.type) continue;
                has[Own] = has[Own] || IsUnderCommandOf(formation, unit.type);
                has[Supply] = has[Supply] || unit.type->unitClass == ClassSUP;
                has[Flying] = has[Flying] || IsFlyingHelicopter(unit);
            }
            for (const Step& step : before)
                if (has[step.need] && fresh() && (this->*step.t)(x, y, path, positions, count)) return true;
            // What follows acts on units of the formation alone, so a stack without one has
            // nothing more to give.
            if (!has[Own]) continue;
            for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
                Pair n;
                if (map.NeighborHex(d, x, y, n) && IsEmptyObjectiveOrSupplyHex(n) && fresh() &&
                    AiOccupyNeighbour(x, y, n, path, positions, count))
                    return true;
            }
            for (Try t : after)
                if (fresh() && (this->*t)(x, y, path, positions, count)) return true;
        }
    }
    // Clears what the last failed try may have left, so false comes with an empty path and a zero
    // count.
    fresh();
    return false;
}

// ---- Combining companies ----

bool GameAiMove::AiCombineInHex(int x, int y, PairList& path, int* positions, int& count)
{
    // These conditions concern the hex and the order as a whole, so they are settled before
    // looking at units.
    if (TestHexFlag(x, y, HexAnyMines) || lineTooLong || !objectivePosture || HexTerrain(x, y) == TerrainBeach)
        return false;
    const OobOrganization* formation = OrderFormation();
    int p = 0;
    for (UnitNode* node = HexStackCell(x, y).Head(); node; node = node->next) {
        // Stack positions count from 1, so p is raised before the checks that may skip the unit.
        ++p;
        const Unit& unit = node->value;
        if (!unit.type || !IsCombineCandidate(unit) || !IsUnderCommandOf(formation, unit.type)) continue;
        // AiCombineMatching writes the group's position back into its argument. A copy keeps p
        // right for the rest of the walk.
        int q = p;
        if (!AiCombineMatching(q, x, y)) continue;
        // Nothing moves when companies combine, so the path is the one hex where it happens.
        path.Append(Pair{x, y});
        positions[0] = q;
        count = 1;
        ReportCombining(positions, 1, x, y);
        return true;
    }
    return false;
}

bool GameAiMove::IsCombineCandidate(const Unit& unit) const
{
    if (!unit.type || unit.HasStatus(StatusCombined | StatusFixed) || unit.type->mobility == MobilityNAV) return false;
    return IsCompanyLevel(unit.type);
}

// The position goes in as the unit that seeks partners and comes out as the lowest position of the
// group. If units 2, 4 and 5 match and 4 was passed in, it becomes 2. On failure it stays
// unchanged.
bool GameAiMove::AiCombineMatching(int& position, int x, int y)
{
    const Unit* u = StackPosition(x, y, position);
    if (!u) return false;
    std::vector<int> matching;
    int q = 0;
    for (const Unit& unit : HexStackCell(x, y)) {
        ++q;
        // The unit itself is recognised by its address and joins the list without a comparison, so
        // a list shorter than 2 means it has no partner.
        if (&unit == u || CanCombineTogether(*u, unit)) matching.push_back(q);
    }
    if (matching.size() < 2 || !CombineUnits(x, y, matching.data(), static_cast<int>(matching.size()))) return false;
    position = matching.front();
    return true;
}

// Both units must agree on the three listed states and on fatigue level; other status bits are
// ignored. A disrupted unit matches another disrupted one, but not one that is also low on fuel.
bool GameAiMove::CanCombineTogether(const Unit& u, const Unit& q) const
{
    if (!u.type || !q.type || !q.type->CanCombineWith(*u.type)) return false;
    constexpr std::uint32_t agree = StatusDisrupted | StatusOutOfSupply | StatusLowFuel;
    return (u.status & agree) == (q.status & agree) && FatigueLevel(u) == FatigueLevel(q);
}

// ---- Naval units and units on water ----

bool GameAiMove::AiNavalApproach(int x, int y, PairList& path, int* positions, int& count)
{
    if (HexTerrain(x, y) != TerrainWater) return false;
    int p = 0;
    for (UnitNode* node = HexStackCell(x, y).Head(); node; node = node->next) {
        ++p;
        const Unit& unit = node->value;
        if (!unit.type || unit.type->mobility != MobilityNAV) continue;
        const std::int32_t r = unit.type->MaxFireRange();
        // A ship already closer to the enemy than its range stays where it is, and the walk goes
        // on to the next unit.
        if (EnemyDistanceAt(x, y) < r) continue;
        const Pair t = NavalApproachTarget(r, x, y);
        // The search may step sideways and end no nearer than it began. Demanding a real gain
        // keeps a ship from sailing back and forth at the same distance.
        if (!IsHex(t) || EnemyDistanceAt(t.x, t.y) >= EnemyDistanceAt(x, y)) continue;
        // The move works on a local copy, so positions is written only after a success, with
        // whatever AiMoveStack left in moved.
        int moved[1] = {p};
        int n = 1;
        if (AiMoveStack(x, y, t.x, t.y, moved, n, path)) {
            positions[0] = moved[0];
            count = 1;
            return true;
        }
    }
    return false;
}

// Walks hex by hex until the enemy distance is below r. With r = 5 and a start at 8, distances 7,
// 6 and 5 go on and 4 stops. If no step is possible, it returns the hex reached so far, which may
// be the start.
Pair GameAiMove::NavalApproachTarget(std::int32_t r, int x, int y) const
{
    Pair t{x, y};
    if (EnemyDistanceAt(t.x, t.y) < r) return t;
    // Steps at equal distance could circle for ever, so the number of steps is capped.
    for (int i = 0; i < 100; ++i) {
        Pair n = NavalStep(t, true);
        // A sideways step is taken only when no neighbour is nearer, which lets a ship work its
        // way around an obstacle.
        if (!IsHex(n)) n = NavalStep(t, false);
        if (!IsHex(n)) break;
        t = n;
        if (EnemyDistanceAt(t.x, t.y) < r) break;
    }
    return t;
}

// Strict accepts only neighbours nearer to the enemy; otherwise equal distance will do as well.
// Coastal water, hexes held by the other side and hexes over the stacking limit are passed over.
// The last neighbour the picker takes is the choice, and Pair{-1, -1} means none.
Pair GameAiMove::NavalStep(Pair t, bool strict) const
{
    RandomPicker picker;
    Pair choice{-1, -1};
    const std::int32_t here = EnemyDistanceAt(t.x, t.y);
    const int other = OtherSide(turnState.sideToMove);
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
        Pair n;
        if (!map.NeighborHex(d, t.x, t.y, n)) continue;
        const std::int32_t there = EnemyDistanceAt(n.x, n.y);
        if (strict ? there >= here : there > here) continue;
        if (IsCoastalWater(n.x, n.y) || HexHolder(n.x, n.y) == other || StackingExceeded(1, 0, n.x, n.y, true))
            continue;
        if (picker.Take()) choice = n;
    }
    return choice;
}

// Brings ashore a unit that stands on water without a pontoon or bridge. Naval, amphibious and
// soft target types and units on foot are left alone.
bool GameAiMove::AiLandFromWater(int x, int y, PairList& path, int* positions, int& count)
{
    if (HexTerrain(x, y) != TerrainWater || HexHasPontoon(x, y) || map.IsBridgeHex(x, y)) return false;
    int p = 0;
    for (UnitNode* node = HexStackCell(x, y).Head(); node; node = node->next) {
        ++p;
        const Unit& unit = node->value;
        if (!unit.type || unit.type->mobility == MobilityNAV || unit.HasStatus(StatusOnFoot) ||
            unit.type->HasFlag(OobFlagAmphibious) || unit.type->IsSoftTargetType())
            continue;
        // Directions are tried in turn from Up, and the first neighbour other than water that
        // MoveUnits accepts is taken, with no regard to the enemy.
        for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
            Pair n;
            if (!map.NeighborHex(d, x, y, n) || HexTerrain(n.x, n.y) == TerrainWater) continue;
            int moved[1] = {p};
            MoveStartText(moved, 1, x, y);
            if (!MoveUnits(x, y, n.x, n.y, moved, 1)) continue;
            path.Append(Pair{x, y});
            path.Append(n);
            positions[0] = moved[0];
            count = 1;
            MoveEndText(n.x, n.y);
            return true;
        }
    }
    return false;
}

// ---- Supply units ----

bool GameAiMove::AiSupplyUnits(int x, int y, PairList& path, int* positions, int& count)
{
    const int n = HexStackCell(x, y).Count();
    for (int p = 1; p <= n; ++p) {
        // A fresh copy for each unit, because the callee receives the array by pointer and may
        // change it.
        int moved[1] = {p};
        if (AiSupplyUnitMove(moved, x, y, path)) {
            positions[0] = moved[0];
            count = 1;
            return true;
        }
    }
    return false;
}

// With a need in reach the unit looks to its mode, and with one farther off it moves there. With a
// soft range of 4, a need 3 hexes away gives a mode decision and one 6 away a move. Without a need
// it hides, unless the hex's spot state is 0.
bool GameAiMove::AiSupplyUnitMove(int* positions, int x, int y, PairList& path)
{
    const Unit* unit = StackPosition(x, y, positions[0]);
    if (!unit || !unit->type || unit->type->unitClass != ClassSUP) return false;
    const Pair t = FindSupplyNeed(x, y);
    if (IsHex(t)) {
        if (HexDistance(x, y, t.x, t.y) <= unit->type->softRange) return AiModeDecision(positions, x, y, path, false);
        int n = 1;
        return AiMoveStack(x, y, t.x, t.y, positions, n, path);
    }
    if (HexSpotState(x, y) == 0) return false;
    return AiHqHide(positions, x, y, path);
}

// Returns the first match by columns, not the closest. Given needs at (2, 7) and (5, 1), both
// nearest to this unit, it returns (2, 7).
Pair GameAiMove::FindSupplyNeed(int x, int y) const
{
    for (int hx = 0; hx < map.columns; ++hx)
        for (int hy = 0; hy < map.rows; ++hy)
            if (HexHolder(hx, hy) == turnState.sideToMove && HexHasUnitInNeed(hx, hy) &&
                IsNearestSupply(x, y, Pair{hx, hy}))
                return Pair{hx, hy};
    return Pair{-1, -1};
}

// Only a strictly nearer supply unit of the side rules this one out, so two at equal distance may
// both answer the same need.
bool GameAiMove::IsNearestSupply(int x, int y, Pair h) const
{
    const int d = HexDistance(x, y, h.x, h.y);
    int x0, x1, y0, y1;
    map.HexBoxAround(h.x, h.y, d, x0, x1, y0, y1);
    for (int gx = x0; gx <= x1; ++gx)
        for (int gy = y0; gy <= y1; ++gy)
            if (HexHolder(gx, gy) == turnState.sideToMove && HexHasSupplyUnit(gx, gy) &&
                HexDistance(gx, gy, h.x, h.y) < d)
                return false;
    return true;
}

// ---- Rail units ----

bool GameAiMove::AiRailMove(int x, int y, PairList& path, int* positions, int& count)
{
    const OobOrganization* formation = OrderFormation();
    const int n = HexStackCell(x, y).Count();
    for (int p = 1; p <= n; ++p) {
        const Unit* unit = StackPosition(x, y, p);
        if (!unit || !unit->type) continue;
        if (unit->type->mobility != MobilityRL && !unit->HasStatus(StatusRailMode)) continue;
        if (!IsUnderCommandOf(formation, unit->type)) continue;
        std::int32_t r = unit->type->MaxFireRange();
        // Direct fire units other than headquarters get ten times their range, and the setting is
        // a lower bound for both kinds. With a setting of 20, a direct range of 3 gives 30, and an
        // indirect range of 12 gives 20.
        if (!unit->type->HasFlag(OobFlagIndirectFire) && unit->type->unitClass != ClassHQ) r *= 10;
        r = std::max(r, aiSettings.Value(AiSettings::RailDistance));
        int moved[1] = {p};
        const Pair t = RailStandOffTarget(r, p, x, y);
        int c = 1;
        // The mode decision is the fallback, both when there is no better hex and when the move to
        // it fails.
        if ((IsHex(t) && AiMoveStack(x, y, t.x, t.y, moved, c, path)) ||
            AiModeDecision(moved, x, y, path, false)) {
            positions[0] = moved[0];
            count = 1;
            return true;
        }
    }
    return false;
}

// Keeps a rail unit in a band around three quarters of r. With r = 20, h is 15: from distance 26
// it closes in until 15 or less, from 8 it backs off until 15 or more, and between 10 and 20 it
// stays. Pair{-1, -1} means no move.
Pair GameAiMove::RailStandOffTarget(std::int32_t r, int position, int x, int y)
{
    const std::int32_t h = (3 * r) / 4;
    Pair t{x, y};
    const auto walk = [&](bool closer, auto done) {
        for (int guard = 0; guard < map.columns * map.rows; ++guard) {
            RandomPicker picker;
            Pair choice{-1, -1};
            const std::int32_t here = EnemyDistanceAt(t.x, t.y);
            for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
                Pair n;
                if (!map.NeighborHex(d, t.x, t.y, n)) continue;
                const std::int32_t there = EnemyDistanceAt(n.x, n.y);
                // A step must change the distance in the wanted direction, so the walk cannot
                // circle. When no neighbour qualifies, t keeps the hex reached so far.
                if ((closer ? there < here : there > here) && picker.Take()) choice = n;
            }
            if (!IsHex(choice)) return;
            t = choice;
            if (done(EnemyDistanceAt(t.x, t.y))) return;
        }
    };
    if (EnemyDistanceAt(t.x, t.y) > r && EnemyDistanceAt(t.x, t.y) > h)
        walk(true, [h](std::int32_t e) { return e <= h; });
    if (EnemyDistanceAt(t.x, t.y) < r / 2 && EnemyDistanceAt(t.x, t.y) < h)
        walk(false, [h](std::int32_t e) { return e >= h; });
    if (t == Pair{x, y}) return Pair{-1, -1};
    PairList route;
    const int one[1] = {position};
    FindRouteToward(x, y, t.x, t.y, one, 1, route, true, true);
    // The walk above ignores whether the unit can get there. The end of the route found replaces
    // t, and a route that is empty or ends at the start counts as no target.
    const PairList::Node* last = route.Tail();
    if (!last || last->value == Pair{x, y}) return Pair{-1, -1};
    return last->value;
}

// ---- Helicopters out of an encirclement ----

bool GameAiMove::IsEncircledHex(int x, int y) const
{
    if (HexHolder(x, y) != turnState.sideToMove) return false;
    const int other = OtherSide(turnState.sideToMove);
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
        Pair n;
        // Neighbours off the map do not count against encirclement, so a hex at the edge can
        // qualify. One neighbour not held by the other side, even an unheld one, breaks it.
        if (map.NeighborHex(d, x, y, n) && HexHolder(n.x, n.y) != other) return false;
    }
    return true;
}

// Lifts the stack's flying helicopters together over the ring to a hex two steps away in a
// straight line. Only the landing hex must be free of the enemy; the one between is enemy held by
// the test below.
bool GameAiMove::AiHelicopterHop(int x, int y, PairList& path, int* positions, int& count)
{
    if (!IsEncircledHex(x, y)) return false;
    count = 0;
    // Every flying helicopter of the stack hops: the step's buffer is made
    // large enough for them only when they go.
    std::vector<int> hopping;
    int p = 0;
    for (const Unit& unit : HexStackCell(x, y)) {
        ++p;
        if (unit.type && IsFlyingHelicopter(unit)) hopping.push_back(p);
    }
    if (hopping.empty()) return false;
    const int n = static_cast<int>(hopping.size());
    const int e = OtherSide(HexHolder(x, y));
    RandomPicker picker;
    Pair mid{-1, -1}, to{-1, -1};
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
        Pair m, m2;
        if (!map.NeighborHex(d, x, y, m) || !map.NeighborHex(d, m.x, m.y, m2)) continue;
        if (HexHolder(m2.x, m2.y) == e) continue;
        if (picker.Take()) {
            mid = m;
            to = m2;
        }
    }
    if (IsHex(to)) {
        MoveStartText(hopping.data(), n, x, y);
        String result;
        // The command reports failure as text, so an empty result means the move was made.
        if (MoveUnitsCommand(result, x, y, to.x, to.y, hopping.data(), n).Empty()) {
            AiStepReactions(hopping.data(), n, to.x, to.y);
            MoveEndText(to.x, to.y);
            path.Append(Pair{x, y});
            path.Append(mid);
            path.Append(to);
            int* out = positions;
            // Here positions can be the buffer of stepPositions itself, which grows to fit the
            // group. Growing may move the storage, so the pointer is read again, and the old one
            // must not be used afterwards. A different buffer must already have room for n
            // entries.
            if (stepPositions && stepPositions->data() == positions) {
                if (stepPositions->size() < hopping.size()) stepPositions->resize(hopping.size());
                out = stepPositions->data();
            }
            std::copy(hopping.begin(), hopping.end(), out);
            count = n;
            return true;
        }
    }
    count = 0;
    path.Clear();
    return false;
}

// ---- Empty objectives and supply sources ----

bool GameAiMove::IsEmptyObjectiveOrSupplyHex(Pair n) const
{
    // An occupied hex is refused whichever side holds it. Objectives need a value above zero,
    // while a supply source counts with a value other than zero.
    if (!HexStackCell(n.x, n.y).Empty()) return false;
    return objectives.At(n.x, n.y).value > 0 || supplySources.At(n.x, n.y).value != 0;
}

// Sends a single unit, the first one the move succeeds for. Broken units and those carrying
// PhaseAiMark1 are passed over.
bool GameAiMove::AiOccupyNeighbour(int x, int y, Pair n, PairList& path, int* positions, int& count)
{
    const OobOrganization* formation = OrderFormation();
    const int size = HexStackCell(x, y).Count();
    for (int p = 1; p <= size; ++p) {
        const Unit* unit = StackPosition(x, y, p);
        if (!unit || !unit->type || (unit->phaseFlags & PhaseAiMark1) || unit->HasStatus(StatusBroken) ||
            !IsUnderCommandOf(formation, unit->type))
            continue;
        int moved[1] = {p};
        int c = 1;
        if (AiMoveStack(x, y, n.x, n.y, moved, c, path)) {
            positions[0] = moved[0];
            count = 1;
            return true;
        }
    }
    return false;
}

// ---- Modes near the enemy and helicopters ----

bool GameAiMove::AiLeaveModesNearEnemy(int x, int y, PairList& path, int* positions, int& count)
{
    // Near means an enemy distance of 0 or 1. In a mined hex the modes are left as they are.
    if (TestHexFlag(x, y, HexAnyMines) || EnemyDistanceAt(x, y) > 1) return false;
    const OobOrganization* formation = OrderFormation();
    const int size = HexStackCell(x, y).Count();
    for (int p = 1; p <= size; ++p) {
        const Unit* unit = StackPosition(x, y, p);
        if (!unit || !unit->type || !unit->HasStatus(StatusTravelMode | StatusRailMode) ||
            !IsUnderCommandOf(formation, unit->type))
            continue;
        int moved[1] = {p};
        if (AiModeDecision(moved, x, y, path, false)) {
            positions[0] = moved[0];
            count = 1;
            return true;
        }
    }
    return false;
}

bool GameAiMove::AiHelicopterLand(int x, int y, PairList& path, int* positions, int& count)
{
    const ObjectiveCell& o = objectives.At(x, y);
    // The nation must be tested before its side is looked up. An objective with a negative nation
    // belongs to nobody and is worth landing on.
    if (o.value < 1 || (o.nation >= 0 && SideOfNation(o.nation) == turnState.sideToMove)) return false;
    return AiHelicopterModeChange(x, y, path, positions, count,
                                  [this](const Unit& unit) { return IsFlyingHelicopter(unit); });
}

bool GameAiMove::AiHelicopterTakeOff(int x, int y, PairList& path, int* positions, int& count)
{
    if (EnemyDistanceAt(x, y) > aiSettings.Value(AiSettings::StandOff)) return false;
    return AiHelicopterModeChange(x, y, path, positions, count, [](const Unit& unit) {
        // The type is used without a null check because AiHelicopterModeChange tests it before
        // calling this predicate; that order has to stay.
        return unit.type->mobility == MobilityHEL && unit.type->TargetCategory() != 0 &&
               !unit.HasStatus(StatusTravelMode);
    });
}

// Shared by landing and take-off, which differ only in the predicate. It changes one helicopter
// per call and reports a path of the single hex.
template <typename Fits>
bool GameAiMove::AiHelicopterModeChange(int x, int y, PairList& path, int* positions, int& count, Fits fits)
{
    const OobOrganization* formation = OrderFormation();
    int p = 0;
    for (UnitNode* node = HexStackCell(x, y).Head(); node; node = node->next) {
        ++p;
        Unit& unit = node->value;
        // A helicopter lands or lifts once a phase: on an enemy objective
        // near the enemy it would otherwise do both for ever.
        if (!unit.type || (unit.phaseFlags & PhaseAiMark3) || !fits(unit) || !IsUnderCommandOf(formation, unit.type))
            continue;
        const int one[1] = {p};
        if (!ChangeTravelMode(x, y, one, 1)) continue;
        // The mark is set only after the change succeeds, so a refused helicopter may be tried
        // again in the same phase.
        unit.phaseFlags |= PhaseAiMark3;
        positions[0] = p;
        count = 1;
        MoveStartText(positions, 1, x, y);
        MoveEndText(x, y);
        CheckAiActionReactions(positions, 1, Pair{x, y});
        path.Append(Pair{x, y});
        return true;
    }
    return false;
}

// ---- The engineer call-in ----

bool GameAiMove::AiCallBridgeEngineer(PairList& path, int* positions, int& count)
{
    if (!areaActionsPending) return false;
    // Cleared before the checks, so the call-in uses up its chance even when it then finds nothing
    // to do.
    areaActionsPending = false;
    const Pair o = Objective();
    if (!map.IsOnMap(o.x, o.y) || !HexNeedsBridge(o.x, o.y) || HexHolder(o.x, o.y) != turnState.sideToMove ||
        HexHasEngineerBridge(o.x, o.y) || BridgeEngineerBusy())
        return false;
    const OobOrganization* parent = currentOrder->formation ? currentOrder->formation->parent : nullptr;
    Pair u;
    // Besides the engineer, this fills u with its hex and sets positions and count for the actions
    // below.
    Unit* engineer = TakeNearestEngineer(parent, o, true, u, positions, count);
    if (!engineer) return false;
    if (u != o) {
        if (HexSpotState(o.x, o.y) == 1) return false;
        Pair target = o;
        return AiMoveAlongRoute(u.x, u.y, target, positions, count, path);
    }
    // An engineer already at the objective must leave travel mode before it can work, so this is
    // tested ahead of the bridge states.
    if (engineer->HasStatus(StatusTravelMode)) return AiModeDecision(positions, o.x, o.y, path, false);
    if (engineer->HasStatus(StatusBridgeOps | StatusHasBridge)) return false;
    return AiBridgeWork(positions, o.x, o.y, path);
}

// Looks at units of any formation, since a bridge being worked on needs no second engineer whoever
// sent the first.
bool GameAiMove::HexHasBridgeEngineerWork(Pair h) const
{
    for (const Unit& unit : HexStackCell(h.x, h.y))
        if (unit.type && unit.type->HasFlag(OobFlagBridgeEngineer) && unit.HasStatus(StatusBridgeOps | StatusHasBridge))
            return true;
    return false;
}

// True in two cases: a bridge engineer is at work on the objective, or the formation has one in
// the area that is not yet at work. In the second case its own engineer is at hand, and the
// parent's is not called.
bool GameAiMove::BridgeEngineerBusy() const
{
    if (HexHasBridgeEngineerWork(Objective())) return true;
    const OobOrganization* formation = OrderFormation();
    const HexRect& a = currentOrder->area;
    for (int x = std::max(a.minX, 0); x <= std::min(a.maxX, map.columns - 1); ++x)
        for (int y = std::max(a.minY, 0); y <= std::min(a.maxY, map.rows - 1); ++y)
            for (const Unit& unit : HexStackCell(x, y))
                if (unit.type && unit.type->HasFlag(OobFlagBridgeEngineer) && IsUnderCommandOf(formation, unit.type) &&
                    !unit.HasStatus(StatusBridgeOps | StatusHasBridge))
                    return true;
    return false;
}
