#pragma once
// The battle object as the map display, the shell and the editor hold it: the
// top layer of the chain, on the computer opponent's movement layer. It grows
// the operations that hand a side to the computer, and the saved battle's
// computer-opponent section, when those come.

#include "ai/GameAiMove.h"

class GameState : public GameAiMove {
public:
    GameState() = default;
};
