// Mode and stack commands: travel, rail, save-costs and on-foot modes,
// facings, order within the stack and leaving the map at an exit hex.

#include <cstdint>
#include <vector>

#include "model/Sides.h"
#include "rules/GameMovement.h"
#include "rules/RuleTexts.h"

// Lets ResolveSelection write unit pointers into a buffer of n places, cuts the buffer to the
// returned count and drops null entries. An off-map hex, null positions or n of zero or less give
// an empty list, so loops over it do nothing. The pointers lead to the live units; fetch the list
// again once the stack has changed.
std::vector<Unit*> GameMovement::CommandUnits(int x, int y, const int* positions, int n) const
{
    std::vector<Unit*> units;
    if (!map.IsOnMap(x, y) || !positions || n <= 0) return units;
    // The buffer needs its full size before the call, since ResolveSelection gets only a raw
    // pointer to it.
    units.resize(static_cast<std::size_t>(n));
    units.resize(static_cast<std::size_t>(ResolveSelection(x, y, positions, n, units.data())));
    std::erase(units, nullptr);
    return units;
}

String& GameMovement::CommandAnswer(String& result, bool ok, std::uint64_t before)
{
    // Success is the empty text. On a refusal, a count still equal to before means that no new
    // reason was recorded: with before at 7, a count of 8 gives MoveErrorText and a count of 7 the
    // general text.
    if (ok)
        result.AssignText("");
    else if (MoveErrorCount != before && MoveErrorText)
        result.AssignText(MoveErrorText);
    else
        // Refused by a check that names no reason (a step cost that came to 0):
        // an older text would name some other move, the empty one a success.
        result.AssignText(kMoveNotAllowedText);
    return result;
}

// ---- Travel mode ----

String& GameMovement::ChangeTravelModeCommand(String& result, int x, int y, const int* positions, int n)
{
    const std::uint64_t before = MoveErrorCount;
    return CommandAnswer(result, ChangeTravelMode(x, y, positions, n), before);
}

// Charges first and toggles second. ChargeTravelModeChange reads the old mode to find the price,
// and ToggleTravelMode then carries the movement used, price included, over to the new allowance.
bool GameMovement::ChangeTravelMode(int x, int y, const int* positions, int n)
{
    if (!CheckSelection(x, y, positions, n)) return false;
    SaveHexForUndo(x, y);
    if (!CanChangeTravelMode(x, y, positions, n)) return false;
    ChargeTravelModeChange(x, y, positions, n);
    ToggleTravelMode(x, y, positions, n);
    // Comes last, so that the holder is judged with the units in their new mode.
    UpdateObjectiveHolder(x, y);
    return true;
}

// Tests every selected unit before anything is changed, for entering and leaving alike. The first
// unfit unit refuses the command for all.
bool GameMovement::CanChangeTravelMode(int x, int y, const int* positions, int n)
{
    if (OutsideMovementPhase()) return Fail("Unit can only change Travel Mode in Movement Phase");
    if (n <= 0) return Fail("No units have been selected to change Travel Mode");
    if (!HeldBySideToMove(x, y)) return Fail("Cannot change Travel Mode of units from other side");
    for (const Unit* unit : CommandUnits(x, y, positions, n)) {
        const OobUnit& type = TypeOf(*unit);
        const bool travelling = unit->HasStatus(StatusTravelMode);
        if (type.mobility == MobilityNAV) return Fail("Ships do not have a Travel Mode");
        if (type.mobility == MobilityRL) return Fail("Rail units do not have a Travel Mode");
        // Units without speed may still leave travel mode, and supply units may enter it as well.
        if (type.speed == 0 && !travelling && type.unitClass != ClassSUP)
            return Fail("Units with no movement factor cannot change Travel Mode");
        // Asks for movement only where the change has a price; a free change is open to a unit
        // with nothing left.
        if (TravelModeChangeCosts(*unit) && !CanAffordTravelModeChange(*unit))
            return Fail("Movement allowance exceeded");
        if (unit->HasStatus(StatusBridgeOps)) return Fail("Units building bridge cannot change Travel Mode");
        // A terrain cost of 0 stands for terrain the unit cannot use, not for free movement. Units
        // in the gun category are exempt from this test.
        if (travelling && TerrainCost(*unit, x, y) == 0 && type.TargetCategory() != TargetGuns)
            return Fail("Unit cannot deploy in current terrain");
        if (unit->HasStatus(StatusRailMode)) return Fail("Unit in Rail Mode cannot change Travel Mode");
    }
    return true;
}

// Decides from the current mode, so it must be asked before the toggle. Entering costs towed guns
// and ClassHART units with speed. Leaving costs units with speed, but under
// RuleManualDefensiveFire only those of ClassHART.
bool GameMovement::TravelModeChangeCosts(const Unit& unit) const
{
    const OobUnit& type = TypeOf(unit);
    const bool entering = !unit.HasStatus(StatusTravelMode);
    // Towed guns are tested ahead of speed, so a gun with speed 0 pays for entering but not for
    // leaving.
    if (entering && type.IsTowedGun()) return true;
    if (type.speed == 0) return false;
    if (entering) return type.unitClass == ClassHART;
    return !RuleIsOn(RuleManualDefensiveFire) || type.unitClass == ClassHART;
}

// Takes the price from units that owe one. Under RuleManualDefensiveFire, units leaving travel
// mode without a price are marked StatusDeploying instead, helicopters excepted.
void GameMovement::ChargeTravelModeChange(int x, int y, const int* positions, int n)
{
    for (Unit* unit : CommandUnits(x, y, positions, n)) {
        if (TravelModeChangeCosts(*unit))
            unit->AddUsedMovement(TravelModeCost(*unit));
        else if (RuleIsOn(RuleManualDefensiveFire) && unit->HasStatus(StatusTravelMode) &&
                 TypeOf(*unit).mobility != MobilityHEL)
            unit->SetStatus(StatusDeploying);
        unit->phaseFlags &= ~PhaseAttacking;
        unit->ClearStatus(StatusDiggingIn);
        unit->SetStatus(StatusActive);
    }
}

// Flips the mode and converts the movement used to the new allowance. Rail units and units in rail
// mode are left alone, as their travel bit is handled by ToggleRailMode.
void GameMovement::ToggleTravelMode(int x, int y, const int* positions, int n)
{
    for (Unit* unit : CommandUnits(x, y, positions, n)) {
        if (TypeOf(*unit).mobility == MobilityRL || unit->HasStatus(StatusRailMode)) continue;
        // The old allowance must be read before the status changes, since it may depend on the
        // mode.
        const std::int64_t a0 = MovementAllowance(*unit);
        const std::int64_t left = a0 - unit->usedMovement;
        if (unit->HasStatus(StatusTravelMode)) {
            unit->ClearStatus(StatusTravelMode);
        } else {
            unit->SetStatus(StatusTravelMode);
            unit->ClearStatus(StatusLayingMines | StatusClearing);
        }
        // The unit keeps the same fraction of its allowance.
        const std::int64_t a1 = MovementAllowance(*unit);
        // With 2 of 8 used, left is 6; a new allowance of 20 gives 20 - 20 * 6 / 8 = 5, again a
        // quarter. The division cuts the remainder off what is left, so rounding goes against the
        // unit. An old allowance of 0 counts as wholly used and avoids dividing by zero.
        const std::int64_t used = a0 == 0 ? a1 : a1 - (a1 * left) / a0;
        unit->usedMovement = static_cast<std::int32_t>(used);
    }
}

// ---- Rail mode ----

String& GameMovement::ChangeRailModeCommand(String& result, int x, int y, const int* positions, int n)
{
    const std::uint64_t before = MoveErrorCount;
    return CommandAnswer(result, ChangeRailMode(x, y, positions, n), before);
}

// Toggles first and charges second, the reverse of ChangeTravelMode, because the charge is the
// allowance of the new mode.
bool GameMovement::ChangeRailMode(int x, int y, const int* positions, int n)
{
    if (!CheckSelection(x, y, positions, n)) return false;
    SaveHexForUndo(x, y);
    if (!CanChangeRailMode(x, y, positions, n)) return false;
    ToggleRailMode(x, y, positions, n);
    ChargeRailModeChange(x, y, positions, n);
    return true;
}

// Checks the hex, then each unit, and keeps a running count against the rail capacity of the
// holder's side.
bool GameMovement::CanChangeRailMode(int x, int y, const int* positions, int n)
{
    if (OutsideMovementPhase()) return Fail("Unit can only change Rail Mode in Movement Phase");
    if (n <= 0) return Fail("No units have been selected to change Rail Mode");
    if (!HeldBySideToMove(x, y)) return Fail("Cannot change Rail Mode of units from other side");
    if (!HexHasRailLine(x, y)) return Fail("Can only change to Rail Mode in hex containing valid rail line");
    const int side = HexHolder(x, y);
    // A holder other than side 0 or 1 has no entry in railCapacity and gets capacity 0.
    const std::int32_t capacity = side == 0 || side == 1 ? parameters.railCapacity[side] : 0;
    // count is the total there would be after one more unit joined. With capacity 3 and two units
    // in rail mode it starts at 3: the first newcomer fits, count becomes 4 and the second is
    // refused.
    std::int64_t count = std::int64_t{RailModeUnitsOfSide(side)} + 1;
    for (const Unit* unit : CommandUnits(x, y, positions, n)) {
        const OobUnit& type = TypeOf(*unit);
        const bool inRail = unit->HasStatus(StatusRailMode);
        // The change takes a whole allowance, so a unit that has used any movement is refused.
        if (unit->usedMovement != 0) return Fail("Movement allowance exceeded");
        if (unit->HasStatus(StatusFixed)) return Fail("Fixed units cannot change Rail Mode");
        if (unit->HasStatus(StatusBridgeOps)) return Fail("Units building bridge cannot change Rail Mode");
        if (inRail && TerrainCost(*unit, x, y) == 0 && type.mobility != MobilityRL)
            return Fail("Unit cannot deploy in current terrain");
        if (unit->HasStatus(StatusBroken)) return Fail("Broken units cannot use Rail Mode");
        // Rail units use no capacity, so they pass whichever way they change.
        if (type.mobility == MobilityRL) continue;
        if (inRail) {
            // A unit leaving rail mode frees a place for the units after it in the selection.
            --count;
        } else {
            if (count > capacity) return Fail("Rail capacity exceeded");
            ++count;
        }
    }
    return true;
}

// Entering sets the travel bit together with the rail bit. On leaving, only rail units lose both;
// other units remain in travel mode and need a separate change to leave it.
void GameMovement::ToggleRailMode(int x, int y, const int* positions, int n)
{
    for (Unit* unit : CommandUnits(x, y, positions, n)) {
        if (unit->HasStatus(StatusRailMode)) {
            unit->ClearStatus(StatusRailMode);
            if (TypeOf(*unit).mobility == MobilityRL) unit->ClearStatus(StatusTravelMode);
        } else {
            unit->SetStatus(StatusRailMode | StatusTravelMode);
            unit->ClearStatus(StatusLayingMines | StatusClearing);
        }
    }
}

// Runs after ToggleRailMode, so both the allowance and the status bits read here are those of the
// new mode.
void GameMovement::ChargeRailModeChange(int x, int y, const int* positions, int n)
{
    for (Unit* unit : CommandUnits(x, y, positions, n)) {
        // A rail-mode change takes the whole (new) allowance.
        unit->AddUsedMovement(MovementAllowance(*unit));
        if (RuleIsOn(RuleManualDefensiveFire) && unit->HasStatus(StatusRailMode)) unit->SetStatus(StatusDeploying);
        unit->phaseFlags &= ~PhaseAttacking;
        // Unlike the travel-mode change, this one also ends a stockpiled state.
        unit->ClearStatus(StatusDiggingIn | StatusStockpiled);
        unit->SetStatus(StatusActive);
    }
}

// ---- Save movement costs and on foot ----

String& GameMovement::SaveMovementCostsCommand(String& result, const int* positions, int n, int x, int y)
{
    if (!CheckSelection(x, y, positions, n)) return result.AssignText(MoveErrorText);
    // An empty selection skips the holder test and is answered as a success. This command takes
    // positions and n ahead of x and y, but passes them on in the usual order.
    if (n != 0 && HexHolder(x, y) == OtherSide(turnState.sideToMove))
        return result.AssignText("Cannot change units from other side");
    ToggleSaveMovementCosts(x, y, positions, n);
    return result.AssignText("");
}

void GameMovement::ToggleSaveMovementCosts(int x, int y, const int* positions, int n)
{
    for (Unit* unit : CommandUnits(x, y, positions, n)) ToggleUnitSaveMovementCosts(*unit);
}

// Does nothing under RuleManualDefensiveFire. Otherwise the status can be dropped at will, but set
// only by a unit that has an attack value and can still pay for a shot.
void GameMovement::ToggleUnitSaveMovementCosts(Unit& unit)
{
    if (RuleIsOn(RuleManualDefensiveFire)) return;
    if (unit.HasStatus(StatusSaveMoveCosts)) {
        unit.ClearStatus(StatusSaveMoveCosts);
    } else if (TypeOf(unit).HasAttackValue() &&
               std::int64_t{unit.usedMovement} + FireCost(unit) <= MovementAllowance(unit)) {
        unit.SetStatus(StatusSaveMoveCosts);
    }
}

String& GameMovement::GoOnFootCommand(String& result, int x, int y, const int* positions, int n)
{
    if (!CheckSelection(x, y, positions, n)) return result.AssignText(MoveErrorText);
    if (!HeldBySideToMove(x, y)) return result.AssignText("Cannot change on-foot mode of units from other side");
    GoOnFoot(x, y, positions, n);
    return result.AssignText("");
}

// Works in one direction only: repeating the command does not take the men back aboard. Units that
// are not mechanised with men are passed over without an error.
void GameMovement::GoOnFoot(int x, int y, const int* positions, int n)
{
    for (Unit* unit : CommandUnits(x, y, positions, n))
        if (TypeOf(*unit).IsMechanisedWithMen()) unit->SetStatus(StatusOnFoot);
}

// ---- Facing ----

String& GameMovement::TurnClockwiseCommand(String& result, int x, int y, const int* positions, int n)
{
    const std::uint64_t before = MoveErrorCount;
    return CommandAnswer(result, TurnClockwise(x, y, positions, n), before);
}

String& GameMovement::TurnCounterclockwiseCommand(String& result, int x, int y, const int* positions, int n)
{
    const std::uint64_t before = MoveErrorCount;
    return CommandAnswer(result, TurnCounterclockwise(x, y, positions, n), before);
}

// Saves the hex only after the checks have passed, then turns the units and has their places in
// the stack set anew.
bool GameMovement::TurnClockwise(int x, int y, const int* positions, int n)
{
    if (!CheckSelection(x, y, positions, n)) return false;
    if (!CanChangeFacing(x, y, positions, n)) return false;
    SaveHexForUndo(x, y);
    TurnUnitsClockwise(x, y, positions, n);
    // The counters take new places from the new facing.
    MoveUnitsForward(x, y, positions, n);
    return true;
}

bool GameMovement::TurnCounterclockwise(int x, int y, const int* positions, int n)
{
    if (!CheckSelection(x, y, positions, n)) return false;
    if (!CanChangeFacing(x, y, positions, n)) return false;
    SaveHexForUndo(x, y);
    TurnUnitsCounterclockwise(x, y, positions, n);
    // Turning this way is followed by the same forward move as turning clockwise, not by a
    // backward one.
    MoveUnitsForward(x, y, positions, n);
    return true;
}

// Shared by both turns. One unit with a bridge or at bridge work refuses the whole selection.
bool GameMovement::CanChangeFacing(int x, int y, const int* positions, int n)
{
    if (n <= 0) return Fail("No units have been selected to change facing");
    if (!HeldBySideToMove(x, y)) return Fail("Cannot change facing of units from other side");
    // The facing of such a unit says which neighbour its bridge leads to, as ApplyBridgeOperations
    // shows, so a turn would point it elsewhere.
    for (const Unit* unit : CommandUnits(x, y, positions, n))
        if (unit->HasStatus(StatusBridgeOps | StatusHasBridge))
            return Fail("Units building or maintaining bridge cannot turn");
    return true;
}

// ---- Order within the stack ----

String& GameMovement::ToTopOfStackCommand(String& result, int x, int y, const int* positions, int n)
{
    if (!CheckSelection(x, y, positions, n)) return result.AssignText(MoveErrorText);
    // Nothing selected counts as done here and in ToBottomOfStackCommand, while moving forward or
    // backward answers with an error text.
    if (n == 0) return result.AssignText("");
    if (!HeldBySideToMove(x, y)) return result.AssignText("Cannot change units from other side");
    UnitsToTopOfStack(x, y, positions, n);
    return result.AssignText("");
}

String& GameMovement::ToBottomOfStackCommand(String& result, int x, int y, const int* positions, int n)
{
    if (!CheckSelection(x, y, positions, n)) return result.AssignText(MoveErrorText);
    if (n == 0) return result.AssignText("");
    if (!HeldBySideToMove(x, y)) return result.AssignText("Cannot change units from other side");
    UnitsToBottomOfStack(x, y, positions, n);
    return result.AssignText("");
}

String& GameMovement::MoveForwardInStackCommand(String& result, int x, int y, const int* positions, int n)
{
    if (!CheckSelection(x, y, positions, n)) return result.AssignText(MoveErrorText);
    // Only n of exactly 0 is caught here; the selection itself has been tested by CheckSelection.
    if (n == 0) return result.AssignText("No units have been selected to move forward");
    if (!HeldBySideToMove(x, y)) return result.AssignText("Cannot move units from other side forward");
    MoveUnitsForward(x, y, positions, n);
    return result.AssignText("");
}

String& GameMovement::MoveBackwardInStackCommand(String& result, int x, int y, const int* positions, int n)
{
    if (!CheckSelection(x, y, positions, n)) return result.AssignText(MoveErrorText);
    if (n == 0) return result.AssignText("No units have been selected to move backward");
    if (!HeldBySideToMove(x, y)) return result.AssignText("Cannot move units from other side backward");
    MoveUnitsBackward(x, y, positions, n);
    return result.AssignText("");
}

// ---- Leaving the map ----

String& GameMovement::RemoveFromMapCommand(String& result, int x, int y, const int* positions, int n)
{
    const std::uint64_t before = MoveErrorCount;
    return CommandAnswer(result, RemoveFromMap(x, y, positions, n), before);
}

// Runs through selection, phase, holder and place before it looks at the units, so the player gets
// the broadest reason first. RemoveUnitsFromMap makes no such checks visible to the caller, so
// they all belong ahead of it.
bool GameMovement::RemoveFromMap(int x, int y, const int* positions, int n)
{
    if (!CheckSelection(x, y, positions, n)) return false;
    if (n <= 0) return Fail("No units have been selected to remove");
    if (turnState.phase != MovementPhase) return Fail("Cannot remove units unless in Movement Phase");
    if (!HeldBySideToMove(x, y)) return Fail("Cannot remove units from other side");
    if (!IsEdgeHex(x, y)) return Fail("Units are not on a valid exit hex");
    // A single fixed unit keeps the whole selection on the map; no unit leaves before all have
    // been tested.
    for (const Unit* unit : CommandUnits(x, y, positions, n))
        if (unit->HasStatus(StatusFixed)) return Fail("Fixed unit cannot be removed");
    RemoveUnitsFromMap(x, y, positions, n);
    return true;
}
