/*
 * Prints a loaded scenario as text without changing it: the header data first, then unit counts by
 * side, then schedule sizes, objectives and victory levels. The counts are gathered in three-slot
 * arrays indexed by SideIndex, and the objectives are read twice, once for the total and once for
 * the details.
 */
#include "tools/scncheck/ScenarioSummary.h"

#include <cstdint>
#include <ostream>

#include "model/GameBase.h"
#include "model/Sides.h"

namespace {

// Slot 2 collects the units whose side is neither 0 nor 1, so every result is a valid index into
// the three-slot counters.
int SideIndex(const Unit& unit)
{
    const int side = unit.UnitSide();
    return side == 0 || side == 1 ? side : 2;
}

}  // namespace

void WriteScenarioSummary(std::ostream& out, const GameBase& battle)
{
    const TurnState& turn = battle.turnState;
    out << "Title: " << battle.title << '\n';
    out << "Date: " << turn.date.DateTimeText() << '\n';
    out << "Turns: " << turn.turn << " of " << turn.lastTurn << ", " << SideName(battle.firstSide)
        << " moves first\n";
    out << "Map: " << battle.map.columns << " x " << battle.map.rows << " (" << battle.mapFileName << ")\n";
    out << "Order of battle: " << battle.oobFileName << '\n';
    out << "Parameter data: " << battle.parameterFileName << '\n';

    int onMap[3] = {0, 0, 0};
    int arriving[3] = {0, 0, 0};
    int inAir[3] = {0, 0, 0};
    int groups[3] = {0, 0, 0};
    for (const UnitList& stack : battle.unitStacks.cells)
        for (const Unit& unit : stack) ++onMap[SideIndex(unit)];
    for (const Reinforcement& r : battle.reinforcements) {
        // A reinforcement is counted once, under the side of its first unit, while each of its
        // units counts under its own side. A group without units is not counted at all.
        bool counted = false;
        for (const Unit& unit : r.group.units) {
            ++arriving[SideIndex(unit)];
            if (!counted) ++groups[SideIndex(unit)];
            counted = true;
        }
    }
    for (const Unit& unit : battle.airUnits) ++inAir[SideIndex(unit)];
    for (int side = 0; side < 2; ++side)
        out << SideName(side) << ": " << onMap[side] << " units on the map, " << arriving[side]
            << " in " << groups[side] << " reinforcements, " << inAir[side] << " air units\n";
    // Shown only when such units exist, so an ordinary scenario has no extra line.
    if (onMap[2] || arriving[2] || inAir[2])
        out << "No side: " << onMap[2] << " on the map, " << arriving[2] << " arriving, " << inAir[2] << " air\n";
    out << "Releases: " << battle.releases.Count() << ", withdrawals: " << battle.withdrawals.Count()
        << ", air changes: " << battle.airChanges.Count() << ", preset orders: " << battle.presetAiOrders.Count()
        << '\n';

    int objectives = 0;
    // Negative values mark exit hexes, and they count as objectives here too.
    for (const ObjectiveCell& cell : battle.objectives.cells)
        if (cell.value != 0) ++objectives;
    out << "Objectives: " << objectives << '\n';
    for (int x = 0; x < battle.objectives.columns; ++x)
        for (int y = 0; y < battle.objectives.rows; ++y) {
            const ObjectiveCell& cell = battle.objectives.At(x, y);
            if (cell.value == 0) continue;
            // The points are stored as -(100 * points + 1), so -1 is an exit with 0 points and
            // -301 gives (301 - 1) / 100 = 3. Widening to 64 bits before negating keeps the lowest
            // 32-bit value from overflowing.
            if (cell.value < 0) {
                // An exit hex counts the point value of the units that left there.
                out << "  exit" << HexMap::LocationText(x, y) << " for " << SideName(SideOfNation(cell.nation))
                    << " units, " << (-std::int64_t(cell.value) - 1) / 100 << " points so far\n";
                continue;
            }
            out << "  objective" << HexMap::LocationText(x, y) << ": " << cell.value << " points, ";
            if (cell.nation < 0)
                out << "held by nobody\n";
            else
                out << "held by " << NationNameOrUnknown(cell.nation) << " (" << SideName(SideOfNation(cell.nation))
                    << ")\n";
        }
    out << "Victory levels: " << battle.victoryLevels[0] << ' ' << battle.victoryLevels[1] << ' '
        << battle.victoryLevels[2] << ' ' << battle.victoryLevels[3] << '\n';
}
