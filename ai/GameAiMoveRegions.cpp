// The regional posture of the computer opponent and the helpers with which
// both planning postures send a formation somewhere.

#include <cstdint>
#include <vector>

#include "ai/GameAiMove.h"
#include "ai/NearestChoice.h"
#include "model/Random.h"
#include "model/Sides.h"

namespace {

bool IsHex(Pair h) { return h.x != -1 && h.y != -1; }

constexpr Pair NoHex{-1, -1};

}  // namespace

// The order of the steps matters: pulling back for thin regions can move objectives and front
// ends, and the later steps read the orders as they then stand.
void GameAiMove::AiPlanRegions(FormationTallyList& tallies)
{
    CoverThinRegions(tallies);
    GuardSupplySources(tallies);
    SendArrivalsOnward(tallies);
    AdvanceOrders(tallies);
}

// ---- Random gates ----

bool GameAiMove::MayActOnOrder(const AiOrder* order, const FormationTallyList& tallies) const
{
    // A missing order is refused, but an order whose formation has no tally passes the gate,
    // because only a fortified tally can hold it back.
    if (!order) return false;
    return MayActOnTally(order, TallyOf(order->formation, tallies));
}

bool GameAiMove::MayActOnTally(const AiOrder* order, const FormationTally* tally) const
{
    if (!order) return false;
    // Chance matters only for fortified formations; the others may act in any turn. With a draw
    // from 0 up to but below 1, a fortified one cannot act in turn 1, acts in about a third of the
    // cases in turn 2 and two thirds in turn 3, and is free from turn 4.
    const double r = NextRandom();
    if ((static_cast<double>(turnState.turn) - 1.0) * 0.3333333333333333 > r) return true;
    return !(tally && tally->fortified);
}

// ---- Searches ----

AiOrder* GameAiMove::NearestFrontEndOrder(Pair hex, int& k)
{
    // Both ends of each order compete, and ends without a hex are skipped. The index k is written
    // only when an order is found, so it means nothing beside a null result.
    AiOrder* choice = nullptr;
    std::int64_t best = INT64_MAX;
    for (AiOrder& order : AiOrderListOf(turnState.sideToMove)) {
        const Pair ends[2] = {{order.front1X, order.front1Y}, {order.front2X, order.front2Y}};
        for (int e = 0; e < 2; ++e) {
            if (!IsHex(ends[e])) continue;
            const std::int64_t d = HexDistance(hex.x, hex.y, ends[e].x, ends[e].y);
            if (d < best) {
                best = d;
                choice = &order;
                k = e;
            }
        }
    }
    return choice;
}

// The test on squared distances asks for an angle of at least 90 degrees at hex between e and the
// other end. With e 3 hexes away and an end 4 away, that end must be 5 or more from e. The result
// can be the same order that owns e, or null.
AiOrder* GameAiMove::OppositeFlankOrder(Pair hex, Pair e, int& j)
{
    const std::int64_t d0 = HexDistance(hex.x, hex.y, e.x, e.y);
    AiOrder* choice = nullptr;
    std::int64_t best = INT64_MAX;
    for (AiOrder& order : AiOrderListOf(turnState.sideToMove)) {
        const Pair ends[2] = {{order.front1X, order.front1Y}, {order.front2X, order.front2Y}};
        for (int i = 0; i < 2; ++i) {
            const Pair f = ends[i];
            if (!IsHex(f)) continue;
            const std::int64_t fe = HexDistance(f.x, f.y, e.x, e.y);
            const std::int64_t fh = HexDistance(f.x, f.y, hex.x, hex.y);
            // On the far side of the hex as seen from e.
            if (fe * fe < fh * fh + d0 * d0) continue;
            if (fh < best) {
                best = fh;
                choice = &order;
                j = i;
            }
        }
    }
    return choice;
}

Pair GameAiMove::StepDeeper(Pair p) const { return StepDeeperNear(NoHex, p); }

// Finds the nearest unblocked hex with a greater front depth than p inside a box of 20 around it.
// If a is a hex, the step must not lead away from it: with p 6 hexes from a, a hex 6 away passes
// and one 7 away does not.
Pair GameAiMove::StepDeeperNear(Pair a, Pair p) const
{
    if (!map.IsOnMap(p.x, p.y)) return NoHex;
    const bool near = IsHex(a);
    const std::int64_t limit = near ? HexDistance(p.x, p.y, a.x, a.y) : 0;
    const std::int32_t depth = FrontDepthAt(p.x, p.y);
    int x0, x1, y0, y1;
    map.HexBoxAround(p.x, p.y, 20, x0, x1, y0, y1);
    NearestChoice nearest;
    Pair choice = NoHex;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            if (FrontDepthAt(x, y) <= depth || IsBlockedForAi(x, y)) continue;
            if (near && HexDistance(x, y, a.x, a.y) > limit) continue;
            if (nearest.Offer(HexDistance(p.x, p.y, x, y))) choice = Pair{x, y};
        }
    return choice;
}

// Steps toward the enemy until the distance is at most d or 30 has been gained. With d = 10, a
// start at 35 runs to 10, but a start at 50 stops at 20. Getting the same hex back tells the
// callers that there is nothing to do.
Pair GameAiMove::ApproachPoint(int x, int y, int d) const
{
    if (!map.IsOnMap(x, y)) return Pair{x, y};
    const std::int64_t start = EnemyDistanceAt(x, y);
    if (start <= d) return Pair{x, y};
    Pair at{x, y};
    bool stepped = false;
    // Nothing else bounds the walk, so StepTowardEnemy must keep lowering the enemy distance or
    // return no hex.
    for (;;) {
        const Pair next = StepTowardEnemy(at.x, at.y);
        if (!IsHex(next)) break;
        stepped = true;
        at = next;
        const std::int64_t here = EnemyDistanceAt(at.x, at.y);
        if (here <= d || start - here >= 30) break;
    }
    // When not even the first step was possible, the whole map is searched for the nearest
    // unblocked hex closer to the enemy.
    if (!stepped) return NearestCloserHex(x, y);
    return at;
}

Pair GameAiMove::NearestCloserHex(int x, int y) const
{
    const std::int32_t limit = EnemyDistanceAt(x, y);
    NearestChoice nearest;
    Pair choice{x, y};
    for (int hx = 0; hx < map.columns; ++hx)
        for (int hy = 0; hy < map.rows; ++hy)
            if (!IsBlockedForAi(hx, hy) && EnemyDistanceAt(hx, hy) < limit && nearest.Offer(HexDistance(x, y, hx, hy)))
                choice = Pair{hx, hy};
    return choice;
}

// ---- Sending a formation ----

void GameAiMove::AdjustTargetByRoute(const FormationTally* tally, Pair& target, bool toward)
{
    // The route starts at the HQ and uses its unit type, so without an HQ on the map the target is
    // left as it is.
    if (!tally || tally->hqX == -1 || tally->hqY == -1 || !tally->hq.type) return;
    if (!map.IsOnMap(tally->hqX, tally->hqY) || !map.IsOnMap(target.x, target.y)) return;
    PairList route;
    // A result of 0 means the target can be reached and stays. Otherwise the last hex of the route
    // found takes its place; with toward set, that route comes from a second search, and an empty
    // one changes nothing.
    if (FindRouteForClass(tally->hqX, tally->hqY, target.x, target.y, tally->hq.type, route) == 0) return;
    if (toward) {
        route.Clear();
        FindClassRouteToward(tally->hqX, tally->hqY, target.x, target.y, tally->hq.type, route);
    }
    if (const PairList::Node* last = route.Tail()) target = last->value;
}

bool GameAiMove::IsCompleteRouteFor(const FormationTally& tally, Pair h)
{
    if (!tally.hq.type || !map.IsOnMap(tally.hqX, tally.hqY) || !map.IsOnMap(h.x, h.y)) return false;
    PairList route;
    return FindRouteForClass(tally.hqX, tally.hqY, h.x, h.y, tally.hq.type, route) == 0;
}

void GameAiMove::AiMoveFormation(const FormationTally& tally, Pair hex)
{
    if (!map.IsOnMap(hex.x, hex.y) || !tally.formation) return;
    // An objective on an engineer bridge is moved on to a crossing target instead of being carried
    // toward the enemy by the general rule.
    if (HexHasEngineerBridge(hex.x, hex.y)) {
        const Pair p = CrossingTargetToward(hex.x, hex.y);
        if (p != hex) IssueAiOrder(tally.formation, p.x, p.y, true);
        return;
    }
    Pair p = AiTargetTowardEnemy(hex.x, hex.y);
    if (p == hex) return;
    AdjustTargetByRoute(&tally, p, false);
    IssueAiOrder(tally.formation, p.x, p.y, true);
}

void GameAiMove::SetApproachObjective(const FormationTally& tally, const AiOrder& order, Pair hex)
{
    if (!map.IsOnMap(hex.x, hex.y) || !tally.formation) return;
    const int d = (order.flags & AiOrderFromScenarioHex) != 0 ? 30 : 10;
    Pair p = ApproachPoint(hex.x, hex.y, d);
    // An unchanged hex means there is no approach to make. If only the route adjustment brings the
    // point back to hex, a second target is tried below, this time with the search that heads
    // toward it.
    if (p == hex) return;
    AdjustTargetByRoute(&tally, p, false);
    if (p != hex) {
        IssueAiOrder(tally.formation, p.x, p.y, true);
        return;
    }
    Pair q = AiTargetTowardEnemy(hex.x, hex.y);
    if (q == hex) return;
    AdjustTargetByRoute(&tally, q, true);
    IssueAiOrder(tally.formation, q.x, q.y, true);
}

void GameAiMove::SendNearestFormationTo(const FormationTallyList& tallies, Pair hex)
{
    if (const FormationTally* t = NearestReachingTally(tallies, hex)) IssueAiOrder(t->formation, hex.x, hex.y, true);
}

// With a null formation any order of the side aimed at the hex counts; otherwise the formation's
// own order is ignored.
bool GameAiMove::IsObjectiveTakenByOther(Pair hex, const OobNode* formation) const
{
    for (const AiOrder& order : AiOrderListOf(turnState.sideToMove))
        if (order.objectiveX == hex.x && order.objectiveY == hex.y && (!formation || order.formation != formation))
            return true;
    return false;
}

void GameAiMove::GuardSupplySources(const FormationTallyList& tallies)
{
    const int s = turnState.sideToMove;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y)
            if (supplySources.At(x, y).side == s && EnemyDistanceAt(x, y) < 5 &&
                !IsObjectiveTakenByOther(Pair{x, y}, nullptr))
                SendNearestFormationTo(tallies, Pair{x, y});
}

// ---- Thin regions ----

bool GameAiMove::AreFrontNeighbours(Pair h, Direction d) const
{
    // The neighbours on either side of direction d touch both h and the hex in direction d. One of
    // them without own reach means that the two lie together along the edge of that reach, which
    // keeps a region in one strip.
    Pair n;
    if (map.NeighborHex(d.CounterClockwiseDirection(), h.x, h.y, n) && OwnReachAt(n.x, n.y) == 0.0) return true;
    return map.NeighborHex(d.ClockwiseDirection(), h.x, h.y, n) && OwnReachAt(n.x, n.y) == 0.0;
}

// Each region is flood filled from the first unlabelled hex met and gets its own number from 1 up,
// 0 meaning not yet labelled. The stack is explicit, so a large region does not deepen the call
// chain.
void GameAiMove::FindThinRegions(PairList& centres) const
{
    HexGrid<std::int32_t> labels;
    FitGrid(labels, map.columns, map.rows);
    FillGrid(labels, 0);
    std::int32_t id = 0;
    std::vector<Pair> stack;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y) {
            if (labels.At(x, y) != 0 || !IsThinFrontier(x, y)) continue;
            labels.At(x, y) = ++id;
            stack.assign(1, Pair{x, y});
            while (!stack.empty()) {
                const Pair h = stack.back();
                stack.pop_back();
                Pair n;
                for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
                    if (map.NeighborHex(d, h.x, h.y, n) && labels.At(n.x, n.y) == 0 && IsThinFrontier(n.x, n.y) &&
                        AreFrontNeighbours(h, d)) {
                        // Labelled when pushed and not when popped, so a hex cannot enter the
                        // stack twice.
                        labels.At(n.x, n.y) = id;
                        stack.push_back(n);
                    }
            }
            // The centre is found by following this region's labels, so it must wait until the
            // fill is complete.
            centres.Append(RegionCentre(Pair{x, y}, labels));
        }
}

Pair GameAiMove::RegionCentre(Pair h, const HexGrid<std::int32_t>& labels) const
{
    const std::int32_t id = labels.At(h.x, h.y);
    // Finds a linked hex of the same region other than the one just left, so the walk does not
    // turn straight back.
    const auto next = [&](Pair at, Pair left, Pair& out) {
        Pair n;
        for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
            if (map.NeighborHex(d, at.x, at.y, n) && labels.At(n.x, n.y) == id && n != left &&
                AreFrontNeighbours(at, d)) {
                out = n;
                return true;
            }
        return false;
    };
    Pair at;
    if (!next(h, NoHex, at)) return h;
    Pair left = h;
    // The limit of 100 steps ends the walk on a region that closes into a ring, which has no end
    // to reach.
    for (int i = 0; i < 100; ++i) {
        Pair n;
        if (!next(at, left, n)) break;
        left = at;
        at = n;
    }
    // Back along the chain to its other end, then half the way again.
    std::vector<Pair> path{at};
    left = NoHex;
    for (int i = 0; i < 100; ++i) {
        Pair n;
        if (!next(path.back(), left, n)) break;
        left = path.back();
        path.push_back(n);
    }
    // The path now runs from one end to the other. Half its steps are counted back from the last
    // hex: 5 steps give index 3, 4 steps index 2, and no step gives the only hex.
    const std::size_t count = path.size() - 1;
    return path[count - count / 2];
}

void GameAiMove::CoverThinRegions(const FormationTallyList& tallies)
{
    PairList centres;
    FindThinRegions(centres);
    // The regions are handled one after the other, so a later one already sees the front ends
    // moved for an earlier one.
    for (const Pair& m : centres) CoverThinRegion(m, tallies);
}

void GameAiMove::CoverThinRegion(Pair m, const FormationTallyList& tallies)
{
    int k = 0;
    AiOrder* a = NearestFrontEndOrder(m, k);
    if (!MayActOnOrder(a, tallies)) return;
    const Pair endK = k == 0 ? Pair{a->front1X, a->front1Y} : Pair{a->front2X, a->front2Y};
    int j = 0;
    AiOrder* b = OppositeFlankOrder(m, endK, j);
    // If the same order lies on both sides of the region, it is pulled back whole. If another
    // order lies opposite and may act, both flanks close in; without one, or if it is held back,
    // only the first order moves.
    if (b == a)
        PullOrderBack(*a, m);
    else if (MayActOnOrder(b, tallies))
        PullBothFlanks(*a, k, *b, j, m);
    else
        PullOneFlank(*a, k, m);
}

namespace {

// The returned reference points into the caller's array, so moving that end changes the copy and
// not the order. The result counts only once SetFrontEnds writes the pair back.
Pair& FrontEnd(AiOrder& order, int k, Pair (&ends)[2])
{
    ends[0] = Pair{order.front1X, order.front1Y};
    ends[1] = Pair{order.front2X, order.front2Y};
    return ends[k];
}

}  // namespace

// The steps a pull may make toward the region: half its enemy-distance lead.
int GameAiMove::PullSteps(Pair m, Pair reference) const
{
    if (!map.IsOnMap(m.x, m.y) || !map.IsOnMap(reference.x, reference.y)) return 0;
    const std::int64_t lead = static_cast<std::int64_t>(EnemyDistanceAt(m.x, m.y)) -
                              EnemyDistanceAt(reference.x, reference.y);
    // A lead of 7 gives 3 steps; a lead below 2, negative ones included, gives none.
    return lead < 2 ? 0 : static_cast<int>(lead / 2);
}

// The objective goes first in each round and the front ends follow, neither getting farther from
// it by its own step. The number of steps is fixed beforehand from the objective's enemy distance.
void GameAiMove::PullOrderBack(AiOrder& a, Pair m)
{
    Pair p{a.objectiveX, a.objectiveY};
    const int n = PullSteps(m, p);
    if (n == 0) return;
    Pair ends[2] = {{a.front1X, a.front1Y}, {a.front2X, a.front2Y}};
    for (int i = 0; i < n; ++i) {
        const Pair q = StepDeeper(p);
        if (!IsHex(q)) break;
        p = q;
        const Pair e1 = StepDeeperNear(p, ends[0]);
        const Pair e2 = StepDeeperNear(p, ends[1]);
        if (IsHex(e1)) ends[0] = e1;
        if (IsHex(e2)) ends[1] = e2;
        // Once an end cannot follow, the pull stops, but the objective keeps the step it has just
        // made.
        if (!IsHex(e1) || !IsHex(e2)) break;
    }
    a.SetAiObjective(p.x, p.y);
    a.SetFrontEnds(ends[0].x, ends[0].y, ends[1].x, ends[1].y);
}

// Only the two ends facing the region move; objectives and far ends stay. The end of a must move
// first, because the end of b is then drawn back relative to its new place. An order with no steps
// to make is not written.
void GameAiMove::PullBothFlanks(AiOrder& a, int k, AiOrder& b, int j, Pair m)
{
    Pair endsA[2];
    Pair& endK = FrontEnd(a, k, endsA);
    int n = PullSteps(m, endK);
    for (int i = 0; i < n; ++i) {
        const Pair q = StepDeeper(endK);
        if (!IsHex(q)) break;
        endK = q;
    }
    if (n > 0) a.SetFrontEnds(endsA[0].x, endsA[0].y, endsA[1].x, endsA[1].y);
    Pair endsB[2];
    Pair& endJ = FrontEnd(b, j, endsB);
    n = PullSteps(m, endJ);
    for (int i = 0; i < n; ++i) {
        const Pair q = StepDeeperNear(endK, endJ);
        if (!IsHex(q)) break;
        endJ = q;
    }
    if (n > 0) b.SetFrontEnds(endsB[0].x, endsB[0].y, endsB[1].x, endsB[1].y);
}

// The near end leads, and the objective and the other end follow, each step ending no farther from
// m than it began.
void GameAiMove::PullOneFlank(AiOrder& a, int k, Pair m)
{
    Pair ends[2];
    Pair& endK = FrontEnd(a, k, ends);
    Pair& other = ends[1 - k];
    const int n = PullSteps(m, endK);
    if (n == 0) return;
    Pair objective{a.objectiveX, a.objectiveY};
    for (int i = 0; i < n; ++i) {
        const Pair q = StepDeeperNear(m, endK);
        if (!IsHex(q)) break;
        endK = q;
        const Pair o = StepDeeperNear(m, objective);
        // When the objective cannot follow, the other end waits too, but the near end goes on with
        // its next step.
        if (!IsHex(o)) continue;
        objective = o;
        const Pair e = StepDeeperNear(m, other);
        if (IsHex(e)) other = e;
    }
    a.SetAiObjective(objective.x, objective.y);
    a.SetFrontEnds(ends[0].x, ends[0].y, ends[1].x, ends[1].y);
}

// ---- Arrivals and advances ----

void GameAiMove::SendArrivalsOnward(const FormationTallyList& tallies)
{
    for (const FormationTally& t : tallies) {
        if (!t.formation || !t.formation->HasHqUnit() || !t.arrived) continue;
        const AiOrder* order = OwnOrderOf(t.formation);
        // Orders from a scenario hex and hold orders are left alone, so the approach distance used
        // further on for arrivals is 10 and not 30.
        if (!order || (order->flags & AiOrderFromScenarioHex) != 0 || order->IsHoldObjective()) continue;
        const Pair o{order->objectiveX, order->objectiveY};
        if (!map.IsOnMap(o.x, o.y)) continue;
        // Far from the enemy, at more than 30, the objective is walked forward in a bounded
        // approach; nearer, it is set anew by AiMoveFormation.
        if (EnemyDistanceAt(o.x, o.y) > 30)
            SetApproachObjective(t, *order, o);
        else
            AiMoveFormation(t, o);
    }
}

void GameAiMove::AdvanceOrders(const FormationTallyList& tallies)
{
    for (const FormationTally& t : tallies) {
        const AiOrder* order = t.formation && SideOfNation(t.formation->nation) == turnState.sideToMove
                                   ? OwnOrderOf(t.formation)
                                   : nullptr;
        // The gate also rejects a null order, so it must come before the order is read.
        if (!MayActOnTally(order, &t) || order->IsHoldObjective()) continue;
        const Pair o{order->objectiveX, order->objectiveY};
        if (!map.IsOnMap(o.x, o.y)) continue;
        // An order advances only when line infantry of its formation stands in a box around the
        // objective: 2 hexes for an order from a scenario hex, 20 for the others. The former thus
        // waits until its units have all but arrived.
        const int r = (order->flags & AiOrderFromScenarioHex) != 0 ? 2 : 20;
        const OobOrganization* f = t.formation->AsOrganization();
        if (!f) continue;
        int x0, x1, y0, y1;
        map.HexBoxAround(o.x, o.y, r, x0, x1, y0, y1);
        bool found = false;
        // The break leaves only the loop over the stack, so both outer loops test found as well.
        for (int x = x0; x <= x1 && !found; ++x)
            for (int y = y0; y <= y1 && !found; ++y)
                for (const Unit& unit : HexStackCell(x, y))
                    if (unit.type && unit.type->IsLineInfantry() && IsUnderCommandOf(f, unit.type)) {
                        found = true;
                        break;
                    }
        if (found) SetApproachObjective(t, *order, o);
    }
}
