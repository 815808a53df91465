/*
 * Carries a fire order from the selected stack positions to its effect on the target hex and
 * returns the report text. FireAtHex picks the targets; for each, ResolveFire lets FireReport sum
 * loss, effect and fatigue over the firers and hands the sums to FireResult, which applies them
 * and may remove or retreat the target. Chemical fire skips the firer sum but shares the loss,
 * effect and result steps. Random numbers are drawn as the statements run, so reordering, adding
 * or skipping a draw changes every later result. Firers are charged only after the resolution.
 */
#include "rules/GameFire.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "model/Oob.h"
#include "model/OobFile.h"
#include "model/Random.h"
#include "model/SharedServices.h"
#include "model/Sides.h"
#include "rules/CombatFormulas.h"

namespace {

constexpr const char* kEmptyHexText = "      Fire on empty or unspotted hex";
constexpr const char* kNoEffectText = "      Fire had no effect\n";

// A unit without a type reads as one shared placeholder, so the callers need no null check. The
// static object lives until the program ends, which keeps the returned reference valid.
const OobUnit& TypeOrNone(const Unit& unit)
{
    static const OobUnit none(-1, -1, nullptr);
    return unit.type ? *unit.type : none;
}

bool IsHq(const Unit& unit) { return TypeOrNone(unit).unitClass == ClassHQ; }
bool HasIndirectFlag(const Unit& unit) { return TypeOrNone(unit).HasFlag(OobFlagIndirectFire); }
bool CountedInMen(const Unit& unit) { return TypeOrNone(unit).TargetCategory() == TargetMen; }
bool IsRealSide(int side) { return side == 0 || side == 1; }

// The second operand is 64 bits wide, so the sum is formed without overflow before it is clamped:
// 2147483647 + 1 stays 2147483647.
std::int32_t SaturatedAdd(std::int32_t a, std::int64_t b)
{
    return ClampToInt32(a + b);
}

String Number(std::int64_t n) { return String(std::to_string(n)); }

}  // namespace

GameFire::GameFire() = default;
GameFire::~GameFire() = default;

Unit* GameFire::UnitAtPosition(int x, int y, int position)
{
    // Counting starts at 1, so zero and negative positions can match nothing. The map test must
    // come before the stack is looked up.
    if (position <= 0 || !map.IsOnMap(x, y)) return nullptr;
    int p = 1;
    for (Unit& unit : HexStackCell(x, y)) {
        if (p == position) return &unit;
        ++p;
    }
    return nullptr;
}

// Compares addresses, not contents: the pointer must be to the unit held in this stack, and a copy
// of it gives -1.
int GameFire::PositionInStack(int x, int y, const Unit* unit) const
{
    int p = 1;
    for (const Unit& u : HexStackCell(x, y)) {
        if (&u == unit) return p;
        ++p;
    }
    return -1;
}

String GameFire::FireAtHex(int fx, int fy, int tx, int ty, const int* positions, int count, int targetPosition,
                           int mode)
{
    // Orders from other machines arrive unchecked: hexes off the map fire nothing.
    if (!map.IsOnMap(fx, fy) || !map.IsOnMap(tx, ty) || (count > 0 && !positions)) return String(kEmptyHexText);
    // These modes act on the hex itself, so they branch off before the target lookup and work on
    // an empty hex. The firers are charged even when SpecialFire finds no unit able to do it.
    if (mode == FireChemicals || mode == FireArtilleryMines) {
        String text = SpecialFire(fx, fy, tx, ty, positions, count, mode);
        SpendFire(fx, fy, positions, count);
        return text;
    }
    Unit* target = UnitAtPosition(tx, ty, targetPosition);
    if (!target) {
        // Firing at an empty position still costs the firers their shot.
        SpendFire(fx, fy, positions, count);
        return String(kEmptyHexText);
    }
    String text;
    // The chosen target alone decides whether the whole stack is resolved, though each unit in it
    // then gets a resolution of its own.
    if (UseAlternativeResolution(fx, fy, tx, ty, positions, count, *target)) {
        // The stack as it stands before the fire: each resolution removes at
        // most its own target, so the others stay valid.
        std::vector<Unit*> units;
        for (Unit& unit : HexStackCell(tx, ty)) units.push_back(&unit);
        // The index counts from 0 and positions from 1, so targetPosition 3 marks units[2] as the
        // chosen one.
        for (std::size_t i = 0; i < units.size(); ++i)
            text.AppendString(ResolveFire(fx, fy, tx, ty, positions, count, units[i],
                                          targetPosition == static_cast<int>(i) + 1));
    } else {
        text = ResolveFire(fx, fy, tx, ty, positions, count, target, true);
    }
    // Charging comes last, so the firers' movement and status flags are still those from before
    // the shot while their fire is worked out.
    SpendFire(fx, fy, positions, count);
    return text;
}

bool GameFire::UseAlternativeResolution(int fx, int fy, int tx, int ty, const int* positions, int count,
                                        const Unit& target) const
{
    // A hard target only rules out the direct-fire variant; the indirect rule below can still
    // spread the fire over the stack.
    if (RuleIsOn(RuleAlternativeDirectFire) && AnySelectedNotArtillery(positions, count, fx, fy) &&
        !IsHardTarget(target, tx, ty))
        return true;
    if (RuleIsOn(RuleAlternativeIndirectFire)) return AnySelectedArtillery(positions, count, fx, fy);
    return false;
}

// Decides who takes part against one unit of the target stack. Everyone but an HQ fires at the
// chosen unit; the others are hit only by firers whose own alternative rule is on. With just the
// direct rule on, a mixed selection fires whole at the chosen unit, while its artillery leaves the
// rest of the stack alone.
bool GameFire::FiresAtTarget(const Unit& firer, bool chosen) const
{
    if (IsHq(firer)) return false;
    if (chosen) return true;
    const bool artillery = IsArtilleryUnit(firer);
    if (artillery && RuleIsOn(RuleAlternativeIndirectFire)) return true;
    return !artillery && RuleIsOn(RuleAlternativeDirectFire);
}

String GameFire::ResolveFire(int fx, int fy, int tx, int ty, const int* positions, int count, Unit* target,
                             bool chosen)
{
    if (!target) return String(kEmptyHexText);
    String text("Target unit: ");
    text.AppendString(DualViewUnitName(*target, tx, ty));
    text.AppendText("\n");
    std::int32_t loss = 0;
    bool effect = false;
    std::int32_t fatigue = 0;
    // FireReport fills the three sums by reference and takes the target as const, so no loss
    // reaches the target until every firer has been counted.
    text.AppendString(FireReport(loss, effect, fatigue, fx, fy, tx, ty, positions, count, *target, chosen));
    text.AppendString(FireResult(loss, effect, fatigue, *target, tx, ty));
    return text;
}

// The first half is what the side opposing the target sees, the second what the target's own side
// sees. At distance 4, with fog for the target's side only and the firing hex unspotted, the text
// is "<4|?>".
String GameFire::RangeField(int d, int fx, int fy, const Unit& target) const
{
    const int s0 = SideOfNation(TypeOrNone(target).nation);
    const int s1 = OtherSide(s0);
    auto rangeText = [&](int side) {
        return SideHasFog(side) && HexSpotState(fx, fy) != 1 ? String("?") : Number(d);
    };
    String text("<");
    text.AppendString(rangeText(s1));
    text.AppendText("|");
    text.AppendString(rangeText(s0));
    text.AppendText(">");
    return text;
}

String GameFire::FireReport(std::int32_t& loss, bool& effect, std::int32_t& fatigue, int fx, int fy, int tx,
                            int ty, const int* positions, int count, const Unit& target, bool chosen)
{
    const int targetSide = target.UnitSide();
    // Worked out once before the loop, so rubble made by an earlier firer of this order does not
    // alter it for the later ones.
    const std::int32_t mt = HexCombatModifier(tx, ty, target);
    const int d = HexDistance(fx, fy, tx, ty);
    loss = 0;
    effect = false;
    fatigue = 0;
    String text("!      Range = ");
    text.AppendString(RangeField(d, fx, fy, target));
    text.AppendText(" Modifier = ");
    text.AppendString(Number(mt));
    text.AppendText("%\n!      Fire = ");
    const bool hardTarget = IsHardTarget(target, tx, ty);
    for (int i = 0; i < count; ++i) {
        const Unit* firer = SelectedUnit(fx, fy, positions[i]);
        if (!firer || !FiresAtTarget(*firer, chosen)) continue;
        const std::int32_t F = FireValue(*firer, fx, fy, target, tx, ty, d, chosen);
        const std::int32_t m = FirerModifier(*firer, fx, fy, target, tx, ty);
        const bool indirect = HasIndirectFlag(*firer);
        // RubbleTest is reached only for indirect fire into a built-up hex; keep it last in the
        // condition so that it is not called for other shots.
        if (indirect && map.IsBuiltUpHex(tx, ty) && RubbleTest(parameters, F, m)) SetHexFlags(tx, ty, HexRubble);
        text.AppendString(FirerFireText(F, m, *firer, fx, fy, target, tx, ty));
        const std::int32_t L = FireLoss(F, SaturatedAdd(m, mt), targetSide);
        fatigue = SaturatedAdd(fatigue, FatigueFromLosses(target, L));
        // Fatigue above uses the full loss, but a target not counted in men loses about a tenth of
        // it: L = 27 gives 2, or 3 with chance 0.7.
        loss = SaturatedAdd(loss, CountedInMen(target) ? L : RandomRound(L, 10));
        // Indirect fire on a hard target counts double for the effect test only; loss and fatigue
        // keep the single value.
        const std::int32_t effectLoss = hardTarget && indirect ? SaturatedAdd(L, L) : L;
        // Every firer makes its effect test, whether or not an effect already happened.
        if (EffectTest(target, effectLoss) && !MoraleCheck(target)) effect = true;
        // Each such shot uses up one point of the target side's counter, down to zero. This
        // happens after the firer's text is built, so the shot that takes the last point still
        // shows "GM eff".
        if (TypeOrNone(*firer).unitClass == ClassGM && TypeOrNone(target).IsHardMobility() &&
            IsRealSide(targetSide) && guidedMissileExperience[targetSide] > 0)
            --guidedMissileExperience[targetSide];
    }
    text.AppendText("\n");
    return text;
}

String GameFire::FirerFireText(std::int32_t F, std::int32_t m, const Unit& firer, int fx, int fy,
                               const Unit& target, int tx, int ty) const
{
    String text(" ");
    text.AppendString(Number(F));
    // Without fire value there is nothing to explain, so the bare 0 stands with no bracketed
    // views.
    if (F == 0) return text;
    const OobUnit& type = TypeOrNone(firer);
    const OobUnit& targetType = TypeOrNone(target);
    const int targetSide = target.UnitSide();
    const bool indirect = type.HasFlag(OobFlagIndirectFire);
    std::vector<std::string> items;
    if (m != 0) items.push_back("mod " + std::to_string(m) + "%");
    if (type.IsInfantryType()) {
        const std::int32_t full = firer.UnitFullStrength();
        // The product is taken in 64 bits, and a full strength of zero gives 0% instead of a
        // division by zero. A curve value of 45 out of 60 shows 75%.
        const std::int64_t value = full > 0 ? std::int64_t(InfantryStrengthCurve(firer)) * 100 / full : 0;
        items.push_back("inf " + std::to_string(value) + "%");
    }
    if (!indirect && IsHardTarget(target, tx, ty)) {
        // The floor of 1 keeps the division below defined. A hard attack of 12 against a defence
        // of 8 shows 150%.
        const std::int32_t defence = std::max<std::int32_t>(DefenceValue(target, tx, ty), 1);
        items.push_back("arm " + std::to_string(std::int64_t(type.hardAttack) * 100 / defence) + "%");
    }
    if (type.unitClass == ClassGM && targetType.IsHardMobility() && IsRealSide(targetSide) &&
        guidedMissileExperience[targetSide] != 0)
        items.push_back("GM eff");
    // Shown only when exactly one of the two has thermal sight and the range is at least the
    // visibility; if both have it, neither gains and nothing is listed.
    if (!indirect && !IsFlyingHelicopter(target) && (fx != tx || fy != ty) &&
        HexDistance(fx, fy, tx, ty) >= VisibilityRange() &&
        type.HasFlag(OobFlagThermalSight) != targetType.HasFlag(OobFlagThermalSight))
        items.push_back("TIS");
    if (items.empty()) return text;
    std::string detail = " (";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) detail += ", ";
        detail += items[i];
    }
    detail += ")";
    const int s0 = SideOfNation(targetType.nation);
    const int s1 = OtherSide(s0);
    text.AppendText("<");
    // A side under fog gets an empty half, so with fog on both sides the text ends in "<|>".
    if (!SideHasFog(s1)) text.AppendText(detail.c_str());
    text.AppendText("|");
    if (!SideHasFog(s0)) text.AppendText(detail.c_str());
    text.AppendText(">");
    return text;
}

// Averaging two separate draws narrows the spread of losses. The half is dropped: 7 and 10 give 8.
std::int32_t GameFire::FireLoss(std::int32_t F, std::int32_t m, int targetSide) const
{
    const std::int32_t first = FireLossPoints(parameters, F, m, targetSide, sideAdvantage);
    if (!RuleIsOn(RuleOptionalFireResults)) return first;
    const std::int32_t second = FireLossPoints(parameters, F, m, targetSide, sideAdvantage);
    return static_cast<std::int32_t>((std::int64_t(first) + second) / 2);
}

// The chance of an effect is loss / (loss + K), so a larger K makes the target steadier. A loss of
// 10 gives 10/15 with K = 5 but only 10/25 with K = 15. A loss of 0 gives 0, yet still uses its
// draw.
bool GameFire::EffectTest(const Unit& target, std::int32_t loss)
{
    double K = 15.0;
    const int level = TypeOrNone(target).level;
    if (level == LevelC) {
        const std::size_t attached = target.attached.Count();
        K = attached == 0 ? 5.0 : attached == 1 ? 10.0 : 15.0;
    } else if (level == LevelP) {
        K = 5.0;
    }
    const double r = NextRandom();
    const double L = loss;
    return L / (L + K) > r;
}

std::int32_t GameFire::RandomRound(std::int32_t a, std::int32_t b)
{
    const double r = NextRandom();
    // The draw comes before this return, so every call uses exactly one random number whatever its
    // arguments.
    if (b <= 0) return a;
    const std::int32_t q = a / b;
    return (a % b) > r * b ? q + 1 : q;
}

// A remnant of fewer than about ten men may be wiped out along with the loss. Strength 50 with
// loss 46 leaves 4, which goes when the draw is 0.4 or more.
bool GameFire::LosesWholeStrength(const Unit& target, std::int32_t loss)
{
    if (!CountedInMen(target)) return false;
    const double r = NextRandom();
    return static_cast<double>(target.strength) - loss <= r * 10.0;
}

String GameFire::FireResult(std::int32_t loss, bool effect, std::int32_t fatigue, Unit& target, int tx, int ty)
{
    String text = ResultLines(loss, effect, fatigue, target);
    // ResultLines has already taken the loss off, so this reads the remaining strength. Each
    // branch may take the target out of the hex, which is why its report lines are written first.
    if (target.strength > 0) {
        text.AppendString(RetreatAfterFire(target, tx, ty));
    } else {
        EliminateUnit(tx, ty, &target);
        if (turnState.phase == OffensiveFirePhase) SetHexFlags(tx, ty, HexFireMarked);
    }
    return text;
}

String GameFire::ResultLines(std::int32_t loss, bool effect, std::int32_t fatigue, Unit& target)
{
    // DisruptOrBreak changes the unit, so this must run at most once per result. The status is
    // read afterwards to pick the line, and false means that nothing changed.
    auto effectLine = [&](String& text) {
        if (!effect || !DisruptOrBreak(target)) return false;
        text.AppendText(target.HasStatus(StatusDisrupted) ? "      *** Target unit disrupted ***\n"
                                                          : "      *** Target unit broken ***\n");
        return true;
    };
    String text;
    // Losses beyond the remaining strength are cut, so the report never claims more than the unit
    // had: 12 against strength 8 becomes 8.
    std::int32_t L = std::min(loss, target.strength);
    if (L > 0) {
        if (LosesWholeStrength(target, L)) L = target.strength;
        text.AppendText("      Loss of ");
        text.AppendString(Number(L));
        text.AppendText(" ");
        text.AppendText(StrengthNounLower(TypeOrNone(target).TargetCategory(), L));
        text.AppendText(" to target unit\n");
        AddFireFatigue(target, fatigue);
        // An eliminated unit skips the effect line, because there is nothing left to disrupt.
        if (ApplyLosses(target, L))
            text.AppendText("      *** Target unit eliminated ***\n");
        else
            effectLine(text);
    } else if (fatigue > 0) {
        // Must be read before fatigue is added. A unit already at 300 is reported as unaffected
        // unless the effect line applies.
        const bool wasTired = target.fatigue == 300;
        AddFireFatigue(target, fatigue);
        if (!effectLine(text))
            text.AppendText(wasTired ? kNoEffectText : "      Fire increased fatigue of target unit\n");
    } else if (!effectLine(text)) {
        text.AppendText(kNoEffectText);
    }
    return text;
}

// A retreat needs a broken unit that fails its morale check, stands in an enemy zone of control
// and has somewhere to go. The order matters: the check is made for broken units only, and the
// search comes after it.
String GameFire::RetreatAfterFire(Unit& target, int tx, int ty)
{
    if (!target.HasStatus(StatusBroken)) return String();
    if (MoraleCheck(target)) return String();
    if (!InEnemyZoc(tx, ty, target.UnitSide())) return String();
    Pair to;
    if (!FindRetreatHex(target, tx, ty, to)) return String();
    // The move takes stack positions, so the unit's place is looked up just before it.
    int position = PositionInStack(tx, ty, &target);
    if (position < 1) return String();
    MoveUnitsBetweenHexes(tx, ty, to.x, to.y, &position, 1);
    UpdateHexSpotting(to.x, to.y);
    if (turnState.phase == OffensiveFirePhase) SetHexFlags(tx, ty, HexFireMarked);
    return String("      *** Target unit retreated ***\n");
}

bool GameFire::FindRetreatHex(const Unit& unit, int x, int y, Pair& hex)
{
    if (TypeOrNone(unit).speed == 0) return false;
    if (CanUseFortifications(unit) && TestHexFlag(x, y, HexPillbox | HexBunker)) return false;
    // Hexes with a strictly lower terrain value are tried first; equal ones are considered only if
    // that search finds none.
    return RetreatSearch(unit, x, y, true, hex) || RetreatSearch(unit, x, y, false, hex);
}

// Offers each neighbour that passes all the filters to the picker. The output hex is written only
// on success, so the caller must test the result before using it.
bool GameFire::RetreatSearch(const Unit& unit, int x, int y, bool strict, Pair& hex)
{
    auto terrainCombat = [&](int hx, int hy) {
        const int t = HexTerrain(hx, hy);
        // Terrain codes outside the table count as 0, which also prevents a read past its end.
        return t >= 0 && t < ParameterData::TerrainTypes ? parameters.terrainCombat[t] : 0;
    };
    const int side = unit.UnitSide();
    const int enemy = OtherSide(side);
    const std::int32_t t0 = terrainCombat(x, y);
    RandomPicker picker;
    bool found = false;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
        Pair n;
        if (!map.NeighborHex(d, x, y, n)) continue;
        if (InEnemyZoc(n.x, n.y, side)) continue;
        const int holder = HexHolder(n.x, n.y);
        if (holder != -1 && holder == enemy) continue;
        if (TestHexFlag(n.x, n.y, HexAnyMines)) continue;
        // A move cost of 0 marks a step the unit cannot make, not a free one.
        if (MoveCost(unit, x, y, n.x, n.y, 1, StackingValue(unit)) == 0) continue;
        const std::int32_t tn = terrainCombat(n.x, n.y);
        // From a hex valued -20, the strict pass takes -30 but not -20; the loose pass takes both,
        // and neither takes -10.
        if (!(tn < t0 || (tn == t0 && !strict))) continue;
        if (picker.Take()) {
            hex = n;
            found = true;
        }
    }
    return found;
}

String GameFire::SpecialFire(int fx, int fy, int tx, int ty, const int* positions, int count, int mode)
{
    const std::uint32_t flag = mode == FireChemicals ? OobFlagChemical : OobFlagIndirectFire;
    const Unit* firer = nullptr;
    // The first capable unit is enough: one order uses one point of the limit, however many units
    // are selected.
    for (int i = 0; i < count && !firer; ++i) {
        const Unit* unit = SelectedUnit(fx, fy, positions[i]);
        if (unit && TypeOrNone(*unit).HasFlag(flag)) firer = unit;
    }
    String text;
    const int holder = HexHolder(fx, fy);
    if (firer && mode == FireChemicals) {
        text.AppendText("*** Chemicals fired into target hex ***\n");
        SetHexFlags(tx, ty, HexChemicals);
        if (IsRealSide(holder)) {
            --chemicalLimit[holder];
            // A side holding its chemicals back may use them once the enemy has.
            std::int32_t& other = chemicalLimit[OtherSide(holder)];
            // A held-back allowance is stored as a negative number, so -3 becomes 3 here.
            if (other < 0) other = -other;
        }
        UpdateHexSpotting(tx, ty);
        UnitNode* node = HexStackCell(tx, ty).Head();
        while (node) {
            // The next node is fetched before the attack, which may eliminate or move the unit and
            // take its node out of this stack.
            UnitNode* next = node->next;
            text.AppendString(ChemicalAttackOnUnit(node->value, tx, ty));
            node = next;
        }
    } else if (firer && mode == FireArtilleryMines) {
        // A field already marked with one of the other two mine flags keeps it and does not get
        // HexMines1 as well.
        if (!TestHexFlag(tx, ty, HexMines2 | HexMines3)) SetHexFlags(tx, ty, HexMines1);
        ClearHexFlags(tx, ty, HexObstacles | HexPenetrated);
        if (IsRealSide(holder)) --artilleryMineLimit[holder];
        UpdateHexSpotting(tx, ty);
        // The penetrated flag was cleared above and returns only if something other than flying
        // helicopters is in the hex, so this must follow the clearing.
        if (!HexStackCell(tx, ty).Empty() && !AllFlyingHelicopters(tx, ty)) SetHexFlags(tx, ty, HexPenetrated);
        text.AppendText("*** Mines fired into target hex ***\n");
    }
    // Still empty only when no selected unit could carry out the mode.
    if (text.Empty()) text.AssignText(kNoEffectText);
    return text;
}

String GameFire::ChemicalAttackOnUnit(Unit& unit, int x, int y)
{
    String text = DualViewUnitName(unit, x, y);
    text.AppendText("\n");
    const int morale = TypeOrNone(unit).morale;
    // Morale 1 or 2 suffers threefold, 3 or 4 double, and any other value single.
    const int k = (morale == 1 || morale == 2) ? 3 : (morale == 3 || morale == 4) ? 2 : 1;
    // Morale 3 with 200 men gives 2 * 200 * 2 = 800, then 80 after the division for men; 5 non-men
    // at the same morale give 20.
    std::int64_t v = std::int64_t(k) * unit.strength * 2;
    const bool men = CountedInMen(unit);
    if (men) v /= 10;
    // Even a tiny unit is attacked with a value of at least 1.
    if (v == 0) v = 1;
    v = std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::int32_t>::max());
    const std::int32_t L = FireLoss(static_cast<std::int32_t>(v), 0, unit.UnitSide());
    const std::int32_t fatigue = FatigueFromLosses(unit, L);
    const std::int32_t points = men ? L : RandomRound(L, 10);
    const bool effect = EffectTest(unit, L) && !MoraleCheck(unit);
    text.AppendString(FireResult(points, effect, fatigue, unit, x, y));
    return text;
}

void GameFire::SpendFire(int fx, int fy, const int* positions, int count)
{
    if (!map.IsOnMap(fx, fy)) return;
    for (int i = 0; i < count; ++i) {
        Unit* unit = SelectedUnit(fx, fy, positions[i]);
        if (!unit || IsHq(*unit)) continue;
        // Movement is charged only outside phased play; the flags below are set in both.
        if (!IsPhased()) unit->AddUsedMovement(FireCost(*unit));
        unit->phaseFlags &= ~PhaseAttacking;
        unit->SetStatus(StatusAmmoSpent | StatusActive | StatusFired);
        if (RuleIsOn(RuleCounterbatteryFire) && IsArtilleryUnit(*unit)) unit->SetStatus(StatusCounterBattery);
        // Tested after the charge: with an allowance of 12, 8 used and a fire cost of 5, only 4
        // remain, so the reservation is dropped.
        if (unit->HasStatus(StatusSaveMoveCosts) &&
            std::int64_t(MovementAllowance(*unit)) - unit->usedMovement < FireCost(*unit))
            unit->ClearStatus(StatusSaveMoveCosts);
    }
    // Only fire from a hex held by the side to move is recorded, and repeated fire from the same
    // hex adds up.
    if (HexHolder(fx, fy) == turnState.sideToMove)
        firedStrength.At(fx, fy) = SaturatedAdd(firedStrength.At(fx, fy), SelectedStackingValue(fx, fy, positions, count));
}

void GameFire::SetFireDisplay(Direction firerPosition, int fx, int fy, Direction targetPosition, int tx, int ty)
{
    // The source is cleared first, so that both early returns below leave the shot hidden while
    // the target stays set.
    fireDisplayFiringX = -1;
    fireDisplayFiringY = -1;
    fireDisplayTargetX = tx;
    fireDisplayTargetY = ty;
    fireDisplayTargetPosition = targetPosition;
    // A firing hex off the map (no firer) shows no shot.
    if (!map.IsOnMap(fx, fy)) return;
    if (SideHasFog(HexHolder(fx, fy)) && HexSpotState(fx, fy) != 1) return;
    fireDisplayFiringX = fx;
    fireDisplayFiringY = fy;
    fireDisplayFirerPosition = firerPosition;
}

void GameFire::SetGroupFireDisplay(const int* positions, int count, int fx, int fy, int tx, int ty,
                                   int targetPosition)
{
    const Unit* target = UnitAtPosition(tx, ty, targetPosition);
    // The first selected unit that is not an HQ stands for the group; without one the position
    // stays None.
    Direction firer = Direction::None;
    for (int i = 0; i < count; ++i) {
        const Unit* unit = SelectedUnit(fx, fy, positions[i]);
        if (unit && !IsHq(*unit)) {
            firer = unit->position;
            break;
        }
    }
    SetFireDisplay(firer, fx, fy, target ? target->position : Direction(Direction::None), tx, ty);
}

// The chosen unit is listed without a fire check here; the others join only if it is at LevelP,
// they share its type text and they can fire themselves. Entries follow stack order, so the chosen
// unit need not be out[0].
int GameFire::CollectFireGroup(int fx, int fy, int tx, int ty, int chosen, int* out)
{
    const Unit* leader = UnitAtPosition(fx, fy, chosen);
    if (!leader) return 0;
    const OobUnit& leaderType = TypeOrNone(*leader);
    const bool platoon = leaderType.level == LevelP;
    int n = 0;
    int p = 1;
    for (const Unit& unit : HexStackCell(fx, fy)) {
        if (&unit == leader) {
            out[n++] = p;
        } else if (platoon && TypeOrNone(unit).typeText.StringsEqual(leaderType.typeText) &&
                   CanFireAtHex(unit, fx, fy, tx, ty, FireNormal, false)) {
            out[n++] = p;
        }
        // Units left out are counted too, since out holds stack positions.
        ++p;
    }
    return n;
}
