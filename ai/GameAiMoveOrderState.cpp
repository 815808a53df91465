// The per-unit decisions of the current order: whether it advances or holds,
// the advance and hold passes over its area, the hold line along its front
// and the decisions of line units.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/GameAiMove.h"
#include "ai/NearestChoice.h"
#include "model/Random.h"
#include "model/Sides.h"

namespace {

// One coordinate at -1 is enough to make the pair no hex.
bool IsHex(Pair h) { return h.x != -1 && h.y != -1; }

constexpr Pair NoHex{-1, -1};

}  // namespace

// The state is 0 while undecided, 1 for advance and 2 for hold. True reports one unit's action
// through path, positions and count; false means that no action was found or that the order has no
// usable objective.
bool GameAiMove::AiOrderUnitDecisions(PairList& path, int* positions, int& count)
{
    // An order read from a file may aim at no hex of this map.
    if (!currentOrder || !map.IsOnMap(currentOrder->objectiveX, currentOrder->objectiveY)) return false;
    // Later calls skip this block and go on from the saved scan cursor. The state must be settled
    // before the line is built, because only a holding order gets one.
    if (orderState == 0) {
        ClearFormationMarks();
        DecideOrderState();
        if (orderState == 2) BuildHoldLine();
        ResetOrderScan();
    }
    return orderState == 1 ? AiAdvancePass(path, positions, count) : AiHoldPass(path, positions, count);
}

// IsUnitActive turns away units with PhaseAiMark1, so a mark still set would keep a unit out of
// this order's passes. PhaseAiMark2 stays set and goes on barring its unit.
void GameAiMove::ClearFormationMarks()
{
    const OobOrganization* f = OrderFormation();
    if (!f || currentOrder->area.IsEmpty()) return;
    const std::int32_t rows = unitStacks.rows;
    // A cell number is column times rows plus row: with 50 rows, cell 123 is column 2, row 23.
    for (std::int32_t cell : OrderCommandStacks())
        for (Unit& unit : HexStackCell(cell / rows, cell % rows))
            if (unit.type && IsUnderCommandOf(f, unit.type)) unit.phaseFlags &= ~PhaseAiMark1;
}

// A negative objective of the moving side or a positive one of the other side makes the order
// advance at once. Otherwise the nearest held hex around the objective decides: the other side
// there means advance, own units or nobody mean hold.
void GameAiMove::DecideOrderState()
{
    const Pair o = Objective();
    const ObjectiveCell& cell = objectives.At(o.x, o.y);
    const int owner = SideOfNation(cell.nation);
    const int s = turnState.sideToMove;
    if ((cell.value < 0 && owner == s) || (cell.value > 0 && owner == OtherSide(s))) {
        orderState = 1;
        return;
    }
    orderState = NearestHolderAround(o.x, o.y) == OtherSide(s) ? 1 : 2;
}

// The strict comparison keeps the first hex met, column by column, when distances are equal. The
// result is -1 when no hex of the box counts as held.
int GameAiMove::NearestHolderAround(int x, int y) const
{
    int x0, x1, y0, y1;
    map.HexBoxAround(x, y, aiSettings.Value(AiSettings::ObjectiveRadius), x0, x1, y0, y1);
    std::int64_t best = static_cast<std::int64_t>(map.columns) + map.rows;
    int holder = -1;
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy) {
            const int h = HexHolder(hx, hy);
            if (h == -1) continue;
            const std::int64_t d = HexDistance(x, y, hx, hy);
            if (d < best) {
                best = d;
                holder = h;
            }
        }
    return holder;
}

// Both passes run through here and differ only in decide. Each unit of the formation is offered to
// it in scan order until one acts. Since orderScan is a member, the next call resumes at that same
// hex, from its first stack position.
template <typename Decide>
bool GameAiMove::AiUnitPass(PairList& path, int* positions, int& count, Decide decide)
{
    const OobOrganization* f = OrderFormation();
    if (!f) return false;
    // The sweep passes over hexes without the formation's units doing nothing:
    // it goes straight to the next that may hold one. A decision may move
    // units or change the order, so the hexes are looked up again after one.
    const AiOrder* order = currentOrder;
    int code = order->scanCode;
    std::vector<Pair> sweep;
    bool stale = true;
    while (IsHex(orderScan)) {
        const Pair h = orderScan;
        if (map.IsOnMap(h.x, h.y))
            for (int p = 1;; ++p) {
                const Unit* unit = StackPosition(h.x, h.y, p);
                if (!unit) break;
                if (!unit->type || !IsUnderCommandOf(f, unit->type)) continue;
                // Set before the decision and not only on success, because a decision that returns
                // false may still have changed stacks. Units of other formations leave the list
                // valid.
                stale = true;
                int one[1] = {p};
                path.Clear();
                removedAtExit = false;
                // The cursor stays on a hex that gave an action.
                if (decide(one, h.x, h.y)) {
                    positions[0] = one[0];
                    count = removedAtExit ? 0 : 1;
                    return true;
                }
            }
        // The cached list does not fit a changed order or formation, nor a scan code out of range,
        // so the cursor then moves by AdvanceOrderScan. The pointer comparison comes first, so a
        // currentOrder that has become null is not read.
        if (currentOrder != order || currentOrder->scanCode < 0 || currentOrder->scanCode >= ScanCodeCount ||
            OrderFormation() != f) {
            AdvanceOrderScan();
            continue;
        }
        if (stale || currentOrder->scanCode != code) {
            code = currentOrder->scanCode;
            const std::int32_t rows = unitStacks.rows;
            sweep.clear();
            for (std::int32_t cell : OrderCommandStacks()) sweep.push_back(Pair{cell / rows, cell % rows});
            // Sorting needs a strict order, while IsAtOrBeforeInScan also accepts equal hexes,
            // hence the a != b.
            std::sort(sweep.begin(), sweep.end(),
                      [code](Pair a, Pair b) { return a != b && IsAtOrBeforeInScan(a.x, a.y, b.x, b.y, code); });
            stale = false;
        }
        // As AdvanceOrderScan: a hex outside the area ends the sweep.
        if (!currentOrder->area.Contains(h.x, h.y)) {
            orderScan = NoHex;
            continue;
        }
        // Finds the first listed hex strictly after h, so a finished hex is not offered again.
        // This also works when h itself is not in the list.
        const auto next = std::upper_bound(sweep.begin(), sweep.end(), h, [code](Pair a, Pair b) {
            return a != b && IsAtOrBeforeInScan(a.x, a.y, b.x, b.y, code);
        });
        orderScan = next == sweep.end() ? NoHex : *next;
    }
    return false;
}

bool GameAiMove::AiAdvancePass(PairList& path, int* positions, int& count)
{
    return AiUnitPass(path, positions, count,
                      [&](int* one, int x, int y) { return AiAdvanceUnit(one, x, y, path); });
}

bool GameAiMove::AiHoldPass(PairList& path, int* positions, int& count)
{
    return AiUnitPass(path, positions, count, [&](int* one, int x, int y) { return AiHoldUnit(one, x, y, path); });
}

// Status and marks can only rule a unit out. One that passes them must still be engaged or near
// the front line.
bool GameAiMove::IsUnitActive(const Unit& unit, int x, int y) const
{
    if (!unit.type || unit.type->mobility == MobilityRL) return false;
    if (unit.HasStatus(StatusFixed | StatusRailMode | StatusBroken)) return false;
    if ((unit.phaseFlags & (PhaseAiMark1 | PhaseAiMark2)) != 0) return false;
    return IsUnitEngaged(unit, x, y) || IsNearFrontLine(x, y);
}

bool GameAiMove::AiAdvanceUnit(int* positions, int x, int y, PairList& path)
{
    const Unit* unit = StackPosition(x, y, positions[0]);
    if (!unit || !unit->type) return false;
    // Must come before IsUnitActive, which rejects broken units and would keep them from
    // retreating.
    if (unit->HasStatus(StatusBroken))
        return AiRetreat(x, y, positions, 1, aiSettings.Value(AiSettings::FallBackDistance), path);
    if (!IsUnitActive(*unit, x, y)) return false;
    if (unit->type->HasFlag(OobFlagIndirectFire)) return AiAdvanceFireUnit(positions, x, y, path);
    if (!unit->type->IsLineInfantry()) return AiAdvanceSupportUnit(positions, x, y, path);
    return AiAdvanceLineUnit(positions, x, y, path);
}

bool GameAiMove::AiHoldUnit(int* positions, int x, int y, PairList& path)
{
    const Unit* unit = StackPosition(x, y, positions[0]);
    if (!unit || !unit->type) return false;
    if (unit->HasStatus(StatusBroken))
        return AiRetreat(x, y, positions, 1, aiSettings.Value(AiSettings::FallBackDistance), path);
    if (!IsUnitActive(*unit, x, y)) return false;
    if (!unit->type->IsLineInfantry()) return AiHoldSupportUnit(positions, x, y, path);
    return AiHoldLineUnit(positions, x, y, path);
}

// ---- Line units advancing ----

bool GameAiMove::AiAdvanceLineUnit(int* positions, int x, int y, PairList& path)
{
    if (IsGoodHoldHex(x, y)) return false;
    if (AiOccupyNearbyObjective(positions, x, y, path)) return true;
    if (AiResupplyMove(positions, x, y, path)) return true;
    if (AiOnFootObjectiveMove(positions, x, y, path)) return true;
    Pair t = Objective();
    AdjustAdvanceTarget(x, y, t);
    if (MoveUnitTo(positions, x, y, t, path)) return true;
    return AiModeDecision(positions, x, y, path, false);
}

// With StandOff 3 and EngagementReach 6, say, an objective with the enemy 4 hexes away suits one
// unit but not two. At distance 2 a second unit is accepted if at most one of them is line
// infantry of the formation, and at 6 the hex is out of reach.
bool GameAiMove::IsGoodHoldHex(int x, int y) const
{
    if (LineUnitsInHex(x, y, nullptr, false) > 1) return false;
    if (objectives.At(x, y).value < 1) return false;
    const std::int32_t d = EnemyDistanceAt(x, y);
    if (d >= aiSettings.Value(AiSettings::StandOff) && UnitCountInHex(x, y) > 1) return false;
    return d < aiSettings.Value(AiSettings::EngagementReach);
}

bool GameAiMove::AiOccupyNearbyObjective(int* positions, int x, int y, PairList& path)
{
    const int s = turnState.sideToMove;
    const Pair choice = RandomHexAround(x, y, 3, [&](int hx, int hy) {
        const ObjectiveCell& cell = objectives.At(hx, hy);
        // The real stack: an objective with unseen units is not empty.
        return cell.value > 0 && SideOfNation(cell.nation) == s && HexStackCell(hx, hy).Empty() &&
               HexDistance(x, y, hx, hy) <= 3 &&
               EnemyDistanceAt(hx, hy) <= aiSettings.Value(AiSettings::EngagementReach);
    });
    return IsHex(choice) && MoveUnitTo(positions, x, y, choice, path);
}

bool GameAiMove::AiResupplyMove(int* positions, int x, int y, PairList& path)
{
    const Unit* unit = StackPosition(x, y, positions[0]);
    if (!unit || !unit->HasStatus(StatusLowFuel) || !currentOrder) return false;
    const Pair hq{currentOrder->hqX, currentOrder->hqY};
    if (!map.IsOnMap(hq.x, hq.y) || HexDistance(x, y, hq.x, hq.y) < 3) return false;
    return MoveUnitTo(positions, x, y, hq, path);
}

bool GameAiMove::AiOnFootObjectiveMove(int* positions, int x, int y, PairList& path)
{
    const Unit* unit = StackPosition(x, y, positions[0]);
    const Pair o = Objective();
    if (!unit || !unit->HasStatus(StatusOnFoot) || !map.IsOnMap(o.x, o.y)) return false;
    if (FindRoute(x, y, o.x, o.y, positions, 1, path, false, true) == 0) {
        path.Clear();
        return false;
    }
    return MoveUnitTo(positions, x, y, o, path);
}

// Changes t in place. An acceptable or off-map target stays; otherwise the acceptable neighbour of
// t nearest to the unit replaces it, and if none qualifies t is kept.
void GameAiMove::AdjustAdvanceTarget(int x, int y, Pair& t) const
{
    if (!map.IsOnMap(t.x, t.y) || IsAdvanceTargetOk(t, t)) return;
    NearestChoice nearest;
    Pair choice = NoHex;
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (map.NeighborHex(d, t.x, t.y, n) && IsAdvanceTargetOk(n, t) && nearest.Offer(HexDistance(x, y, n.x, n.y)))
            choice = n;
    if (IsHex(choice)) t = choice;
}

bool GameAiMove::IsAdvanceTargetOk(Pair h, Pair t) const
{
    if (HexHolder(h.x, h.y) == OtherSide(turnState.sideToMove)) return false;
    if (HexStackingValue(h.x, h.y, false) >= parameters.maxStacking / 2) return false;
    if (IsBlockedForAi(h.x, h.y)) return false;
    return h == t || !NeedsBridge(h.x, h.y, t.x, t.y);
}

// ---- Line units holding ----

bool GameAiMove::AiHoldLineUnit(int* positions, int x, int y, PairList& path)
{
    if (AiOccupyNearbyObjective(positions, x, y, path)) return true;
    if (AiOnFootObjectiveMove(positions, x, y, path)) return true;
    if (!lineCursor) return AiModeDecision(positions, x, y, path, true);
    Pair line = lineCursor->value;
    // Skips line hexes that have their share. With a share of 2, a next hex already holding 2 line
    // units is passed over and one holding 1 takes one more. The cursor moves only forward and is
    // kept from unit to unit, so once the line is used up the rest only decide their mode.
    while (unitsAtLineHex >= unitsPerLineHex) {
        lineCursor = lineCursor->next;
        if (!lineCursor) return AiModeDecision(positions, x, y, path, true);
        line = lineCursor->value;
        unitsAtLineHex = LineUnitsInHex(line.x, line.y, nullptr, false);
    }
    bool brokenDown = false;
    if (!IsHoldPosition(x, y)) {
        const Unit* unit = StackPosition(x, y, positions[0]);
        if (!unit) return false;
        if (!IsUnitEngaged(*unit, x, y) && TestHexFlag(x, y, HexFortifications))
            return AiModeDecision(positions, x, y, path, true);
        // For a line that is too long the layout counted attached units singly, so a combined unit
        // is worked on until it is no longer combined or CombineUnits fails. The unit is looked up
        // again after each call because the stack may have changed.
        if (lineTooLong)
            while (unit && unit->HasStatus(StatusCombined) && CombineUnits(x, y, positions, 1)) {
                brokenDown = true;
                unit = StackPosition(x, y, positions[0]);
            }
        // Counted before the move and not taken back if the move fails, so later units are still
        // led on along the line.
        ++unitsAtLineHex;
        if (MoveUnitTo(positions, x, y, line, path)) return true;
    }
    if (AiModeDecision(positions, x, y, path, true)) return true;
    // A breakdown without a move still counts as an action, and a path of just the unit's own hex
    // reports it.
    if (brokenDown) {
        path.Append(Pair{x, y});
        return true;
    }
    return false;
}

// Line hexes the cursor has passed have their share, so units on them may stay. The cursor's own
// hex and those after it do not qualify through the line.
bool GameAiMove::IsHoldPosition(int x, int y) const
{
    if (IsGoodHoldHex(x, y)) return true;
    for (const PairList::Node* node = holdLine.Head(); node && node != lineCursor; node = node->next)
        if (node->value == Pair{x, y}) return true;
    return false;
}

// ---- The hold line ----

void GameAiMove::BuildHoldLine()
{
    // These values also stand for having no line after the early return. The cursor points into
    // holdLine, so it must be reset together with the list.
    holdLine.Clear();
    lineCursor = nullptr;
    lineTooLong = false;
    unitsPerLineHex = 1;
    unitsAtLineHex = 0;
    if (!currentOrder) return;
    const Pair o = Objective();
    Pair p{currentOrder->front1X, currentOrder->front1Y};
    Pair q{currentOrder->front2X, currentOrder->front2Y};
    // Putting the ends in scan order, in which the sweep meets the units, makes the units met
    // first fill the first hexes of the line.
    if (!IsAtOrBeforeInScan(p.x, p.y, q.x, q.y, currentOrder->scanCode)) std::swap(p, q);
    IntList mobilities;
    int n = CountFormationLineUnits(&mobilities, false);
    // Units on every second hex are taken to cover a distance of 2n - 1: for 4 units 7 still fits
    // and 8 is too long. The recount then adds attached units, which can raise n for the layout
    // below.
    if (map.IsOnMap(p.x, p.y) && map.IsOnMap(q.x, q.y) &&
        HexDistance(p.x, p.y, q.x, q.y) > 2 * static_cast<std::int64_t>(n) - 1) {
        n = CountFormationLineUnits(&mobilities, true);
        lineTooLong = true;
    }
    Pair cur = o;
    int k = 0;
    // With n = 5, up to 2 hexes go toward p. Each is put at the head, so the finished list runs
    // from p's side through the objective to q's side.
    if (map.IsOnMap(p.x, p.y))
        for (int i = 0; i < n / 2 && cur != p; ++i) {
            const Pair next = NextLineHex(cur, p, n / 2 - k, mobilities);
            if (!IsHex(next)) break;
            holdLine.InsertBefore(holdLine.Head(), next);
            cur = next;
            ++k;
        }
    holdLine.Append(o);
    // Hexes not used toward p go to the other side: with n = 5, k = 2 leaves 2 for it, and k = 1
    // leaves 3.
    const int m = n - k - 1;
    cur = o;
    if (map.IsOnMap(q.x, q.y))
        for (int j = 0; j < m && cur != q; ++j) {
            const Pair next = NextLineHex(cur, q, m - j, mobilities);
            if (!IsHex(next)) break;
            holdLine.Append(next);
            cur = next;
        }
    lineCursor = holdLine.Head();
    const int c = static_cast<int>(holdLine.Count());
    // Seven units on 3 hexes give a share of 2, and the remainder gets no place. The objective was
    // appended above, so c is at least 1.
    unitsPerLineHex = std::max(1, n / c);
    unitsAtLineHex = LineUnitsInHex(lineCursor->value.x, lineCursor->value.y, nullptr, false);
}

int GameAiMove::CountFormationLineUnits(IntList* mobilities, bool combined) const
{
    if (!currentOrder || currentOrder->area.IsEmpty()) return 0;
    // Only the hexes that may hold the formation's units count any.
    const std::int32_t rows = unitStacks.rows;
    int n = 0;
    for (std::int32_t cell : OrderCommandStacks()) n += LineUnitsInHex(cell / rows, cell % rows, mobilities, combined);
    return n;
}

// The list of mobilities may be null; it takes each value once, even over several calls. With
// combined set, a combined unit with 2 attached units counts as 3.
int GameAiMove::LineUnitsInHex(int x, int y, IntList* mobilities, bool combined) const
{
    const OobOrganization* f = OrderFormation();
    if (!f || !map.IsOnMap(x, y)) return 0;
    int n = 0;
    for (const Unit& unit : HexStackCell(x, y)) {
        if (!unit.type || !IsUnderCommandOf(f, unit.type) || !unit.type->IsLineInfantry()) continue;
        if (unit.HasStatus(StatusBroken | StatusRailMode)) continue;
        n += 1;
        if (combined && unit.HasStatus(StatusCombined)) n += static_cast<int>(unit.attached.Count());
        if (!mobilities) continue;
        bool known = false;
        for (std::int32_t m : *mobilities) known = known || m == unit.type->mobility;
        if (!known) mobilities->Append(unit.type->mobility);
    }
    return n;
}

Pair GameAiMove::NextLineHex(Pair c, Pair e, int k, const IntList& mobilities)
{
    const int d = HexDistance(c.x, c.y, e.x, e.y);
    if (d == 0) return NoHex;
    // The weight f favours skipping a hex as the distance d outgrows the k hexes still to place.
    // For d = 8, k = 8 gives 0, k = 6 gives 0.5 and k = 4 gives 1.
    const double f = std::clamp(2.0 * (d - k) / d, 0.0, 1.0);
    const Pair a = StepAlongLine(c, e, mobilities);
    if (!IsHex(a)) return NoHex;
    if (a == e) return a;
    const Pair b = StepAlongLine(a, e, mobilities);
    if (!IsHex(b)) return a;
    // Skipping a hex, for the better ground, when the line is too long for its units.
    const double vb = LineHexValue(b) * f;
    const double va = LineHexValue(a) * (1.0 - f);
    return (vb > va || (vb == va && f > 0.5)) ? b : a;
}

Pair GameAiMove::StepAlongLine(Pair c, Pair e, const IntList& mobilities)
{
    if (HexDistance(c.x, c.y, e.x, e.y) == 1) return e;
    Direction a, b;
    HeadingTo(c.x, c.y, e.x, e.y, a, b);
    // Equal headings mean a straight course, and the hexes on both sides of it compete with it.
    // Otherwise only the two headings do, as Direction::None drops out as invalid.
    const Pair chosen = a == b ? ChooseLineNeighbour(c, a.CounterClockwiseDirection(), a, a.ClockwiseDirection(), mobilities)
                               : ChooseLineNeighbour(c, a, Direction(Direction::None), b, mobilities);
    if (IsHex(chosen)) return chosen;
    PairList route;
    if (FindRouteToward(c.x, c.y, e.x, e.y, nullptr, 0, route, true, true) != 0 || route.Count() < 2) return NoHex;
    return route.Head()->next->value;
}

// A value of -1 stands for a neighbour that does not count. The straight hex wins ties: 20 against
// flanks of 20 and 10 keeps the course, while 20 against 80 leaves it for the better flank.
Pair GameAiMove::ChooseLineNeighbour(Pair c, Direction a, Direction straight, Direction b,
                                     const IntList& mobilities) const
{
    const auto counted = [&](Direction d, Pair& n) {
        return d.IsValidDirection() && map.NeighborHex(d, c.x, c.y, n) && IsBridgeheadHex(c, n, mobilities);
    };
    Pair na = NoHex, nc = NoHex, nb = NoHex;
    const int va = counted(a, na) ? LineHexValue(na) : -1;
    const bool straightCounts = counted(straight, nc);
    const int vc = straightCounts ? LineHexValue(nc) : -1;
    const int vb = counted(b, nb) ? LineHexValue(nb) : -1;
    if (va == -1 && vc == -1 && vb == -1) return NoHex;
    if (straightCounts && vc >= va && vc >= vb) return nc;
    if (vb < va) return na;
    if (va < vb) return nb;
    // The same hex always breaks the tie the same way.
    Random tie = Random::RandomFromSeed(static_cast<std::uint32_t>(c.x + c.y));
    return tie.RandomNext() < 0.5 ? na : nb;
}

// The first rule that matches gives the value, so the order of the tests matters. A combat
// modifier of -60 becomes 60, while -10 gives only 10, or 20 with lower ground toward the enemy. A
// result of -1 marks a hex that is unfit for the line.
int GameAiMove::LineHexValue(Pair h) const
{
    if (!map.IsOnMap(h.x, h.y) || IsClosedToAi(h.x, h.y) || HexHolder(h.x, h.y) == OtherSide(turnState.sideToMove) ||
        TestHexFlag(h.x, h.y, HexAnyMines))
        return -1;
    if (TestHexFlag(h.x, h.y, HexFortifications)) return 100;
    if (HasRiverFront(h)) return 80;
    const std::int32_t modifier = TerrainCombatAt(h.x, h.y);
    // The lowest 32-bit value has no positive counterpart, so it is mapped to the highest.
    if (modifier <= -40) return modifier == INT32_MIN ? INT32_MAX : -modifier;
    if (HasHigherGroundFront(h)) return 20;
    if (modifier < 0) return 10;
    return 0;
}

// The river must lie between the hex and a neighbour nearer to the enemy; one behind the hex gives
// nothing.
bool GameAiMove::HasRiverFront(Pair h) const
{
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (map.NeighborHex(d, h.x, h.y, n) && IsRiverHexside(h.x, h.y, n.x, n.y) &&
            EnemyDistanceAt(n.x, n.y) < EnemyDistanceAt(h.x, h.y))
            return true;
    return false;
}

bool GameAiMove::HasHigherGroundFront(Pair h) const
{
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (map.NeighborHex(d, h.x, h.y, n) && map.ElevationIndexOf(n.x, n.y) < map.ElevationIndexOf(h.x, h.y) &&
            EnemyDistanceAt(n.x, n.y) < EnemyDistanceAt(h.x, h.y))
            return true;
    return false;
}
