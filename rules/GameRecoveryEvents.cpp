// At the start of its side's turn the battle lets units rest and refit:
// fatigue and losses of ground units, the recovery and grounding of air
// units, the return of eliminated headquarters and the transport of units on
// foot.

#include <algorithm>
#include <string>

#include "model/ParameterData.h"
#include "model/Random.h"
#include "model/SharedServices.h"
#include "rules/CombatFormulas.h"
#include "rules/GameTurnEvents.h"

namespace {

// Took losses or fought, active, digging in, bridge work, laying or clearing.
constexpr std::uint32_t StatusBusy = 0x2812030;
constexpr std::uint32_t HexMinesOrChemicals = HexAnyMines | HexChemicals;

// Scales the random loss recovery in LossRecovery. Rating 4 and any rating outside 1 to 6 fall
// through to the neutral factor 1.0.
double LossMoraleFactor(int rating)
{
    switch (rating) {
    case 1: return 0.25;
    case 2: return 0.5;
    case 3: return 0.75;
    case 5: return 1.5;
    case 6: return 2.0;
    default: return 1.0;
    }
}

// Guards the per-side parameter arrays: a unit may report a side other than 0 or 1, and that must
// not be used as an index.
bool IsRealSide(int side)
{
    return side == 0 || side == 1;
}

std::string CountLine(int n, const char* one, const char* many)
{
    return std::to_string(n) + (n == 1 ? one : many);
}

}  // namespace

// Runs both recoveries over the stacks of the side to move, and only then clears the combat and
// activity marks. That order matters, because the recoveries refuse busy units by those marks. A
// hex with mines or chemicals is skipped whole, so its units neither recover nor lose their marks
// here.
String GameTurnEvents::UnitRecovery(PairList& hexes)
{
    int recovered = 0, gained = 0, losses = 0;
    std::string lines;
    ForEachHexHeldBy(turnState.sideToMove, runHolders, [&](int x, int y) {
        if (TestHexFlag(x, y, HexMinesOrChemicals)) return;
        bool changed = false;
        for (Unit& unit : HexStackCell(x, y)) {
            if (FatigueRecovery(unit, recovered, gained)) changed = true;
            if (LossRecovery(unit, losses)) {
                lines += UnitLine(unit, x, y);
                changed = true;
            }
            // Losing a mark is a change in itself, so the hex is listed even when no unit
            // recovered anything.
            if (unit.HasStatus(StatusInCombat | StatusActive)) changed = true;
            unit.ClearStatus(StatusInCombat | StatusActive);
        }
        if (changed) hexes.AppendPairOnce(x, y);
    });
    std::string text;
    if (recovered > 0) text += CountLine(recovered, " unit recovered fatigue\n", " units recovered fatigue\n");
    if (gained > 0) text += CountLine(gained, " unit gained fatigue\n", " units gained fatigue\n");
    if (losses > 0) text += CountLine(losses, " unit recovered losses\n", " units recovered losses\n");
    return String(text + lines);
}

// Two separate cases: an idle tired unit loses fatigue, never below 0, and a busy unit gains some
// at night under the rule, up to 300. A draw that truncates to zero is neither counted nor
// reported as a change.
bool GameTurnEvents::FatigueRecovery(Unit& unit, int& recovered, int& gained)
{
    const bool busy = unit.HasStatus(StatusBusy);
    if (unit.fatigue != 0 && !busy) {
        const std::int32_t a = FatigueRecoveryAmount(unit);
        unit.fatigue = std::max<std::int32_t>(0, unit.fatigue - a);
        if (a > 0) ++recovered;
        return a > 0;
    }
    if (busy && IsFatigueNight() && RuleIsOn(RuleNightFatigue)) {
        const double k = parameters.fatigueRecovery;
        // With k = 10 and a draw of 0.5 the gain is 0.5 * 11 * 2 = 11. The 1 added to k leaves a
        // small chance of a gain even when the parameter is 0.
        const auto a = static_cast<std::int32_t>(NextRandom() * (k + 1) * 2);
        unit.fatigue = std::min<std::int32_t>(300, unit.fatigue + a);
        if (a > 0) ++gained;
        return a > 0;
    }
    return false;
}

// The multipliers compound before the draw. A parameter of 10 becomes 20 at night, then 60 at
// fatigue level 0 under the higher recovery rule, and a draw of 0.5 yields 0.5 * 61 * 2 = 61. At
// level 1 the same night gives 40 before the draw.
std::int32_t GameTurnEvents::FatigueRecoveryAmount(const Unit& unit) const
{
    std::int32_t k = parameters.fatigueRecovery;
    if (!IsDaytime()) k *= 2;
    if (RuleIsOn(RuleHigherFatigueRecovery)) {
        const int level = FatigueLevel(unit);
        if (level == 0)
            k *= 3;
        else if (level == 1)
            k *= 2;
    }
    return static_cast<std::int32_t>(NextRandom() * (static_cast<double>(k) + 1) * 2);
}

bool GameTurnEvents::LossRecovery(Unit& unit, int& count)
{
    const std::int32_t full = unit.UnitFullStrength();
    const int side = unit.UnitSide();
    // The side is checked here because it indexes unitRecovery below, and the type because its
    // morale is read there.
    if (unit.strength >= full || unit.HasStatus(StatusBusy | StatusBroken) || !unit.type ||
        unit.type->unitClass == ClassSUP || !IsRealSide(side))
        return false;
    const double m = static_cast<double>(full) - unit.strength;
    // The draw grows with the missing strength and is held in hundredths. Full 100, strength 60,
    // rate 5, morale 4 and a draw of 0.5 give 0.5 * 41 * 5 * 1 * 2 = 205, which goes to
    // RandomRound with 100.
    const auto x = static_cast<std::int32_t>(NextRandom() * (m + 1) * parameters.unitRecovery[side] *
                                             LossMoraleFactor(unit.type->morale) * 2);
    const std::int32_t g = RandomRound(x, 100);
    if (g <= 0) return false;
    // Adding in 64 bits keeps a large gain from overflowing before the cap at full strength
    // applies.
    unit.strength = static_cast<std::int32_t>(std::min<std::int64_t>(full, std::int64_t(unit.strength) + g));
    ++count;
    return true;
}

// The night runs across midnight, so either end of the day is enough. With duskHour 20,
// nightTurnHours 2, dayTurnHours 1, dawnHour 5 and dawn and dusk turns in use, hours from 23 on
// and hours before 6 count.
bool GameTurnEvents::IsFatigueNight() const
{
    const ParameterData& p = parameters;
    const std::int64_t hour = turnState.date.hour;
    return hour >= std::int64_t{p.duskHour} + p.nightTurnHours + (p.hasDawnDusk ? p.dayTurnHours : 0) ||
           hour < std::int64_t{p.dawnHour} + p.dayTurnHours;
}

// A unit still marked active only loses that mark in this pass; its fatigue and other states wait
// for a later one.
void GameTurnEvents::AirUnitRecovery()
{
    const int side = turnState.sideToMove;
    for (Unit& unit : airUnits) {
        if (unit.UnitSide() != side) continue;
        if (unit.HasStatus(StatusActive)) {
            unit.ClearStatus(StatusActive);
            continue;
        }
        if (unit.fatigue != 0) {
            std::int32_t k = parameters.fatigueRecovery;
            if (!IsDaytime()) k *= 2;
            const auto a = static_cast<std::int32_t>(NextRandom() * (static_cast<double>(k) + 1) * 2);
            unit.fatigue = std::max<std::int32_t>(0, unit.fatigue - a);
        }
        // The states form a ladder with at most one rung per pass: broken becomes disrupted,
        // disrupted is cleared, and only a unit in neither state can have its flown mark lifted.
        // Each morale step needs a roll no higher than the effective morale.
        if (unit.HasStatus(StatusBroken)) {
            if (RollDie(6) <= EffectiveMorale(unit)) {
                unit.ClearStatus(StatusBroken);
                unit.SetStatus(StatusDisrupted);
            }
        } else if (unit.HasStatus(StatusDisrupted)) {
            if (RollDie(6) <= EffectiveMorale(unit)) unit.ClearStatus(StatusDisrupted);
        } else if (unit.HasStatus(StatusFlown)) {
            // Availability is a percentage: 30 lifts the mark when the draw is below 0.30.
            if (IsRealSide(side) && parameters.airAvailability[side] > NextRandom() * 100) unit.ClearStatus(StatusFlown);
            // This applies whether or not the flown mark was lifted, and ActiveAirUnitCount then
            // leaves the unit out.
            if (unit.type && unit.type->HasFlag(OobFlagSingleUse)) unit.SetStatus(StatusFixed);
        }
    }
}

// Earlier groundings are lifted before the new limit is applied, so they do not pile up from one
// call to the next. The ready units are counted once, and the loop then grounds one for each unit
// above the limit.
void GameTurnEvents::LowVisibilityAirLimit()
{
    if (!RuleIsOn(RuleLowVisibilityAirEffects)) return;
    ClearLowVisibilityGrounding();
    const int limit = AirSortieLimit();
    for (int ready = ReadyAirUnitCount(); ready > limit; --ready) GroundOneAirUnit();
}

int GameTurnEvents::AirSortieLimit() const
{
    // Multiplying before dividing keeps the fraction until the end, where it is dropped: 50
    // percent of 7 units is 350 / 100 = 3.
    return static_cast<int>(std::int64_t(parameters.AirLimitByVisibility(visibility)) * ActiveAirUnitCount() / 100);
}

// Units that have flown still count, so the sortie limit is a share of the side's usable force and
// not of what is ready now.
int GameTurnEvents::ActiveAirUnitCount() const
{
    int n = 0;
    for (const Unit& unit : airUnits)
        if (unit.UnitSide() == turnState.sideToMove && !unit.HasStatus(StatusFixed) && unit.strength > 0) ++n;
    return n;
}

int GameTurnEvents::ReadyAirUnitCount() const
{
    int n = 0;
    for (const Unit& unit : airUnits)
        if (unit.UnitSide() == turnState.sideToMove && IsAirUnitReady(unit)) ++n;
    return n;
}

// Clears the mark on the air units of both sides, not just the side to move.
void GameTurnEvents::ClearLowVisibilityGrounding()
{
    for (Unit& unit : airUnits) unit.ClearStatus(StatusOutOfSupply);
}

void GameTurnEvents::GroundOneAirUnit()
{
    RandomPicker picker;
    Unit* chosen = nullptr;
    // The picker is asked last, so only ready units of the side to move enter the draw. A later
    // unit it takes replaces the earlier choice.
    for (Unit& unit : airUnits)
        if (unit.UnitSide() == turnState.sideToMove && IsAirUnitReady(unit) && picker.Take()) chosen = &unit;
    if (chosen) chosen->SetStatus(StatusOutOfSupply);
}

String GameTurnEvents::AirLossRecovery(IntList& airList)
{
    const int side = turnState.sideToMove;
    int count = 0, position = 0;
    for (Unit& unit : airUnits) {
        // Positions start at 1 and count skipped units too, so a listed number is the unit's place
        // in the whole air list.
        ++position;
        const std::int32_t full = unit.UnitFullStrength();
        if (unit.UnitSide() != side || !IsRealSide(side) || unit.strength >= full || unit.HasStatus(StatusBroken))
            continue;
        const std::int32_t rate = parameters.unitRecovery[side];
        std::int32_t g = 0;
        // The rate is used twice, first as the percentage chance of any gain and then as the share
        // of the missing strength. Rate 20 with 20 points missing passes 400 to RandomRound with
        // 100.
        if (rate > NextRandom() * 100)
            g = RandomRound(static_cast<std::int32_t>(std::int64_t(rate) * (full - unit.strength)), 100);
        unit.strength += g;
        if (g > 0) {
            airList.ListAppend(position);
            ++count;
        }
    }
    if (count == 0) return String();
    return String(CountLine(count, " air unit recovered losses\n", " air units recovered losses\n"));
}

// Gives each eliminated headquarters of the side to move a morale roll and asks RestoreUnit for a
// place. The die comes last in the test, so other units use up no random numbers. A unit with no
// place to return to stays in the eliminated list.
String GameTurnEvents::RestoreUnits(PairList& hexes, IntList& restored)
{
    std::string text;
    int position = 0;
    UnitNode* next = nullptr;
    for (UnitNode* node = eliminatedUnits.Head(); node; node = next) {
        // The successor is read first because the node may be removed below.
        next = node->next;
        ++position;
        Unit& unit = node->value;
        if (!unit.type || !unit.type->IsHqClass() || unit.UnitSide() != turnState.sideToMove ||
            RollDie(12) > unit.type->morale)
            continue;
        const String line = RestoreUnit(unit, hexes);
        if (line.Empty()) continue;
        // Positions are meant to be applied in order, each after the removals before it: if the
        // third and fourth units both return, the list receives 3 and 3.
        restored.ListAppend(position);
        --position;  // later units move up one place
        eliminatedUnits.Remove(node);
        text += line.Std();
    }
    return String(text);
}

// Puts the unit in a randomly picked occupied hex that holds a unit of its parent organisation and
// whose terrain its mobility can enter. An empty result means no such hex was found and the unit
// is unchanged.
String GameTurnEvents::RestoreUnit(Unit& unit, PairList& hexes)
{
    const OobOrganization* parent = unit.type ? unit.type->parent : nullptr;
    const int mobility = unit.type ? unit.type->mobility : -1;
    // Without a parent organisation there is no formation to rejoin.
    if (!parent || mobility < 0 || mobility >= ParameterData::Mobilities) return String();
    RandomPicker picker;
    Pair chosen{-1, -1};
    ForEachOccupiedHex([&](int x, int y) {
        const int terrain = HexTerrain(x, y);
        // Terrain indexes the move cost table below, so values outside the table are dropped
        // first.
        if (terrain < 0 || terrain >= ParameterData::TerrainTypes) return;
        if (HexHasUnitOf(x, y, parent) && parameters.moveCost[terrain][mobility] != 0 && picker.Take())
            chosen = Pair{x, y};
    });
    if (chosen.x < 0) return String();

    // The unit's state is settled completely before it joins the stack, since RestoreUnits takes
    // the eliminated entry away afterwards.
    unit.ClearStatus(StatusOutOfSupply | StatusTravelMode | StatusRailMode | StatusBroken | StatusEliminatedSent);
    unit.SetStatus(StatusDisrupted);
    if (SupplyLevel(chosen.x, chosen.y) == 0)
        unit.SetStatus(StatusIsolated);
    else
        unit.ClearStatus(StatusIsolated);
    // The unit comes back at roughly 40 to 60 percent: a full strength of 500 and a draw of 0.5
    // give 250.
    unit.strength = static_cast<std::int32_t>((NextRandom() * 0.2 + 0.4) * unit.UnitFullStrength());
    unit.usedMovement = 0;
    PrependUnitCopy(HexStackCell(chosen.x, chosen.y), unit);
    hexes.AppendPairOnce(chosen.x, chosen.y);
    return String("Restore " + CombinedUnitName(unit).Std() + Location(chosen.x, chosen.y) + "\n");
}

String GameTurnEvents::TransportRecovery(PairList& hexes)
{
    int count = 0;
    ForEachHexHeldBy(turnState.sideToMove, runHolders, [&](int x, int y) {
        bool changed = false;
        for (Unit& unit : HexStackCell(x, y))
            if (unit.HasStatus(StatusOnFoot) && RegainTransport(unit, x, y, count)) changed = true;
        if (changed) hexes.AppendPairOnce(x, y);
    });
    if (count == 0) return String();
    return String(CountLine(count, " unit regained transportation\n", " units regained transportation\n"));
}

// Transport returns only when a headquarters directly under the unit's commanding organisation
// stands in the same hex. Without a commanding organisation there is nothing to match, and the
// unit stays on foot.
bool GameTurnEvents::RegainTransport(Unit& unit, int x, int y, int& count)
{
    const OobOrganization* commander = CommandingOrganization(unit, true);
    if (!commander) return false;
    for (const Unit& hq : HexStackCell(x, y))
        if (hq.type && hq.type->IsHqClass() && hq.type->parent == commander) {
            unit.ClearStatus(StatusOnFoot);
            ++count;
            return true;
        }
    return false;
}
