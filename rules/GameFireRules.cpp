/*
 * Decides whether units may fire and, if not, why. A check runs from the firer's own state through
 * the hex fire limit and line of sight to the target hex, and at last to a single target unit with
 * its attack value and range. The silent form of these checks serves searches such as reaction
 * fire, while FireCommand runs them with reporting on and returns FireErrorText to the player.
 * Line of sight is worked out once per check and handed down, together with the shared blocking
 * hex that the later steps clear or keep. Nothing here resolves a shot; an accepted order only
 * turns the firers.
 */
#include "rules/GameFireRules.h"

#include <string>

#include "model/HexGeometry.h"
#include "model/Oob.h"
#include "model/Sides.h"

namespace {

constexpr const char* kHexFireLimitText = "Fire from current hex exceeds Hex Fire Limitation";
constexpr const char* kOtherSideText = "Cannot fire using units from other side";
constexpr const char* kNoSpecialAmmunitionText = "Selected units have no ammunition left for this fire mode";

// Returns false in every case, so that a check can set its text and refuse in one statement.
bool Refuse(bool report, const char* text)
{
    if (report) FireErrorText.AssignText(text);
    return false;
}

bool Refuse(bool report, const String& text)
{
    if (report) FireErrorText.AssignString(text);
    return false;
}

// A unit without a type shares one untyped entry, so the checks can read type fields without
// testing for null.
const OobUnit& TypeOrNone(const Unit& unit)
{
    static const OobUnit none(-1, -1, nullptr);
    return unit.type ? *unit.type : none;
}

bool IsHq(const Unit& unit) { return TypeOrNone(unit).unitClass == ClassHQ; }

}  // namespace

GameFireRules::GameFireRules() = default;
GameFireRules::~GameFireRules() = default;

Unit* GameFireRules::SelectedUnit(int x, int y, int position)
{
    // Runs the const lookup and drops const again, which is valid because this overload is called
    // on a non-const object.
    return const_cast<Unit*>(static_cast<const GameFireRules*>(this)->SelectedUnit(x, y, position));
}

// Positions count from 0 here, unlike the 1-based places that GameFireCommand passes to
// UnitAtPosition.
const Unit* GameFireRules::SelectedUnit(int x, int y, int position) const
{
    if (!map.IsOnMap(x, y)) return nullptr;
    return StackUnitAt(x, y, position);
}

// Looks at the firer alone, without a target. The tests stop at the first refusal, so their order
// decides which reason the player reads when several apply.
bool GameFireRules::CanUnitFire(const Unit& unit, bool report) const
{
    const OobUnit& type = TypeOrNone(unit);
    const bool phased = IsPhased();
    const int phase = turnState.phase;
    if (type.unitClass == ClassHQ) return Refuse(report, "HQ units are not capable of firing");
    // For a helicopter, travel mode means flying, so here its absence is what forbids fire; for a
    // towed gun below it is the reverse.
    if (type.mobility == MobilityHEL && !unit.HasStatus(StatusTravelMode) && !IsOnFoot(unit))
        return Refuse(report, "Helicopters cannot fire while on ground");
    // Only in the phased game must the firer belong to the moving side. Without that rule the
    // other side passes, which reaction fire depends on.
    if (phased && unit.UnitSide() != turnState.sideToMove) return Refuse(report, kOtherSideText);
    if (unit.HasStatus(StatusRailMode)) return Refuse(report, "Units in Rail Mode cannot fire");
    if (!type.HasAttackValue()) return Refuse(report, "Unit has no attack factors");
    if (phased && phase != DefensiveFirePhase && phase != OffensiveFirePhase)
        return Refuse(report, "Can only fire during fire phases");
    if (type.mobility == MobilityNAV && phase == DefensiveFirePhase)
        return Refuse(report, "Naval units cannot fire during Defensive Fire Phase");
    // StatusFired counts only in the phased game; otherwise the movement cost tested next is what
    // limits repeated fire.
    if (phased && unit.HasStatus(StatusFired)) return Refuse(report, "Unit has already fired this phase");
    if (!CanAffordFire(unit)) return Refuse(report, "Unit does not have enough Movement Points to fire");
    if (type.IsTowedGun() && unit.HasStatus(StatusTravelMode))
        return Refuse(report, "Unit cannot fire while in Travel Mode");
    if (unit.HasStatus(StatusBridgeOps | StatusHasBridge))
        return Refuse(report, "Units building or maintaining bridge cannot fire");
    if (unit.HasStatus(StatusDeploying)) return Refuse(report, "Units deploying from Travel Mode cannot fire");
    // Lack of supply stops artillery only. Other units may still fire, at half value in
    // GameFire::FireValue.
    if (unit.HasStatus(StatusOutOfSupply) && IsArtilleryUnit(unit))
        return Refuse(report, "Unit with insufficient ammunition cannot fire");
    if (unit.HasStatus(StatusBroken)) return Refuse(report, "Broken units cannot fire");
    if (unit.HasStatus(StatusLayingMines | StatusClearing))
        return Refuse(report, "Units clearing or laying minefields cannot fire");
    return true;
}

// The limit itself may be reached: with maxStacking 1000, a hex that has fired 2500 may fire 500
// more, but not 501. Off the map nothing counts as fired.
bool GameFireRules::ExceedsHexFireLimit(std::int32_t v, int x, int y) const
{
    const std::int64_t fired = map.IsOnMap(x, y) ? firedStrength.At(x, y) : 0;
    // Worked out in 64 bits, so that three times a large stacking limit cannot overflow.
    return fired + v > 3 * static_cast<std::int64_t>(parameters.maxStacking);
}

// Here v is the stacking value of this one unit, charged to the hex it fires from. The tests that
// need no target come first, before the line of sight is traced.
bool GameFireRules::CanFireAtHex(const Unit& unit, int x0, int y0, int x1, int y1, int mode, bool report)
{
    if (!CanUnitFire(unit, report)) return false;
    if (ExceedsHexFireLimit(StackingValue(unit), x0, y0)) return Refuse(report, kHexFireLimitText);
    const bool los = CheckLos(x0, y0, x1, y1, report);
    return CheckHexTargets(unit, x0, y0, x1, y1, los, mode, report);
}

// The same path as CanFireAtHex, but this one target must be hittable; there another unit in the
// hex could make the check succeed.
bool GameFireRules::CanFireAtUnit(const Unit& unit, int x0, int y0, const Unit& target, int x1, int y1,
                                  bool report)
{
    if (!CanUnitFire(unit, report)) return false;
    if (ExceedsHexFireLimit(StackingValue(unit), x0, y0)) return Refuse(report, kHexFireLimitText);
    const bool los = CheckLos(x0, y0, x1, y1, report);
    return CheckUnitTarget(unit, x0, y0, target, x1, y1, los, report);
}

// All selected units must pass, apart from headquarters and empty positions, which are skipped.
// One unit that cannot fire refuses the whole selection.
bool GameFireRules::CanSelectionFire(const int* positions, int count, int x0, int y0, int x1, int y1, int mode,
                                     bool report)
{
    // The selection is tested as a sum: three units that each fit under the limit may still exceed
    // it together.
    if (ExceedsHexFireLimit(SelectedStackingValue(x0, y0, positions, count), x0, y0))
        return Refuse(report, kHexFireLimitText);
    const bool los = CheckLos(x0, y0, x1, y1, report);
    int passed = 0;
    for (int i = 0; i < count; ++i) {
        const Unit* unit = SelectedUnit(x0, y0, positions[i]);
        // Without this skip, CanUnitFire would refuse a headquarters and with it the whole
        // selection.
        if (!unit || IsHq(*unit)) continue;
        if (!CanUnitFire(*unit, report)) {
            // The line of sight was traced before the loop, so a refusal about the unit itself
            // must not leave its blocking hex marked.
            ClearLosBlockingHex();
            return false;
        }
        if (!CheckHexTargets(*unit, x0, y0, x1, y1, los, mode, report)) return false;
        ++passed;
    }
    // Reached when the selection is empty or holds only headquarters and empty positions.
    if (passed == 0) {
        ClearLosBlockingHex();
        return Refuse(report, "No valid units have been selected to fire");
    }
    return true;
}

// Checks run from cheap to costly, and each refusal returns its text in out. An empty text means
// that the firers have been turned and the caller may go on to resolve the fire.
String& GameFireRules::FireCommand(String& out, const int* positions, int count, int x0, int y0, int x1, int y1,
                                   int mode)
{
    if (count <= 0 || !positions) return out.AssignText("No units have been selected to fire");
    // The map tests come before HexHolder, so it is asked only about a hex on the map.
    if (!map.IsOnMap(x0, y0) || !map.IsOnMap(x1, y1) || HexHolder(x0, y0) != turnState.sideToMove)
        return out.AssignText(kOtherSideText);
    // A caller that is not the shell's dialog may ask for ammunition the side has used up.
    if (mode != FireNormal && !HasSpecialAmmunition(x0, y0, positions, count, mode))
        return out.AssignText(kNoSpecialAmmunitionText);
    // Reporting must be on here, because FireErrorText is the answer given to the player.
    if (!CanSelectionFire(positions, count, x0, y0, x1, y1, mode, true)) return out.AssignString(FireErrorText);
    TurnUnitsToTarget(positions, count, x0, y0, x1, y1);
    return out.AssignText("");
}

// Tests the firer against the target hex: facing, sight, setting up and spotting, in that order.
// For an occupied hex the range is left to CheckFireAtUnit, since it depends on the kind of
// target.
bool GameFireRules::CheckFireTarget(const Unit& unit, int x0, int y0, int x1, int y1, bool los, int mode,
                                    bool report)
{
    const OobUnit& type = TypeOrNone(unit);
    const bool indirect = type.HasFlag(OobFlagIndirectFire);
    // A unit with a fixed facing is not turned by the fire order, so its target must already lie
    // in its sector.
    if (unit.HasStatus(StatusHasFacing) && !InDirectionSector(x0, y0, unit.facing, x1, y1)) {
        ClearLosBlockingHex();
        return Refuse(report, "Unit must be facing target to fire");
    }
    if (!los && !indirect) {
        // The blocking hex is kept only when the refusal is reported; a silent query must leave no
        // mark for the map display.
        if (report)
            FireErrorText.AssignString(String(LosErrorMessage()));
        else
            ClearLosBlockingHex();
        return false;
    }
    ClearLosBlockingHex();
    // Without sight only indirect fire gets this far, so the status matters just for that;
    // engineers are exempt, and a direct shot is not held back.
    if (!los && type.unitClass != ClassENG && unit.HasStatus(StatusBoatsOrSetUp))
        return Refuse(report, "Artillery unit Setting Up cannot fire indirect");
    if (indirect && mode == FireNormal && !CanCommandSeeHex(unit, x1, y1)) {
        // Fire by map replaces spotting for the moving side only. Reaction fire still needs a unit
        // of the firer's command to see the hex.
        const bool byMap = RuleIsOn(RuleIndirectFireByMap) && unit.UnitSide() == turnState.sideToMove;
        if (!byMap) return Refuse(report, "Target cannot be spotted by subordinate unit");
    }
    if (HexHasUnits(x1, y1)) return true;
    if (indirect) {
        // An empty hex gives no target kind to choose a range by, so the longer maximum and the
        // shorter minimum decide. With hard range 2 to 10 and soft range 1 to 15, distance 12
        // passes and 16 is refused.
        const int d = HexDistance(x0, y0, x1, y1);
        if (d > type.hardRange && d > type.softRange) return Refuse(report, "Target hex is out of range");
        if (d >= type.hardMinRange || d >= type.softMinRange) return true;
        return Refuse(report, "Target hex is out of range");
    }
    return Refuse(report, "Unit has no valid targets in hex");
}

// In normal mode one hittable unit is enough. FireErrorText may then still hold the refusal of a
// unit tried earlier, so it means something only after a false result.
bool GameFireRules::CheckHexTargets(const Unit& unit, int x0, int y0, int x1, int y1, bool los, int mode,
                                    bool report)
{
    if (!CheckFireTarget(unit, x0, y0, x1, y1, los, mode, report)) return false;
    if (mode != FireNormal) return true;
    for (const Unit& target : HexStackCell(x1, y1))
        if (CheckFireAtUnit(unit, x0, y0, target, x1, y1, report)) return true;
    // An empty hex has already passed its range test in CheckFireTarget; an occupied one fails, as
    // none of its units could be hit.
    return !HexHasUnits(x1, y1);
}

bool GameFireRules::CheckUnitTarget(const Unit& unit, int x0, int y0, const Unit& target, int x1, int y1, bool los,
                                    bool report)
{
    if (!CheckFireTarget(unit, x0, y0, x1, y1, los, FireNormal, report)) return false;
    return CheckFireAtUnit(unit, x0, y0, target, x1, y1, report);
}

// The target's state selects which attack value and range limits apply. Both limits are inclusive,
// and an attack value of 0 refuses at any distance.
bool GameFireRules::CheckFireAtUnit(const Unit& unit, int x0, int y0, const Unit& target, int x1, int y1,
                                    bool report)
{
    const OobUnit& type = TypeOrNone(unit);
    const int d = HexDistance(x0, y0, x1, y1);
    auto fail = [&](const char* text) {
        ClearLosBlockingHex();
        return Refuse(report, text);
    };
    if (target.UnitSide() == unit.UnitSide()) return fail("Cannot fire on units from same side");
    int range = 0;
    int minimum = 0;
    // Tested before hardness, so a flying helicopter is always judged by anti-aircraft values.
    if (IsFlyingHelicopter(target)) {
        if (type.aaAttack == 0) return fail("Firing unit has no AA value");
        range = type.aaRange;
        minimum = type.aaMinRange;
    } else if (IsHardTarget(target, x1, y1)) {
        if (type.hardAttack == 0) return fail("Firing unit has no Hard attack value");
        range = type.hardRange;
        minimum = type.hardMinRange;
    } else {
        if (type.softAttack == 0) return fail("Firing unit has no Soft attack value");
        range = type.softRange;
        minimum = type.softMinRange;
    }
    if (d > range) {
        ClearLosBlockingHex();
        return Refuse(report, RangeExcessText(d, range));
    }
    if (d < minimum) {
        ClearLosBlockingHex();
        return Refuse(report, RangeExcessText(d, minimum));
    }
    return true;
}

// The comparison tells which limit was broken: distance 12 against 10 gives "Maximum range exceed
// by 2 hexes", and 1 against 2 gives "Range exceeds minimum range by 1 hex". Equal values are no
// excess and give an empty text.
String GameFireRules::RangeExcessText(int distance, int limit)
{
    if (distance == limit) return String();
    const bool beyond = distance > limit;
    // Widened before subtracting, so that extreme distances or limits cannot overflow.
    const long long by = beyond ? static_cast<long long>(distance) - limit : static_cast<long long>(limit) - distance;
    std::string text = beyond ? "Maximum range exceed by" : "Range exceeds minimum range by";
    text += ' ';
    text += std::to_string(by);
    text += by == 1 ? " hex" : " hexes";
    return String(text);
}

void GameFireRules::TurnUnitToTarget(Unit& unit, int x0, int y0, int x1, int y1)
{
    // A target in the same hex gives no heading, and a unit with StatusHasFacing keeps the facing
    // it was given.
    if ((x0 == x1 && y0 == y1) || unit.HasStatus(StatusHasFacing)) return;
    Direction a;
    Direction b;
    HeadingTo(x0, y0, x1, y1, a, b);
    // A target may lie between two hex directions; the current facing is handed over to settle
    // which of them is taken.
    unit.facing = NearerDirection(a, b, unit.facing);
}

// The firers share one hex, so the heading is found once, but each unit settles on a or b from its
// own facing. Empty positions are skipped.
void GameFireRules::TurnUnitsToTarget(const int* positions, int count, int x0, int y0, int x1, int y1)
{
    if (x0 == x1 && y0 == y1) return;
    Direction a;
    Direction b;
    HeadingTo(x0, y0, x1, y1, a, b);
    for (int i = 0; i < count; ++i) {
        Unit* unit = SelectedUnit(x0, y0, positions[i]);
        if (unit && !unit->HasStatus(StatusHasFacing)) unit->facing = NearerDirection(a, b, unit->facing);
    }
}

// Tells whether the player must name one unit in the target hex. With fewer than two units there
// is nothing to choose, and chemicals and artillery mines never ask.
bool GameFireRules::NeedsTargetChoice(const int* positions, int count, int x0, int y0, int x1, int y1,
                                      int mode) const
{
    if (mode == FireChemicals || mode == FireArtilleryMines) return false;
    if (!map.IsOnMap(x1, y1) || HexStackCell(x1, y1).Count() < 2) return false;
    for (int i = 0; i < count; ++i) {
        const Unit* unit = SelectedUnit(x0, y0, positions[i]);
        // One firer that is neither headquarters nor artillery is enough to need a choice.
        if (unit && !IsHq(*unit) && !IsArtilleryUnit(*unit)) return true;
    }
    // Only artillery is left at this point, and its alternative rule scales fire by target size
    // instead of asking for a target.
    return !RuleIsOn(RuleAlternativeIndirectFire);
}

bool GameFireRules::NeedsAirTargetChoice(const Unit& airUnit, int x, int y) const
{
    if (!map.IsOnMap(x, y) || HexStackCell(x, y).Count() < 2 || RuleIsOn(RuleAlternativeAirStrike)) return false;
    return TypeOrNone(airUnit).unitClass != ClassHBO;
}

// Looks at unit types only; whether the side has any stock left is answered by
// HasSpecialAmmunition.
bool GameFireRules::CanUseSpecialAmmunition(int x, int y, const int* positions, int count) const
{
    for (int i = 0; i < count; ++i) {
        const Unit* unit = SelectedUnit(x, y, positions[i]);
        if (unit && TypeOrNone(*unit).HasFlag(OobFlagIndirectFire | OobFlagChemical)) return true;
    }
    return false;
}

// One suitable unit with stock on its side is enough, and nothing is deducted here. FireNormal
// gives false, so callers must test for that mode first.
bool GameFireRules::HasSpecialAmmunition(int x, int y, const int* positions, int count, int mode) const
{
    if (mode != FireChemicals && mode != FireArtilleryMines) return false;
    for (int i = 0; i < count; ++i) {
        const Unit* unit = SelectedUnit(x, y, positions[i]);
        if (!unit) continue;
        const int side = unit->UnitSide();
        // The limits are indexed by side, so a unit of neither side is passed over.
        if (side != 0 && side != 1) continue;
        if (mode == FireChemicals && TypeOrNone(*unit).HasFlag(OobFlagChemical) && chemicalLimit[side] > 0)
            return true;
        if (mode == FireArtilleryMines && TypeOrNone(*unit).HasFlag(OobFlagIndirectFire) &&
            artilleryMineLimit[side] > 0)
            return true;
    }
    return false;
}
