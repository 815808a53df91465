/*
 * Maps a menu command number to one change of a unit's strength, fatigue or status bits, made
 * directly in the unit.
 */
#include "editor/UnitEdits.h"

#include <algorithm>

#include "model/GameParameters.h"
#include "model/Oob.h"
#include "model/Unit.h"

namespace {

constexpr std::uint32_t kDisrupted = 1u << 1;
constexpr std::uint32_t kFixed = 1u << 6;
constexpr std::uint32_t kLowAmmo = 1u << 7;
constexpr std::uint32_t kLowFuel = 1u << 15;
constexpr std::uint32_t kStockpiled = 1u << 26;
constexpr std::uint32_t kFacing = 1u << 27;
constexpr std::uint32_t kBoats = 1u << 28;
constexpr std::uint32_t kOnFoot = 1u << 31;

}  // namespace

// True means that the command is known, not that the unit changed: a toggle refused for the unit's
// type also returns true.
bool EditUnit(const GameParameters& game, Unit& unit, unsigned command, bool alt)
{
    const int step = alt ? 10 : 1;
    std::uint32_t& s = unit.status;
    switch (command) {
    // Strength stays between 1 and the unit's full strength. With steps of 10, a strength of 4
    // goes down to 1, so this command never empties a unit.
    case 307: unit.strength = std::min(unit.strength + step, unit.UnitFullStrength()); return true;
    case 308: unit.strength = std::max(unit.strength - step, 1); return true;
    case 309: unit.fatigue = std::min(unit.fatigue + step, 300); return true;
    case 310: unit.fatigue = std::max(unit.fatigue - step, 0); return true;
    case 311: s ^= kDisrupted; return true;
    case 312:
        if (s & kLowAmmo) s &= ~kLowAmmo;
        else s = (s | kLowAmmo) & ~kStockpiled;
        return true;
    case 313:
        if (s & kLowFuel) s &= ~kLowFuel;
        else if (unit.type && unit.type->CanCarrySupply()) s |= kLowFuel;
        return true;
    case 314:
        if (s & kStockpiled) s &= ~kStockpiled;
        else if (game.IsArtilleryUnit(unit)) s = (s | kStockpiled) & ~kLowAmmo;
        return true;
    case 315: s ^= kFixed; return true;
    case 316: s ^= kFacing; return true;
    case 317:
        if (s & kOnFoot) s &= ~kOnFoot;
        else if (unit.type && unit.type->IsMechanisedWithMen()) s |= kOnFoot;
        return true;
    case 402:
        if (s & kBoats) s &= ~kBoats;
        else if (unit.type && unit.type->unitClass == ClassENG) s |= kBoats;
        return true;
    default: return false;
    }
}
