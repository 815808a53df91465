// The scenario's bridge tasks for the computer opponent: a due task finds an
// engineer of the side to move, marches it to the hexside over several
// steps, and then builds, takes up or damages the bridge there.

#include <cstdint>
#include <limits>

#include "ai/GameAiMove.h"
#include "model/Sides.h"

// Works through the bridge orders from the engineerTask cursor until one of them yields an action,
// described by path, positions and count. An order is dispatched by its command to build, take up
// or damage, and that method either acts on the spot or sends a unit along a route towards the
// hex. The cursor moves on before an order is tested, so one that is skipped or fails does not
// hold up those behind it, and the next call resumes after the order that acted. Engineers picked
// on the way are marked with PhaseAiMark2, which keeps later orders from picking them again while
// the mark stands.
bool GameAiMove::AiEngineerTasks(PairList& path, int* positions, int& count)
{
    if (turnState.phase != MovementPhase) return false;
    while (engineerTask) {
        AiBridgeOrderList::Node* r = engineerTask;
        engineerTask = r->next;
        if (r->value.side != turnState.sideToMove) continue;
        // An order is considered up to ten turns early, which leaves time for the march: one for
        // turn 15 is passed over on turn 4 and taken up from turn 5. The 64-bit subtraction cannot
        // overflow on an extreme turn value.
        if (static_cast<std::int64_t>(r->value.turn) - 10 > turnState.turn) continue;
        if (IsBridgeOrderSuperseded(r)) continue;
        // An order that failed may already have stored an engineer and set count to 1, so the
        // results start afresh for each order.
        path.Clear();
        count = 0;
        if (AiRunBridgeOrder(r->value, path, positions, count)) return true;
    }
    return false;
}

bool GameAiMove::AiRunBridgeOrder(const AiBridgeOrder& r, PairList& path, int* positions, int& count)
{
    // A damaged record may name a hex of another map.
    if (!map.IsOnMap(r.column, r.row) || !r.hexside.IsOneOfSix()) return false;
    switch (r.command) {
    case AiBridgeBuild: return AiBuildBridge(r, path, positions, count);
    case AiBridgeUnbuild: return AiUnbuildBridge(r, path, positions, count);
    case AiBridgeDamage: return AiDamageBridge(r, path, positions, count);
    default: return false;
    }
}

// An order gives way to one further down the list for the same hexside seen from the other bank,
// once that later order has fallen due. With turns 3 and 6, the first still stands on turn 5 and
// is dropped from turn 6.
bool GameAiMove::IsBridgeOrderSuperseded(const AiBridgeOrderList::Node* r) const
{
    for (const AiBridgeOrderList::Node* r2 = r->next; r2; r2 = r2->next)
        if (r->value.turn < r2->value.turn && r2->value.turn <= turnState.turn &&
            IsOppositeHexside(r2->value.column, r2->value.row, r2->value.hexside, r->value.column, r->value.row,
                              r->value.hexside))
            return true;
    return false;
}

bool GameAiMove::IsOppositeHexside(int x2, int y2, Direction d2, int x1, int y1, Direction d1)
{
    // The direction runs from the second hex to the first, so it must equal the second order's
    // hexside, and its reverse the first order's.
    const Direction d = DirectionTo(x2, y2, x1, y1);
    return d.IsOneOfSix() && d == d2 && d.OppositeDirection() == d1;
}

bool GameAiMove::HexHasBridgeWorkToward(int x, int y, Direction d)
{
    for (Unit& unit : HexStackCell(x, y))
        if (unit.HasStatus(StatusBridgeOps | StatusHasBridge) && unit.facing == d) {
            // The mark makes IsAvailableEngineer refuse this unit, so a later order cannot draw it
            // away from its bridge.
            unit.phaseFlags |= PhaseAiMark2;
            return true;
        }
    return false;
}

bool GameAiMove::AiBuildBridge(const AiBridgeOrder& r, PairList& path, int* positions, int& count)
{
    const int x = r.column, y = r.row;
    const Direction d = r.hexside;
    if (HexHasBridgeWorkToward(x, y, d)) return false;
    if (HexHolder(x, y) == OtherSide(turnState.sideToMove)) return false;
    Pair n;
    // The same hexside may already be served from the far bank, where the unit faces the opposite
    // way.
    if (map.NeighborHex(d, x, y, n) && HexHasBridgeWorkToward(n.x, n.y, d.OppositeDirection())) return false;
    Pair u;
    Unit* engineer = TakeNearestEngineer(nullptr, Pair{x, y}, true, u, positions, count);
    if (!engineer) return false;
    if (u == Pair{x, y}) {
        // Leaving travel mode comes before the turn test, so an engineer that arrives early can
        // use the waiting turns for it.
        if (engineer->HasStatus(StatusTravelMode)) return AiModeDecision(positions, x, y, path, false);
        // An engineer that is early waits here. It was marked when picked, so returning false
        // still keeps it reserved from later orders.
        if (r.turn > turnState.turn || engineer->HasStatus(StatusBridgeOps | StatusHasBridge)) return false;
        if (!BridgeOperations(x, y, positions, 1, d)) return false;
        path.Append(Pair{x, y});
        ReportBridgeOperations(positions, 1, x, y);
        CheckAiActionReactions(positions, 1, Pair{x, y});
        return true;
    }
    Pair target{x, y};
    return AiMoveAlongRoute(u.x, u.y, target, positions, count, path);
}

bool GameAiMove::AiUnbuildBridge(const AiBridgeOrder& r, PairList& path, int* positions, int& count)
{
    const int x = r.column, y = r.row;
    const Direction d = r.hexside;
    const int side = turnState.sideToMove;
    if (r.turn <= turnState.turn) {
        // Stack positions count from 1, so p is raised before any test can skip the unit.
        int p = 0;
        for (const Unit& unit : HexStackCell(x, y)) {
            ++p;
            // Only the side's own bridge is taken up.
            if (unit.UnitSide() != side || !unit.HasStatus(StatusHasBridge) || unit.facing != d ||
                unit.HasStatus(StatusBridgeOps))
                continue;
            int one[1] = {p};
            if (!BridgeOperations(x, y, one, 1, Direction(Direction::None))) continue;
            path.Append(Pair{x, y});
            positions[0] = p;
            count = 1;
            ReportBridgeOperations(positions, 1, x, y);
            CheckAiActionReactions(positions, 1, Pair{x, y});
            return true;
        }
    }
    // Nothing was taken up from the order's own hex. If a unit of the side holds the bridge from
    // the far bank, facing back, that unit is sent to the order's hex; this part does not wait for
    // the order's turn.
    Pair n;
    if (!map.NeighborHex(d, x, y, n)) return false;
    int p = 0;
    for (const Unit& unit : HexStackCell(n.x, n.y)) {
        ++p;
        if (unit.UnitSide() != side || !unit.HasStatus(StatusHasBridge) || unit.facing != d.OppositeDirection())
            continue;
        positions[0] = p;
        count = 1;
        Pair target{x, y};
        return AiMoveAlongRoute(n.x, n.y, target, positions, count, path);
    }
    return false;
}

bool GameAiMove::AiDamageBridge(const AiBridgeOrder& r, PairList& path, int* positions, int& count)
{
    const int x = r.column, y = r.row;
    const Direction d = r.hexside;
    if (bridgeDamage.At(x, y).HasDirection(d)) return false;
    if (HexHolder(x, y) == OtherSide(turnState.sideToMove)) return false;
    Pair t{x, y};
    Pair n{-1, -1};
    const bool farHex = map.NeighborHex(d, x, y, n);
    if (farHex) {
        if (TestHexFlag(n.x, n.y, HexBridgeDamaged)) return false;
        // The engineer's goal moves to the neighbour when that is a bridge hex without the wired
        // flag; otherwise it stays the order's own hex.
        if (map.IsBridgeHex(n.x, n.y) && !TestHexFlag(n.x, n.y, HexWiredBridge)) t = n;
    }
    Pair u;
    Unit* engineer = TakeNearestEngineer(nullptr, t, false, u, positions, count);
    if (!engineer) return false;
    if (u != t) {
        Pair target = t;
        return AiMoveAlongRoute(u.x, u.y, target, positions, count, path);
    }
    if (map.IsBridgeHex(t.x, t.y)) {
        if (engineer->HasStatus(StatusBridgeOps)) return false;
        if (!BridgeOperations(t.x, t.y, positions, 1, Direction(Direction::None))) return false;
        path.Append(t);
        ReportBridgeOperations(positions, 1, t.x, t.y);
        return true;
    }
    // From here t is the order's own hex, because it is switched to the neighbour only when that
    // is a bridge hex, a case handled above. That is why d can be used as the hexside seen from t.
    if (engineer->HasStatus(StatusTravelMode)) return AiModeDecision(positions, t.x, t.y, path, false);
    bool deceived = false;
    if (r.turn <= turnState.turn) {
        if (AttemptBridgeDamage(t.x, t.y, positions, 1, d, deceived)) {
            path.Append(t);
            if (farHex) path.Append(n);
            facing = d;
            ReportDamageAttempt(positions, 1, t.x, t.y);
            return true;
        }
    }
    // A deceived attempt still counts as this call's action: it is announced and returns true,
    // which ends the search for further orders.
    if (deceived) {
        path.Append(t);
        AiActionText("Damage attempt failed due to Deception", positions, 1, t.x, t.y);
        return true;
    }
    return false;
}

// Picks the nearest engineer, marks it and makes it the single entry of positions. The mark stays
// even if the caller then gives up, and when null is returned positions and count are untouched.
Unit* GameAiMove::TakeNearestEngineer(const OobOrganization* org, Pair h, bool bridgeOnly, Pair& hex, int* positions,
                                      int& count)
{
    int p = 0;
    if (!FindNearestEngineer(org, h.x, h.y, p, hex, bridgeOnly)) return nullptr;
    Unit* engineer = StackPosition(hex.x, hex.y, p);
    if (!engineer) return nullptr;
    engineer->phaseFlags |= PhaseAiMark2;
    positions[0] = p;
    count = 1;
    return engineer;
}

// Scans a box of 50 around the hex, column by column, by plain hex distance and not by route.
// Hexes no nearer than the best so far are skipped, so a tie goes to the hex visited first: with
// engineers at 4, 3 and 3, the first one at 3 wins.
bool GameAiMove::FindNearestEngineer(const OobOrganization* org, int x, int y, int& position, Pair& hex,
                                     bool bridgeOnly) const
{
    position = 0;
    int x0, x1, y0, y1;
    map.HexBoxAround(x, y, 50, x0, x1, y0, y1);
    int best = std::numeric_limits<int>::max();
    bool found = false;
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy) {
            const int distance = HexDistance(hx, hy, x, y);
            if (distance >= best) continue;
            int p = 0;
            for (const Unit& unit : HexStackCell(hx, hy)) {
                ++p;
                if (!IsAvailableEngineer(org, unit, hx, hy, bridgeOnly)) continue;
                // The lowest fitting unit of the hex is kept.
                position = p;
                hex = Pair{hx, hy};
                best = distance;
                found = true;
            }
        }
    return found;
}

bool GameAiMove::IsAvailableEngineer(const OobOrganization* org, const Unit& unit, int x, int y,
                                     bool bridgeOnly) const
{
    // The type is tested first because the checks below read through it.
    if (!unit.type || unit.UnitSide() != turnState.sideToMove) return false;
    if (org && !IsUnderCommandOf(org, unit.type)) return false;
    if (bridgeOnly && !unit.type->HasFlag(OobFlagBridgeEngineer)) return false;
    if (unit.type->unitClass != ClassENG) return false;
    if (unit.phaseFlags & PhaseAiMark2) return false;
    // An engineer busy with bridge work is left alone, except on a bridge hex, where it can still
    // be returned; AiDamageBridge and AiBuildBridge therefore test for that status themselves.
    if (unit.HasStatus(StatusBridgeOps) && !map.IsBridgeHex(x, y)) return false;
    return !unit.HasStatus(StatusBroken | StatusHasBridge);
}
