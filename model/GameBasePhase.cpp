// The base layer's part of leaving one phase for the next: the end test by
// exhaustion, the step of the turn record and the per-unit state cleared when
// a Movement Phase begins; and the loss tallies in victory points.

#include "model/GameBase.h"
#include "model/Sides.h"

namespace {

// Assaulted, fired, saving movement costs, deploying.
constexpr std::uint32_t StatusClearedAtMovementPhase = 0x4100C;

bool IsRealSide(int side)
{
    return side == 0 || side == 1;
}

}  // namespace

bool GameBase::AdvanceBasePhase(std::int32_t hours, bool phased)
{
    if (!BattleGoesOn()) return false;
    if (!turnState.NextPhase(firstSide, hours, phased)) return false;
    if (turnState.phase == MovementPhase) {
        for (int x = 0; x < map.columns; ++x)
            for (int y = 0; y < map.rows; ++y) {
                for (Unit& unit : deceptionUnits.At(x, y)) unit.usedMovement = 0;
                for (Unit& unit : unitStacks.At(x, y)) {
                    unit.ClearStatus(StatusClearedAtMovementPhase);
                    if (unit.usedMovement != 0) {
                        unit.usedMovement = 0;
                        unit.SetStatus(StatusActive);
                    }
                }
                airStrikes.At(x, y) = 0;
            }
        ApplyDueAirChanges();
    }
    return true;
}

bool GameBase::BattleGoesOn() const
{
    bool hasUnits[2] = {false, false};
    bool hasGoal[2] = {false, false};
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y) {
            if (!unitStacks.At(x, y).Empty()) {
                const int holder = HexHolder(x, y);
                if (IsRealSide(holder)) hasUnits[holder] = true;
            }
            const ObjectiveCell& cell = objectives.At(x, y);
            const int side = SideOfNation(cell.nation);
            if (!IsRealSide(side)) continue;
            if (cell.value > 0)
                hasGoal[OtherSide(side)] = true;  // an objective held by its enemy
            else
                hasGoal[side] = true;  // its own exit hex
        }
    if (!hasGoal[0] && !hasGoal[1]) return true;
    for (const Reinforcement& r : reinforcements) {
        const int side = UnitGroupSide(r.group);
        if (IsRealSide(side)) hasUnits[side] = true;
    }
    return (hasGoal[0] && hasUnits[0]) || (hasGoal[1] && hasUnits[1]);
}

void GameBase::CategoryLosses(std::int32_t losses[TargetCategoryCount][2],
                              std::int32_t points[TargetCategoryCount][2]) const
{
    static constexpr std::int32_t divisors[TargetCategoryCount] = {100, 10, 10, 2, 1, 1};
    for (int c = 0; c < TargetCategoryCount; ++c)
        for (int s = 0; s < 2; ++s) {
            losses[c][s] = pointsLost[c][s];
            points[c][s] = pointValueLost[c][s] / divisors[c];
        }
}

const char* VictoryOutcome(std::int64_t total, const std::int32_t levels[4])
{
    if (total <= levels[0]) return "Major Defeat";
    if (total <= levels[1]) return "Minor Defeat";
    if (total >= levels[3]) return "Major Victory";
    if (total >= levels[2]) return "Minor Victory";
    return "Draw";
}
