// Engineer commands: damaging rail, bridge work, laying mines and clearing
// mines, obstacles or rubble. They only set unit status bits and hex flags;
// the start-of-turn engineering events turn them into map changes.

#include <cstdint>
#include <vector>

#include "model/Sides.h"
#include "rules/GameMovement.h"
#include "rules/RuleTexts.h"

namespace {

bool IsEngineer(const OobUnit& type)
{
    return type.unitClass == ClassENG;
}

// A bridging truck that cannot clear mines has no place in mine work.
bool IsBridgeLayer(const OobUnit& type)
{
    return type.IsBridgingTruck() && !type.HasFlag(OobFlagMineClear);
}

// These states keep a unit from damaging rail. StatusDisrupted is not among them, so a disrupted
// unit may do the work, although CanDoBridgeOperations refuses it for starting a bridge.
constexpr std::uint32_t StatusRailDamageBlocked =
    StatusTravelMode | StatusDiggingIn | StatusBridgeOps | StatusRailMode | StatusBroken;

}  // namespace

// ---- Damage rail ----

String& GameMovement::DamageRailCommand(String& result, int x, int y, const int* positions, int n)
{
    const std::uint64_t before = MoveErrorCount;
    return CommandAnswer(result, DamageRail(x, y, positions, n), before);
}

// Checks the selection, saves the hex, tests the rules and only then charges a unit and marks the
// hex.
bool GameMovement::DamageRail(int x, int y, const int* positions, int n)
{
    if (!CheckSelection(x, y, positions, n)) return false;
    SaveHexForUndo(x, y);
    if (!CanDamageRail(x, y, positions, n)) return false;
    ApplyRailDamage(x, y, positions, n);
    return true;
}

// One able unit is enough here, unlike the checks in which a single unfit unit refuses the
// selection. The others may be in any state.
bool GameMovement::CanDamageRail(int x, int y, const int* positions, int n)
{
    if (OutsideMovementPhase()) return Fail("Units can only damage rail in Movement Phase");
    if (n <= 0) return Fail("No units have been selected to damage rail");
    if (!HeldBySideToMove(x, y)) return Fail("Cannot damage rail using units from other side");
    // A hex already flagged HexRailDamage is refused, so no unit pays for damage that is already
    // marked.
    if (!HexHasRailLine(x, y) || TestHexFlag(x, y, HexRailDamage))
        return Fail("Can only damage rail in hex containing valid rail line");
    if (HexHasRailModeUnit(x, y)) return Fail("Cannot damage rail in hex with units in Rail Mode");
    for (const Unit* unit : CommandUnits(x, y, positions, n))
        if (CanUnitDamageRail(*unit)) return true;
    return Fail("No valid units have been selected to damage rail");
}

// Shared by the check and by ApplyRailDamage, so that both agree on which units are able. A unit
// with 6 of 10 points used and a cost of 4 just qualifies, since 10 is not above the allowance.
bool GameMovement::CanUnitDamageRail(const Unit& unit) const
{
    return !unit.HasStatus(StatusRailDamageBlocked) &&
           std::int64_t{unit.usedMovement} + ActionCost(unit) <= MovementAllowance(unit);
}

void GameMovement::ApplyRailDamage(int x, int y, const int* positions, int n)
{
    // Only the first able unit does the work and pays for it.
    for (Unit* unit : CommandUnits(x, y, positions, n)) {
        if (CanUnitDamageRail(*unit)) {
            unit->AddUsedMovement(ActionCost(*unit));
            break;
        }
    }
    // The flag is set without asking whether the loop found a unit; CanDamageRail has to have
    // passed first.
    SetHexFlags(x, y, HexRailDamage);
}

// ---- Bridge operations ----

String& GameMovement::BridgeOperationsCommand(String& result, int x, int y, const int* positions, int n,
                                              Direction direction)
{
    if (!CheckSelection(x, y, positions, n)) return result.AssignText(MoveErrorText);
    // Only a hex held by the other side is refused here.
    if (HexHolder(x, y) == OtherSide(turnState.sideToMove))
        return result.AssignText("Cannot do bridge operations with units from other side");
    const std::uint64_t before = MoveErrorCount;
    return CommandAnswer(result, BridgeOperations(x, y, positions, n, direction), before);
}

// Starts or stops bridge work for each selected unit. The refusals all come before
// ApplyBridgeOperations, which changes units and countdowns without further questions.
bool GameMovement::BridgeOperations(int x, int y, const int* positions, int n, Direction direction)
{
    if (!CheckSelection(x, y, positions, n)) return false;
    SaveHexForUndo(x, y);
    if (!CanDoBridgeOperations(x, y, positions, n)) return false;

    // The direction comes from the dialog, the computer opponent or another
    // machine's record: only none or one of the six, and where it sets a
    // facing for a new bridge, one of the directions the selection may use.
    if (!direction.IsOneOfSix() && direction.Value() != Direction::None)
        return Fail("Invalid bridge direction");
    const bool bridgeHex = map.IsBridgeHex(x, y);
    std::vector<Unit*> units = CommandUnits(x, y, positions, n);
    bool setsFacing = false;
    // A direction matters only for a unit that is neither at bridge work nor in possession of a
    // bridge. Where the selection has no such unit, the direction is not held against the valid
    // set.
    for (const Unit* unit : units)
        if (!unit->HasStatus(StatusBridgeOps) && !unit->HasStatus(StatusHasBridge)) setsFacing = true;
    if (direction.IsOneOfSix() && setsFacing && !bridgeHex &&
        !ValidBridgeDirections(x, y, positions, n).HasDirection(direction))
        return Fail("Invalid bridge direction");

    // A side without pontoons cannot start one (its countdown would never run).
    if (!bridgeHex) {
        for (const Unit* unit : units) {
            if (unit->HasStatus(StatusBridgeOps)) continue;
            // Works out the facing the unit will have after ApplyBridgeOperations, without
            // changing it yet. The two must follow the same rule, or the pontoon test would look
            // at the wrong neighbour.
            Direction facing = unit->facing;
            if (!unit->HasStatus(StatusHasBridge) && direction.IsOneOfSix()) facing = direction;
            Pair next;
            const int side = unit->UnitSide();
            // The side is tested before it indexes pontoonValue. Only a facing towards a water hex
            // needs pontoons; other crossings pass.
            if (map.NeighborHex(facing, x, y, next) && HexTerrain(next.x, next.y) == TerrainWater &&
                ((side != 0 && side != 1) || parameters.pontoonValue[side] <= 0))
                return Fail("Side cannot build pontoon bridges");
        }
    }
    ApplyBridgeOperations(x, y, positions, n, direction);
    return true;
}

// Judges the units one by one and refuses at the first that fails. It knows nothing of the
// direction, which lets FindBridgeDirections use it before one is chosen.
bool GameMovement::CanDoBridgeOperations(int x, int y, const int* positions, int n)
{
    const bool bridgeHex = map.IsBridgeHex(x, y);
    for (const Unit* unit : CommandUnits(x, y, positions, n)) {
        const OobUnit& type = TypeOf(*unit);
        // A unit at bridge work is about to stop, so the tests for starting do not apply. It may
        // not stop while it has its bridge and stands in a water hex.
        if (unit->HasStatus(StatusBridgeOps)) {
            if (unit->HasStatus(StatusHasBridge) && HexTerrain(x, y) == TerrainWater)
                return Fail("Cannot unbuild bridge while on bridge");
            continue;
        }
        // A new bridge needs something to cross: a water obstacle at the border, an anti-tank
        // ditch, a water gap or an existing bridge hex. A unit with StatusHasBridge is excused.
        if (!unit->HasStatus(StatusHasBridge) && !BordersWaterObstacle(x, y) &&
            antiTankDitches.At(x, y).DirectionSetEmpty() && !map.HasWaterGap(x, y) && !bridgeHex)
            return Fail("No valid location for bridge exists from current hex");
        if (!bridgeHex && !type.HasFlag(OobFlagBridgeEngineer)) return Fail("Only bridge engineers can build bridge");
        if (unit->HasStatus(StatusDisrupted | StatusBroken))
            return Fail("Disrupted or Broken units cannot build bridge");
        if (!bridgeHex && unit->HasStatus(StatusTravelOrRail))
            return Fail("Units in Travel or Rail Mode cannot build bridge");
        const std::int32_t allowance = MovementAllowance(*unit);
        // Tracked units need a third of their allowance, others all of it. With an allowance of
        // 12, a tracked unit needs 4 and may have used up to 8, while another must not have moved
        // at all.
        const std::int32_t need = type.mobility == MobilityTRK ? allowance / 3 : allowance;
        if (std::int64_t{need} > std::int64_t{allowance} - unit->usedMovement)
            return Fail("Unit does not have enough Movement Points to build Bridge");
    }
    return true;
}

// Toggles bridge work on units that CanDoBridgeOperations has accepted. Starting costs movement
// and may set a pontoon countdown; stopping gives no movement back.
void GameMovement::ApplyBridgeOperations(int x, int y, const int* positions, int n, Direction direction)
{
    const bool bridgeHex = map.IsBridgeHex(x, y);
    for (Unit* unit : CommandUnits(x, y, positions, n)) {
        if (unit->HasStatus(StatusBridgeOps)) {
            unit->ClearStatus(StatusBridgeOps);
        } else {
            unit->SetStatus(StatusBridgeOps);
            // The facing is set before the neighbour is looked up below, because it decides which
            // hex the countdown goes to. A unit that has a bridge keeps its facing.
            if (!unit->HasStatus(StatusHasBridge) && direction.IsOneOfSix()) unit->facing = direction;
            const std::int32_t allowance = MovementAllowance(*unit);
            // Must stay equal to the need in CanDoBridgeOperations, or units would pay something
            // other than what was tested.
            unit->AddUsedMovement(TypeOf(*unit).mobility == MobilityTRK ? allowance / 3 : allowance);
            Pair next;
            const int side = unit->UnitSide();
            // The countdown belongs to the water hex ahead, not to the hex of the unit. A
            // pontoonValue of 3 starts it at 2, a value of 1 at 0.
            if (!bridgeHex && map.NeighborHex(unit->facing, x, y, next) &&
                HexTerrain(next.x, next.y) == TerrainWater && (side == 0 || side == 1) &&
                parameters.pontoonValue[side] > 0)
                SetBridgeCountdown(next.x, next.y, side, parameters.pontoonValue[side] - 1);
        }
        unit->phaseFlags &= ~PhaseAttacking;
        unit->ClearStatus(StatusDiggingIn);
        unit->SetStatus(StatusActive);
    }
}

// Gives an empty set for a bad selection, a hex not held by the side to move or a bridge hex,
// where no direction has to be chosen.
DirectionSet GameMovement::ValidBridgeDirections(int x, int y, const int* positions, int n)
{
    if (!CheckSelection(x, y, positions, n) || !HeldBySideToMove(x, y) || map.IsBridgeHex(x, y)) return DirectionSet();
    return FindBridgeDirections(x, y, positions, n);
}

// Collects the neighbours that could be bridged, then returns them only if some selected unit
// would take a new facing.
DirectionSet GameMovement::FindBridgeDirections(int x, int y, const int* positions, int n)
{
    DirectionSet set;
    if (!CanDoBridgeOperations(x, y, positions, n)) return set;
    const int side = HexHolder(x, y);
    const bool hasPontoons = (side == 0 || side == 1) && parameters.pontoonValue[side] != 0;
    const DirectionSet streams = HexsideDirections(x, y, HexsideStream);
    const DirectionSet gullies = HexsideDirections(x, y, HexsideGully);
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
        Pair next;
        // A direction that leads off the map has no neighbour and is skipped.
        if (!map.NeighborHex(d, x, y, next)) continue;
        const bool crossing = IsRiverHexside(x, y, next.x, next.y) || streams.HasDirection(d) ||
                              gullies.HasDirection(d) || antiTankDitches.At(x, y).HasDirection(d);
        // Rivers, streams, gullies and ditches need no pontoons, but a hexside that already has an
        // engineer bridge is left out.
        if (crossing && !EngineerBridgeBetween(x, y, next.x, next.y)) set.AddDirections(d);
        // A water gap needs pontoons on the holder's side and a next hex without one.
        if (map.WaterGapAhead(x, y, d) && !HexHasPontoon(next.x, next.y) && hasPontoons) set.AddDirections(d);
    }
    // One unit that is neither building nor holding a bridge makes the set useful. If there is
    // none, the answer is empty even though crossings were found.
    for (const Unit* unit : CommandUnits(x, y, positions, n))
        if (!unit->HasStatus(StatusBridgeOps) && !unit->HasStatus(StatusHasBridge)) return set;
    return DirectionSet();
}

// ---- Clearing mines, obstacles or rubble ----

String& GameMovement::ClearMinesCommand(String& result, int x, int y, const int* positions, int n)
{
    if (!CheckSelection(x, y, positions, n)) return result.AssignText(MoveErrorText);
    if (n == 0) return result.AssignText("");
    if (!HeldBySideToMove(x, y)) return result.AssignText("Cannot change units from other side");
    // Units that cannot clear here are passed over silently, and the answer is still the empty
    // text.
    ToggleClearing(x, y, positions, n);
    return result.AssignText("");
}

// Stopping has no conditions, while starting has to pass CanClearHere. The old tasks are dropped
// only once the unit is known to start, so an unable unit goes on with its work.
void GameMovement::ToggleClearing(int x, int y, const int* positions, int n)
{
    for (Unit* unit : CommandUnits(x, y, positions, n)) {
        if (unit->HasStatus(StatusClearing)) {
            unit->ClearStatus(StatusClearing);
        } else if (CanClearHere(*unit, x, y)) {
            unit->ClearStatus(StatusLayingMines | StatusDiggingIn);
            unit->SetStatus(StatusClearing);
            unit->phaseFlags &= ~PhaseAttacking;
        }
    }
}

// Mines and obstacles go by the mine-clearing flag, whatever the unit class. Rubble is for
// engineers other than bridging trucks, and only while it is not cleared and no mines or obstacles
// lie in the hex.
bool GameMovement::CanClearHere(const Unit& unit, int x, int y) const
{
    const OobUnit& type = TypeOf(unit);
    if (type.HasFlag(OobFlagMineClear) && TestHexFlag(x, y, HexMinesOrObstacles)) return true;
    return IsEngineer(type) && !type.IsBridgingTruck() && TestHexFlag(x, y, HexRubble) &&
           !TestHexFlag(x, y, HexRubbleCleared | HexMinesOrObstacles);
}

// ---- Laying mines ----

String& GameMovement::LayMinesCommand(String& result, int x, int y, const int* positions, int n)
{
    const std::uint64_t before = MoveErrorCount;
    return CommandAnswer(result, LayMines(x, y, positions, n), before);
}

// Switches mine laying per unit. Units that are not engineers do not start, but they do not refuse
// the command either.
bool GameMovement::LayMines(int x, int y, const int* positions, int n)
{
    if (!CheckSelection(x, y, positions, n)) return false;
    if (!CanLayMines(x, y, positions, n)) return false;
    for (Unit* unit : CommandUnits(x, y, positions, n)) {
        const OobUnit& type = TypeOf(*unit);
        if (unit->HasStatus(StatusLayingMines)) {
            unit->ClearStatus(StatusLayingMines);
        } else if (IsEngineer(type) && !IsBridgeLayer(type)) {
            // A unit starts laying only after its clearing or digging in has ended.
            unit->ClearStatus(StatusClearing | StatusDiggingIn);
            unit->SetStatus(StatusLayingMines);
            unit->phaseFlags &= ~PhaseAttacking;
        }
    }
    return true;
}

// Applies the starting conditions to engineers not yet laying mines. Others are skipped, so a
// mixed selection passes if its starting engineers do, and units already at work can stop.
bool GameMovement::CanLayMines(int x, int y, const int* positions, int n)
{
    if (n <= 0) return Fail("No units have been selected for Laying Mines");
    if (!HeldBySideToMove(x, y)) return Fail("Cannot change units from other side");
    if (OutsideMovementPhase()) return Fail("Unit can only change Laying Mines in Movement Phase");
    for (const Unit* unit : CommandUnits(x, y, positions, n)) {
        const OobUnit& type = TypeOf(*unit);
        if (!IsEngineer(type) || unit->HasStatus(StatusLayingMines)) continue;
        if (conditions == ConditionsFrozen) return Fail("Cannot lay mines under Frozen Conditions");
        if (TestHexFlag(x, y, HexMinesOrObstacles)) return Fail("Cannot lay mines in existing minefield");
        if (unit->usedMovement != 0) return Fail("Units which have moved or fired cannot initiate Laying Mines");
        // A bridging truck with the mine-clearing flag does not count as a bridge layer and
        // passes.
        if (IsBridgeLayer(type)) return Fail("Bridge laying units cannot lay mines");
    }
    return true;
}
