// GameParameters: defence and fortifications, hexside crossings, engineers,
// map edge, time of day, combat modifiers, command relations, box searches and
// unit names.

#include <algorithm>
#include <cstdint>

#include "model/GameParameters.h"
#include "model/HexMap.h"
#include "model/Sides.h"

namespace {

bool InTravelOrRail(const Unit& unit) { return unit.HasStatus(StatusTravelOrRail); }

// Rail is in the list, so RoadConnects accepts a hexside that carries nothing but a railway line.
constexpr int kRoadKinds[] = {HexsideTrail, HexsideSecondary, HexsidePrimary, HexsideRail};
constexpr int kBridgeKinds[] = {HexsideLtBridge, HexsideMedBridge, HexsideHvyBridge};
// Wider than IsRiverHexside, which takes rivers and canals alone: streams and gullies matter to
// BordersWaterObstacle but never make NeedsBridge say yes.
constexpr int kWaterObstacleKinds[] = {HexsideRiver, HexsideCanal, HexsideStream, HexsideGully};

}  // namespace

// ---- Helpers

void GameParameters::BoxAround(int x, int y, int r, int& x0, int& x1, int& y0, int& y1) const
{
    // Radii come from files too: no box reaches beyond the largest map.
    r = std::clamp(r, -1, 2 * kMaxMapSize);
    map.HexBoxAround(x, y, r, x0, x1, y0, y1);
}

// Runs a pairwise test from this hex toward one neighbour after another and stops at the first
// yes. This hex is passed first, which matters because tests such as RailBetween read the hexside
// data of their first hex alone. Directions that leave the map are skipped, so the test is not
// called for them.
bool GameParameters::TowardSomeNeighbour(int x, int y,
                                         bool (GameParameters::*test)(int, int, int, int) const) const
{
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (map.NeighborHex(d, x, y, n) && (this->*test)(x, y, n.x, n.y)) return true;
    return false;
}

bool GameParameters::IsWaterHex(int x, int y) const
{
    return HexTerrain(x, y) == TerrainWater;
}

bool GameParameters::HexsideHas(int x, int y, int kind, Direction d) const
{
    return HexsideDirections(x, y, kind).HasDirection(d);
}

// Integer division drops the fraction toward zero: a value of 15 counts as 7 in a vacated hex, and
// a value of 1 counts as nothing.
std::int32_t GameParameters::HalvedWhenVacated(int x, int y, std::int32_t value) const
{
    return TestHexFlag(x, y, HexVacated) ? value / 2 : value;
}

// The flag itself is tested first, then whether the side to move knows of it. The answer therefore
// changes with the turn, and so does that of RoadConnects, which relies on it for obstacles. Any
// side other than 0 or 1 sees nothing unless allHexesSeen is set, and is never used as an index.
bool GameParameters::HexHasSeenFlag(int x, int y, std::uint32_t flag) const
{
    if (!TestHexFlag(x, y, flag)) return false;
    if (allHexesSeen) return true;
    const int side = turnState.sideToMove;
    return (side == 0 || side == 1) && spotState[side].At(x, y) == 1;
}

// The gate shared by CanWorkMines, IsLayingMinesReady and IsEngineerFree. It looks only at
// movement and status, not at the unit's class, so each caller adds its own test of what the unit
// is or is doing.
bool GameParameters::EngineerReady(const Unit& unit) const
{
    return unit.usedMovement == 0 && !InTravelOrRail(unit) && !unit.HasStatus(StatusBroken | StatusDisrupted) &&
           !unit.HasStatus(StatusDiggingIn);
}

// ---- Defence and fortifications

std::int32_t GameParameters::BaseDefence(const Unit& unit) const
{
    return IsOnFoot(unit) ? parameters.infantryDefence : TypeOf(unit).defence;
}

// Adds the fortifications of the hex to the unit's own value; a hex with both a bunker and a
// pillbox gives both. With a base of 8 and a bunkerDefence of 5 in a vacated hex, the bunker adds
// 2 and the result is 10.
std::int32_t GameParameters::DefenceValue(const Unit& unit, int x, int y) const
{
    // Summed in 64 bits because three 32-bit values can overflow 32; the clamp on return brings
    // the sum back into range.
    std::int64_t d = BaseDefence(unit);
    if (CanUseFortifications(unit)) {
        if (TestHexFlag(x, y, HexBunker)) d += BunkerDefence(x, y);
        if (TestHexFlag(x, y, HexPillbox)) d += PillboxDefence(x, y);
    }
    // A sum of exactly zero is reported as 1, so the result is never 0. Negative sums pass through
    // unchanged.
    if (d == 0) return 1;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(d, INT32_MIN, INT32_MAX));
}

// A unit able to use fortifications is judged by the hex alone, and its own armour is not
// consulted. Other units are judged by armour alone, whatever the hex holds.
bool GameParameters::IsHardTarget(const Unit& unit, int x, int y) const
{
    if (CanUseFortifications(unit)) return TestHexFlag(x, y, HexBunker | HexPillbox);
    return IsArmouredUnit(unit);
}

std::int32_t GameParameters::ImprovedModifier(int x, int y) const
{
    return HalvedWhenVacated(x, y, parameters.improved);
}

std::int32_t GameParameters::TrenchModifier(int x, int y) const
{
    return HalvedWhenVacated(x, y, parameters.trench);
}

std::int32_t GameParameters::BunkerModifier(int x, int y) const
{
    return HalvedWhenVacated(x, y, parameters.bunker);
}

std::int32_t GameParameters::PillboxModifier(int x, int y) const
{
    return HalvedWhenVacated(x, y, parameters.pillbox);
}

std::int32_t GameParameters::BunkerDefence(int x, int y) const
{
    return HalvedWhenVacated(x, y, parameters.bunkerDefence);
}

std::int32_t GameParameters::PillboxDefence(int x, int y) const
{
    return HalvedWhenVacated(x, y, parameters.pillboxDefence);
}

// ---- Seen hazards

bool GameParameters::SeenObstaclesInHex(int x, int y) const
{
    return HexHasSeenFlag(x, y, HexObstacles);
}

bool GameParameters::SeenChemicalsInHex(int x, int y) const
{
    return HexHasSeenFlag(x, y, HexChemicals);
}

// ---- Roads and rails

bool GameParameters::RoadConnects(int x1, int y1, int x2, int y2) const
{
    // Blockages are ruled out before any road is looked for: obstacles and uncleared rubble in
    // either hex, then a ditch on the shared hexside. Obstacles count only if the side to move has
    // seen them, while rubble and ditches count whether seen or not. The road and the ditch are
    // read from the first hex's side.
    if (!map.IsOnMap(x1, y1) || !map.IsOnMap(x2, y2)) return false;
    const Direction d = DirectionTo(x1, y1, x2, y2);
    if (SeenObstaclesInHex(x1, y1) || SeenObstaclesInHex(x2, y2)) return false;
    for (const Pair& h : {Pair{x1, y1}, Pair{x2, y2}})
        if (TestHexFlag(h.x, h.y, HexRubble) && !TestHexFlag(h.x, h.y, HexRubbleCleared)) return false;
    if (antiTankDitches.At(x1, y1).HasDirection(d)) return false;
    for (int kind : kRoadKinds)
        if (HexsideHas(x1, y1, kind, d)) return true;
    return false;
}

bool GameParameters::HasRoadExit(int x, int y) const
{
    return TowardSomeNeighbour(x, y, &GameParameters::RoadConnects);
}

bool GameParameters::RailBetween(int x1, int y1, int x2, int y2) const
{
    if (!map.IsOnMap(x1, y1)) return false;
    return HexsideHas(x1, y1, HexsideRail, DirectionTo(x1, y1, x2, y2));
}

bool GameParameters::HexHasRailLine(int x, int y) const
{
    return TowardSomeNeighbour(x, y, &GameParameters::RailBetween);
}

// ---- Bridges, fords and water obstacles

bool GameParameters::IntactBridgeBetween(int x1, int y1, int x2, int y2) const
{
    // Damage is kept per hexside and not per kind of bridge, so one mark rules out light, medium
    // and heavy bridges alike. It must be tested before the kinds, as the bridge itself stays in
    // the hexside data when damaged.
    if (!map.IsOnMap(x1, y1)) return false;
    const Direction d = DirectionTo(x1, y1, x2, y2);
    if (bridgeDamage.At(x1, y1).HasDirection(d)) return false;
    for (int kind : kBridgeKinds)
        if (HexsideHas(x1, y1, kind, d)) return true;
    return false;
}

bool GameParameters::HexHasBridgeExit(int x, int y) const
{
    return TowardSomeNeighbour(x, y, &GameParameters::IntactBridgeBetween);
}

// A ford or an engineer bridge still lets units over when the built bridge is damaged, because the
// damage mark is only read inside IntactBridgeBetween.
bool GameParameters::CanCrossHexside(int x1, int y1, int x2, int y2) const
{
    if (!map.IsOnMap(x1, y1)) return false;
    return IntactBridgeBetween(x1, y1, x2, y2) || HexsideHas(x1, y1, HexsideFord, DirectionTo(x1, y1, x2, y2)) ||
           EngineerBridgeBetween(x1, y1, x2, y2);
}

bool GameParameters::IsRiverHexside(int x1, int y1, int x2, int y2) const
{
    if (!map.IsOnMap(x1, y1)) return false;
    const Direction d = DirectionTo(x1, y1, x2, y2);
    return HexsideHas(x1, y1, HexsideCanal, d) || HexsideHas(x1, y1, HexsideRiver, d);
}

// Stricter than CanCrossHexside: a ford or a light or medium bridge does not remove the need, only
// an undamaged heavy bridge or an engineer bridge does. A river hexside with an intact medium
// bridge can be crossed and still answers true here. Anti-tank ditches count as well as rivers and
// canals.
bool GameParameters::NeedsBridge(int x1, int y1, int x2, int y2) const
{
    if (!map.IsOnMap(x1, y1)) return false;
    const Direction d = DirectionTo(x1, y1, x2, y2);
    if (!IsRiverHexside(x1, y1, x2, y2) && !antiTankDitches.At(x1, y1).HasDirection(d)) return false;
    if (EngineerBridgeBetween(x1, y1, x2, y2)) return false;
    return !HexsideHas(x1, y1, HexsideHvyBridge, d) || bridgeDamage.At(x1, y1).HasDirection(d);
}

bool GameParameters::HexNeedsBridge(int x, int y) const
{
    return TowardSomeNeighbour(x, y, &GameParameters::NeedsBridge);
}

// Built bridges and fords are ignored: a river with an intact heavy bridge still counts. Only an
// engineer bridge takes its hexside out, and the search then goes on with the remaining
// directions.
bool GameParameters::BordersWaterObstacle(int x, int y) const
{
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
        if (!map.NeighborHex(d, x, y, n)) continue;
        bool water = false;
        for (int kind : kWaterObstacleKinds) water = water || HexsideHas(x, y, kind, d);
        if (water && !EngineerBridgeBetween(x, y, n.x, n.y)) return true;
    }
    return false;
}

// ---- Engineer bridges and pontoons

bool GameParameters::HexHasBridgeUnitFacing(int x, int y, Direction d) const
{
    for (const Unit& unit : HexStackCell(x, y))
        if (unit.HasStatus(StatusHasBridge) && unit.facing == d) return true;
    return false;
}

// The bridging unit must stand on land and face land on the map. Spans that touch a water hex are
// left to PontoonBetween.
bool GameParameters::BridgeUnitSpans(int x, int y, Direction d) const
{
    if (!HexHasBridgeUnitFacing(x, y, d) || IsWaterHex(x, y)) return false;
    Pair n;
    return map.NeighborHex(d, x, y, n) && !IsWaterHex(n.x, n.y);
}

// The unit may stand at either end, but must face the shared hexside. For a target straight up,
// that is a unit in the first hex facing Up or one in the second facing Down. The answer is thus
// the same from both ends.
bool GameParameters::EngineerBridgeBetween(int x1, int y1, int x2, int y2) const
{
    if (!map.IsOnMap(x1, y1) || !map.IsOnMap(x2, y2)) return false;
    const Direction d = DirectionTo(x1, y1, x2, y2);
    return BridgeUnitSpans(x1, y1, d) || BridgeUnitSpans(x2, y2, d.OppositeDirection());
}

bool GameParameters::HexHasEngineerBridge(int x, int y) const
{
    return TowardSomeNeighbour(x, y, &GameParameters::EngineerBridgeBetween);
}

// Order matters here: the first hex must be land and the second water, and the swapped pair
// answers false. The bridging unit may be in one of three places: on the near shore facing the
// water, in the water hex facing along the line either way, or on the far shore facing back. The
// last case holds only for water one hex wide, with land straight beyond it.
bool GameParameters::PontoonBetween(int x1, int y1, int x2, int y2) const
{
    if (!map.IsOnMap(x1, y1) || !map.IsOnMap(x2, y2)) return false;
    if (IsWaterHex(x1, y1) || !IsWaterHex(x2, y2)) return false;
    const Direction d = DirectionTo(x1, y1, x2, y2);
    if (!d.IsValidDirection()) return false;
    const Direction back = d.OppositeDirection();
    if (HexHasBridgeUnitFacing(x1, y1, d)) return true;
    if (HexHasBridgeUnitFacing(x2, y2, d) || HexHasBridgeUnitFacing(x2, y2, back)) return true;
    Pair beyond;
    return map.NeighborHex(d, x2, y2, beyond) && !IsWaterHex(beyond.x, beyond.y) &&
           HexHasBridgeUnitFacing(beyond.x, beyond.y, back);
}

// TowardSomeNeighbour cannot serve here, since it would pass this water hex first and
// PontoonBetween wants the land hex first. The loop therefore swaps the pair.
bool GameParameters::HexHasPontoon(int x, int y) const
{
    // A pontoon lies on water: a land hex needs no look at its neighbours.
    if (!map.IsOnMap(x, y) || !IsWaterHex(x, y)) return false;
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (map.NeighborHex(d, x, y, n) && PontoonBetween(n.x, n.y, x, y)) return true;
    return false;
}

// ---- Engineers and mine work

bool GameParameters::HexHasIdleEngineer(int x, int y, int side) const
{
    // The holder is compared before the stack is walked, so with side 0 or 1 an empty hex or one
    // of the other side ends here. Bridging trucks are of class ClassENG too and have to be ruled
    // out by name.
    if (HexHolder(x, y) != side) return false;
    for (const Unit& unit : HexStackCell(x, y)) {
        const OobUnit& type = TypeOf(unit);
        if (type.unitClass == ClassENG && !type.IsBridgingTruck() && !unit.HasStatus(StatusEngineerBlocked) &&
            unit.usedMovement == 0)
            return true;
    }
    return false;
}

// StatusBoatsOrSetUp serves two purposes, and the class test tells them apart:
// ArtillerySetupPending reads the same status on artillery units.
bool GameParameters::HexHasEngineerWithBoats(int x, int y, int side) const
{
    if (HexHolder(x, y) != side) return false;
    for (const Unit& unit : HexStackCell(x, y))
        if (TypeOf(unit).unitClass == ClassENG && unit.HasStatus(StatusBoatsOrSetUp) &&
            !unit.HasStatus(StatusEngineerBlocked) && unit.usedMovement == 0)
            return true;
    return false;
}

bool GameParameters::EngineerWithBoatsNear(int x, int y, int side) const
{
    if (HexHasEngineerWithBoats(x, y, side)) return true;
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (map.NeighborHex(d, x, y, n) && HexHasEngineerWithBoats(n.x, n.y, side)) return true;
    return false;
}

bool GameParameters::CanWorkMines(const Unit& unit) const
{
    return EngineerReady(unit) && TypeOf(unit).HasFlag(OobFlagMineClear);
}

bool GameParameters::IsLayingMinesReady(const Unit& unit) const
{
    return EngineerReady(unit) && unit.HasStatus(StatusLayingMines);
}

// Narrower than EngineerReady: a unit already clearing is busy, and a bridging truck does not
// count although it shares the engineer class.
bool GameParameters::IsEngineerFree(const Unit& unit) const
{
    const OobUnit& type = TypeOf(unit);
    return EngineerReady(unit) && !unit.HasStatus(StatusClearing) && type.unitClass == ClassENG &&
           !type.IsBridgingTruck();
}

bool GameParameters::HexHasMineEngineer(int x, int y) const
{
    for (const Unit& unit : HexStackCell(x, y))
        if (CanWorkMines(unit)) return true;
    return false;
}

// Being marked as clearing is not enough. CanWorkMines also asks for zero used movement, so a unit
// that has spent movement this turn no longer counts.
bool GameParameters::HexHasClearingUnit(int x, int y) const
{
    for (const Unit& unit : HexStackCell(x, y))
        if (CanWorkMines(unit) && unit.HasStatus(StatusClearing)) return true;
    return false;
}

// ---- Map edge and water

bool GameParameters::IsEdgeHex(int x, int y) const
{
    // A hex is on the edge if a neighbour is missing from the map or is impassable ground. A river
    // or canal in between cancels the impassable case, unless a road or a crossing leads over it.
    // CheckPlacement depends on this, as it skips the stacking limit on edge hexes.
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
        if (!map.NeighborHex(d, x, y, n)) return true;
        const bool impassable = HexTerrain(n.x, n.y) == TerrainImpassible || TestHexFlag(n.x, n.y, HexImpassable);
        if (impassable && (RoadConnects(x, y, n.x, n.y) || CanCrossHexside(x, y, n.x, n.y) ||
                           !IsRiverHexside(x, y, n.x, n.y)))
            return true;
    }
    return false;
}

bool GameParameters::IsCoastalWater(int x, int y) const
{
    if (!IsWaterHex(x, y)) return false;
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (map.NeighborHex(d, x, y, n) && !IsWaterHex(n.x, n.y)) return true;
    return false;
}

// Looks at the neighbours alone: the flag on the hex itself does not count.
bool GameParameters::NextToFlag40000(int x, int y) const
{
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (map.NeighborHex(d, x, y, n) && TestHexFlag(n.x, n.y, HexWiredBridge)) return true;
    return false;
}

// ---- Time of day

bool GameParameters::IsDaytime() const
{
    // The dawn hour always belongs to the day, the dusk hour only when hasDawnDusk is set. With
    // dawn at 6 and dusk at 18, hours 6 to 17 are day, and 18 is day or night by that setting. The
    // window does not wrap past midnight, so dawnHour has to be the smaller number.
    const std::int32_t hour = turnState.date.hour;
    if (parameters.dawnHour <= hour && hour < parameters.duskHour) return true;
    return hour == parameters.duskHour && parameters.hasDawnDusk;
}

bool GameParameters::IsDawnTurn() const
{
    return turnState.date.hour == parameters.dawnHour && parameters.hasDawnDusk;
}

bool GameParameters::IsDuskTurn() const
{
    return turnState.date.hour == parameters.duskHour && parameters.hasDawnDusk;
}

// True for the first nightTurnHours hours of the day: with a value of 3, hours 0, 1 and 2 qualify.
bool GameParameters::IsMidnightTurn() const
{
    return turnState.date.hour < parameters.nightTurnHours;
}

// ---- Combat modifiers

std::int32_t GameParameters::MoraleModifier(const Unit& unit) const
{
    // Morale 4 is the neutral grade and falls to the default, as does any value outside 1 to 6.
    // The scale is lopsided: low morale costs up to 60, while high morale gains at most 20.
    switch (TypeOf(unit).morale) {
    case 1: return -60;
    case 2: return -40;
    case 3: return -20;
    case 5: return 10;
    case 6: return 20;
    default: return 0;
    }
}

int GameParameters::FatigueLevel(const Unit& unit) const
{
    if (unit.fatigue < 100) return 0;
    if (unit.fatigue < 200) return 1;
    return 2;
}

std::int32_t GameParameters::FatigueModifier(const Unit& unit) const
{
    // Tested before the bands, because FatigueLevel puts 300 in the same top band as 200, which
    // would give only -20.
    if (unit.fatigue == 300) return -40;
    switch (FatigueLevel(unit)) {
    case 1: return -10;
    case 2: return -20;
    default: return 0;
    }
}

// The two parts simply add up: morale 2 with a fatigue of 150 gives -40 and -10, so -50.
std::int32_t GameParameters::CombatModifier(const Unit& unit) const
{
    return MoraleModifier(unit) + FatigueModifier(unit);
}

// ---- Artillery, command and unit kinds

bool GameParameters::ArtillerySetupPending(const Unit& unit) const
{
    if (!IsArtilleryUnit(unit) || !unit.HasStatus(StatusBoatsOrSetUp)) return false;
    if (unit.HasStatus(StatusDisrupted | StatusActive | StatusOutOfSupply | StatusBroken)) return false;
    return !(TypeOf(unit).IsTowedGun() && unit.HasStatus(StatusTravelMode));
}

// Positions with no unit in the stack are skipped. For a mixed selection both this and
// AnySelectedNotArtillery are true, and for an empty one both are false, so neither can stand in
// for the negation of the other.
bool GameParameters::AnySelectedArtillery(const int* positions, int n, int x, int y) const
{
    for (int i = 0; i < n; ++i)
        if (const Unit* unit = StackUnitAt(x, y, positions[i]); unit && IsArtilleryUnit(*unit)) return true;
    return false;
}

bool GameParameters::AnySelectedNotArtillery(const int* positions, int n, int x, int y) const
{
    for (int i = 0; i < n; ++i)
        if (const Unit* unit = StackUnitAt(x, y, positions[i]); unit && !IsArtilleryUnit(*unit)) return true;
    return false;
}

// The direct parent is returned, headquarters or not, when its level and its own parent's level
// are both above LevelK and the unit is neither artillery nor air. Otherwise the climb looks for
// the nearest organization with a headquarters unit. That climb starts at the direct parent, so
// skipParent bypasses the shortcut but can still yield the parent. The result is null for a unit
// without a type or parent, or if no headquarters is found.
OobOrganization* GameParameters::CommandingOrganization(const Unit& unit, bool skipParent) const
{
    OobOrganization* org = unit.type ? unit.type->parent : nullptr;
    if (!org) return nullptr;
    const OobOrganization* g = org->parent;
    if (!skipParent && !IsArtilleryUnit(unit) && TypeOf(unit).mobility != MobilityAIR && org->level > LevelK &&
        (!g || g->level > LevelK))
        return org;
    for (OobOrganization* p = org; p; p = p->parent)
        if (p->HasHqUnit()) return p;
    return nullptr;
}

// An empty hex answers true, so callers that need a helicopter present must check for units
// themselves.
bool GameParameters::AllFlyingHelicopters(int x, int y) const
{
    for (const Unit& unit : HexStackCell(x, y))
        if (!IsFlyingHelicopter(unit)) return false;
    return true;
}

bool GameParameters::AllSelectedFlying(int x, int y, const int* positions, int n) const
{
    for (int i = 0; i < n; ++i)
        if (const Unit* unit = StackUnitAt(x, y, positions[i]); unit && !IsFlyingHelicopter(*unit)) return false;
    return true;
}

// True for an empty hex as well; HexHasSupplyUnit is the test that needs a unit to be there.
bool GameParameters::OnlySupplyUnits(int x, int y) const
{
    for (const Unit& unit : HexStackCell(x, y))
        if (TypeOf(unit).unitClass != ClassSUP) return false;
    return true;
}

bool GameParameters::HexHasSupplyUnit(int x, int y) const
{
    for (const Unit& unit : HexStackCell(x, y))
        if (TypeOf(unit).unitClass == ClassSUP) return true;
    return false;
}

bool GameParameters::HexHasUnitInNeed(int x, int y) const
{
    for (const Unit& unit : HexStackCell(x, y))
        if (unit.HasStatus(StatusOutOfSupply | StatusLowFuel)) return true;
    return false;
}

bool GameParameters::HasAttackFactors(const Unit& unit) const
{
    return TypeOf(unit).HasAttackValue();
}

bool GameParameters::HexHasAssaultCommitted(int x, int y) const
{
    for (const Unit& unit : HexStackCell(x, y))
        if ((unit.phaseFlags & PhaseAttacking) != 0) return true;
    return false;
}

// A null organization means no restriction and matches even an empty hex.
bool GameParameters::HexHasUnitOf(int x, int y, const OobOrganization* organization) const
{
    if (!organization) return true;
    for (const Unit& unit : HexStackCell(x, y))
        if (unit.type && IsWithin(organization, unit.type)) return true;
    return false;
}

// Children of the parent may be organizations and not units; AsUnit gives null for those, and they
// are passed over. The type itself is skipped so that it is not counted as its own partner.
bool GameParameters::HasCombinableSibling(const OobUnit* type) const
{
    if (!type || !IsCompanyLevel(type) || !type->parent) return false;
    for (const OobNode* child : type->parent->children) {
        const OobUnit* sibling = child->AsUnit();
        if (sibling && sibling != type && type->CanCombineWith(*sibling)) return true;
    }
    return false;
}

bool GameParameters::HasCorpsAttachment(const OobNode* organization, const OobNode* newParent) const
{
    for (const CorpsAttachment& a : corpsAttachments)
        if (a.organization == organization && a.newParent == newParent) return true;
    return false;
}

// ---- Distances and searches

int GameParameters::NearestEnemyDistance(int x, int y, int r) const
{
    // The answer for "none found" is one more than the radius, so callers can compare it with r
    // directly. A huge r is capped first, which keeps r + 1 from overflowing.
    const int none = r < 2 * kMaxMapSize ? r + 1 : 2 * kMaxMapSize + 1;
    // Only a held hex has enemies: empty hexes are no one's.
    const int enemy = OtherSide(HexHolder(x, y));
    if (enemy < 0) return none;
    int best = none;
    int x0, x1, y0, y1;
    BoxAround(x, y, r, x0, x1, y0, y1);
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy)
            if (HexHolder(hx, hy) == enemy) best = std::min(best, HexDistance(x, y, hx, hy));
    return best;
}

int GameParameters::NearestSpottedEnemyDistance(int x, int y) const
{
    const int enemy = OtherSide(turnState.sideToMove);
    // The search covers 5 hexes, so 6 stands for no spotted enemy nearby.
    int best = 6;
    int x0, x1, y0, y1;
    BoxAround(x, y, 5, x0, x1, y0, y1);
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy)
            if (HexHolder(hx, hy) == enemy && HexSpotState(hx, hy) != 0)
                best = std::min(best, HexDistance(x, y, hx, hy));
    return best;
}

// The box may take in hexes farther away than r, so the distance is checked for each one held by
// the side.
bool GameParameters::SideHexWithin(int x, int y, int r, int side) const
{
    int x0, x1, y0, y1;
    BoxAround(x, y, r, x0, x1, y0, y1);
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy)
            if (HexHolder(hx, hy) == side && HexDistance(x, y, hx, hy) <= r) return true;
    return false;
}

bool GameParameters::DeceptionUnitInRange(int x, int y, int side) const
{
    if (side != 0 && side != 1) return false;
    int x0, x1, y0, y1;
    BoxAround(x, y, parameters.deceptionRange[side], x0, x1, y0, y1);
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy)
            if (HasDeployedDeception(hx, hy, side)) return true;
    return false;
}

bool GameParameters::IsExitHexFor(int x, int y, int side) const
{
    // A side of -1 stands for the side to move. A negative objective value is what marks an exit
    // hex, and the nation in the cell decides whose it is.
    if (side == -1) side = turnState.sideToMove;
    const ObjectiveCell& cell = objectives.At(x, y);
    return cell.value < 0 && SideOfNation(cell.nation) == side;
}

// ---- Unit names

String GameParameters::CombinedUnitName(const Unit& unit) const
{
    const OobUnit& type = TypeOf(unit);
    if (!unit.HasStatus(StatusCombined)) return String(type.name);
    String name(type.name);
    // The parent's name is used only when the whole parent is present: the unit itself plus its
    // attached ones must equal the number of children. With three children, a unit with two
    // attached takes the parent's name, and with one attached it keeps its own.
    if (type.parent && type.parent->children.Count() == unit.attached.Count() + 1) name = type.parent->name;
    name.AppendText(" +++");
    return name;
}

// The text depends on the viewing side, which is the unit's own or the opposing one. Under fog for
// that viewer the name becomes "Unknown", and the formation is added only if InEnemyZoc holds for
// the viewer at this hex. Without fog both are shown.
String GameParameters::UnitDisplayName(const Unit& unit, int x, int y, bool ownView) const
{
    const int side = unit.UnitSide();
    const int viewer = ownView ? side : OtherSide(side);
    const bool fog = SideHasFog(viewer);
    String name = fog ? String("Unknown") : CombinedUnitName(unit);
    if (!fog || InEnemyZoc(x, y, viewer)) {
        name.AppendText(", ");
        name.AppendString(FormationName(unit.type));
    }
    // The markup characters of dual-view texts never appear inside a name.
    for (char* c = name.MutableText(); *c; ++c) {
        if (*c == '<' || *c == '>')
            *c = '-';
        else if (*c == '|')
            *c = ' ';
    }
    return name;
}

// Builds "<own view|other view>". UnitDisplayName has already replaced brackets and bars inside
// both names, so the single bar splits the text without doubt.
String GameParameters::DualViewUnitName(const Unit& unit, int x, int y) const
{
    String text("<");
    text.AppendString(UnitDisplayName(unit, x, y, true));
    text.AppendText("|");
    text.AppendString(UnitDisplayName(unit, x, y, false));
    text.AppendText(">");
    return text;
}
