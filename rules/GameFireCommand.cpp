/*
 * Picks and resolves shots that no player ordered: reaction fire at a hex, and ground fire at an
 * air mission. A selection chooses a firing hex, then a unit in it and, for reaction fire, a
 * target unit, at random among the eligible, and keeps them in the Reacting... and
 * ReactionTarget... fields. The matching report reads those fields and, once the shot is resolved,
 * clears ReactingHex. Both kinds of fire share the fields, so a selection must be reported before
 * the next one starts. Reaction fire thins out through ReactionCount; anti-aircraft fire instead
 * passes over units whose phase flag says they have fired.
 */
#include "rules/GameFireCommand.h"

#include <string>
#include <vector>

#include "model/Random.h"
#include "model/Sides.h"

GameFireCommand::~GameFireCommand() = default;

// ---- Reaction fire ----

bool GameFireCommand::SelectReactionFire(int tx, int ty, bool adjacentOnlyIndirect)
{
    // Cleared first, so that an early return leaves HasFiringHex false and no earlier shot can be
    // reported again.
    ReactingHex = Pair{-1, -1};
    ReactionTargetHex = Pair{tx, ty};
    if (!HexOnMap(tx, ty)) return false;
    // An empty hex (a reaction may have eliminated its last unit) is not
    // spotted: like any unspotted hex it leaves the count as it was.
    if (HexStackCell(tx, ty).Empty() || !IsHexSpottedBy(tx, ty, -1)) return false;
    RandomPicker picker;
    bool taken = false;
    int x0, x1, y0, y1;
    map.HexBoxAround(tx, ty, ReactionRadius, x0, x1, y0, y1);
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            const double w = ReactionWeight / (HexDistance(x, y, tx, ty) + 1);
            if (!CanHexReactTo(x, y, tx, ty, adjacentOnlyIndirect)) continue;
            // A number is drawn only for a hex that can react, and the picker is asked only after
            // the draw succeeds; moving either call changes which hexes compete.
            const double r = NextRandom();
            if (w / ReactionCount > r && picker.Take()) {
                ReactingHex = Pair{x, y};
                taken = true;
            }
        }
    if (taken) {
        // Raised before the unit is chosen. If no unit or target comes of it, the reset below
        // still brings the count back to 1.
        ++ReactionCount;
        if (ChooseReactingUnit(adjacentOnlyIndirect)) return true;
    }
    // The series has ended, so the next one starts again at the full weight.
    ReactionCount = 1;
    return false;
}

// One able unit is enough here; ChooseReactingUnit later repeats the same test to pick the unit
// itself.
bool GameFireCommand::CanHexReactTo(int x, int y, int tx, int ty, bool flag)
{
    const int holder = HexHolder(x, y);
    const int enemy = OtherSide(HexHolder(tx, ty));
    // The -1 test stands apart so that a hex without a holder is refused whatever OtherSide
    // returns.
    if (holder == -1 || holder != enemy) return false;
    for (const Unit& unit : HexStackCell(x, y))
        if (CanUnitReact(unit, x, y, tx, ty, flag)) return true;
    return false;
}

// With flag set, a unit with OobFlagIndirectFire reacts at distance 0 or 1 but not at 2. The last
// check runs in normal mode without a report, so trying many units leaves FireErrorText alone.
bool GameFireCommand::CanUnitReact(const Unit& unit, int x, int y, int tx, int ty, bool flag)
{
    const OobUnit& type = TypeOf(unit);
    if (type.mobility == MobilityNAV) return false;
    if (flag && type.HasFlag(OobFlagIndirectFire) && HexDistance(x, y, tx, ty) > 1) return false;
    return CanFireAtHex(unit, x, y, tx, ty, 0, false);
}

// p counts every unit, able or not, because ReactingPosition is a 1-based place in the stack: if
// only the third unit can react, it becomes 3. Zero therefore means that nobody was chosen.
bool GameFireCommand::ChooseReactingUnit(bool flag)
{
    const int fx = ReactingHex.x, fy = ReactingHex.y;
    const int tx = ReactionTargetHex.x, ty = ReactionTargetHex.y;
    RandomPicker picker;
    int chosen = 0;
    int p = 1;
    for (const Unit& unit : HexStackCell(fx, fy)) {
        if (CanUnitReact(unit, fx, fy, tx, ty, flag) && picker.Take()) chosen = p;
        ++p;
    }
    if (chosen == 0) {
        ReactingHex = Pair{-1, -1};
        return false;
    }
    ReactingPosition = chosen;
    if (ChooseReactionTarget()) return true;
    // No unit to aim at: a firing hex left set would still be shown as a shot.
    ReactingHex = Pair{-1, -1};
    return false;
}

// Needs both hexes and ReactingPosition to be set already. The firer is turned and displayed only
// once a target is found, so a failed attempt leaves the unit as it was.
bool GameFireCommand::ChooseReactionTarget()
{
    const int fx = ReactingHex.x, fy = ReactingHex.y;
    const int tx = ReactionTargetHex.x, ty = ReactionTargetHex.y;
    Unit* firer = UnitAtPosition(fx, fy, ReactingPosition);
    if (!firer) return false;
    Direction targetDirection = Direction::None;
    ReactionTargetPosition = PickTargetUnit(*firer, fx, fy, tx, ty, targetDirection);
    if (ReactionTargetPosition == 0) return false;
    // A shot along a clear line of sight reveals the firing hex to the side being shot at;
    // indirect fire without sight does not. The side test keeps the index within the two spotState
    // entries.
    if (HasLos(fx, fy, tx, ty)) {
        const int side = HexHolder(tx, ty);
        if (side == 0 || side == 1) spotState[side].At(fx, fy) = 1;
    }
    SetFireDisplay(firer->position, fx, fy, targetDirection, tx, ty);
    TurnUnitToTarget(*firer, fx, fy, tx, ty);
    return true;
}

// Tries attacking units first, then units neither disrupted nor broken, then whoever can be hit,
// and stops at the first pass that finds one. A disrupted attacker is thus preferred to a fit unit
// that is not attacking. direction is written only when a target is found.
int GameFireCommand::PickTargetUnit(const Unit& firer, int fx, int fy, int tx, int ty, Direction& direction)
{
    static constexpr bool preferences[3][2] = {{true, false}, {false, true}, {false, false}};
    for (const auto& pref : preferences)
        if (const int p = PickTargetArmourFirst(firer, fx, fy, tx, ty, pref[0], pref[1], direction)) return p;
    return 0;
}

// An armour firer looks for hard targets first within the same preference, not across preferences:
// a soft attacking unit still comes before a hard unit that is not attacking.
int GameFireCommand::PickTargetArmourFirst(const Unit& firer, int fx, int fy, int tx, int ty, bool attacking,
                                           bool fit, Direction& direction)
{
    if (TypeOf(firer).IsArmourClass())
        if (const int p = PickTargetWithPreference(firer, fx, fy, tx, ty, attacking, fit, true, direction)) return p;
    return PickTargetWithPreference(firer, fx, fy, tx, ty, attacking, fit, false, direction);
}

// Starts a fresh random pick among the units that meet all the given conditions. Returns a 1-based
// place, or 0 so that the callers can go on to the next, looser pass.
int GameFireCommand::PickTargetWithPreference(const Unit& firer, int fx, int fy, int tx, int ty, bool attacking,
                                              bool fit, bool hardOnly, Direction& direction)
{
    RandomPicker picker;
    int chosen = 0;
    int p = 1;
    for (const Unit& u : HexStackCell(tx, ty)) {
        const bool eligible = CanFireAtUnit(firer, fx, fy, u, tx, ty, false) &&
                              (!attacking || (u.phaseFlags & PhaseAttacking)) &&
                              (!fit || !u.HasStatus(StatusDisrupted | StatusBroken)) &&
                              (!hardOnly || IsHardTarget(u, tx, ty));
        // The place and direction are overwritten together, so they describe the same unit when a
        // later candidate replaces an earlier one.
        if (eligible && picker.Take()) {
            chosen = p;
            direction = u.position;
        }
        ++p;
    }
    return chosen;
}

// Resolves the stored shot and returns its text, or an empty text when no shot is stored. The
// firing group is built around ReactingPosition, so more than one unit may be named.
String GameFireCommand::ReactionFireReport()
{
    if (!HasFiringHex() || ReactionTargetHex.x == -1 || ReactionTargetHex.y == -1) return String("");
    const int fx = ReactingHex.x, fy = ReactingHex.y;
    const int tx = ReactionTargetHex.x, ty = ReactionTargetHex.y;
    // One entry more than the stack has units, so the buffer is never of zero length.
    std::vector<int> group(HexStackCell(fx, fy).Count() + 1, 0);
    const int count = CollectFireGroup(fx, fy, tx, ty, ReactingPosition, group.data());
    std::string text;
    for (int i = 0; i < count; ++i)
        if (const Unit* unit = UnitAtPosition(fx, fy, group[i])) {
            text += "Firing unit: ";
            text += DualViewUnitName(*unit, fx, fy).Std();
            text += "\n";
        }
    text += FireAtHex(fx, fy, tx, ty, group.data(), count, ReactionTargetPosition, 0).Std();
    // A shot is used up by reporting it; a second call finds no firing hex.
    ReactingHex = Pair{-1, -1};
    return String(text);
}

bool GameFireCommand::TargetIsFlyingHelicopter() const
{
    const int tx = ReactionTargetHex.x, ty = ReactionTargetHex.y;
    if (!HexOnMap(tx, ty)) return false;
    const Unit* unit = StackUnitAt(tx, ty, ReactionTargetPosition);
    return unit && ReactionTargetPosition != 0 && IsFlyingHelicopter(*unit);
}

// ---- Anti-aircraft fire ----

bool GameFireCommand::SelectAntiAircraftFire(int tx, int ty, bool heavy)
{
    ReactingHex = Pair{-1, -1};
    ReactionTargetHex = Pair{tx, ty};
    if (!HexOnMap(tx, ty)) return false;
    RandomPicker picker;
    bool taken = false;
    int x0, x1, y0, y1;
    map.HexBoxAround(tx, ty, ReactionRadius, x0, x1, y0, y1);
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (HexCanAaFire(x, y, tx, ty, heavy) && picker.Take()) {
                ReactingHex = Pair{x, y};
                taken = true;
            }
    if (!taken) return false;
    return ChooseAaUnit(heavy);
}

bool GameFireCommand::HexCanAaFire(int x, int y, int tx, int ty, bool heavy) const
{
    // The side comes from the turn and not from the holder of the target hex, since an air mission
    // may be over a hex without ground units.
    const int side = OtherSide(turnState.sideToMove);
    if (side == -1 || HexHolder(x, y) != side) return false;
    for (const Unit& unit : HexStackCell(x, y))
        if (CanUnitAaFire(unit, x, y, tx, ty, heavy)) return true;
    return false;
}

// Both range limits are inclusive: with aaMinRange 2 and aaRange 6, distances 2 and 6 pass while 1
// and 7 fail. PhaseFiredAtAircraft keeps a unit out until ResetAntiAircraftFlags clears it.
bool GameFireCommand::CanUnitAaFire(const Unit& unit, int x, int y, int tx, int ty, bool heavy) const
{
    const OobUnit& type = TypeOf(unit);
    if (type.aaAttack == 0 || unit.HasStatus(StatusBroken) || (unit.phaseFlags & PhaseFiredAtAircraft)) return false;
    const int d = HexDistance(x, y, tx, ty);
    if (d < type.aaMinRange || d > type.aaRange) return false;
    return !heavy || type.unitClass == ClassHAA;
}

// Works like ChooseReactingUnit but picks no target unit, because the caller hands the aircraft to
// AntiAircraftReport.
bool GameFireCommand::ChooseAaUnit(bool heavy)
{
    const int fx = ReactingHex.x, fy = ReactingHex.y;
    const int tx = ReactionTargetHex.x, ty = ReactionTargetHex.y;
    RandomPicker picker;
    Unit* chosen = nullptr;
    int chosenPosition = 0;
    int p = 1;
    for (Unit& unit : HexStackCell(fx, fy)) {
        if (CanUnitAaFire(unit, fx, fy, tx, ty, heavy) && picker.Take()) {
            chosen = &unit;
            chosenPosition = p;
        }
        ++p;
    }
    if (!chosen) {
        ReactingHex = Pair{-1, -1};
        return false;
    }
    ReactingPosition = chosenPosition;
    SetFireDisplay(chosen->position, fx, fy, Direction::None, tx, ty);
    // Units with a bridge status keep their facing. Reaction fire needs no such test, as
    // CanUnitFire already refuses them.
    if (!chosen->HasStatus(StatusBridgeOps | StatusHasBridge)) TurnUnitToTarget(*chosen, fx, fy, tx, ty);
    return true;
}

// Resolves the stored shot against air. The firer's name is put into the text before the shot is
// worked out.
String GameFireCommand::AntiAircraftReport(Unit& air)
{
    if (!HasFiringHex() || ReactionTargetHex.x == -1 || ReactionTargetHex.y == -1) return String("");
    const int fx = ReactingHex.x, fy = ReactingHex.y;
    const int tx = ReactionTargetHex.x, ty = ReactionTargetHex.y;
    const Unit* firer = UnitAtPosition(fx, fy, ReactingPosition);
    if (!firer) return String("");
    std::string text = "Firing unit: ";
    text += DualViewUnitName(*firer, fx, fy).Std();
    text += "\n";
    String shot;
    text += AntiAircraftFireOnAirUnit(shot, fx, fy, tx, ty, ReactingPosition, air).Std();
    ReactingHex = Pair{-1, -1};
    return String(text);
}

// Covers the same box as SelectAntiAircraftFire, so calling it with the mission's target hex frees
// every unit that the selection could have used.
void GameFireCommand::ResetAntiAircraftFlags(int x, int y)
{
    if (!HexOnMap(x, y)) return;
    int x0, x1, y0, y1;
    map.HexBoxAround(x, y, ReactionRadius, x0, x1, y0, y1);
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy)
            for (Unit& unit : HexStackCell(hx, hy)) unit.phaseFlags &= ~PhaseFiredAtAircraft;
}
