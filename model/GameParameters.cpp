// GameParameters: the layer itself, unit-type tests, movement allowances and
// costs, stacking, stack scans and zones of control.

#include "model/GameParameters.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>

#include "model/Sides.h"
#include "model/SharedServices.h"

namespace {

// Truncation toward zero that stays defined for any double.
std::int32_t TruncateToInt(double v)
{
    // NaN has to be caught first: it compares false with both bounds, and converting it or an
    // out-of-range double to an integer is undefined.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

bool InTravelOrRail(const Unit& unit) { return unit.HasStatus(StatusTravelOrRail); }

}  // namespace

GameParameters::GameParameters() = default;

GameParameters::~GameParameters() = default;

// The base load runs first, and the parameter file is read even when that load failed, so the
// parameters are filled wherever possible. The result is true only if both steps succeed; a
// scenario that names no parameter file passes on the base's answer alone.
bool GameParameters::LoadParameterFile()
{
    const bool result = GameBase::LoadDataFiles();
    if (parameterFileName.Empty()) return result;
    std::ifstream file(parameterFileName.Text(), std::ios::in);
    if (!file.is_open() || !parameters.ReadParameterData(file)) {
        // Set only when the base load succeeded, so a code left by an earlier failure is not
        // overwritten.
        if (result) unreadDataFile = 2;
        return false;
    }
    return result;
}

// Walks the list from the top, so the cost grows with the position. In a stack of three, positions
// 0 and 3 name the same unit; position 4 or a negative one gives nullptr, which callers must test
// for.
const Unit* GameParameters::StackUnitAt(int x, int y, int position) const
{
    const UnitList& stack = HexStackCell(x, y);
    if (position == 0) {
        const UnitNode* tail = stack.Tail();
        return tail ? &tail->value : nullptr;
    }
    if (position < 0) return nullptr;
    int p = 1;
    for (const UnitNode* node = stack.Head(); node; node = node->next, ++p)
        if (p == position) return &node->value;
    return nullptr;
}

bool GameParameters::SideHasFog(int side) const
{
    // The range test comes first so that HasFogOfWar is asked about side 0 or 1 only.
    return (side == 0 || side == 1) && HasFogOfWar(side);
}

// TypeOf returns a reference to this object, so it needs static lifetime and must stay unchanged:
// all units without a type share it.
const OobUnit GameParameters::noUnitType(-1, -1, nullptr);

// ---- Unit-type tests

bool GameParameters::IsOnFoot(const Unit& unit) const
{
    // The status outranks the type and even travel or rail mode. It also makes UsesVehicleMovement
    // and IsArmouredUnit answer false, whatever the type's mobility.
    if (unit.HasStatus(StatusOnFoot)) return true;
    const OobUnit& type = TypeOf(unit);
    // The cheap tests first: every step cost asks.
    return type.mobility != MobilityFT && !InTravelOrRail(unit) && type.TargetCategory() == TargetMen;
}

// Wider than IsOnFoot: crewed mortars and machine guns walk too, unless they are vehicle targets
// or are travelling. Mobility is not asked here, so a MobilityFT mortar fails IsOnFoot without the
// status but still passes this test.
bool GameParameters::MovesAtFootSpeed(const Unit& unit) const
{
    if (IsOnFoot(unit)) return true;
    const OobUnit& type = TypeOf(unit);
    return (type.unitClass == ClassMOR || type.unitClass == ClassMG) && type.TargetCategory() != TargetVehicles &&
           !InTravelOrRail(unit);
}

bool GameParameters::UsesVehicleMovement(const Unit& unit) const
{
    return TypeOf(unit).IsMotorisedMobility() && !IsOnFoot(unit);
}

bool GameParameters::IsArmouredUnit(const Unit& unit) const
{
    return !IsOnFoot(unit) && TypeOf(unit).IsHardMobility();
}

bool GameParameters::CanUseFortifications(const Unit& unit) const
{
    // Towed guns are exempt from the vehicle ban, but the travel test below still applies to them:
    // a gun has to leave travel or rail mode first.
    if (UsesVehicleMovement(unit) && !TypeOf(unit).IsTowedGun()) return false;
    return !InTravelOrRail(unit);
}

// Indirect fire alone is not enough: mortars, heavy weapons, machine guns and aircraft that have
// the flag are left out. FireCost relies on this distinction under RuleAlternativeIndirectFire.
bool GameParameters::IsArtilleryUnit(const Unit& unit) const
{
    const OobUnit& type = TypeOf(unit);
    if (!type.HasFlag(OobFlagIndirectFire)) return false;
    return type.unitClass != ClassHVY && type.unitClass != ClassMOR && type.unitClass != ClassMG &&
           !type.IsAircraftClass();
}

// ---- Movement values

std::int32_t GameParameters::UnitSpeed(const Unit& unit) const
{
    // At foot speed the type's own speed is ignored, so a dismounted unit drops to the shared
    // parameter value.
    return MovesAtFootSpeed(unit) ? parameters.footSpeed : TypeOf(unit).speed;
}

std::int32_t GameParameters::MovementAllowance(const Unit& unit) const
{
    // Rail movement returns before the morale, disruption and fuel adjustments, so none of them
    // slows a unit in rail mode.
    if (unit.HasStatus(StatusRailMode)) return ClampToInt32(2 * std::int64_t{parameters.railroadMovement});

    const OobUnit& type = TypeOf(unit);
    // Taken from the type alone: a motorised unit on foot moves at foot speed but keeps the
    // motorised morale percentages.
    const bool motorised = type.IsMotorisedMobility();
    // Wide arithmetic: speeds come from files.
    std::int64_t a = std::int64_t{UnitSpeed(unit)} * 2 * (PhasedPlay() ? 2 : 3);
    // Each step truncates, so the order matters. Speed 4 without phased play starts at 4 * 2 * 3 =
    // 24; morale 2 on foot gives 2160 / 100 = 21, and disruption then leaves 10. Morale 4 and
    // values outside 1 to 6 change nothing.
    switch (type.morale) {
    case 1: a = a * (motorised ? 70 : 80) / 100; break;
    case 2: a = a * (motorised ? 80 : 90) / 100; break;
    case 3: a = a * 90 / 100; break;
    case 5: a = a * 110 / 100; break;
    case 6: a = a * (motorised ? 120 : 110) / 100; break;
    default: break;
    }
    // One test for both states, so a unit that is broken and disrupted is halved once. Low fuel
    // below is a separate halving and can come on top of it.
    if (unit.HasStatus(StatusBroken | StatusDisrupted)) a /= 2;
    if (unit.HasStatus(StatusLowFuel) && !MovesAtFootSpeed(unit)) a /= 2;
    return ClampToInt32(a);
}

// Lets units that cannot move still fire. With an allowance of 0 the base becomes 2 or 3, from
// which FireCost works out a cost of 1: without phased play that allows two shots for indirect
// fire and three for other units, NAV mobility and the artillery rule aside.
std::int32_t GameParameters::FireMovementBase(const Unit& unit) const
{
    const std::int32_t allowance = MovementAllowance(unit);
    if (allowance != 0) return allowance;
    return TypeOf(unit).HasFlag(OobFlagIndirectFire) ? 2 : 3;
}

std::int32_t GameParameters::ActionCost(const Unit& unit) const
{
    const std::int32_t c = MovementAllowance(unit) / (PhasedPlay() ? 2 : 3);
    // The division gives 0 for small allowances, such as 2 / 3; the minimum of 1 keeps an action
    // from being free.
    return c == 0 ? 1 : c;
}

std::int32_t GameParameters::FireCost(const Unit& unit) const
{
    const OobUnit& type = TypeOf(unit);
    const std::int32_t base = FireMovementBase(unit);
    // The whole || expression selects the divisor. From a base of 24, indirect fire or phased play
    // costs 12 and other fire 8.
    std::int32_t c = base / (PhasedPlay() || type.HasFlag(OobFlagIndirectFire) ? 2 : 3);
    // This case and the next replace the share with the full base, so outside phased play such a
    // unit can fire only before it has spent any movement.
    if (type.mobility == MobilityNAV) c = base;
    if (RuleIsOn(RuleAlternativeIndirectFire) && IsArtilleryUnit(unit)) c = base;
    return c == 0 ? 1 : c;
}

bool GameParameters::CanAffordFire(const Unit& unit) const
{
    if (PhasedPlay()) return true;
    // Compared with FireMovementBase, not MovementAllowance: against an allowance of 0 the minimum
    // cost of 1 would always be refused. The sum is 64-bit so that it cannot overflow.
    return std::int64_t{unit.usedMovement} + FireCost(unit) <= FireMovementBase(unit);
}

std::int32_t GameParameters::AssaultCost(const Unit& unit) const
{
    // Multiplying before dividing keeps the remainder: 26 gives 52 / 3 = 17, where 26 / 3 * 2
    // would give 16. There is no minimum of 1 as in FireCost, so an allowance of 0 or 1 costs 0.
    return ClampToInt32(2 * std::int64_t{MovementAllowance(unit)} / 3);
}

bool GameParameters::CanAffordAssault(const Unit& unit) const
{
    if (PhasedPlay()) return true;
    return std::int64_t{unit.usedMovement} + AssaultCost(unit) <= MovementAllowance(unit);
}

std::int32_t GameParameters::TravelModeCost(const Unit& unit) const
{
    const std::int32_t allowance = MovementAllowance(unit);
    std::int32_t c = allowance / (PhasedPlay() ? 2 : 3);
    // These units pay the full allowance, so they can change mode only before they have moved.
    if (unit.HasStatus(StatusRailMode) || TypeOf(unit).unitClass == ClassHART) c = allowance;
    return c == 0 ? 1 : c;
}

bool GameParameters::CanAffordTravelModeChange(const Unit& unit) const
{
    // Phased play gives no exemption here, unlike fire and assault. An allowance of 0 still costs
    // 1, so a unit that has used nothing is refused.
    return std::int64_t{unit.usedMovement} + TravelModeCost(unit) <= MovementAllowance(unit);
}

// ---- Stacking

std::int32_t GameParameters::StackingValue(const Unit& unit) const
{
    // Men count one point each, anything else ten per strength point: 12 vehicles weigh 120.
    if (TypeOf(unit).TargetCategory() == TargetMen) return unit.strength;
    return ClampToInt32(std::int64_t{unit.strength} * 10);
}

std::int32_t GameParameters::SupportStackingValue(const Unit& unit) const
{
    return TypeOf(unit).IsInfantryType() ? InfantryStrengthCurve(unit) : StackingValue(unit);
}

// Two straight lines that meet where infantryMenPercent of the men yield infantryEffectPercent of
// the full value. With 50 and 80 and a full strength of 200, 50 men are 25 per cent and count as
// 40 per cent, or 80; 150 men are 75 per cent and count as 90 per cent, or 180.
std::int32_t GameParameters::InfantryStrengthCurve(const Unit& unit) const
{
    const std::int32_t full = unit.UnitFullStrength();
    // Without a full strength there is no share of men to weigh.
    if (full <= 0) return unit.strength;
    const double p = double(unit.strength) * 100.0 / double(full);
    const double m = parameters.infantryMenPercent;
    const double e = parameters.infantryEffectPercent;
    // A men share of 0 or 100 leaves one piece of the curve empty: the other
    // piece then covers every strength.
    double value;
    // The choice of piece also guards the divisions: the first runs only with m above 0, the
    // second only with m below 100.
    if ((p < m && m > 0.0) || m >= 100.0)
        value = e / m * p * full * 0.01;
    else
        value = ((100.0 - e) / (100.0 - m) * (p - 100.0) + 100.0) * full * 0.01;
    return TruncateToInt(value);
}

std::int32_t GameParameters::HexStackingValue(int x, int y, bool withBridging) const
{
    std::int64_t sum = 0;
    for (const Unit& unit : HexStackCell(x, y))
        if (withBridging || !unit.HasStatus(StatusHasBridge)) sum += StackingValue(unit);
    return ClampToInt32(sum);
}

// Repeated positions are not filtered: a unit named twice, for example as 0 and as the last
// position, is added twice.
std::int32_t GameParameters::SelectedStackingValue(int x, int y, const int* positions, int n) const
{
    std::int64_t sum = 0;
    for (int i = 0; i < n; ++i)
        if (const Unit* unit = StackUnitAt(x, y, positions[i])) sum += StackingValue(*unit);
    return ClampToInt32(sum);
}

std::int32_t GameParameters::TravellingStackingValue(int x, int y) const
{
    std::int64_t sum = 0;
    for (const Unit& unit : HexStackCell(x, y))
        if (InTravelOrRail(unit)) sum += StackingValue(unit);
    return ClampToInt32(sum);
}

bool GameParameters::StackWithinRoadLimit(int x, int y) const
{
    if (HexTerrain(x, y) == TerrainWater) return true;
    if (HexStackingValue(x, y, true) <= parameters.roadStacking) return true;
    // A lone unit passes however large it is; the road limit only restricts units that share a
    // hex.
    return UnitCountInHex(x, y) == 1;
}

// The stack already in the hex is included, so the arriving units must not be part of it, or they
// count twice. In count mode `value` is ignored and the cap is four units.
bool GameParameters::StackingExceeded(int count, std::int32_t value, int x, int y, bool countMode) const
{
    if (countMode) return std::int64_t{UnitCountInHex(x, y)} + count > 4;
    // Water takes one unit at a time, and only while the stacking value already there is 0.
    if (HexTerrain(x, y) == TerrainWater) return count > 1 || HexStackingValue(x, y, true) != 0;
    // Reaching maxStacking exactly is allowed; only going above it counts as exceeded.
    return std::int64_t{HexStackingValue(x, y, true)} + value > parameters.maxStacking;
}

bool GameParameters::ExceedsAmphibiousStacking(const UnitGroup& group) const
{
    if ((group.flags & CarrierAmphibious) == 0) return false;
    std::int64_t sum = 0;
    for (const Unit& unit : group.units) sum += StackingValue(unit);
    // A group without a hex on the map lands on nothing.
    if (map.IsOnMap(group.column, group.row)) sum += HexStackingValue(group.column, group.row, true);
    // Landing groups get twice the normal limit, shared with whatever already stands in the
    // arrival hex.
    return sum > 2 * std::int64_t{parameters.maxStacking};
}

// ---- Unit counts and stack scans

int GameParameters::UnitCountInHex(int x, int y) const
{
    return static_cast<int>(HexStackCell(x, y).Count());
}

int GameParameters::RailModeUnitCount(int x, int y) const
{
    int n = 0;
    for (const Unit& unit : HexStackCell(x, y))
        if (unit.HasStatus(StatusRailMode)) ++n;
    return n;
}

// Visits every hex of the map on each call, so it is costly inside loops.
int GameParameters::RailModeUnitsOfSide(int side) const
{
    int n = 0;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y)
            if (HexHolder(x, y) == side) n += RailModeUnitCount(x, y);
    return n;
}

bool GameParameters::HexHasRailModeUnit(int x, int y) const
{
    return RailModeUnitCount(x, y) > 0;
}

bool GameParameters::AllUnitsBroken(int x, int y) const
{
    for (const Unit& unit : HexStackCell(x, y))
        if (!unit.HasStatus(StatusBroken)) return false;
    // An empty hex also answers true; callers that need a broken stack must check for units
    // themselves.
    return true;
}

bool GameParameters::AllSelectedBroken(int x, int y, const int* positions, int n) const
{
    for (int i = 0; i < n; ++i) {
        const Unit* unit = StackUnitAt(x, y, positions[i]);
        if (unit && !unit->HasStatus(StatusBroken)) return false;
    }
    // True as well when n is 0 or no position names a unit.
    return true;
}

// ---- Zones of control

bool GameParameters::UnitExertsZoc(const Unit& unit, Direction d) const
{
    const OobUnit& type = TypeOf(unit);
    if (type.unitClass == ClassHQ || type.unitClass == ClassSUP) return false;
    if (unit.HasStatus(StatusBroken)) return false;
    // A helicopter unit exerts a zone only while it is on foot.
    if (type.mobility == MobilityHEL && !IsOnFoot(unit)) return false;
    // A unit with a facing covers three hexsides: facing Up, it covers Up, UpRight and UpLeft.
    // Units without one cover all six.
    if (unit.HasStatus(StatusHasFacing))
        return d == unit.facing || d == unit.facing.ClockwiseDirection() ||
               d == unit.facing.CounterClockwiseDirection();
    return true;
}

// Sides are not checked here: the zone tests below compare the top unit's side first and take it
// for the whole stack.
bool GameParameters::StackExertsZoc(int x, int y, Direction d) const
{
    for (const Unit& unit : HexStackCell(x, y))
        if (UnitExertsZoc(unit, d)) return true;
    return false;
}

// Needs side 0 or 1, a hex off the map edge and `stacks` pointing at that hex's own cell, because
// neighbours are read at raw offsets with no bounds check.
bool GameParameters::OccupiedInteriorSpottedEnemyZoc(int x, int y, int side, const UnitList* stacks) const
{
    const std::ptrdiff_t stackColumn = unitStacks.rows;
    // Odd columns sit half a hex higher. From (3, 5) the right-hand neighbours are (4, 4) and (4,
    // 5); from (2, 5) they are (3, 5) and (3, 6).
    const std::ptrdiff_t upper = (x & 1) ? -1 : 0;
    // Clockwise from Up, as InZoc walks them.
    const UnitNode* const tops[6] = {stacks[-1].Head(),
                                     stacks[stackColumn + upper].Head(),
                                     stacks[stackColumn + upper + 1].Head(),
                                     stacks[1].Head(),
                                     stacks[-stackColumn + upper + 1].Head(),
                                     stacks[-stackColumn + upper].Head()};
    // The enemy's units count where this side has spotted them.
    const int enemy = 1 - side;
    const HexGrid<std::int32_t>& seen = spotState[side];
    const std::int32_t* spots = &seen.At(x, y);
    // The spot grid's column step is taken from its own row count, separately from the stack
    // grid's.
    const std::ptrdiff_t spotColumn = seen.rows;
    auto exerts = [&](int i, int dx, std::ptrdiff_t dy, Direction back) {
        if (!tops[i]) return false;
        if (spots[dx * spotColumn + dy] != 1) return false;
        if (tops[i]->value.UnitSide() != enemy) return false;
        return StackExertsZoc(x + dx, y + static_cast<int>(dy), back);
    };
    // Each neighbour is asked about the direction back to (x, y): the one to the upper right must
    // exert toward DownLeft. The first that does ends the search.
    return exerts(0, 0, -1, Direction::Down) || exerts(1, 1, upper, Direction::DownLeft) ||
           exerts(2, 1, upper + 1, Direction::UpLeft) || exerts(3, 0, 1, Direction::Up) ||
           exerts(4, -1, upper + 1, Direction::UpRight) || exerts(5, -1, upper, Direction::DownRight);
}

bool GameParameters::InZoc(int x, int y, int side, bool spottedOnly) const
{
    const int enemy = OtherSide(side);
    // No side sees a hex held by no real side.
    if (spottedOnly && enemy < 0) return false;
    // HexSpotState of a hex the enemy holds: the enemy's other side views it.
    const HexGrid<std::int32_t>* seen = spottedOnly ? &spotState[1 - enemy] : nullptr;
    if (x > 0 && y > 0 && x < map.columns - 1 && y < map.rows - 1) {
        // Away from the edges all six neighbours are there: each lies at a
        // fixed offset from the hex in each grid.
        const UnitList* stacks = &HexStackCell(x, y);
        // A null pointer here means that spotting does not matter, and exertsAt then skips that
        // test.
        const std::int32_t* spots = seen ? &seen->At(x, y) : nullptr;
        const std::ptrdiff_t stackColumn = unitStacks.rows;
        const std::ptrdiff_t spotColumn = seen ? seen->rows : 0;
        const int upper = (x & 1) ? -1 : 0;
        auto exertsAt = [&](int dx, int dy, Direction back) {
            const UnitNode* top = stacks[dx * stackColumn + dy].Head();
            if (!top) return false;
            if (spots && spots[dx * spotColumn + dy] != 1) return false;
            if (top->value.UnitSide() != enemy) return false;
            return StackExertsZoc(x + dx, y + dy, back);
        };
        return exertsAt(0, -1, Direction::Down) || exertsAt(1, upper, Direction::DownLeft) ||
               exertsAt(1, upper + 1, Direction::UpLeft) || exertsAt(0, 1, Direction::Up) ||
               exertsAt(-1, upper + 1, Direction::UpRight) || exertsAt(-1, upper, Direction::DownRight);
    }
    // Whether the neighbour (nx, ny), on the map when `on`, holds enemy units
    // that exert a zone of control toward `back`, its side facing (x, y).
    // The cheap reads first: the holder is a unit's side to work out.
    auto exerts = [&](bool on, int nx, int ny, Direction back) {
        if (!on) return false;
        const UnitNode* top = HexStackCell(nx, ny).Head();
        if (!top) return false;
        if (seen && seen->At(nx, ny) != 1) return false;
        if (top->value.UnitSide() != enemy) return false;
        return StackExertsZoc(nx, ny, back);
    };
    // The six neighbours clockwise from Up, as NeighborHexIn finds them: the
    // side neighbours lie in rows up and up + 1 of the next columns.
    const int up = (x & 1) ? y - 1 : y;
    const int down = up + 1;
    const bool right = x < map.columns - 1;
    const bool left = x > 0;
    return exerts(y > 0, x, y - 1, Direction::Down) ||
           exerts(right && up >= 0, x + 1, up, Direction::DownLeft) ||
           exerts(right && down < map.rows, x + 1, down, Direction::UpLeft) ||
           exerts(y < map.rows - 1, x, y + 1, Direction::Up) ||
           exerts(left && down < map.rows, x - 1, down, Direction::UpRight) ||
           exerts(left && up >= 0, x - 1, up, Direction::DownRight);
}
