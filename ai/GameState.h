#pragma once
// The battle object as the map display, the shell and the editor hold it: the
// top layer of the chain. It stands directly on the highest layer built so far
// and grows the computer control, fog of war per side and saved-battle section
// when the computer opponent's top layer comes.

#include "ai/GameAiMove.h"

class GameState : public GameAiMove {
public:
    GameState() = default;
};
