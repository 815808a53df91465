// The analysis maps of GameAiMaps, rebuilt for the side to move.

#include <deque>

#include "ai/GameAiMaps.h"
#include "model/Sides.h"

namespace {

using HexQueue = std::deque<Pair>;

}  // namespace

void GameAiMaps::RebuildAiMaps()
{
    ResetAiMaps();
    BuildEnemyDistance();
    BuildOwnArea();
}

void GameAiMaps::ResetAiMaps()
{
    FillGrid(enemyDistance, Unreached);
    FillGrid(frontDepth, Unreached);
    FillGrid(ownReach, 0.0);
    FillGrid(reachOrigin, 0.0);
}

// Breadth first from every known enemy hex; terrain and hexsides do not matter.
void GameAiMaps::BuildEnemyDistance()
{
    const int enemy = OtherSide(turnState.sideToMove);
    HexQueue queue;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y)
            if (HexHolder(x, y) == enemy && enemy >= 0 && AreHexUnitsVisibleToOtherSide(x, y)) {
                enemyDistance.At(x, y) = 0;
                queue.push_back(Pair{x, y});
            }
    // Without fog the enemy's coming reinforcements are known too.
    if (enemy >= 0 && !HasFogOfWar(enemy))
        for (const Reinforcement& r : reinforcements) {
            if (UnitGroupSide(r.group) != enemy) continue;
            const int x = r.group.column, y = r.group.row;
            if (!map.IsOnMap(x, y) || enemyDistance.At(x, y) == 0) continue;
            enemyDistance.At(x, y) = 0;
            queue.push_back(Pair{x, y});
        }
    while (!queue.empty()) {
        const Pair h = queue.front();
        queue.pop_front();
        const std::int32_t d = enemyDistance.At(h.x, h.y) + 1;
        Pair n;
        for (Direction dir = Direction::Up; dir.IsValidDirection(); dir.NextDirection()) {
            if (!map.NeighborHex(dir, h.x, h.y, n) || enemyDistance.At(n.x, n.y) != Unreached) continue;
            enemyDistance.At(n.x, n.y) = d;
            queue.push_back(n);
        }
    }
}

void GameAiMaps::BuildOwnArea()
{
    const int own = turnState.sideToMove;
    HexQueue queue;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y)
            if (IsSide(own) && HexHolder(x, y) == own) {
                reachOrigin.At(x, y) = ownReach.At(x, y) = static_cast<double>(enemyDistance.At(x, y));
                queue.push_back(Pair{x, y});
            }
    // The area grows away from the enemy: a hex joins when the enemy is no
    // nearer to it than the potential carried from the own unit.
    while (!queue.empty()) {
        const Pair h = queue.front();
        queue.pop_front();
        const double b = ownReach.At(h.x, h.y);
        const double c = reachOrigin.At(h.x, h.y);
        // An own hex at distance 0 (an enemy entry hex) carries nothing.
        if (b == 0.0) continue;
        const double t = b + 1.0 - 0.5 * c / b;
        Pair n;
        for (Direction dir = Direction::Up; dir.IsValidDirection(); dir.NextDirection()) {
            if (!map.NeighborHex(dir, h.x, h.y, n)) continue;
            if (ownReach.At(n.x, n.y) != 0.0 || static_cast<double>(enemyDistance.At(n.x, n.y)) < t) continue;
            ownReach.At(n.x, n.y) = t;
            reachOrigin.At(n.x, n.y) = c;
            queue.push_back(n);
        }
    }
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y)
            if (IsFrontierHex(x, y)) {
                frontDepth.At(x, y) = 0;
                queue.push_back(Pair{x, y});
            }
    while (!queue.empty()) {
        const Pair h = queue.front();
        queue.pop_front();
        const std::int32_t v = frontDepth.At(h.x, h.y);
        Pair n;
        for (Direction dir = Direction::Up; dir.IsValidDirection(); dir.NextDirection()) {
            if (!map.NeighborHex(dir, h.x, h.y, n) || frontDepth.At(n.x, n.y) != Unreached) continue;
            frontDepth.At(n.x, n.y) = IsInOwnReach(n.x, n.y) ? v + 1 : v - 1;
            queue.push_back(n);
        }
    }
}
