// Leaving one phase for the next: the nuclear-termination test, the hours a
// turn lasts, the objective tally and the layer's status text.

#include <cstdint>

#include "model/Sides.h"
#include "rules/GameTurnEvents.h"

// Dawn and dusk are tested before day, so a turn that satisfies both tests shows the narrower
// word.
String GameTurnEvents::GameStatusText() const
{
    String text = BaseStatusText();
    text.AppendText(", ");
    text.AppendText(IsDawnTurn() ? "Dawn" : IsDuskTurn() ? "Dusk" : IsDaytime() ? "Day" : "Night");
    return text;
}

// When the termination test fires, the result is false and neither the cursor nor the phase has
// been touched.
bool GameTurnEvents::AdvanceGamePhase()
{
    if (NuclearTerminationCheck()) return false;
    ClearUnitCursor();
    const std::int32_t hours = IsDaytime() ? parameters.dayTurnHours : parameters.nightTurnHours;
    return AdvanceBasePhase(hours, RuleIsOn(RuleManualDefensiveFire));
}

bool GameTurnEvents::NuclearTerminationCheck()
{
    if (!RuleIsOn(RuleNuclearScenarioTermination)) return false;
    if (turnState.sideToMove == firstSide) return false;
    // The midpoint rounds up for an odd length: with lastTurn 9 the test opens on turn 5, and with
    // 10 also on turn 5.
    if (turnState.turn < (turnState.lastTurn + 1) / 2) return false;
    if (RuleIsOn(RuleManualDefensiveFire) && turnState.phase != AssaultPhase) return false;
    const std::int64_t total = VictoryPoints();
    // Both bounds are inclusive, so the battle goes on only while the total lies strictly between
    // them.
    return total <= victoryLevels[1] || total >= victoryLevels[2];
}

std::int64_t GameTurnEvents::VictoryPoints() const
{
    std::int32_t losses[TargetCategoryCount][2], points[TargetCategoryCount][2];
    CategoryLosses(losses, points);
    // Any firstSide other than 1 counts as 0, which keeps both column indexes within the array.
    const int first = firstSide == 1 ? 1 : 0;
    std::int64_t total = ObjectivePoints();
    for (int c = 0; c < TargetCategoryCount; ++c) total += std::int64_t(points[c][1 - first]) - points[c][first];
    return total;
}

std::int32_t GameTurnEvents::ObjectivePoints() const
{
    std::int64_t total = 0;
    for (const ObjectiveCell& cell : objectives.cells) {
        const int side = SideOfNation(cell.nation);
        if (cell.value > 0) {
            if (side == firstSide) total += cell.value;
        } else if (cell.value < 0) {
            // A value of -501 gives (501 - 1) / 100 = 5 points, and -100 gives none. Widening
            // first lets even the lowest 32-bit value be negated.
            const std::int64_t exited = (-std::int64_t(cell.value) - 1) / 100;
            total += side == firstSide ? exited : -exited;
        }
    }
    return static_cast<std::int32_t>(total);
}
