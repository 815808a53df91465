// Hex tests and movement targets of GameAiMaps, read from the analysis maps.

#include <limits>

#include "ai/GameAiMaps.h"
#include "ai/NearestChoice.h"
#include "model/HexGeometry.h"
#include "model/Random.h"
#include "model/Sides.h"

namespace {

constexpr Pair NoHex{-1, -1};

// Both coordinates must be -1.
bool IsNoHex(const Pair& p) { return p.x == -1 && p.y == -1; }

}  // namespace

// Narrower than IsBlockedForAi: marsh and swamp do not close a hex. Such a hex can therefore be a
// frontier hex, though StepTowardEnemy will not step onto it.
bool GameAiMaps::IsClosedToAi(int x, int y) const
{
    return HexTerrain(x, y) == TerrainWater || TestHexFlag(x, y, HexImpassable);
}

bool GameAiMaps::IsBlockedForAi(int x, int y) const
{
    if (TestHexFlag(x, y, HexImpassable)) return true;
    const int t = map.TerrainOf(x, y);
    return t == TerrainWater || t == TerrainMarsh || t == TerrainSwamp || t == TerrainImpassible;
}

bool GameAiMaps::IsFrontierHex(int x, int y) const
{
    if (!IsInOwnReach(x, y) || IsClosedToAi(x, y)) return false;
    Pair n;
    // The map edge does not make a frontier, because a missing neighbour is skipped. BuildOwnArea
    // gives the hexes found here depth 0 and counts outward and inward from them.
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (map.NeighborHex(d, x, y, n) && !IsInOwnReach(n.x, n.y)) return true;
    return false;
}

bool GameAiMaps::IsThinFrontier(int x, int y) const
{
    // OwnReach / ReachOrigin > 2, without dividing by an origin of 0.
    return IsFrontierHex(x, y) && ownReach.At(x, y) > 2.0 * reachOrigin.At(x, y);
}

bool GameAiMaps::HasBridgeWorkUnit(int x, int y) const
{
    for (const Unit& unit : HexStackCell(x, y))
        if (unit.HasStatus(StatusBridgeOps)) return true;
    return false;
}

bool GameAiMaps::IsBridgeSite(int x, int y) const
{
    if (!HexNeedsBridge(x, y) || HexHasEngineerBridge(x, y)) return false;
    if (HasBridgeWorkUnit(x, y)) return true;
    Pair n;
    // Of two banks only the one nearer the enemy passes: at distance 3 with 4 across the water the
    // hex is a site, while its counterpart is not. Equal distances pass on neither side. A unit
    // already at bridge work skips this test.
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (map.NeighborHex(d, x, y, n) && NeedsBridge(x, y, n.x, n.y) &&
            enemyDistance.At(x, y) < enemyDistance.At(n.x, n.y))
            return true;
    return false;
}

Pair GameAiMaps::StepTowardEnemy(int x, int y) const
{
    if (!map.IsOnMap(x, y)) return NoHex;
    RandomPicker picker;
    Pair choice = NoHex;
    const std::int32_t here = enemyDistance.At(x, y);
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
        // Only a strictly smaller distance counts, so a hex at distance 0 has no step. Several
        // fitting neighbours are left to the picker, and repeated calls may differ.
        if (!map.NeighborHex(d, x, y, n) || enemyDistance.At(n.x, n.y) >= here || IsBlockedForAi(n.x, n.y)) continue;
        if (picker.Take()) choice = n;
    }
    return choice;
}

Pair GameAiMaps::DescendEnemyDistance(int x, int y) const
{
    Pair at{x, y};
    // Every step lowers the distance, so the walk ends.
    while (map.IsOnMap(at.x, at.y) && enemyDistance.At(at.x, at.y) > 0) {
        const Pair next = StepTowardEnemy(at.x, at.y);
        // Blocked terrain can end the walk early, so the result may still lie short of the enemy;
        // with no first step at all it is the starting hex.
        if (IsNoHex(next)) break;
        at = next;
    }
    return at;
}

Pair GameAiMaps::NearestEnemyHex(int x, int y) const
{
    const int enemy = OtherSide(turnState.sideToMove);
    // The starting hex is returned when there is no enemy side or no enemy hex open to movement.
    // Distance is measured straight across the map, ignoring obstacles.
    Pair choice{x, y};
    if (enemy < 0) return choice;
    NearestChoice nearest;
    for (int hx = 0; hx < map.columns; ++hx)
        for (int hy = 0; hy < map.rows; ++hy)
            if (HexHolder(hx, hy) == enemy && !IsBlockedForAi(hx, hy) && nearest.Offer(HexDistance(x, y, hx, hy)))
                choice = Pair{hx, hy};
    return choice;
}

Pair GameAiMaps::AiTargetTowardEnemy(int x, int y) const
{
    const Pair down = DescendEnemyDistance(x, y);
    // An unchanged hex means the walk was stuck at once or already stood at distance 0; only then
    // does the straight-line search replace it. A walk that got even one hex closer is kept.
    if (down.x == x && down.y == y) return NearestEnemyHex(x, y);
    return down;
}

Pair GameAiMaps::CrossingTargetToward(int x, int y) const
{
    if (!map.IsOnMap(x, y)) return Pair{x, y};
    Pair at = NoHex;
    {
        RandomPicker picker;
        Pair n;
        for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
            if (!map.NeighborHex(d, x, y, n) || !EngineerBridgeBetween(x, y, n.x, n.y) ||
                enemyDistance.At(n.x, n.y) > enemyDistance.At(x, y))
                continue;
            if (picker.Take()) at = n;
        }
    }
    // With no usable engineer bridge the unit's own hex is the answer.
    if (IsNoHex(at)) return Pair{x, y};
    if (enemyDistance.At(at.x, at.y) < 1) return at;
    // Down the distance map, never over a river, canal or anti-tank ditch.
    for (;;) {
        // A fresh picker for each step, so that the candidates of earlier hexes do not weigh on
        // this choice.
        RandomPicker picker;
        Pair next = NoHex;
        const std::int32_t here = enemyDistance.At(at.x, at.y);
        Pair n;
        for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
            if (!map.NeighborHex(d, at.x, at.y, n) || IsRiverHexside(at.x, at.y, n.x, n.y) ||
                antiTankDitches.At(at.x, at.y).HasDirection(d) || enemyDistance.At(n.x, n.y) >= here)
                continue;
            if (picker.Take()) next = n;
        }
        if (IsNoHex(next)) return at;
        at = next;
        if (enemyDistance.At(at.x, at.y) < 1) return at;
    }
}
