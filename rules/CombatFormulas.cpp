/*
 * Turns a combat value, a per cent modifier and a per mille range into random loss points, and
 * updates a unit's fatigue and status after combat. The fire, attacker and defender losses differ
 * only in the range they take from the parameters; each is narrowed by the side's advantage before
 * the loss is drawn. Draws come from a shared random sequence, so adding, dropping or reordering
 * one changes later results.
 */
#include "rules/CombatFormulas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "model/GameBase.h"
#include "model/Oob.h"
#include "model/Random.h"

namespace {

constexpr std::uint32_t DisruptedOrBroken = StatusDisrupted | StatusBroken;

// Whole points of a non-negative double, kept inside the 32-bit range.
std::int32_t WholePoints(double x)
{
    // The negated test also sends NaN to 0.
    if (!(x > 0.0)) return 0;
    // Casting a double beyond the 32-bit range is undefined behaviour, so large values are caught
    // before the cast.
    if (x >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(x);
}

std::int32_t ShiftedLoss(std::int32_t lo, std::int32_t hi, std::int32_t F, std::int32_t m, int side,
                         std::int32_t advantage)
{
    // lo and hi are copies here, so the shift leaves the parameter data unchanged.
    AdvantageShift(side, advantage, lo, hi);
    return CombatLoss(F, m, lo, hi);
}

}  // namespace

// With F 200, m 50 and a range of 100 to 200, k is 1.5 and the loss lies between 30 and 60. A
// first draw of 0.52 gives 45.6, which becomes 46 if the second draw is below 0.6 and 45
// otherwise. Both draws come before the zero test, so a call that returns 0 uses two as well.
std::int32_t CombatLoss(std::int32_t F, std::int32_t m, std::int32_t lo, std::int32_t hi)
{
    const double k = static_cast<double>(std::int64_t{std::max(m, -100)} + 100) * 0.01;
    const double a = lo * 0.001 * F * k;
    const double b = hi * 0.001 * F * k;
    const double x = a + NextRandom() * (b - a);
    const double n = std::trunc(x);
    const double r2 = NextRandom();
    // A range turned upside down by its data must never give back strength.
    if (!(x > 0.0)) return 0;
    return x - n > r2 ? WholePoints(n + 1.0) : WholePoints(n);
}

std::int32_t ClampAdvantage(std::int32_t advantage) { return std::clamp(advantage, -100, 100); }

void AdvantageShift(int side, std::int32_t advantage, std::int32_t& lo, std::int32_t& hi)
{
    const std::int32_t adv = ClampAdvantage(advantage);
    if (adv == 0) return;
    // For a range of 100 to 200 and advantage 25, w is 25: side 0 gets 100 to 175, side 1 gets 125
    // to 200. At 100 the range shrinks to a single value.
    const std::int64_t w = (static_cast<std::int64_t>(hi) - lo) * std::abs(adv) / 100;
    const bool lowerHigh = adv > 0 ? side == 0 : side == 1;
    if (lowerHigh)
        hi = static_cast<std::int32_t>(hi - w);
    else
        lo = static_cast<std::int32_t>(lo + w);
}

std::int32_t FireLossPoints(const ParameterData& p, std::int32_t F, std::int32_t m, int side, std::int32_t advantage)
{
    return ShiftedLoss(p.fireLossLow, p.fireLossHigh, F, m, side, advantage);
}

std::int32_t AttackerLossPoints(const ParameterData& p, std::int32_t F, std::int32_t m, int side,
                                std::int32_t advantage)
{
    return ShiftedLoss(p.attackerLossLow, p.attackerLossHigh, F, m, side, advantage);
}

std::int32_t DefenderLossPoints(const ParameterData& p, std::int32_t F, std::int32_t m, int side,
                                std::int32_t advantage)
{
    return ShiftedLoss(p.defenderLossLow, p.defenderLossHigh, F, m, side, advantage);
}

bool RubbleTest(const ParameterData& p, std::int32_t F, std::int32_t m)
{
    const double v = static_cast<double>(std::int64_t{std::max(m, -100)} + 100) * static_cast<double>(F) * 0.01;
    const double r = NextRandom();
    // With rubbleFireValue 300, F 100 and m 0, v is 100 and the chance is 100 / 400, or 0.25.
    const double total = p.rubbleFireValue + v;
    if (!(total > 0.0)) return false;
    return v / total > r;
}

void AddFireFatigue(Unit& unit, std::int32_t n)
{
    GameBase::AddFatigue(unit, n);
    unit.SetStatus(StatusInCombat | StatusActive);
}

void AddCombatFatigue(Unit& unit, std::int32_t n, bool doubled)
{
    GameBase::AddFatigue(unit, doubled ? 2 * n : n);
    unit.SetStatus(StatusMoved | StatusAssaulted | StatusActive);
}

int EffectiveMorale(const Unit& unit)
{
    int morale = unit.type ? unit.type->morale : 0;
    // Only the highest fatigue step reached counts: morale 5 at fatigue 210 and isolated gives 5 -
    // 2 - 1 = 2.
    if (unit.fatigue >= 300)
        morale -= 4;
    else if (unit.fatigue >= 200)
        morale -= 2;
    else if (unit.fatigue >= 100)
        morale -= 1;
    // Lacking both supply and fuel costs one point, not two.
    if (unit.HasStatus(StatusOutOfSupply | StatusLowFuel)) --morale;
    if (unit.HasStatus(DisruptedOrBroken)) --morale;
    if (unit.HasStatus(StatusIsolated)) --morale;
    return std::clamp(morale, 0, 6);
}

bool MoraleCheck(const Unit& unit) { return RollDie(6) <= EffectiveMorale(unit); }

bool DisruptOrBreak(Unit& unit)
{
    if (!unit.HasStatus(DisruptedOrBroken)) {
        unit.SetStatus(StatusDisrupted);
    } else if (unit.HasStatus(StatusDisrupted) && unit.fatigue == 300 &&
               !(unit.type && unit.type->mobility == MobilityNAV)) {
        unit.ClearStatus(StatusDisrupted | StatusBridgeOps | StatusHasBridge);
        unit.SetStatus(StatusBroken);
    } else {
        // Nothing has been changed on this path, so digging in and the attacking flag survive.
        return false;
    }
    unit.ClearStatus(StatusDiggingIn);
    unit.phaseFlags &= ~PhaseAttacking;
    return true;
}

void RallyStep(Unit& unit)
{
    if (unit.HasStatus(StatusDisrupted)) {
        unit.ClearStatus(StatusDisrupted);
    } else {
        // Broken is not tested here, so callers must pass a disrupted or broken unit; a fit one
        // would come out disrupted.
        unit.ClearStatus(StatusBroken);
        unit.SetStatus(StatusDisrupted);
    }
}
