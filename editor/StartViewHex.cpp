/*
 * Averages the positions of the occupied hexes and, if the mean hex is itself occupied, tries its
 * six neighbours in a fixed order.
 */
#include "editor/StartViewHex.h"

#include "model/GameBase.h"

Pair StartViewHex(const GameBase& game)
{
    long long columns = 0, rows = 0, count = 0;
    for (int x = 0; x < game.map.columns; ++x) {
        for (int y = 0; y < game.map.rows; ++y) {
            if (!game.HexHasUnits(x, y)) continue;
            columns += x;
            rows += y;
            ++count;
        }
    }
    if (count == 0) return Pair{0, 0};
    // Each hex counts once, however many units it holds. The division truncates: columns 2 and 5
    // give 3.
    Pair mean{static_cast<std::int32_t>(columns / count), static_cast<std::int32_t>(rows / count)};
    if (!game.HexHasUnits(mean.x, mean.y)) return mean;
    for (Direction d : {Direction::Up, Direction::UpRight, Direction::DownRight, Direction::Down,
                        Direction::DownLeft, Direction::UpLeft}) {
        Pair next;
        if (game.map.NeighborHex(d, mean.x, mean.y, next) && !game.HexHasUnits(next.x, next.y)) return next;
    }
    // With no free neighbour on the map, the occupied mean hex is used.
    return mean;
}
