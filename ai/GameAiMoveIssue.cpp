// Issuing a computer-opponent order: the formation's units and HQ, the area
// radius of its level and the front line traced through the objective.

#include <cstdint>
#include <vector>

#include "ai/GameAiMove.h"
#include "model/Random.h"
#include "model/Sides.h"

void GameAiMove::IssueAiOrder(OobNode* formation, int x, int y, bool replace)
{
    // Orders arrive from files and peers: a hex off the map is no objective.
    if (!formation) return;
    if (!(x == -1 && y == -1) && !map.IsOnMap(x, y)) return;
    const int side = SideOfNation(formation->nation);
    if (!IsSide(side)) return;
    const int mover = turnState.sideToMove;
    AiOrder order(formation, x, y, HexRect{}, Unit{}, -1, -1, 0);
    GatherFormation(order, side);
    order = AiOrder(formation, x, y, order.area, order.hq, order.hqX, order.hqY, 0);
    if (side == mover) {
        if (aiOrders[side].Empty()) RebuildAiMaps();
        FormationArea(order);
    } else {
        // The other side's front follows the distance from its own enemy; the
        // maps of the side to move stay the picture its phase began with, even
        // when an order record of a remote player arrives in the middle of it.
        const HexGrid<std::int32_t> distance = enemyDistance, depth = frontDepth;
        const HexGrid<double> reach = ownReach, origin = reachOrigin;
        turnState.sideToMove = side;
        RebuildAiMaps();
        FormationArea(order);
        turnState.sideToMove = mover;
        enemyDistance = distance;
        frontDepth = depth;
        ownReach = reach;
        reachOrigin = origin;
    }
    AiOrderIssued(std::move(order), replace);
}

// The arrived groups are those of the formation's own side: an order for the
// side not to move gathers its own groups, and the side to move's groups hold
// no unit of another side's formation.
void GameAiMove::GatherFormation(AiOrder& order, int side) const
{
    order.area = HexRect{};
    order.SetAiOrderHq(Unit{}, -1, -1);
    // Only the stacks that may hold the formation's units can widen the area
    // or give the HQ; they come in the order of the walk by columns.
    std::vector<std::int32_t> cells;
    stackIndex.WithinStacks(order.formation, cells);
    const std::int32_t rows = unitStacks.rows;
    for (std::int32_t cell : cells) {
        const int x = cell / rows, y = cell % rows;
        if (!HexStackCell(x, y).Empty()) RefreshAiOrderAtHex(x, y, order);
    }
    if (!IsSide(side)) return;
    for (const UnitGroup& group : arrivedGroups[side]) {
        if (!map.IsOnMap(group.column, group.row)) continue;
        for (const Unit& unit : group.units) OfferUnitToOrder(unit, group.column, group.row, order);
    }
}

int GameAiMove::FormationRadius(std::int32_t level)
{
    static constexpr int Radius[OobLevelCount] = {60, 30, 15, 7, 3, 2, 1, 0, 5, 3, 3, 3};
    return level >= 0 && level < OobLevelCount ? Radius[level] : 0;
}

void GameAiMove::FormationArea(AiOrder& order) const
{
    if (order.IsHoldObjective() || !order.formation) return;
    const int radius = FormationRadius(order.formation->level);
    const Pair o{order.objectiveX, order.objectiveY};
    Direction d1, d2;
    FrontDirections(o.x, o.y, d1, d2);
    const Pair end1 = WalkFront(o, d1, radius);
    const Pair end2 = WalkFront(o, d2, radius);
    order.SetFrontEnds(end1.x, end1.y, end2.x, end2.y);
}

void GameAiMove::FrontDirections(int x, int y, Direction& d1, Direction& d2) const
{
    if (EnemyDistanceAt(x, y) == 0) {
        d1 = d2 = Direction(Direction::None);
        return;
    }
    d1 = FrontDirection(x, y, Direction(Direction::None));
    d2 = FrontDirection(x, y, d1);
}

Direction GameAiMove::FrontDirection(int x, int y, Direction excluded) const
{
    Random random;
    const Direction start = DirectionFromIndex(static_cast<int>(random.RandomNext() * 6.0));
    const std::int32_t here = EnemyDistanceAt(x, y);
    const auto open = [&](Direction d, Pair& n) {
        return map.NeighborHex(d, x, y, n) && !IsRiverHexside(x, y, n.x, n.y) && !IsClosedToAi(n.x, n.y);
    };
    const auto openFarther = [&](Direction d) {
        Pair n;
        return open(d, n) && EnemyDistanceAt(n.x, n.y) > here;
    };
    Pair n;
    Direction d = start;
    for (int i = 0; i < 6; ++i, d = d.ClockwiseDirection())
        if (d != excluded && d.ClockwiseDirection() != excluded && d.CounterClockwiseDirection() != excluded &&
            open(d, n) && EnemyDistanceAt(n.x, n.y) == here)
            return d;
    // Along a river: turn off it, away from the enemy.
    d = start;
    for (int i = 0; i < 6; ++i, d = d.ClockwiseDirection()) {
        if (d == excluded || !map.NeighborHex(d, x, y, n) || !IsRiverHexside(x, y, n.x, n.y) ||
            EnemyDistanceAt(n.x, n.y) != here)
            continue;
        if (openFarther(d.ClockwiseDirection())) return d.ClockwiseDirection();
        if (openFarther(d.CounterClockwiseDirection())) return d.CounterClockwiseDirection();
    }
    d = start;
    for (int i = 0; i < 6; ++i, d = d.ClockwiseDirection())
        if (d != excluded && open(d, n) && EnemyDistanceAt(n.x, n.y) == here) return d;
    return Direction(Direction::None);
}

Pair GameAiMove::WalkFront(Pair hex, Direction d, int radius) const
{
    for (int steps = 0; d.IsValidDirection() && steps < radius; ++steps) {
        Pair n;
        if (!map.NeighborHex(d, hex.x, hex.y, n)) break;
        hex = n;
        d = FrontDirection(hex.x, hex.y, d.OppositeDirection());
    }
    return hex;
}
