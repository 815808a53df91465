/*
 * Sets up an assault on one hex and works out its odds. CheckAssaultHex chooses the defending hex,
 * and AddAssaultUnits then marks units in adjacent hexes with PhaseAttacking. No list of attackers
 * is kept: each tally finds them by scanning the six neighbours of DefendingHex for that flag.
 * RecomputeAssault rebuilds the totals in a fixed order, and the odds methods call it before
 * reading them. Refusals leave their message in AssaultErrorText, which the command wrappers
 * return.
 */
#include "rules/GameAssault.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "model/OobFile.h"
#include "model/SharedServices.h"
#include "model/Sides.h"

namespace {

constexpr std::uint32_t StatusBridgeWork = StatusBridgeOps | StatusHasBridge;
constexpr std::uint32_t StatusMineWork = StatusLayingMines | StatusClearing;
// CanUnitAssault compares fatigue with this value for equality, so it relies on fatigue stopping
// exactly here.
constexpr std::int32_t MaxFatigue = 300;

}  // namespace

GameAssault::GameAssault()
{
    // The hex must be set before ResetAssault reads it. With no defending hex, that call skips the
    // map and only clears the tallies.
    DefendingHex = Pair{-1, -1};
    ResetAssault();
}

GameAssault::~GameAssault() = default;

// Turns an index from 0 to 5 into a neighbour of the defending hex. It returns false where there
// is no such hex, and callers then must not use the output.
bool GameAssault::AssaultNeighbour(int i, Pair& hex) const
{
    if (!HasDefendingHex()) return false;
    return map.NeighborHex(DirectionFromIndex(i), DefendingHex.x, DefendingHex.y, hex);
}

void GameAssault::ResetAssault()
{
    // The attackers can only be found through the old DefendingHex, so their flags are cleared
    // before it is overwritten. Otherwise they would stay marked and be refused as already
    // committed.
    if (HasDefendingHex() && HexOnMap(DefendingHex.x, DefendingHex.y)) {
        Pair h;
        for (int i = 0; i < 6; ++i)
            if (AssaultNeighbour(i, h))
                for (Unit& unit : HexStackCell(h.x, h.y)) unit.phaseFlags &= ~PhaseAttacking;
    }
    DefendingHex = Pair{-1, -1};
    // With no defending hex every tally clears to its empty value.
    RecomputeAssault();
}

// ---- Commands ----

bool GameAssault::CheckAssaultHex(int x, int y)
{
    // The phase matters only under the manual defensive fire rule. Without it, an assault may be
    // set up in any phase.
    if (RuleIsOn(RuleManualDefensiveFire) && turnState.phase != AssaultPhase)
        return AssaultFail("Can only initiate assault in Assault Phase");
    if (!HexOnMap(x, y) || (!HexUnitsVisible(x, y) && !TestHexFlag(x, y, HexFireMarked)))
        return AssaultFail("No units in target hex");
    if (HexHolder(x, y) == turnState.sideToMove) return AssaultFail("Cannot assault against own units");
    // The old assault is dropped only after every check has passed, so a refused hex leaves it
    // intact. Choosing the same hex again also releases the units already committed.
    ResetAssault();
    DefendingHex = Pair{x, y};
    return true;
}

String& GameAssault::AssaultHexCommand(String& result, int x, int y)
{
    result.AssignText(CheckAssaultHex(x, y) ? "" : AssaultErrorText);
    return result;
}

bool GameAssault::AddAssaultUnits(int x, int y, const int* positions, int n)
{
    if (!HasDefendingHex()) return AssaultFail("No defending hex has been specified");
    if (!HexOnMap(x, y) || HexHolder(x, y) != turnState.sideToMove)
        return AssaultFail("Cannot assault using units from other side");
    if (n <= 0 || !positions) return AssaultFail("No attacking units have been selected");
    // Every position is resolved before any unit is committed; a selection that
    // names no unit (a damaged record) commits nothing.
    std::vector<Unit*> units;
    if (!ResolveSelection(x, y, positions, n, units)) return AssaultFail("No attacking units have been selected");
    // These totals cover units committed before this call. The ones added below are counted at the
    // next recompute, which CheckAssaultReady, AssaultOdds and AssaultOddsText each do for
    // themselves.
    RecomputeAssault();
    // Units are committed one at a time, and a refusal does not undo earlier ones. If the second
    // of three is refused, the first stays committed and the third is not tried.
    for (Unit* unit : units)
        if (!CommitAssaultUnit(x, y, *unit)) return false;
    return true;
}

String& GameAssault::AddAssaultUnitsCommand(String& result, int x, int y, const int* positions, int n)
{
    result.AssignText(AddAssaultUnits(x, y, positions, n) ? "" : AssaultErrorText);
    return result;
}

bool GameAssault::CommitAssaultUnit(int x, int y, Unit& unit)
{
    if (!HasDefendingHex()) return AssaultFail("No defending hex has been specified");
    // Only a unit in one of the six adjacent hexes may join, and the tallies depend on this
    // because they look nowhere else for attackers.
    if (!HexOnMap(x, y) || !DirectionTo(x, y, DefendingHex.x, DefendingHex.y).IsOneOfSix())
        return AssaultFail("Cannot assault from non-adjacent hex");
    // Must come before the stacking check, which adds this unit's value to that of all flagged
    // units and would count a committed one twice.
    if (unit.phaseFlags & PhaseAttacking) return AssaultFail("Unit is already commited to assault");
    if (!CanUnitAssault(unit)) return false;
    // A movement cost of zero means the move is impossible, not that it is free.
    if (MoveCost(unit, x, y, DefendingHex.x, DefendingHex.y, 1, StackingValue(unit)) == 0)
        return AssaultFail("Units cannot make move into defending hex");
    const bool phased = RuleIsOn(RuleManualDefensiveFire);
    // Moving and firing each still allow an assault. Only a unit that has done both is refused,
    // and only under the manual defensive fire rule.
    if (phased && unit.usedMovement != 0 && unit.HasStatus(StatusFired))
        return AssaultFail("Units cannot move, fire, and assault in one turn");
    if (phased && unit.HasStatus(StatusAssaulted))
        return AssaultFail("Cannot assault with units that have already assaulted");
    if (!CheckAssaultStacking(unit)) return AssaultFail("Total attacking force exceeds stacking limitations");
    // This flag is the whole record of the commitment, so it is set only once every check has
    // passed.
    unit.phaseFlags |= PhaseAttacking;
    return true;
}

// Adds the candidate to all units already committed around the defending hex, since the limit
// applies to the entire attacking force and not to each hex. A total equal to the maximum is
// allowed.
bool GameAssault::CheckAssaultStacking(const Unit& unit) const
{
    std::int64_t total = StackingValue(unit);
    Pair h;
    for (int i = 0; i < 6; ++i)
        if (AssaultNeighbour(i, h))
            for (const Unit& u : HexStackCell(h.x, h.y))
                if (u.phaseFlags & PhaseAttacking) total += StackingValue(u);
    return total <= parameters.maxStacking;
}

// Tests only the unit itself, while position, cost and stacking are left to CommitAssaultUnit. The
// order decides which message is given when several reasons apply.
bool GameAssault::CanUnitAssault(const Unit& unit)
{
    const OobUnit& type = TypeOf(unit);
    if (type.IsHqClass()) return AssaultFail("HQ units cannot assault");
    if (type.unitClass == ClassSUP) return AssaultFail("Supply units cannot assault");
    if (IsFlyingHelicopter(unit)) return AssaultFail("Flying helicopters cannot assault");
    if (type.assault == 0) return AssaultFail("Unit is not capable of assaulting");
    if (unit.HasStatus(StatusRailMode)) return AssaultFail("Units in Rail Mode cannot assault");
    if (type.IsTowedGun()) return AssaultFail("Unit is not capable of assaulting");
    if (unit.HasStatus(StatusFixed)) return AssaultFail("Fixed unit cannot assault");
    if (unit.HasStatus(StatusDisrupted)) return AssaultFail("Cannot assault with Disrupted units");
    if (unit.HasStatus(StatusBroken)) return AssaultFail("Cannot assault with Broken units");
    if (unit.HasStatus(StatusDiggingIn)) return AssaultFail("Unit Digging-In cannot assault");
    if (!CanAffordAssault(unit)) return AssaultFail("Unit does not have enough Movement Points to assault");
    if (unit.HasStatus(StatusBridgeWork)) return AssaultFail("Units building or maintaining bridge cannot assault");
    if (unit.HasStatus(StatusMineWork)) return AssaultFail("Units clearing or laying mines cannot assault");
    if (unit.HasStatus(StatusDeploying)) return AssaultFail("Units deploying from Travel Mode cannot assault");
    if (unit.fatigue == MaxFatigue) return AssaultFail("Units at Maximum Fatigue cannot assault");
    return true;
}

// ---- Tallies ----

bool GameAssault::IsAssaultParticipant(const Unit& unit) const
{
    return TypeOf(unit).unitClass != ClassSUP && !IsFlyingHelicopter(unit);
}

// Multiplies by num / den, rounding toward zero, but keeps a non-zero value from vanishing. For
// example 7 at 1/2 gives 3, and 1 at 1/4 stays 1 instead of becoming 0. A value that is already 0
// stays 0.
std::int32_t GameAssault::ScaleValue(std::int32_t v, std::int32_t num, std::int32_t den)
{
    if (v == 0 || den == 0) return v;
    const std::int64_t scaled = std::int64_t(v) * num / den;
    if (scaled == 0) return v > 0 ? 1 : -1;
    return static_cast<std::int32_t>(scaled);
}

void GameAssault::RecomputeAssault()
{
    // The order matters because each pass feeds the next. The defenders' assault values depend on
    // the attackers' defence totals, and the attackers' assault values depend on the defenders'
    // defence totals.
    TallyAttackerDefence();
    TallyDefenders();
    TallyAttackers();
}

void GameAssault::TallyAttackerDefence()
{
    AttackerDefenceTotal = 0;
    AttackerArmouredDefence = 0;
    AttackerStacking = 0;
    if (!HasDefendingHex()) return;
    const bool bocage = HexTerrain(DefendingHex.x, DefendingHex.y) == TerrainBocage;
    std::int64_t total = 0, armoured = 0, stacking = 0;
    Pair h;
    for (int i = 0; i < 6; ++i) {
        if (!AssaultNeighbour(i, h)) continue;
        for (const Unit& u : HexStackCell(h.x, h.y)) {
            if (!(u.phaseFlags & PhaseAttacking)) continue;
            const std::int64_t s = SupportStackingValue(u);
            stacking += s;
            // Defence is weighted by stacking value, so large units dominate the total. The sums
            // are kept in 64 bits and clamped only at the end.
            std::int64_t d = std::int64_t(BaseDefence(u)) * s;
            // Vehicles attacking into bocage count half their defence, rounded down: 5 x 3 = 15
            // becomes 7. The halved figure also goes into the armoured share, so that share stays
            // in proportion to the total.
            if (UsesVehicleMovement(u) && bocage) d /= 2;
            total += d;
            if (IsArmouredUnit(u)) armoured += d;
        }
    }
    AttackerStacking = ClampToInt32(stacking);
    AttackerDefenceTotal = ClampToInt32(total);
    AttackerArmouredDefence = ClampToInt32(armoured);
    // The total is later a divisor in AssaultStrengths, so it must not be zero once a defending
    // hex is set.
    if (AttackerDefenceTotal == 0) AttackerDefenceTotal = 1;
}

// T is the opposing side's total defence and H the hard part of it. The alternative rule averages
// the two attack values by those shares: with T 100, H 25, assault 8 and hard attack 4, the result
// is (75 x 8 + 25 x 4) / 100 = 7. Otherwise a unit with hard range 0 adds its full hard attack as
// soon as any hard defence is present.
std::int32_t GameAssault::AdjustedAssault(const Unit& unit, std::int32_t T, std::int32_t H) const
{
    const OobUnit& type = TypeOf(unit);
    if (RuleIsOn(RuleAlternativeAssault)) {
        if (T == 0) return type.assault;
        return static_cast<std::int32_t>(
            ((std::int64_t(T) - H) * type.assault + std::int64_t(type.hardAttack) * H) / T);
    }
    if (H != 0 && type.hardRange == 0) return type.assault + type.hardAttack;
    return type.assault;
}

// A defender with a facing covers three hexsides: the one it faces and the one on either side. One
// committed attacker in any of those hexes is enough.
bool GameAssault::FacingCoversAttack(const Unit& unit) const
{
    const Direction f = unit.facing;
    const Direction sides[3] = {f, f.ClockwiseDirection(), f.CounterClockwiseDirection()};
    for (Direction d : sides) {
        Pair h;
        if (!map.NeighborHex(d, DefendingHex.x, DefendingHex.y, h)) continue;
        for (const Unit& u : HexStackCell(h.x, h.y))
            if (u.phaseFlags & PhaseAttacking) return true;
    }
    return false;
}

void GameAssault::TallyDefenders()
{
    DefenderCount = 0;
    DefenderAssaultTotal = 0;
    DefenderDefenceTotal = 0;
    DefenderHardDefence = 0;
    DefenderStacking = 0;
    // The lowest starting point for the maximum taken below, so the best modifier among the
    // defenders wins. If nobody takes part it stays at -100, which makes the defender's factor in
    // AssaultOdds zero.
    DefenderModifier = -100;
    if (!HasDefendingHex()) return;
    const int dx = DefendingHex.x, dy = DefendingHex.y;
    std::int64_t assault = 0, defence = 0, hard = 0, stacking = 0;
    for (const Unit& u : HexStackCell(dx, dy)) {
        if (!IsAssaultParticipant(u)) continue;
        const OobUnit& type = TypeOf(u);
        const std::int32_t a = AdjustedAssault(u, AttackerDefenceTotal, AttackerArmouredDefence);
        const std::int32_t s = SupportStackingValue(u);
        stacking += s;
        std::int32_t v = ClampToInt32(std::int64_t(s) * a);
        // The reductions multiply, so a unit worth 40 that is both disrupted and out of supply
        // counts 20 and then 10. ScaleValue keeps a small unit from being rounded down to nothing.
        if (u.HasStatus(StatusDisrupted)) v = ScaleValue(v, 1, 2);
        if (u.HasStatus(StatusBroken)) v = ScaleValue(v, 1, 4);
        if (u.HasStatus(StatusOutOfSupply)) v = ScaleValue(v, 1, 2);
        if (u.HasStatus(StatusDiggingIn)) v = ScaleValue(v, 1, 2);
        if (!CanEnterHex(u, dx, dy)) v = ScaleValue(v, 1, 4);
        if (u.HasStatus(StatusBridgeWork | StatusMineWork)) v = ScaleValue(v, 1, 2);
        if (type.IsTowedGun() && u.HasStatus(StatusTravelOrRail)) v = 0;
        // A defender whose facing does not cover any attacker contributes no assault value. It
        // still adds to the stacking, defence and count below.
        if (u.HasStatus(StatusHasFacing) && !FacingCoversAttack(u)) v = 0;
        assault += v;
        const std::int64_t m = TargetDefenceDivisor(u, dx, dy);
        defence += m * s;
        if (IsHardTarget(u, dx, dy)) hard += m * s;
        ++DefenderCount;
        DefenderModifier = std::max(DefenderModifier, CombatModifier(u));
    }
    DefenderAssaultTotal = ClampToInt32(assault);
    DefenderDefenceTotal = ClampToInt32(defence);
    DefenderHardDefence = ClampToInt32(hard);
    DefenderStacking = ClampToInt32(stacking);
    if (DefenderDefenceTotal == 0) DefenderDefenceTotal = 1;
}

void GameAssault::TallyAttackers()
{
    AttackerCount = 0;
    AttackerStackingValue = 0;
    AttackerAssaultTotal = 0;
    TerrainModifier = 0;
    HexsideModifier = 0;
    // The highest starting point for the minimum taken below, so the worst modifier among the
    // attackers applies to all of them. Defenders use their best one instead.
    AttackerModifier = 100;
    CombinedArmsPenalty = 0;
    CombinedOrganizationPenalty = false;
    AttackingFormation = nullptr;
    if (!HasDefendingHex()) return;
    const int dx = DefendingHex.x, dy = DefendingHex.y;
    const int terrain = HexTerrain(dx, dy);
    std::int64_t stackingValue = 0, assault = 0;
    Pair h;
    for (int i = 0; i < 6; ++i) {
        if (!AssaultNeighbour(i, h)) continue;
        // Vehicles attacking without enough infantry are penalised only if the defending hex is
        // not clear terrain.
        const std::int32_t p = terrain != TerrainClear ? HexCombinedArmsPenalty(h.x, h.y) : 0;
        CombinedArmsPenalty += p;
        const std::int32_t V = CommittedVehicleStrength(h.x, h.y);
        const double r = V != 0 ? static_cast<double>(p) / V : 1.0;
        const Direction toDefender = DirectionTo(h.x, h.y, dx, dy);
        for (const Unit& u : HexStackCell(h.x, h.y)) {
            if (!(u.phaseFlags & PhaseAttacking)) continue;
            const std::int32_t a = AdjustedAssault(u, DefenderDefenceTotal, DefenderHardDefence);
            std::int32_t s = SupportStackingValue(u);
            // Reduces the stacking weight of units that cannot use fortifications by half the
            // ratio r, truncated toward zero. With s 100 and r 0.05 the change is -2.5, cut to -2,
            // leaving 98.
            if (!CanUseFortifications(u)) s += static_cast<std::int32_t>(std::trunc(s * r * -0.5));
            std::int32_t v = ClampToInt32(std::int64_t(s) * a);
            if (u.HasStatus(StatusTravelMode)) v = ScaleValue(v, 1, 4);
            if (u.HasStatus(StatusOutOfSupply)) v = ScaleValue(v, 1, 4);
            // One attacker using vehicle movement is enough to apply the terrain modifier to the
            // whole assault. If there is none it stays 0.
            if (UsesVehicleMovement(u)) TerrainModifier = TerrainCombatAt(dx, dy);
            // The lowest modifier wins over all hexsides crossed by any attacker. Since the search
            // starts at 0, a positive table entry has no effect.
            for (int k = 0; k < ParameterData::HexsideKinds; ++k)
                if (HexsideDirections(h.x, h.y, k).HasDirection(toDefender))
                    HexsideModifier = std::min(HexsideModifier, parameters.hexsideCombat[k]);
            AttackerModifier = std::min(AttackerModifier, CombatModifier(u));
            stackingValue += StackingValue(u);
            assault += v;
            ++AttackerCount;
            OobOrganization* F = ParentFormation(u.type);
            // The first attacker with a parent formation sets the reference for all the others. A
            // later unit sets the penalty unless its formation is the same, lies inside the
            // reference or contains it. Units without a formation are ignored.
            if (!AttackingFormation)
                AttackingFormation = F;
            else if (F && F != AttackingFormation && !IsWithin(F, AttackingFormation) &&
                     !IsWithin(AttackingFormation, F))
                CombinedOrganizationPenalty = true;
        }
    }
    AttackerStackingValue = ClampToInt32(stackingValue);
    AttackerAssaultTotal = ClampToInt32(assault);
}

std::int32_t GameAssault::CommittedInfantryStrength(int x, int y) const
{
    std::int64_t total = 0;
    for (const Unit& u : HexStackCell(x, y))
        if ((u.phaseFlags & PhaseAttacking) && CanUseFortifications(u)) total += u.strength;
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

std::int32_t GameAssault::CommittedVehicleStrength(int x, int y) const
{
    std::int64_t total = 0;
    // Strength other than men counts tenfold, which puts vehicles on the same scale as infantry:
    // 12 vehicles weigh 120.
    for (const Unit& u : HexStackCell(x, y))
        if ((u.phaseFlags & PhaseAttacking) && !CanUseFortifications(u))
            total += std::int64_t(u.strength) * (TypeOf(u).TargetCategory() != TargetMen ? 10 : 1);
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

std::int32_t GameAssault::DefendingInfantryStrength() const
{
    std::int64_t total = 0;
    for (const Unit& u : HexStackCell(DefendingHex.x, DefendingHex.y))
        if (CanUseFortifications(u) && !TypeOf(u).IsTowedGun()) total += u.strength;
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

// Penalises vehicles that lack infantry beside them while defending infantry remains unmatched.
// With 200 defending infantry and one attacking hex of 50 infantry and 12 vehicles (weight 120), A
// is 200 - 50 = 150 and B is 120 - 50 = 70. The smaller, 70, divided by 10 and rounded up, gives
// 7.
std::int32_t GameAssault::HexCombinedArmsPenalty(int x, int y) const
{
    std::int64_t A = DefendingInfantryStrength();
    Pair h;
    // Infantry and vehicles attacking together from any neighbouring hex cancel defending
    // infantry, up to the weaker of the two in that hex. The remainder A is therefore the same
    // whichever hex is being examined.
    for (int i = 0; i < 6; ++i)
        if (AssaultNeighbour(i, h))
            A -= std::min(CommittedInfantryStrength(h.x, h.y), CommittedVehicleStrength(h.x, h.y));
    const std::int64_t B = std::int64_t(CommittedVehicleStrength(x, y)) - CommittedInfantryStrength(x, y);
    if (A <= 0 || B <= 0) return 0;
    return static_cast<std::int32_t>((std::min(A, B) + 9) / 10);
}

// ---- Odds ----

void GameAssault::AssaultStrengths(std::int64_t& A, std::int64_t& D) const
{
    // 64 bits: the products overflow 32 bits for large stacks.
    A = std::int64_t(AttackerAssaultTotal) * DefenderStacking / DefenderDefenceTotal;
    // Each side's assault value is scaled by the ratio of the enemy's stacking to the enemy's
    // defence. An assault total of 600 against stacking 4 and defence 120 gives 20. Callers need a
    // defending hex and fresh tallies, because without them the divisors can be 0.
    D = std::int64_t(AttackerStacking) * DefenderAssaultTotal / AttackerDefenceTotal;
}

String& GameAssault::CheckAssaultReady(String& result)
{
    if (!HasDefendingHex()) {
        result.AssignText("No defending hex has been specified");
        return result;
    }
    // The attacker count is taken from this fresh scan, so units that have lost their flag or left
    // the adjacent hexes no longer count.
    RecomputeAssault();
    result.AssignText(AttackerCount == 0 ? "No attacking units have been selected" : "");
    return result;
}

double GameAssault::AssaultOdds()
{
    if (!HasDefendingHex()) return 0.0;
    RecomputeAssault();
    // A negative result is a marker and not a ratio, so callers must test for it before comparing
    // odds.
    if (IsOverrun()) return -1.0;
    std::int64_t A, D;
    AssaultStrengths(A, D);
    const std::int64_t Ma = std::int64_t(AttackerModifier) + HexsideModifier + TerrainModifier;
    const std::int64_t Md = DefenderModifier;
    // Modifiers are percentages around 100. With strengths 20 to 10, an attacker modifier of -20
    // and a defender modifier of 0, the odds are 20 x 80 / (10 x 100) = 1.6.
    const double dividend = static_cast<double>(A) * static_cast<double>(Ma + 100);
    const double divisor = static_cast<double>(D) * static_cast<double>(Md + 100);
    // A defence worth nothing gives the same -1 as an overrun, unless the attack is worth nothing
    // too, in which case the odds are 0.
    if (divisor == 0.0) return dividend == 0.0 ? 0.0 : -1.0;
    return dividend / divisor;
}

String& GameAssault::AssaultOddsText(String& result)
{
    if (!HasDefendingHex()) {
        result.AssignText("No defending hex has been specified");
        return result;
    }
    RecomputeAssault();
    // An overrun is announced before fog of war is considered, so it is shown even where the odds
    // would be hidden.
    if (IsOverrun()) {
        result.AssignText("Assault Overrun");
        return result;
    }
    std::ostringstream text;
    // Under fog of war the strengths and modifiers would reveal the defenders, so only the
    // organization penalty, which depends on the attackers alone, is reported.
    if (HasFogOfWar(HexHolder(DefendingHex.x, DefendingHex.y))) {
        text << "Unknown assault odds (Fog Of War)";
        if (CombinedOrganizationPenalty) text << "\nCombined Organization Penalty applies";
        result.AssignText(text.str().c_str());
        return result;
    }
    std::int64_t A, D;
    AssaultStrengths(A, D);
    std::int64_t Ma = std::int64_t(AttackerModifier) + HexsideModifier + TerrainModifier;
    const std::int64_t Md = DefenderModifier;
    text << "Attacking at " << A << " to " << D;
    if (CombinedOrganizationPenalty) {
        text << "\nCombined Organization Penalty applies";
        Ma -= 20;
    }
    // Both modifiers are printed as soon as either is non-zero, so one of the lines may show 0.
    if (Ma != 0 || Md != 0) text << "\nAttack modifier of " << Ma << "\nDefend modiifer of " << Md;
    if (CombinedArmsPenalty != 0)
        text << "\nCombined Arms Penalty for " << CombinedArmsPenalty << " "
             << StrengthNounLower(TargetVehicles, CombinedArmsPenalty);
    result.AssignText(text.str().c_str());
    return result;
}
