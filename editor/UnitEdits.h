#pragma once
// The Command and Engineer menus' changes of one placed unit: strength,
// fatigue and the status toggles.

class GameParameters;
class Unit;

// Applies the command (307-317, 402) to the unit; alt: steps of 10.
// False for a command that is not one of these.
bool EditUnit(const GameParameters& game, Unit& unit, unsigned command, bool alt);
