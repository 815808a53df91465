/*
 * Decides whether aircraft can fly, carries out their strikes and reconnaissance, and resolves
 * anti-aircraft fire at them. The check methods return false after storing a message in the shared
 * AirErrorText, and the command wrappers turn that into a result string that is empty on success.
 * A strike is first checked, which may shift the hex of a ClassHBO unit, and is then executed on
 * the resulting hex. Execution adds to airStrikes, which later target checks compare with the hex
 * limit, while reconnaissance writes to the flying side's spotState. The selection helpers at the
 * end translate between stack positions and unit pointers.
 */
#include "rules/GameAirSupport.h"

#include <sstream>
#include <string>

#include "model/Random.h"
#include "model/Sides.h"
#include "rules/CombatFormulas.h"

GameAirSupport::~GameAirSupport() = default;

// ---- Availability ----

Unit* GameAirSupport::AirUnitNumbered(int n)
{
    // Zero is handled before the walk, because the count below starts at 1 and would not match it.
    // An empty list has no tail and gives null.
    if (n == 0) {
        UnitNode* tail = airUnits.Tail();
        return tail ? &tail->value : nullptr;
    }
    if (n < 0) return nullptr;
    int i = 1;
    for (UnitNode* node = airUnits.Head(); node; node = node->next, ++i)
        if (i == n) return &node->value;
    return nullptr;
}

// By day, types without the night-flying flag may fly, and those with it need GetNightAirRule. At
// night only the flagged types fly, whatever that rule says.
bool GameAirSupport::CanFlyNow(const OobUnit& type) const
{
    const bool night = type.HasFlag(OobFlagNightFlying);
    if (IsDaytime()) return !night || GetNightAirRule();
    return night;
}

bool GameAirSupport::IsAirUnitReady(const Unit& unit) const
{
    if (unit.HasStatus(StatusFixed | StatusOutOfSupply | StatusFlown) || unit.strength == 0) return false;
    return CanFlyNow(TypeOf(unit));
}

bool GameAirSupport::CheckAirSupport(bool singleUseOnly)
{
    // The tests run from general to particular, so the first one that fails decides the message
    // the player sees. One ready unit of the moving side is enough to succeed.
    if (visibility == 1) return AirFail("Weather prevents air support");
    if (RuleIsOn(RuleManualDefensiveFire) && turnState.phase != OffensiveFirePhase)
        return AirFail("Can only call air strike in Offensive Fire Phase");
    for (const Unit& unit : airUnits) {
        if (unit.UnitSide() != turnState.sideToMove || !IsAirUnitReady(unit)) continue;
        if (singleUseOnly && !TypeOf(unit).HasFlag(OobFlagSingleUse)) continue;
        return true;
    }
    return AirFail("No air units are currently available");
}

String& GameAirSupport::AirMissionCommand(String& result)
{
    // AirErrorText is not cleared by a successful check and may still hold an older refusal, so it
    // is read only after a false return.
    result.AssignText(CheckAirSupport(false) ? "" : AirErrorText);
    return result;
}

// ---- Air strike ----

bool GameAirSupport::CheckAirTarget(const Unit& air, int x, int y)
{
    if (!CanFlyNow(TypeOf(air))) return AirFail("Air unit cannot fly under given day/night conditions");
    // This test must come before HexHolder and airStrikes.At, which are given the same
    // coordinates.
    if (!HexOnMap(x, y)) return AirFail("Air strike target hex is empty or unknown");
    const bool carpet = TypeOf(air).unitClass == ClassHBO;
    // An unseen hex is accepted under the indirect-fire-by-map rule or for a ClassHBO unit. The
    // test for own units below still applies to both.
    if (!CanCommandSeeHex(air, x, y) && !RuleIsOn(RuleIndirectFireByMap) && !carpet)
        return AirFail("Cannot call air strike on unspotted unit");
    if (HexHolder(x, y) == turnState.sideToMove) return AirFail("Cannot call air strike on own units");
    if (carpet) return true;
    const std::int32_t limit = parameters.airStrikeHexLimit;
    if (limit == 0) return true;
    // airStrikes holds the summed strength of earlier strikes, not their number, and the new
    // strike is not counted here. With a limit of 10 and 9 already used, a unit of strength 6 is
    // accepted and brings the hex to 15. A limit of 0 means no limit.
    if (airStrikes.At(x, y) < limit) return true;
    return AirFail("Air strike limit has been exceeded in given hex");
}

bool GameAirSupport::CheckAirStrike(int n, int& x, int& y)
{
    // A number that names no air unit is refused rather than passed on to a
    // strike that would do nothing.
    const Unit* air = AirUnitNumbered(n);
    if (!air) return AirFail("No air units are currently available");
    if (!CheckAirTarget(*air, x, y)) return false;
    // Drift follows the checks, so a refused strike leaves x and y as they were. The caller has to
    // pass the changed x and y on to ExecuteAirStrike, or the drift has no effect.
    if (TypeOf(*air).unitClass == ClassHBO) DriftAirTarget(x, y, 2);
    return true;
}

String& GameAirSupport::AirStrikeCommand(String& result, int n, int& x, int& y)
{
    result.AssignText(CheckAirStrike(n, x, y) ? "" : AirErrorText);
    return result;
}

void GameAirSupport::DriftAirTarget(int& x, int& y, int steps)
{
    for (int step = 0; step < steps; ++step) {
        // Each step happens with a chance of one half, and the first failure ends the drift. With
        // two steps the target stays put half the time, moves once a quarter of the time and moves
        // twice a quarter of the time.
        if (NextRandom() >= 0.5) return;
        RandomPicker picker;
        // The choice is kept apart from x and y because all six neighbours must be measured from
        // the same hex. It starts as the current hex, so the target stays there if no neighbour is
        // taken.
        Pair chosen{x, y};
        for (Direction d = Direction::Up; d.IsOneOfSix(); d.NextDirection()) {
            Pair n;
            if (map.NeighborHex(d, x, y, n) && picker.Take()) chosen = n;
        }
        x = chosen.x;
        y = chosen.y;
    }
}

// Looks the unit and hex up again but does not repeat the checks of CheckAirStrike, so that call
// has to come first. The target position must name a unit even when the whole stack is attacked.
String& GameAirSupport::ExecuteAirStrike(String& result, int n, int x, int y, int targetPosition)
{
    Unit* air = AirUnitNumbered(n);
    if (!air) {
        result.AssignText("No air units are currently available");
        return result;
    }
    if (!HexOnMap(x, y) || !StackPosition(x, y, targetPosition)) {
        result.AssignText("Air strike target hex is empty or unknown");
        return result;
    }
    const bool carpet = TypeOf(*air).unitClass == ClassHBO;
    std::string text;
    if (carpet || RuleIsOn(RuleAlternativeAirStrike)) {
        // Listed first: an attack may eliminate or move a unit.
        std::vector<Unit*> targets;
        for (Unit& unit : HexStackCell(x, y)) targets.push_back(&unit);
        for (Unit* target : targets) text += AirAttackOnUnit(*target, x, y, *air, false).Std();
    } else {
        text = AirAttackOnUnit(*StackPosition(x, y, targetPosition), x, y, *air, false).Std();
    }
    // The strike counts with the unit's full strength, once, however many targets it had. ClassHBO
    // units add nothing, matching their exemption from the limit in CheckAirTarget.
    if (!carpet) airStrikes.At(x, y) += air->strength;
    result.AssignText(text.c_str());
    return result;
}

String GameAirSupport::AirAttackOnUnit(Unit& target, int x, int y, const Unit& air, bool interdiction)
{
    std::int32_t loss = 0, fatigue = 0;
    bool effect = false;
    std::string text = "Target unit: ";
    text += DualViewUnitName(target, x, y).Std();
    text += "\n";
    // The attack has to be resolved before FireResult, which needs the loss, effect and fatigue it
    // fills in. Its text is held back and appended last, so the player reads the outcome before
    // the calculation.
    const String resolution = ResolveAirAttack(air, target, x, y, interdiction, loss, effect, fatigue);
    text += FireResult(loss, effect, fatigue, target, x, y).Std();
    text += resolution.Std();
    return String(text);
}

String GameAirSupport::ResolveAirAttack(const Unit& air, const Unit& target, int x, int y, bool interdiction,
                                        std::int32_t& loss, bool& effect, std::int32_t& fatigue)
{
    std::ostringstream text;
    const std::int32_t m = HexCombatModifier(x, y, target);
    text << "      Modifier = " << m << "%\n!      Fire = ";
    // The aircraft is over the target hex.
    std::int32_t F = FireValue(air, x, y, target, x, y, 0, true);
    const std::int32_t c = CombatModifier(air);
    if (interdiction)
        F = static_cast<std::int32_t>(std::int64_t(F) * parameters.interdictionEffect / 100);
    else if (map.IsBuiltUpHex(x, y) && RubbleTest(parameters, F, c))
        SetHexFlags(x, y, HexRubble);
    text << FirerFireText(F, c, air, x, y, target, x, y);
    std::int32_t L = FireLoss(F, c + m, target.UnitSide());
    // Fatigue comes from the full L, before the reduction for targets other than men and before
    // the doubling for ClassHBO.
    fatigue = FatigueFromLosses(target, L);
    loss = TypeOf(target).TargetCategory() != TargetMen ? RandomRound(L, 10) : L;
    // Loss and fatigue are already settled here, so the doubling only raises the value given to
    // the effect test.
    if (TypeOf(air).unitClass == ClassHBO) L *= 2;
    // The morale check is made only if the effect test succeeds. Swapping the two would change
    // which checks are made.
    effect = EffectTest(target, L) && !MoraleCheck(target);
    text << "\n";
    return String(text.str());
}

// ---- Air reconnaissance ----

void GameAirSupport::PerformAirRecon(int n, int x0, int y0, PairList& hexes)
{
    const Unit* air = AirUnitNumbered(n);
    if (!air || !HexOnMap(x0, y0)) return;
    const int s = air->UnitSide();
    // The side is used as an index into spotState, so anything but 0 or 1 must stop here.
    if (s != 0 && s != 1) return;
    const int e = OtherSide(s);
    int bx0, bx1, by0, by1;
    map.HexBoxAround(x0, y0, VisibilityRange(), bx0, bx1, by0, by1);
    for (int x = bx0; x <= bx1; ++x)
        for (int y = by0; y <= by1; ++y) {
            // The box around the centre can include hexes beyond visibility range. ReconSpotResult
            // returns 0 for those.
            if (HexHolder(x, y) != e) continue;
            const int r = ReconSpotResult(*air, x0, y0, x, y);
            std::int32_t& seen = spotState[s].At(x, y);
            // A result of 1 is stored over whatever was there, but a 2 only fills a hex still at
            // 0, so it cannot replace an earlier 1.
            if (r == 1 || (r == 2 && seen == 0)) {
                seen = r;
                SetHexFlags(x, y, HexReconSpotted);
                hexes.AppendPair(x, y);
            }
        }
}

// Builds a chance p from strength, distance, terrain and morale, then makes one draw: the lower
// half of p gives 1, the upper half gives 2. Strength 3 at distance 2, with terrain modifier 0 and
// morale 4, gives 0.5 / 2 = 0.25, so a draw below 0.125 returns 1 and one below 0.25 returns 2.
int GameAirSupport::ReconSpotResult(const Unit& air, int x0, int y0, int x, int y)
{
    const int d = HexDistance(x0, y0, x, y);
    if (d > VisibilityRange()) return 0;
    double p = air.strength / (air.strength + 3.0);
    if (air.HasStatus(StatusDisrupted)) p *= 0.5;
    if (air.HasStatus(StatusBroken)) p = 0.0;
    p = static_cast<double>(std::int64_t{TerrainCombatAt(x, y)} + 100) * (p / (0.5 * d + 1.0)) * 0.01;
    switch (TypeOf(air).morale) {
    case 1: p *= 0.4; break;
    case 2: p *= 0.6; break;
    case 3: p *= 0.8; break;
    case 4: p *= 1.0; break;
    case 5: p *= 1.25; break;
    case 6: p *= 1.5; break;
    default: break;
    }
    const double r = NextRandom();
    if (r < p / 2) return 1;
    if (r < p) return 2;
    return 0;
}

// ---- Anti-aircraft fire ----

String& GameAirSupport::AntiAircraftFireOnAirUnit(String& result, int fx, int fy, int tx, int ty, int position,
                                                  Unit& air)
{
    result.AssignText("");
    if (!HexOnMap(fx, fy) || !HexOnMap(tx, ty)) return result;
    Unit* firer = StackPosition(fx, fy, position);
    if (!firer) return result;
    const std::int32_t F = AntiAircraftFireValue(*firer, fx, fy, air, tx, ty);
    const std::int32_t L = FireLoss(F, CombatModifier(*firer), air.UnitSide());
    const std::int32_t fatigue = FatigueFromLosses(air, L);
    const std::int32_t points = RandomRound(L, 10);
    const bool effect = EffectTest(air, L) && !MoraleCheck(air);
    result = ResultLines(points, effect, fatigue, air);
    // The firer is marked even if the shot did nothing. The early returns above leave both the
    // mark and the result text empty.
    firer->phaseFlags |= PhaseFiredAtAircraft;
    return result;
}

// ---- Selections ----

std::int32_t GameAirSupport::TerrainCombatAt(int x, int y) const
{
    const int terrain = HexTerrain(x, y);
    return terrain >= 0 && terrain < ParameterData::TerrainTypes ? parameters.terrainCombat[terrain] : 0;
}

bool GameAirSupport::StackHolds(int x, int y, const Unit* unit) const
{
    return StackPositionOf(x, y, unit) != 0;
}

int GameAirSupport::StackPositionOf(int x, int y, const Unit* unit) const
{
    int p = 1;
    for (const Unit& u : HexStackCell(x, y)) {
        // Units are matched by address, so the pointer must refer to the object in the stack and
        // not to a copy.
        if (&u == unit) return p;
        ++p;
    }
    return 0;
}

// Stops at the first position that names no unit, leaving the earlier ones in the list, so callers
// must ignore the list on false. A count of zero succeeds with an empty list, even with a null
// array.
bool GameAirSupport::ResolveSelection(int x, int y, const int* positions, int n, std::vector<Unit*>& units) const
{
    units.clear();
    if (!HexOnMap(x, y) || n < 0 || (n > 0 && !positions)) return false;
    for (int i = 0; i < n; ++i) {
        const Unit* unit = StackUnitAt(x, y, positions[i]);
        if (!unit) return false;
        units.push_back(const_cast<Unit*>(unit));
    }
    return true;
}

void GameAirSupport::KeepSurvivors(int x, int y, const std::vector<Unit*>& units, const std::vector<bool>& present,
                                   int* positions, int& n) const
{
    int kept = 0;
    // Places are looked up afresh because a departure shifts the units behind it: if the second of
    // three leaves, the third becomes 2. Writing in place works because kept cannot run ahead of
    // i.
    for (std::size_t i = 0; i < units.size(); ++i)
        if (present[i]) positions[kept++] = StackPositionOf(x, y, units[i]);
    n = kept;
}
