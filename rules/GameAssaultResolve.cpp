// Resolution of the assault set up by the assault layer: losses on both sides,
// the report, then retreat or capture of a beaten defender and the advance.

#include <algorithm>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "model/OobFile.h"
#include "model/Random.h"
#include "model/SharedServices.h"
#include "model/Sides.h"
#include "rules/CombatFormulas.h"
#include "rules/GameAssault.h"

namespace {

// RetreatDefenders clears these from every unit in the beaten hex, including those that then
// cannot leave it.
constexpr std::uint32_t StatusRetreatClears =
    StatusDiggingIn | StatusBridgeOps | StatusRailMode | StatusLayingMines | StatusClearing;

// The result indexes the loss tallies, which hold TargetKindCount entries. A category outside that
// range is counted as men, so a type with an unexpected category cannot write past the array.
int KindOf(const OobUnit& type)
{
    const int k = type.TargetCategory();
    return k >= 0 && k < TargetKindCount ? k : TargetMen;
}

}  // namespace

// Writes the non-zero counts separated by commas, each with the noun for its kind and number. The
// separator goes before every entry but the first, so skipped kinds leave no stray comma, and a
// tally without losses prints a plain 0.
void GameAssault::WriteLossTally(std::ostream& stream, const std::int32_t counts[TargetKindCount])
{
    bool any = false;
    for (int k = 0; k < TargetKindCount; ++k) {
        if (counts[k] == 0) continue;
        if (any) stream << ", ";
        stream << counts[k] << " " << StrengthNounLower(k, counts[k]);
        any = true;
    }
    if (!any) stream << "0";
}

// Charges each committed unit around the defending hex its own assault cost. ResolveAssault calls
// this only while RuleManualDefensiveFire is off.
void GameAssault::ChargeAssaultMovement()
{
    Pair h;
    for (int i = 0; i < 6; ++i) {
        if (!AssaultNeighbour(i, h)) continue;
        for (Unit& u : HexStackCell(h.x, h.y)) {
            if (!(u.phaseFlags & PhaseAttacking)) continue;
            u.AddUsedMovement(AssaultCost(u));
            // The saving status survives only while the movement left still pays for an action.
            // With an allowance of 12, 8 used and an action cost of 6, 4 remain and the status is
            // dropped.
            if (u.HasStatus(StatusSaveMoveCosts) &&
                std::int64_t(MovementAllowance(u)) - u.usedMovement < ActionCost(u))
                u.ClearStatus(StatusSaveMoveCosts);
        }
    }
}

// Turns the two strengths into loss points for each side. It rebuilds the assault record first,
// and the distribution methods rely on the unit counts in that record, so it has to run before
// them.
void GameAssault::AssaultLossPoints(std::int32_t& attackerLoss, std::int32_t& defenderLoss)
{
    RecomputeAssault();
    std::int64_t A, D;
    AssaultStrengths(A, D);
    // The three attacker modifiers add up, and the sum is kept in 64 bits until it is clamped for
    // the formula. For example 100, -10 and -20 give 70, or 50 with the combined organization
    // penalty.
    std::int64_t Ma = std::int64_t(AttackerModifier) + HexsideModifier + TerrainModifier;
    if (CombinedOrganizationPenalty) Ma -= 20;
    const std::int32_t Md = DefenderModifier;
    const int side = turnState.sideToMove;
    const int other = OtherSide(side);
    // Each side's losses come from the other side's strength: D drives the attacker's loss and A
    // the defender's.
    attackerLoss = AttackerLossPoints(parameters, ClampToInt32(D), Md, side, sideAdvantage);
    defenderLoss = DefenderLossPoints(parameters, ClampToInt32(A), ClampToInt32(Ma), other, sideAdvantage);
    // The optional rule evaluates both formulas a second time with the same inputs and takes the
    // mean, cut to a whole number. Losses of 31 and 40 give 35.
    if (RuleIsOn(RuleOptionalAssaultResults)) {
        const std::int32_t a2 = AttackerLossPoints(parameters, ClampToInt32(D), Md, side, sideAdvantage);
        const std::int32_t d2 = DefenderLossPoints(parameters, ClampToInt32(A), ClampToInt32(Ma), other, sideAdvantage);
        attackerLoss = ClampToInt32((std::int64_t(attackerLoss) + a2) / 2);
        defenderLoss = ClampToInt32((std::int64_t(defenderLoss) + d2) / 2);
    }
}

// Draws the unit's share of the L loss points, applies fatigue and morale effects, then converts
// the share into strength. The caller passes the same i, D and tally for all units of a side: i is
// the 1-based turn of this unit among n, and D is the number of points already used up. When the
// result is true, the caller must take the unit off its list.
bool GameAssault::TakeAssaultLoss(Unit& unit, bool attacker, std::int32_t L, int n, int& i, std::int32_t& D,
                                  std::int32_t tally[TargetKindCount])
{
    if (attacker) unit.SetStatus(StatusMoved | StatusActive | StatusAmmoSpent);
    // The draw runs from 0 to 2L/n, so it averages about an even share. With L = 50 and n = 4 it
    // lies between 0 and 25. The test on n avoids a division by zero.
    const std::int64_t range = (n > 0 ? std::int64_t(2) * L / n : 0) + 1;
    std::int64_t share = static_cast<std::int64_t>(NextRandom() * static_cast<double>(range));
    // A share that would pass L is cut to what is left, and the last unit takes the whole
    // remainder. With L = 50 and D = 40, a draw of 20 becomes 10. Conversion to vehicles or guns
    // can push D above L, which makes the remainder negative, hence the floor of 0.
    if (share + D > L || i == n) share = std::int64_t(L) - D;
    if (share < 0) share = 0;
    std::int32_t s = ClampToInt32(share);

    // Fatigue and the effect test work on loss points, so both come before s is converted to
    // vehicles or guns.
    AddCombatFatigue(unit, FatigueFromLosses(unit, s), attacker);

    std::int32_t effectValue = s;
    if (attacker) {
        const std::int32_t tc = TerrainCombatAt(DefendingHex.x, DefendingHex.y);
        // Attackers are shaken more easily where the terrain value is low: 0 doubles the effect
        // value, 100 leaves it unchanged, and night doubles it again. The floor of -99 keeps the
        // divisor at 1 or more.
        double f = 200.0 / (std::max(tc, -99) + 100.0);
        if (!IsDaytime()) f *= 2.0;
        effectValue = ClampToInt32(static_cast<std::int64_t>(s * f));
    }
    // A unit suffers only if the effect test hits and its morale check then fails. An attacker is
    // at worst disrupted here, while a defender goes through DisruptOrBreak.
    if (EffectTest(unit, effectValue) && !MoraleCheck(unit)) {
        if (attacker)
            unit.SetStatus(StatusDisrupted);
        else
            DisruptOrBreak(unit);
    }

    const int k = KindOf(TypeOf(unit));
    // Anything but men loses strength at ten points apiece, so 30 points cost 3. The loss is then
    // capped at the unit's strength, and the tally counts what was really taken.
    if (k != TargetMen) s = RandomRound(s, 10);
    s = std::min(s, unit.strength);
    if (LosesWholeStrength(unit, s)) s = unit.strength;
    tally[k] = ClampToInt32(std::int64_t(tally[k]) + s);
    const bool gone = ApplyLosses(unit, s);
    // D is kept in loss points, so lost vehicles or guns are converted back at ten each. 3 lost
    // add 30.
    D = ClampToInt32(std::int64_t(D) + std::int64_t(s) * (k != TargetMen ? 10 : 1));
    ++i;
    return gone;
}

// Walks the defending stack and gives each participant its share. DefenderCount must match the
// participants met here, since the last one absorbs the remainder.
void GameAssault::DistributeDefenderLosses(std::int32_t L, std::int32_t tally[TargetKindCount])
{
    const int dx = DefendingHex.x, dy = DefendingHex.y;
    const int n = DefenderCount;
    int i = 1;
    std::int32_t D = 0;
    UnitNode* node = HexStackCell(dx, dy).Head();
    while (node) {
        // The successor is read first because EliminateUnit may take the current node off the
        // list.
        UnitNode* next = node->next;
        Unit& unit = node->value;
        if (IsAssaultParticipant(unit) && TakeAssaultLoss(unit, false, L, n, i, D, tally))
            EliminateUnit(dx, dy, &unit);
        node = next;
    }
}

// Shares L among the committed units of all six neighbouring hexes as one group: i and D run on
// from hex to hex, and AttackerCount is the total over all of them.
void GameAssault::DistributeAttackerLosses(std::int32_t L, std::int32_t tally[TargetKindCount])
{
    const int n = AttackerCount;
    int i = 1;
    std::int32_t D = 0;
    Pair h;
    for (int dir = 0; dir < 6; ++dir) {
        if (!AssaultNeighbour(dir, h)) continue;
        UnitList& stack = HexStackCell(h.x, h.y);
        UnitNode* node = stack.Head();
        while (node) {
            UnitNode* next = node->next;
            Unit& unit = node->value;
            // An attacker that loses everything is discarded, not listed as eliminated.
            if ((unit.phaseFlags & PhaseAttacking) && TakeAssaultLoss(unit, true, L, n, i, D, tally))
                stack.Remove(node);
            node = next;
        }
    }
}

// One participant that is neither disrupted nor broken holds the hex. With no participants left
// the defender counts as beaten, so a stack wiped out by losses needs no special case.
bool GameAssault::DefenderBeaten() const
{
    for (const Unit& u : HexStackCell(DefendingHex.x, DefendingHex.y))
        if (IsAssaultParticipant(u) && !u.HasStatus(StatusDisrupted | StatusBroken)) return false;
    return true;
}

// Same test over the committed units around the hex. Units destroyed by the losses are already off
// their stacks, so it is also true when no attacker survives.
bool GameAssault::AttackersBeaten() const
{
    Pair h;
    for (int i = 0; i < 6; ++i) {
        if (!AssaultNeighbour(i, h)) continue;
        for (const Unit& u : HexStackCell(h.x, h.y))
            if ((u.phaseFlags & PhaseAttacking) && !u.HasStatus(StatusDisrupted | StatusBroken)) return false;
    }
    return true;
}

// Tests one neighbour for the whole retreating group. An enemy zone of control bars the hex unless
// the defender's side already holds it; an enemy-held or mined hex is barred outright. A move cost
// of 0 means the unit cannot enter, and one such unit rules the hex out for all.
bool GameAssault::CanRetreatTo(int fx, int fy, int tx, int ty, const int* positions, int n)
{
    const int s = HexHolder(fx, fy);
    const int holder = HexHolder(tx, ty);
    if (InEnemyZoc(tx, ty, s) && holder != s) return false;
    if (holder != -1 && holder == OtherSide(s)) return false;
    if (TestHexFlag(tx, ty, HexAnyMines)) return false;
    const std::int32_t value = SelectedStackingValue(fx, fy, positions, n);
    for (int i = 0; i < n; ++i) {
        const Unit* unit = StackUnitAt(fx, fy, positions[i]);
        if (unit && MoveCost(*unit, fx, fy, tx, ty, n, value) == 0) return false;
    }
    return true;
}

// Picks the units able to move and sends them together to one randomly chosen hex. Nobody moves
// when no neighbour qualifies or the stack is all supply. Units left behind are then dealt with by
// CaptureDefenders, so this must run before it.
void GameAssault::RetreatDefenders()
{
    const int dx = DefendingHex.x, dy = DefendingHex.y;
    std::vector<int> positions;
    bool allSupply = true;
    int p = 1;
    for (Unit& u : HexStackCell(dx, dy)) {
        u.ClearStatus(StatusRetreatClears);
        const OobUnit& type = TypeOf(u);
        // Positions count from 1 and include the units that stay. Towed guns can leave only in
        // travel mode, and types without speed never do.
        if ((!type.IsTowedGun() || u.HasStatus(StatusTravelMode)) && type.speed != 0) positions.push_back(p);
        if (type.unitClass != ClassSUP) allSupply = false;
        ++p;
    }
    if (positions.empty() || allSupply) return;
    const int n = static_cast<int>(positions.size());
    RandomPicker picker;
    bool found = false;
    Pair chosen;
    for (Direction d = Direction::Up; d.IsOneOfSix(); d.NextDirection()) {
        Pair t;
        if (!map.NeighborHex(d, dx, dy, t) || !CanRetreatTo(dx, dy, t.x, t.y, positions.data(), n)) continue;
        // A later hex replaces an earlier choice whenever the picker takes it, so all six
        // directions are examined.
        if (picker.Take()) {
            chosen = t;
            found = true;
        }
    }
    if (!found) return;
    MoveUnitsBetweenHexes(dx, dy, chosen.x, chosen.y, positions.data(), n);
}

// Takes strength from the units still in the hex, except supply units and flying helicopters, and
// returns the report line.
String GameAssault::CaptureDefenders()
{
    const int dx = DefendingHex.x, dy = DefendingHex.y;
    if (TestHexFlag(dx, dy, HexFortifications)) SetHexFlags(dx, dy, HexVacated);
    std::int32_t tally[TargetKindCount] = {};
    bool any = false;
    UnitNode* node = HexStackCell(dx, dy).Head();
    while (node) {
        UnitNode* next = node->next;
        Unit& u = node->value;
        const OobUnit& type = TypeOf(u);
        if (type.unitClass != ClassSUP && !IsFlyingHelicopter(u)) {
            // Half the strength is lost by default, rounded down, so a unit of strength 1 loses
            // nothing. Deployed towed guns and types without speed are taken whole, as are broken
            // units under the surrender rule.
            std::int32_t c = u.strength / 2;
            if ((type.IsTowedGun() && !u.HasStatus(StatusTravelMode)) || type.speed == 0 ||
                u.HasStatus(StatusRailMode) || (u.HasStatus(StatusBroken) && RuleIsOn(RuleOptionalSurrender)))
                c = u.strength;
            if (c != 0) {
                const int k = KindOf(type);
                tally[k] = ClampToInt32(std::int64_t(tally[k]) + c);
                any = true;
                if (ApplyLosses(u, c)) EliminateUnit(dx, dy, &u);
            }
        }
        node = next;
    }
    if (!any) return String("");
    std::ostringstream text;
    text << "Defenders have ";
    WriteLossTally(text, tally);
    text << " captured\n";
    return String(text.str());
}

// Moves the surviving committed units into the hex. ResolveAssault calls it only when no more than
// supply units remain there.
void GameAssault::AdvanceAttackers()
{
    const int dx = DefendingHex.x, dy = DefendingHex.y;
    for (Unit& u : HexStackCell(dx, dy)) {
        if (TypeOf(u).unitClass != ClassSUP) continue;
        // The flag is toggled, so supply captured earlier returns to its former state when it is
        // taken back. Strength is halved, but a strength of 1 stays 1 instead of dropping to 0.
        u.status ^= StatusCaptured;
        if (u.strength / 2 != 0) u.strength /= 2;
    }
    ClearHexFlags(dx, dy, HexFireMarked);
    const bool chemicals = TestHexFlag(dx, dy, HexChemicals);
    Pair h;
    for (int i = 0; i < 6; ++i) {
        if (!AssaultNeighbour(i, h)) continue;
        std::vector<int> positions;
        int p = 1;
        for (Unit& u : HexStackCell(h.x, h.y)) {
            if (u.phaseFlags & PhaseAttacking) {
                // The committed flag is dropped before the move, so the units arrive no longer
                // marked as attacking.
                u.phaseFlags &= ~PhaseAttacking;
                if (chemicals) u.SetStatus(StatusDisrupted);
                positions.push_back(p);
            }
            ++p;
        }
        if (positions.empty()) continue;
        MoveUnitsBetweenHexes(h.x, h.y, dx, dy, positions.data(), static_cast<int>(positions.size()));
        MarkAdjacentEnemyHexes(dx, dy, turnState.sideToMove);
    }
    if (TestHexFlag(dx, dy, HexMinesOrObstacles)) SetHexFlags(dx, dy, HexPenetrated);
}

// Runs the whole assault and returns its report, or the refusal text from CheckAssaultReady before
// anything has changed.
String& GameAssault::ResolveAssault(String& result)
{
    CheckAssaultReady(result);
    if (!result.Empty()) return result;
    const int dx = DefendingHex.x, dy = DefendingHex.y;
    for (Unit& u : HexStackCell(dx, dy)) u.ClearStatus(StatusFixed);
    if (!RuleIsOn(RuleManualDefensiveFire)) ChargeAssaultMovement();

    std::int32_t attackerLoss = 0, defenderLoss = 0;
    // Both losses are fixed before either is applied, so casualties on one side do not soften the
    // blow to the other.
    AssaultLossPoints(attackerLoss, defenderLoss);
    std::int32_t defenderTally[TargetKindCount] = {};
    std::int32_t attackerTally[TargetKindCount] = {};
    DistributeDefenderLosses(defenderLoss, defenderTally);
    DistributeAttackerLosses(attackerLoss, attackerTally);

    std::ostringstream text;
    text << "Loss of ";
    WriteLossTally(text, defenderTally);
    text << " to defender\n    and ";
    WriteLossTally(text, attackerTally);
    text << " to attacker\n";

    // If both sides are beaten, the defender keeps the hex as long as any unit is left in it. Only
    // an empty hex falls to attackers who are all disrupted or broken.
    if (DefenderBeaten() && !(AttackersBeaten() && !HexStackCell(dx, dy).Empty())) {
        RetreatDefenders();
        text << CaptureDefenders();
        if (OnlySupplyUnits(dx, dy)) AdvanceAttackers();
        text << "Defender defeated\n";
    } else {
        text << "Attacker fails to take hex\n";
    }
    // The reset waits until here because the steps above read DefendingHex.
    ResetAssault();
    result.AssignText(text.str().c_str());
    return result;
}
