// The fire value of one firer against one target, and the modifiers of the
// ground between them. All values are whole numbers; divisions truncate.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "model/HexMap.h"
#include "model/Oob.h"
#include "model/SharedServices.h"
#include "rules/GameFire.h"

namespace {

const OobUnit& TypeOrNone(const Unit& unit)
{
    static const OobUnit none(-1, -1, nullptr);
    return unit.type ? *unit.type : none;
}

// The values are per cent, so 100 leaves the fire unchanged for a unit of neither side.
std::int32_t PerSide(const ParameterData::Side2& values, int side)
{
    return side == 0 || side == 1 ? values[side] : 100;
}

// v x num / den, saturating at the ends of 64 bits: attack values and the
// per-cent fields come from files.
std::int64_t Scaled(std::int64_t v, std::int64_t num, std::int64_t den = 1)
{
    // The product of two 64-bit numbers fits in 128 bits, so only the final result needs clamping.
    // Scaled(7, 150, 100) gives 10. den must not be 0.
    const __int128 r = static_cast<__int128>(v) * num / den;
    constexpr std::int64_t hi = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t lo = std::numeric_limits<std::int64_t>::min();
    return r > hi ? hi : r < lo ? lo : static_cast<std::int64_t>(r);
}

}  // namespace

// Multiplies strength by attack value, then applies the steps in order; each truncates, so
// reordering them changes results. Example for direct fire at a soft target with the alternative
// rules off: strength 100 and attack 8 give 800, doubled for not having moved to 1600, halved for
// disruption to 800, divided by 3 at distance 3 with rangeEffect 2 to 266, and by defence 4 to 66.
// In normal range the result is at least 1.
std::int32_t GameFire::FireValue(const Unit& firer, int fx, int fy, const Unit& target, int tx, int ty, int d,
                                 bool chosen)
{
    const OobUnit& type = TypeOrNone(firer);
    const OobUnit& targetType = TypeOrNone(target);
    const int side = firer.UnitSide();
    const int targetSide = target.UnitSide();
    const bool hard = IsHardTarget(target, tx, ty);
    const bool artillery = IsArtilleryUnit(firer);
    const bool aircraft = type.mobility == MobilityAIR;
    const bool naval = type.mobility == MobilityNAV;
    const bool indirect = type.HasFlag(OobFlagIndirectFire) && !aircraft;
    const bool flying = IsFlyingHelicopter(target);

    // 1. The attack value of the kind that the target calls for.
    std::int64_t A = hard ? type.hardAttack : type.softAttack;
    // A flying target overrides the hard or soft choice above, and aircraft have no value against
    // it.
    if (flying) {
        if (aircraft) return 0;
        A = type.aaAttack;
        if (target.phaseFlags & PhaseFlyingHop) A *= 3;
    }
    // 2.
    std::int64_t F = std::int64_t(SupportStackingValue(firer)) * A;
    // 3.
    if (aircraft || naval || (firer.usedMovement == 0 && RuleIsOn(RuleManualDefensiveFire)) ||
        (artillery && RuleIsOn(RuleAlternativeIndirectFire)))
        F = Scaled(F, 2);
    // 4. The firer's state, in this order.
    if (firer.HasStatus(StatusStockpiled)) F = Scaled(F, PerSide(parameters.stockpileFire, side), 100);
    // The stockpile percentage comes before the halvings because of truncation: 7 at 150 per cent
    // is 10, halved 5, while halving first would give 3 and then 4.
    if (firer.HasStatus(StatusDisrupted)) F /= 2;
    if (firer.HasStatus(StatusBroken)) F = 0;
    if (firer.HasStatus(StatusDiggingIn)) F /= 2;
    if (firer.HasStatus(StatusOutOfSupply)) F /= 2;
    // 5. For a helicopter not counted in men, travel mode means flying.
    const bool flyingFirer = type.mobility == MobilityHEL && type.TargetCategory() != TargetMen;
    // Travel mode and bad ground do not add up: a unit halved for travel mode skips the terrain
    // test. A flying helicopter does take that test.
    if (firer.HasStatus(StatusTravelMode) && !flyingFirer) {
        F /= 2;
    } else if (!aircraft && !CanEnterHex(firer, fx, fy)) {
        // Ground the firer cannot enter costs half its fire if it still has a terrain cost there
        // or the mobility is MobilityRL, otherwise three quarters: 80 becomes 40 or 20.
        if (TerrainCost(firer, fx, fy) != 0 || type.mobility == MobilityRL)
            F /= 2;
        else
            F /= 4;
    }
    // 6. Thermal sight, for direct fire at ground targets beyond the visibility range.
    if (!indirect && !aircraft && !flying && d >= VisibilityRange()) {
        // A distance equal to the visibility range already counts. If both sides have the sight,
        // or neither has, the value stays as it is.
        const bool own = type.HasFlag(OobFlagThermalSight);
        const bool theirs = targetType.HasFlag(OobFlagThermalSight);
        if (own && !theirs)
            F = Scaled(F, 2);
        else if (theirs && !own)
            F /= 2;
    }
    // 7. Range.
    if (!indirect && type.unitClass != ClassGM && d > 1) {
        // With rangeEffect 2 the divisor equals the distance, so distance 4 leaves a quarter; with
        // rangeEffect 3 it is 7 there. A rangeEffect of 1 means no loss, and the floor of 1 guards
        // against smaller settings.
        const std::int64_t divisor = (std::int64_t(parameters.rangeEffect) - 1) * (d - 1) + 1;
        F /= std::max<std::int64_t>(divisor, 1);
    }
    // 8. Guided missiles against armour, once the side has learnt nothing yet.
    if (type.unitClass == ClassGM && targetType.IsHardMobility() && (targetSide == 0 || targetSide == 1) &&
        guidedMissileExperience[targetSide] != 0)
        F = Scaled(F, 3);
    // 9. Indirect fire without a spotter.
    if (indirect && !CanCommandSeeHex(firer, tx, ty)) F /= 4;
    // 10.
    if (target.HasStatus(StatusBroken)) F /= 2;
    // Both values serve as divisors and are therefore kept at 1 or more. In step 11, with
    // maxStacking 1000 and a target of 250, a value of 80 becomes 80 x 3 x 250 / 500 = 120.
    const std::int64_t halfStacking = std::max<std::int32_t>(parameters.maxStacking / 2, 1);
    const std::int64_t maxStacking = std::max<std::int32_t>(parameters.maxStacking, 1);
    // 11. The alternative resolutions scale by the target's size in the hex.
    if ((artillery && RuleIsOn(RuleAlternativeIndirectFire)) || (aircraft && RuleIsOn(RuleAlternativeAirStrike)))
        F = Scaled(Scaled(F, 3), StackingValue(target), halfStacking);
    // 12.
    if (RuleIsOn(RuleAlternativeDirectFire) && !artillery && !aircraft && !naval) {
        // Under this rule a hard target is hit only when it is the chosen one. The return comes
        // before the floor of step 16, so the result is truly 0.
        if (hard) {
            if (!chosen) return 0;
        } else {
            // A soft target is hit in proportion to its size, with the extra factor only when
            // chosen: target 200, F 50, factor 2 and maxStacking 1000 give 60, or 30 when not
            // chosen.
            const double f = chosen ? TargetSizeFactor(target) : 1.0;
            const double v = static_cast<double>(StackingValue(target)) * static_cast<double>(F) * f * 3.0 /
                             static_cast<double>(maxStacking);
            // The upper bound lies just below the largest 64-bit value, so the conversion back
            // from double stays defined.
            F = static_cast<std::int64_t>(std::clamp(std::trunc(v), 0.0, 9.0e18));
        }
    }
    // 13. Defensive or reaction indirect fire.
    if (indirect && (turnState.phase == DefensiveFirePhase || side != turnState.sideToMove))
        F = Scaled(F, PerSide(parameters.indirectMod, side), 100);
    // 14.
    F /= TargetDefenceDivisor(target, tx, ty);
    // 15. Armour against armour.
    if (!indirect && hard) {
        // Uses the plain defence value, without the reductions that TargetDefenceDivisor makes for
        // low fuel or bad ground.
        const std::int32_t defence = DefenceValue(target, tx, ty);
        if (defence <= 0) {
            // An undefended hard target makes the ratio infinite.
            if (type.hardAttack > 0) F = 0;
        } else {
            // A weaker gun loses in proportion, a stronger one by the square root: attack 3
            // against defence 6 halves the fire, and so does 16 against 4, on top of the division
            // by defence in step 14.
            const double r = static_cast<double>(type.hardAttack) / defence;
            if (r < 1.0)
                F = static_cast<std::int64_t>(std::trunc(static_cast<double>(F) * r));
            else if (r > 1.0)
                F = static_cast<std::int64_t>(std::trunc(static_cast<double>(F) / std::sqrt(r)));
        }
    }
    // 16.
    if (F == 0) F = 1;
    // 17. Out of range of the kind used.
    if (!flying) {
        // Tested after the floor of 1, so that a shot out of range stays at 0. Flying targets are
        // not tested here; CheckFireAtUnit holds them to the anti-aircraft range.
        const int range = hard ? type.hardRange : type.softRange;
        const int minimum = hard ? type.hardMinRange : type.softMinRange;
        if (d < minimum || d > range) F = 0;
    }
    return ClampToInt32(F);
}

// Elevation and hexsides count only against direct fire; a firer with OobFlagIndirectFire keeps
// just its own combat modifier.
std::int32_t GameFire::FirerModifier(const Unit& firer, int fx, int fy, const Unit& target, int tx, int ty) const
{
    std::int64_t m = CombatModifier(firer);
    if (!TypeOrNone(firer).HasFlag(OobFlagIndirectFire))
        m += std::int64_t(ElevationFireModifier(fx, fy, tx, ty)) + HexsideFireModifier(fx, fy, tx, ty, target);
    return ClampToInt32(m);
}

// Applies only when the target stands higher, and for at most five levels: with elevationCombat at
// -10, one level gives -10 and seven give -50. Level or downhill fire gives 0.
std::int32_t GameFire::ElevationFireModifier(int fx, int fy, int tx, int ty) const
{
    const int e = map.ElevationIndexOf(tx, ty) - map.ElevationIndexOf(fx, fy);
    if (e < 1) return 0;
    return ClampToInt32(std::int64_t(parameters.elevationCombat) * std::min(e, 5));
}

// A target that cannot enter its own hex gets no benefit from the hexsides around it. When the
// line of fire lies between two directions, both sides are looked at.
std::int32_t GameFire::HexsideFireModifier(int fx, int fy, int tx, int ty, const Unit& target) const
{
    if (!CanEnterHex(target, tx, ty)) return 0;
    Direction a;
    Direction b;
    HeadingTo(fx, fy, tx, ty, a, b);
    std::int64_t m = 0;
    // Each kind counts once, even if it lies on both of the sides that face the firer.
    for (int k = 0; k < ParameterData::HexsideKinds; ++k)
        if (HexsideFacesFirer(k, tx, ty, a) || HexsideFacesFirer(k, tx, ty, b)) m += parameters.hexsideCombat[k];
    return ClampToInt32(m);
}

// dir points from the firer to the target, so o is the side of the target hex that faces the
// firer. A direction that is not one of the six gives false.
bool GameFire::HexsideFacesFirer(int kind, int tx, int ty, Direction dir) const
{
    if (!dir.IsOneOfSix()) return false;
    const Direction o = dir.OppositeDirection();
    if (kind == HexsideEscarp || kind == HexsideCliff) {
        // Escarpments and cliffs are looked up in the neighbouring hex on the firer's side, on its
        // edge toward the target; other kinds are looked up on the target hex itself. Without such
        // a neighbour on the map there is nothing to count.
        Pair n;
        if (!map.NeighborHex(o, tx, ty, n)) return false;
        return HexsideDirections(n.x, n.y, kind).HasDirection(dir);
    }
    return HexsideDirections(tx, ty, kind).HasDirection(o);
}

// Adds terrain, field works and fortification, taking at most one of each pair: terrain -20, a
// trench -10 and a bunker -30 make -60. If the hex is also improved, the trench is ignored.
std::int32_t GameFire::HexCombatModifier(int tx, int ty, const Unit& target) const
{
    if (!CanEnterHex(target, tx, ty) || IsFlyingHelicopter(target)) return 0;
    const int t = HexTerrain(tx, ty);
    // A terrain number outside the table adds nothing instead of reading past its end.
    std::int64_t m = t >= 0 && t < ParameterData::TerrainTypes ? parameters.terrainCombat[t] : 0;
    if (TestHexFlag(tx, ty, HexImproved))
        m += ImprovedModifier(tx, ty);
    else if (TestHexFlag(tx, ty, HexTrench))
        m += TrenchModifier(tx, ty);
    if (CanUseFortifications(target)) {
        if (TestHexFlag(tx, ty, HexPillbox))
            m += PillboxModifier(tx, ty);
        else if (TestHexFlag(tx, ty, HexBunker))
            m += BunkerModifier(tx, ty);
    }
    return ClampToInt32(m);
}

// A smaller divisor means heavier losses. Defence 10 with low fuel becomes 5; in a hex the target
// cannot enter that becomes 2, or 1 for a towed gun. The result is never below 1, as FireValue
// divides by it.
std::int32_t GameFire::TargetDefenceDivisor(const Unit& target, int x, int y) const
{
    std::int32_t D = DefenceValue(target, x, y);
    if (target.HasStatus(StatusLowFuel) && !MovesAtFootSpeed(target)) D /= 2;
    if (!CanEnterHex(target, x, y)) D = TypeOrNone(target).IsTowedGun() ? D / 4 : D / 2;
    return D < 1 ? 1 : D;
}

// FireValue applies this to a chosen soft target under the alternative direct fire rule. At LevelC
// the factor falls as units are attached: 4.0 with none, 2.5 with one, 2.0 from two on.
double GameFire::TargetSizeFactor(const Unit& target)
{
    const int level = TypeOrNone(target).level;
    if (level == LevelC) {
        const std::size_t attached = target.attached.Count();
        return attached == 0 ? 4.0 : attached == 1 ? 2.5 : 2.0;
    }
    if (level == LevelP) return 4.0;
    return 2.0;
}

// Strength 60 with aaAttack 7 gives 420; distance 3 divides by 7 to 60, a jet halves that to 30,
// and defence 5 leaves 6. Neither range nor a zero attack value is refused here, and the result is
// at least 1, so callers must test with CanUnitAaFire or the like first.
std::int32_t GameFire::AntiAircraftFireValue(const Unit& firer, int fx, int fy, const Unit& airUnit, int tx,
                                             int ty) const
{
    const OobUnit& type = TypeOrNone(firer);
    std::int64_t F = std::int64_t(SupportStackingValue(firer)) * type.aaAttack;
    if (firer.HasStatus(StatusDisrupted)) F /= 2;
    if (firer.HasStatus(StatusOutOfSupply)) F /= 2;
    const bool flyingFirer = type.mobility == MobilityHEL && type.TargetCategory() != TargetMen;
    if (firer.HasStatus(StatusTravelMode) && !flyingFirer) F /= 2;
    // The divisor is odd and starts at 1, so fire within the same hex keeps its full value and
    // distance 1 already leaves a third.
    F /= 2 * std::int64_t(HexDistance(fx, fy, tx, ty)) + 1;
    const OobUnit& airType = TypeOrNone(airUnit);
    if (airType.HasFlag(OobFlagJet)) F /= 2;
    // A defence of 0 or less counts as 1, which avoids dividing by zero.
    F /= airType.defence > 0 ? airType.defence : 1;
    if (F == 0) F = 1;
    return ClampToInt32(F);
}
