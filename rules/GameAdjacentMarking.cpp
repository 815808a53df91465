/*
 * Marks as seen, for one side, the enemy-held hexes around a given hex; an off-map hex or a
 * negative resolved side marks nothing.
 */
#include "rules/GameAdjacentMarking.h"

#include "model/Sides.h"

GameAdjacentMarking::~GameAdjacentMarking() = default;

void GameAdjacentMarking::MarkAdjacentEnemyHexes(int x, int y, int side)
{
    const int s = MarkingSide(side);
    if (s < 0 || !map.IsOnMap(x, y)) return;
    const int enemy = OtherSide(s);
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (map.NeighborHex(d, x, y, n) && HexHolder(n.x, n.y) == enemy) MarkHexSeen(n.x, n.y, s);
}
