#pragma once
// Layer 18 of the battle object, the first of the computer opponent: the
// per-formation tally that the posture choice builds from the side to move's
// units on the map, in the scheduled reinforcements and in the arrived groups.
// The order records themselves are in ai/AiOrders.h; the order lists belong
// to the analysis-map layer above.

#include "ai/AiOrders.h"
#include "rules/GameRoute.h"

class GameAi : public GameRoute {
public:
    GameAi() = default;
    ~GameAi() override;

    // Appends to the list one tally per organisation above a unit of the side
    // to move (hexes column by column, then reinforcements, then arrived groups).
    void TallyFormations(FormationTallyList& list) const;
    // Counts the unit for every organisation above its type, parent first.
    static void TallyUnit(FormationTallyList& list, const Unit& unit, int x, int y, bool arrived, bool fortified);
};
