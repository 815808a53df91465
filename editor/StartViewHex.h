#pragma once
// Where the view opens on a battle: the mean hex of the hexes with units,
// moved off a held hex to its first free neighbour.

#include "model/Lists.h"

class GameBase;

// (0, 0) when no hex holds units.
Pair StartViewHex(const GameBase& game);
