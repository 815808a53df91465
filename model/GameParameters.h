#pragma once
// Layer 2 of the battle object: owns the scenario's rule constants and answers
// the unit and hex rule values that the rule layers above combine -- movement
// allowances and action costs, stacking, zones of control, defence and
// fortifications, hexside crossings, engineers, time of day, combat modifiers
// and display names. Every query reads the battle and changes nothing; values
// are recomputed on every call.
//
// Stack selections are arrays of positions: p >= 1 is the p-th unit from the
// top, 0 the bottom unit. A position that names no unit is skipped.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "model/GameBase.h"
#include "model/Oob.h"
#include "model/ParameterData.h"
#include "model/ScheduledEvents.h"
#include "model/String.h"
#include "model/Unit.h"

// Travel mode (helicopters: flying) or rail mode.
constexpr std::uint32_t StatusTravelOrRail = StatusTravelMode | StatusRailMode;
// An engineer with any of these is busy or unable to work.
constexpr std::uint32_t StatusEngineerBlocked = 0x2a90102;

class GameParameters : public GameBase {
public:
    GameParameters();
    ~GameParameters() override;

    // The map and order of battle through the base, then the parameter-data
    // file when the scenario names one.
    bool LoadDataFiles() override { return LoadParameterFile(); }
    bool LoadParameterFile();

    // ---- Unit-type tests ----
    bool IsOnFoot(const Unit& unit) const;
    bool MovesAtFootSpeed(const Unit& unit) const;
    bool UsesVehicleMovement(const Unit& unit) const;
    bool IsArmouredUnit(const Unit& unit) const;
    bool CanUseFortifications(const Unit& unit) const;
    bool IsArtilleryUnit(const Unit& unit) const;

    // ---- Movement values ----
    std::int32_t UnitSpeed(const Unit& unit) const;
    std::int32_t MovementAllowance(const Unit& unit) const;
    std::int32_t FireMovementBase(const Unit& unit) const;
    std::int32_t ActionCost(const Unit& unit) const;
    std::int32_t FireCost(const Unit& unit) const;
    bool CanAffordFire(const Unit& unit) const;
    std::int32_t AssaultCost(const Unit& unit) const;
    bool CanAffordAssault(const Unit& unit) const;
    std::int32_t TravelModeCost(const Unit& unit) const;
    bool CanAffordTravelModeChange(const Unit& unit) const;

    // ---- Stacking ----
    std::int32_t StackingValue(const Unit& unit) const;
    std::int32_t SupportStackingValue(const Unit& unit) const;
    std::int32_t InfantryStrengthCurve(const Unit& unit) const;
    // Bridge units count only with `withBridging`.
    std::int32_t HexStackingValue(int x, int y, bool withBridging) const;
    std::int32_t SelectedStackingValue(int x, int y, const int* positions, int n) const;
    std::int32_t TravellingStackingValue(int x, int y) const;
    bool StackWithinRoadLimit(int x, int y) const;
    // count units of stacking value `value` moving into (x, y).
    bool StackingExceeded(int count, std::int32_t value, int x, int y, bool countMode) const;
    bool ExceedsAmphibiousStacking(const UnitGroup& group) const;

    // ---- Unit counts and stack scans ----
    int UnitCountInHex(int x, int y) const;
    int RailModeUnitCount(int x, int y) const;
    int RailModeUnitsOfSide(int side) const;
    bool HexHasRailModeUnit(int x, int y) const;
    bool AllUnitsBroken(int x, int y) const;
    bool AllSelectedBroken(int x, int y, const int* positions, int n) const;

    // ---- Zones of control ----
    bool UnitExertsZoc(const Unit& unit, Direction d) const;
    bool StackExertsZoc(int x, int y, Direction d) const;
    // Empty neighbours exert nothing, whatever the side, and most hexes have
    // only those: a look at the six stacks comes first, inline.
    bool InEnemyZoc(int x, int y, int side) const { return !NeighboursEmpty(x, y) && InZoc(x, y, side, false); }
    // 0 < x < columns - 1 and 0 < y < rows - 1, as one unsigned compare each:
    // x - 1 wraps to above any bound for x <= 0.
    [[gnu::always_inline]] bool InteriorHex(int x, int y) const
    {
        return static_cast<unsigned>(x) - 1u < static_cast<unsigned>(std::max(map.columns - 2, 0)) &&
               static_cast<unsigned>(y) - 1u < static_cast<unsigned>(std::max(map.rows - 2, 0));
    }
    // Without a real side no enemy is spotted, so no zone counts.
    [[gnu::always_inline]] bool InSpottedEnemyZoc(int x, int y, int side) const
    {
        if (side != 0 && side != 1) return false;
        if (InteriorHex(x, y)) return InteriorSpottedEnemyZoc(x, y, CellOf(x, y), side);
        return !NeighboursEmpty(x, y) && InZoc(x, y, side, true);
    }
    // InteriorHex for a hex on the map: x - 1 wraps for x = 0, and for x >= 1
    // columns - 2 is no longer negative, so the bound needs no clamp.
    [[gnu::always_inline]] bool OnMapInteriorHex(int x, int y) const
    {
        return static_cast<unsigned>(x) - 1u < static_cast<unsigned>(map.columns - 2) &&
               static_cast<unsigned>(y) - 1u < static_cast<unsigned>(map.rows - 2);
    }
    // InSpottedEnemyZoc for a hex on the map; cell: its CellOf.
    [[gnu::always_inline]] bool OnMapSpottedEnemyZoc(int x, int y, std::size_t cell, int side) const
    {
        if (side != 0 && side != 1) return false;
        if (OnMapInteriorHex(x, y)) return InteriorSpottedEnemyZoc(x, y, cell, side);
        return !NeighboursEmpty(x, y) && InZoc(x, y, side, true);
    }

    // ---- Defence and fortifications ----
    std::int32_t BaseDefence(const Unit& unit) const;
    std::int32_t DefenceValue(const Unit& unit, int x, int y) const;
    bool IsHardTarget(const Unit& unit, int x, int y) const;
    // The parameter values, halved in a vacated hex.
    std::int32_t ImprovedModifier(int x, int y) const;
    std::int32_t TrenchModifier(int x, int y) const;
    std::int32_t BunkerModifier(int x, int y) const;
    std::int32_t PillboxModifier(int x, int y) const;
    std::int32_t BunkerDefence(int x, int y) const;
    std::int32_t PillboxDefence(int x, int y) const;

    // ---- Hazards the side to move has seen ----
    bool SeenObstaclesInHex(int x, int y) const;
    bool SeenChemicalsInHex(int x, int y) const;

    // ---- Roads, rails, bridges, fords and water (two adjacent hexes) ----
    bool RoadConnects(int x1, int y1, int x2, int y2) const;
    bool HasRoadExit(int x, int y) const;
    bool RailBetween(int x1, int y1, int x2, int y2) const;
    bool HexHasRailLine(int x, int y) const;
    bool IntactBridgeBetween(int x1, int y1, int x2, int y2) const;
    bool HexHasBridgeExit(int x, int y) const;
    bool CanCrossHexside(int x1, int y1, int x2, int y2) const;
    bool IsRiverHexside(int x1, int y1, int x2, int y2) const;
    bool NeedsBridge(int x1, int y1, int x2, int y2) const;
    bool HexNeedsBridge(int x, int y) const;
    bool BordersWaterObstacle(int x, int y) const;

    // ---- Engineer bridges and pontoons ----
    bool HexHasBridgeUnitFacing(int x, int y, Direction d) const;
    bool BridgeUnitSpans(int x, int y, Direction d) const;
    bool EngineerBridgeBetween(int x1, int y1, int x2, int y2) const;
    bool HexHasEngineerBridge(int x, int y) const;
    // From a land hex to a Water hex.
    bool PontoonBetween(int x1, int y1, int x2, int y2) const;
    bool HexHasPontoon(int x, int y) const;

    // ---- Engineers and mine work ----
    bool HexHasIdleEngineer(int x, int y, int side) const;
    bool HexHasEngineerWithBoats(int x, int y, int side) const;
    bool EngineerWithBoatsNear(int x, int y, int side) const;
    bool CanWorkMines(const Unit& unit) const;
    bool IsLayingMinesReady(const Unit& unit) const;
    bool IsEngineerFree(const Unit& unit) const;
    bool HexHasMineEngineer(int x, int y) const;
    bool HexHasClearingUnit(int x, int y) const;

    // ---- Map edge and water ----
    bool IsEdgeHex(int x, int y) const;
    bool IsCoastalWater(int x, int y) const;
    bool NextToFlag40000(int x, int y) const;

    // ---- Time of day (the hour of the current turn) ----
    bool IsDaytime() const;
    bool IsDawnTurn() const;
    bool IsDuskTurn() const;
    bool IsMidnightTurn() const;

    // ---- Combat modifiers, per cent ----
    std::int32_t MoraleModifier(const Unit& unit) const;
    int FatigueLevel(const Unit& unit) const;
    std::int32_t FatigueModifier(const Unit& unit) const;
    std::int32_t CombatModifier(const Unit& unit) const;

    // ---- Artillery, command and unit kinds ----
    bool ArtillerySetupPending(const Unit& unit) const;
    bool AnySelectedArtillery(const int* positions, int n, int x, int y) const;
    bool AnySelectedNotArtillery(const int* positions, int n, int x, int y) const;
    OobOrganization* CommandingOrganization(const Unit& unit, bool skipParent) const;
    bool IsFlyingHelicopter(const Unit& unit) const
    {
        return TypeOf(unit).mobility == MobilityHEL && unit.HasStatus(StatusTravelMode);
    }
    bool AllFlyingHelicopters(int x, int y) const;
    bool AllSelectedFlying(int x, int y, const int* positions, int n) const;
    bool OnlySupplyUnits(int x, int y) const;
    bool HexHasSupplyUnit(int x, int y) const;
    bool HexHasUnitInNeed(int x, int y) const;
    bool HasAttackFactors(const Unit& unit) const;
    bool HexHasAssaultCommitted(int x, int y) const;
    // True for no organisation.
    bool HexHasUnitOf(int x, int y, const OobOrganization* organization) const;
    bool HasCombinableSibling(const OobUnit* type) const;
    bool HasCorpsAttachment(const OobNode* organization, const OobNode* newParent) const;

    // ---- Distances and searches over a box of hexes ----
    // r + 1 when no enemy of the hex's holder is in the box (always so for an empty hex).
    int NearestEnemyDistance(int x, int y, int r) const;
    int NearestSpottedEnemyDistance(int x, int y) const;
    bool SideHexWithin(int x, int y, int r, int side) const;
    bool DeceptionUnitInRange(int x, int y, int side) const;
    // Side -1: the side to move.
    bool IsExitHexFor(int x, int y, int side) const;

    // ---- Unit names ----
    String CombinedUnitName(const Unit& unit) const;
    // The name as the unit's side (ownView) or its opponent sees it; free of
    // the dual-view markup characters.
    String UnitDisplayName(const Unit& unit, int x, int y, bool ownView) const;
    // "<own view|opponent's view>"
    String DualViewUnitName(const Unit& unit, int x, int y) const;

    // ---- Operations only the scenario editor calls (GameParametersEditing.cpp) ----
    // Places a copy of the unit at the bottom of the stack unless the hex
    // holds the other side or (off the map edge) the stack would be too big;
    // the empty text on success, else the refusal.
    String CheckPlacement(const Unit& unit, int x, int y);
    // An amphibious group over the stacking limit at its arrival hex; false
    // for a group without one.
    bool ExceedsTravelStacking(const UnitGroup& group) const;

    // ---- Fields, in declaration order ----
    // While set, the seen-hazard tests count every hex as seen; the route
    // search clears it while it prices steps.
    bool allHexesSeen = true;
    ParameterData parameters;

protected:
    // A unit's type; a unit without one answers as a type of no class and no mobility.
    // Kept outside the function, so that no call pays a guard of its start.
    static const OobUnit& TypeOf(const Unit& unit) { return unit.type ? *unit.type : noUnitType; }
    static const OobUnit noUnitType;
    // The unit at a stack position, or none.
    const Unit* StackUnitAt(int x, int y, int position) const;
    // Fog of war only for a real side.
    bool SideHasFog(int side) const;

private:
    bool PhasedPlay() const { return RuleIsOn(RuleManualDefensiveFire); }
    std::int32_t HalvedWhenVacated(int x, int y, std::int32_t value) const;
    bool HexHasSeenFlag(int x, int y, std::uint32_t flag) const;
    bool IsWaterHex(int x, int y) const;
    bool HexsideHas(int x, int y, int kind, Direction d) const;
    // test(x, y, neighbour) for some neighbour, clockwise from Up.
    bool TowardSomeNeighbour(int x, int y, bool (GameParameters::*test)(int, int, int, int) const) const;
    void BoxAround(int x, int y, int r, int& x0, int& x1, int& y0, int& y1) const;
    bool InZoc(int x, int y, int side, bool spottedOnly) const;
    // No units in any of the six neighbours of (x, y), found as InZoc finds
    // them, at offsets within the stack grid.
    [[gnu::always_inline]] bool NeighboursEmpty(int x, int y) const
    {
        const UnitList* here = &HexStackCell(x, y);
        const std::ptrdiff_t column = unitStacks.rows;
        const std::ptrdiff_t upper = (x & 1) ? -1 : 0;  // row of the upper side neighbours, from y
        // Away from the edges all six are there: one test of their heads together.
        if (x > 0 && y > 0 && x < map.columns - 1 && y < map.rows - 1) {
            auto head = [here](std::ptrdiff_t offset) { return reinterpret_cast<std::uintptr_t>(here[offset].Head()); };
            return (head(-1) | head(1) | head(column + upper) | head(column + upper + 1) | head(-column + upper) |
                    head(-column + upper + 1)) == 0;
        }
        const bool up = y + upper >= 0;
        const bool down = y + upper + 1 < map.rows;
        const bool right = x < map.columns - 1;
        const bool left = x > 0;
        auto empty = [here](bool on, std::ptrdiff_t offset) { return !on || here[offset].Empty(); };
        return empty(y > 0, -1) && empty(right && up, column + upper) && empty(right && down, column + upper + 1) &&
               empty(y < map.rows - 1, 1) && empty(left && down, -column + upper + 1) &&
               empty(left && up, -column + upper);
    }
    bool EngineerReady(const Unit& unit) const;
    // InZoc(x, y, side, true) away from the edges for side 0 or 1. Inline
    // only the look at the six neighbours' stacks: most hexes have none.
    [[gnu::always_inline]] bool InteriorSpottedEnemyZoc(int x, int y, std::size_t cell, int side) const
    {
        const UnitList* stacks = unitStacks.cells.data() + cell;
        const std::ptrdiff_t stackColumn = map.records.rows;
        const std::ptrdiff_t upper = (x & 1) ? -1 : 0;
        const std::uintptr_t any =
            reinterpret_cast<std::uintptr_t>(stacks[-1].Head()) |
            reinterpret_cast<std::uintptr_t>(stacks[stackColumn + upper].Head()) |
            reinterpret_cast<std::uintptr_t>(stacks[stackColumn + upper + 1].Head()) |
            reinterpret_cast<std::uintptr_t>(stacks[1].Head()) |
            reinterpret_cast<std::uintptr_t>(stacks[-stackColumn + upper + 1].Head()) |
            reinterpret_cast<std::uintptr_t>(stacks[-stackColumn + upper].Head());
        return any != 0 && OccupiedInteriorSpottedEnemyZoc(x, y, side, stacks);
    }
    // The same where a neighbour holds a stack; stacks: the hex's own cell.
    bool OccupiedInteriorSpottedEnemyZoc(int x, int y, int side, const UnitList* stacks) const;
};
