/*
 * Walks the stack grid column by column and prints one line for each hex that is not empty, in the
 * order the stack yields its units.
 */
#include "tools/scncheck/HexUnits.h"

#include <ostream>

#include "model/GameBase.h"
#include "model/HexMap.h"

void WriteHexUnits(std::ostream& out, const GameBase& battle)
{
    for (int x = 0; x < battle.unitStacks.columns; ++x)
        for (int y = 0; y < battle.unitStacks.rows; ++y) {
            const UnitList& stack = battle.HexStackCell(x, y);
            if (stack.Empty()) continue;
            out << "Units" << HexMap::LocationText(x, y) << ':';
            // Becomes "; " after the first unit, so no separator trails the line.
            const char* separator = " ";
            for (const Unit& unit : stack) {
                out << separator << OobNodeName(unit.type) << " (" << unit.strength << ", "
                    << unit.facing.DirectionName() << ')';
                separator = "; ";
            }
            out << '\n';
        }
}
