/*
 * Records in one side's spotState grid that it has seen a hex: 1 for spotted, 2 for mere contact.
 */
#include "rules/GameHexMarking.h"

#include "model/Sides.h"

GameHexMarking::~GameHexMarking() = default;

int GameHexMarking::MarkingSide(int side) const
{
    const int s = side == -1 ? turnState.sideToMove : side;
    return (s == 0 || s == 1) ? s : -1;
}

void GameHexMarking::MarkHexSeen(int x, int y, int side)
{
    const int s = MarkingSide(side);
    // The -1 from MarkingSide must stop here, before s indexes spotState.
    if (s < 0 || !map.IsOnMap(x, y)) return;
    std::int32_t& cell = spotState[s].At(x, y);
    if (RuleIsOn(RuleManualDefensiveFire) && HasFogOfWar(OtherSide(s))) {
        if (cell == 0) cell = 2;
    } else {
        // Overwrites an earlier contact too, so 2 becomes 1.
        cell = 1;
    }
}
