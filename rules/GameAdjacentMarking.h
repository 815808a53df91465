#pragma once
// Layer 5 of the battle object: marks every enemy hex next to a hex.

#include "rules/GameHexMarking.h"

class GameAdjacentMarking : public GameHexMarking {
public:
    GameAdjacentMarking() = default;
    ~GameAdjacentMarking() override;

    // Side -1: the side to move. Neighbours clockwise from Up; only those held
    // by the side's enemy change.
    void MarkAdjacentEnemyHexes(int x, int y, int side);
};
