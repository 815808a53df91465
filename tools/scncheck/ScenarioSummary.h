#pragma once
// The designer's quick look at a scenario: what scncheck prints.

#include <iosfwd>

class GameBase;

// Title, date, turns, map size, units on the map, in reinforcements and in
// the air per side, and the objectives.
void WriteScenarioSummary(std::ostream& out, const GameBase& battle);
