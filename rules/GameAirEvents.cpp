// The random events of the air support layer: what happens to units as they
// enter a hex, and whether an air mission is intercepted.

#include <string>

#include "model/Random.h"
#include "model/Sides.h"
#include "rules/CombatFormulas.h"
#include "rules/GameAirSupport.h"

// ---- Interdiction ----

int GameAirSupport::PickInterdictionAirUnit(int side)
{
    // Take is asked last in the condition, so units that fail the other tests never enter the
    // draw. A later accepted unit replaces an earlier one.
    RandomPicker picker;
    int chosen = 0;
    int i = 1;
    for (const Unit& unit : airUnits) {
        const OobUnit& type = TypeOf(unit);
        if (unit.UnitSide() == side && type.unitClass != ClassRA && type.unitClass != ClassHBO &&
            !type.HasFlag(OobFlagSingleUse | OobFlagJet) && picker.Take())
            chosen = i;
        // Counts every air unit, qualifying or not, because the result is a 1-based place in the
        // whole list; 0 means that none was found.
        ++i;
    }
    return chosen;
}

// Decides whether the opponent of the side to move strikes the hex, with a chance that grows with
// the travelling units stacked there. With airInterdiction 20, a travelling value of 10 and
// maxStacking 20, p is 200 / 2000 = 0.1; terrain of -50 makes it 0.05, and dawn or dusk 0.025.
bool GameAirSupport::RollInterdiction(int x, int y)
{
    if (!HexOnMap(x, y)) return false;
    const int e = OtherSide(turnState.sideToMove);
    // e indexes the per-side parameters below, so it must be 0 or 1.
    if (e != 0 && e != 1) return false;
    if (!IsDaytime() || visibility == 1) return false;
    const std::int32_t i = parameters.airInterdiction[e];
    // The pick only shows that a suitable air unit exists; its number is dropped and
    // InterdictionReport picks again.
    if (i == 0 || PickInterdictionAirUnit(e) == 0) return false;
    const std::int32_t T = TravellingStackingValue(x, y);
    double p = i * static_cast<double>(T) / (parameters.maxStacking * 100.0);
    p = p * static_cast<double>(std::int64_t{TerrainCombatAt(x, y)} + 100) * 0.01;
    if (IsDawnTurn() || IsDuskTurn()) p *= 0.5;
    if (RuleIsOn(RuleLowVisibilityAirEffects)) p = p * parameters.AirLimitByVisibility(visibility) * 0.01;
    InterdictionPending = NextRandom() < p;
    return InterdictionPending;
}

// Carries out the strike on one randomly picked travelling unit. The pending flag is cleared
// before any test, so an empty report also ends the interdiction.
String& GameAirSupport::InterdictionReport(String& result, int x, int y)
{
    InterdictionPending = false;
    result.AssignText("");
    if (!HexOnMap(x, y)) return result;
    Unit* target = nullptr;
    {
        RandomPicker picker;
        for (Unit& unit : HexStackCell(x, y))
            if (unit.HasStatus(StatusTravelOrRail) && picker.Take()) target = &unit;
    }
    if (!target) return result;
    // The air units may have changed since the roll; 0 would name the last air
    // unit, whatever its side.
    const int n = PickInterdictionAirUnit(OtherSide(turnState.sideToMove));
    const Unit* air = n ? AirUnitNumbered(n) : nullptr;
    if (!air) return result;
    result = AirAttackOnUnit(*target, x, y, *air, true);
    return result;
}

// ---- Interception ----

bool GameAirSupport::SamCoversHex(int x, int y, int side) const
{
    const int enemy = OtherSide(side);
    bool anySite = false;
    for (int hx = 0; hx < map.columns; ++hx)
        for (int hy = 0; hy < map.rows; ++hy) {
            const SideValueCell& site = samSites.At(hx, hy);
            // A site in a hex held by the enemy gives no cover and does not count as a site for
            // the final answer either.
            if (site.side != side || (enemy != -1 && HexHolder(hx, hy) == enemy)) continue;
            anySite = true;
            // The range is inclusive: a site of value 5 covers a hex 5 away but not 6.
            if (HexDistance(hx, hy, x, y) <= site.value) return true;
        }
    // A side without SAM sites covers every hex.
    return !anySite;
}

// Gives the enemy up to two chances, first by aircraft and then by SAM; byAir tells which one
// succeeded and is false whenever the result is false. With airInterception 40 and samIntercept
// 30, a jet by day without the night air rule faces 0.2 from aircraft, then 0.3 from SAMs if the
// hex is covered.
bool GameAirSupport::RollAirInterception(bool& byAir, int x, int y, bool jet)
{
    byAir = true;
    const int e = OtherSide(turnState.sideToMove);
    if (e != 0 && e != 1) {
        byAir = false;
        return false;
    }
    double p = parameters.airInterception[e] * 0.01;
    if (jet && !GetNightAirRule()) p *= 0.5;
    // At night without the night air rule this draw is skipped, leaving only the SAM chance.
    if (IsDaytime() || GetNightAirRule()) {
        if (NextRandom() < p) return true;
    }
    byAir = false;
    if (!SamCoversHex(x, y, e)) return false;
    return NextRandom() < parameters.samIntercept[e] * 0.01;
}

// ---- Deception ----

bool GameAirSupport::RollDeceptionDisruption(const int* positions, int n, int x, int y)
{
    if (!HexOnMap(x, y)) return false;
    const int holder = HexHolder(x, y);
    // Mines or reaction fire may have emptied the hex: no side to disrupt.
    if (holder != 0 && holder != 1) return false;
    // The deception comes from the side opposing the holder, so that side's unit must be in range
    // and its deceptionEffect sets the chance.
    const int d = OtherSide(holder);
    if (!DeceptionUnitInRange(x, y, d)) return false;
    bool qualifies = false;
    // One travelling unit that is not a flying helicopter is enough, but the loop still runs to
    // the end, since a position without a unit cancels the roll.
    for (int i = 0; i < n; ++i) {
        const Unit* unit = positions ? StackUnitAt(x, y, positions[i]) : nullptr;
        if (!unit) return false;
        if (unit->HasStatus(StatusTravelMode) && !IsFlyingHelicopter(*unit)) qualifies = true;
    }
    if (!qualifies) return false;
    DeceptionDisruptionPending = NextRandom() < parameters.deceptionEffect[d] * 0.01;
    return DeceptionDisruptionPending;
}

String& GameAirSupport::ApplyDeceptionDisruption(String& result, const int* positions, int n, int x, int y)
{
    DeceptionDisruptionPending = false;
    result.AssignText("");
    if (!HexOnMap(x, y)) return result;
    for (int i = 0; i < n; ++i) {
        Unit* unit = positions ? const_cast<Unit*>(StackUnitAt(x, y, positions[i])) : nullptr;
        if (!unit) return result;
        if (!unit->HasStatus(StatusTravelMode)) continue;
        // A broken unit stays broken and does not become disrupted as well.
        if (!unit->HasStatus(StatusBroken)) unit->SetStatus(StatusDisrupted);
        // Using up the whole allowance leaves the unit no movement.
        unit->usedMovement = MovementAllowance(*unit);
    }
    result.AssignText("*** Movement disrupted by Deception Unit ***");
    return result;
}

// ---- Mines and chemicals ----

bool GameAirSupport::IsMineVulnerable(const Unit& unit, int x, int y) const
{
    if (TypeOf(unit).HasFlag(OobFlagMineClear)) return false;
    // Mine engineers in the hex protect only units in travel mode; others there remain exposed.
    if (HexHasMineEngineer(x, y) && unit.HasStatus(StatusTravelMode)) return false;
    return !IsFlyingHelicopter(unit);
}

// True as soon as one selected unit is vulnerable. Chemicals alone are enough, and the same
// vulnerability test serves for them.
bool GameAirSupport::CanMinesAttack(const int* positions, int n, int x, int y) const
{
    if (!HexOnMap(x, y) || !TestHexFlag(x, y, HexAnyMines | HexChemicals) || n < 1 || !positions) return false;
    for (int i = 0; i < n; ++i) {
        const Unit* unit = StackUnitAt(x, y, positions[i]);
        if (!unit) return false;
        if (IsMineVulnerable(*unit, x, y)) return true;
    }
    return false;
}

String& GameAirSupport::MineAttackReport(String& result, int* positions, int& n, int x, int y)
{
    result.AssignText("");
    if (!HexOnMap(x, y)) return result;
    std::string text;
    if (TestHexFlag(x, y, HexMines1))
        text = MineAttack(positions, n, x, y, 2).Std();
    else if (TestHexFlag(x, y, HexMines2))
        text = MineAttack(positions, n, x, y, 4).Std();
    else if (TestHexFlag(x, y, HexMines3))
        text = MineAttack(positions, n, x, y, 6).Std();
    // Chemicals act in addition to mines. They come second and take positions and n as the mine
    // attack left them.
    if (TestHexFlag(x, y, HexChemicals)) text += ChemicalAttack(positions, n, x, y).Std();
    result.AssignText(text.c_str());
    return result;
}

// Positions are resolved to units before the first attack, because a unit lost on the way can
// change what later positions refer to. A selection that does not resolve returns the heading
// alone.
String GameAirSupport::MineAttack(int* positions, int& n, int x, int y, int level)
{
    std::string text = "Attack against units in minefield\n";
    std::vector<Unit*> units;
    if (!ResolveSelection(x, y, positions, n, units)) return String(text);
    std::vector<bool> present(units.size(), false);
    for (std::size_t i = 0; i < units.size(); ++i) {
        text += MineAttackOnUnit(*units[i], x, y, level).Std();
        // Presence is noted after each unit's own attack, so that KeepSurvivors can bring the
        // selection up to date afterwards.
        present[i] = StackHolds(x, y, units[i]);
    }
    KeepSurvivors(x, y, units, present, positions, n);
    return String(text);
}

String GameAirSupport::ChemicalAttack(int* positions, int& n, int x, int y)
{
    std::string text = "Chemical attack against units\n";
    std::vector<Unit*> units;
    if (!ResolveSelection(x, y, positions, n, units)) return String(text);
    std::vector<bool> present(units.size(), false);
    for (std::size_t i = 0; i < units.size(); ++i) {
        text += ChemicalAttackOnUnit(*units[i], x, y).Std();
        present[i] = StackHolds(x, y, units[i]);
    }
    // As with mines, the caller's positions and n are settled only once every unit has been
    // attacked.
    KeepSurvivors(x, y, units, present, positions, n);
    return String(text);
}

String GameAirSupport::MineAttackOnUnit(Unit& unit, int x, int y, int level)
{
    std::string text = DualViewUnitName(unit, x, y).Std();
    text += "\n";
    if (!IsMineVulnerable(unit, x, y)) {
        text += "      No effect\n";
        return String(text);
    }
    const bool men = TypeOf(unit).TargetCategory() == TargetMen;
    // Strength 100 at level 2 gives 400, cut to 40 for men. The product is formed in 64 bits, and
    // a small unit still faces a value of 1: men of strength 2 at level 2 give 8 / 10 = 0, raised
    // to 1.
    std::int32_t v = static_cast<std::int32_t>(std::int64_t(unit.strength) * level * 2);
    if (men) v /= 10;
    if (v == 0) v = 1;
    const std::int32_t L = FireLoss(v, 0, unit.UnitSide());
    const std::int32_t fatigue = FatigueFromLosses(unit, L);
    const std::int32_t points = men ? L : RandomRound(L, 10);
    // The morale die is rolled only when EffectTest succeeds, so swapping the two would change the
    // random sequence.
    const bool effect = EffectTest(unit, L) && !MoraleCheck(unit);
    text += FireResult(points, effect, fatigue, unit, x, y).Std();
    return String(text);
}
