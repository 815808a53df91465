#pragma once
// Layer 4 of the battle object: marks one enemy hex as seen by a side when a
// unit arrives next to it.

#include "rules/GameMoveUndo.h"

class GameHexMarking : public GameMoveUndo {
public:
    GameHexMarking() = default;
    ~GameHexMarking() override;

    // Side -1: the side to move. In phased play against a side whose units are
    // hidden the hex only becomes contact (a spotted hex stays spotted).
    void MarkHexSeen(int x, int y, int side);

protected:
    // The side, or the side to move for -1; -1 for anything that is no side.
    int MarkingSide(int side) const;
};
