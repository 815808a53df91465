#pragma once
// The designer's look at the units on the map: what scncheck --units prints.

#include <iosfwd>

class GameBase;

// One line per hex that holds units, columns outer and rows inner; the units
// from the top of the stack, each with its name, strength and facing.
void WriteHexUnits(std::ostream& out, const GameBase& battle);
