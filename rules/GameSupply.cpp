/*
 * Works out command, ammunition, rally, stockpiling, set-up and fuel for the units of the side to
 * move, mostly by random draws, and words the results as a report. The command step fills HqList,
 * and the later steps look up commanding headquarters in it, so it has to run first. Under the
 * explicit supply rule a successful resupply takes strength from a supply unit found by a path
 * search over the map. A supply unit drawn down to nothing stays in its stack while walkDepth is
 * above zero, so that loops over the stacks keep valid nodes, and is removed afterwards. Hexes
 * whose units change are gathered in the caller's pair list.
 */
#include "rules/GameSupply.h"

#include <algorithm>
#include <climits>
#include <string>

#include "model/Random.h"
#include "model/Sides.h"
#include "rules/CombatFormulas.h"

namespace {

// Marks a hex the path search has not reached. It is negative because 0 is the step count of the
// starting hex.
constexpr std::int32_t NoStep = -1;

// Both wordings bring their own leading space and, where wanted, their own line end. Only exactly
// 1 takes the singular, so 0 reads as a plural.
std::string CountText(long n, const char* one, const char* many) { return std::to_string(n) + (n == 1 ? one : many); }

// The examined-units text of rally, stockpiling and set-up.
std::string ExaminedText(long done, long examined, const char* one, const char* many, const std::string& details)
{
    // With 2 of 5 units stockpiled this gives "2 units stockpiled", then "out of 5 units checked:"
    // on the next line, then the detail lines. With none done the colon is left out, as no details
    // follow.
    std::string text = CountText(done, one, many);
    text += "out of " + CountText(examined, " unit checked", " units checked");
    if (done != 0) text += ':';
    text += '\n';
    return text + details;
}

}  // namespace

GameSupply::GameSupply() { AllocPathSteps(); }

GameSupply::~GameSupply() = default;

// Sizes the grid to the present map. SupplyPathWithin later resets just the box it is about to
// walk, so the full fill is needed only here.
void GameSupply::AllocPathSteps()
{
    PathSteps.cells.clear();
    FitGrid(PathSteps, map.columns, map.rows);
    FillGrid(PathSteps, NoStep);
}

// The headquarters and emptied lists hold raw pointers to units, so they are dropped before the
// base class loads. The grid is built again after the load, when the map's size is settled, and
// also when the load fails.
bool GameSupply::LoadDataFiles()
{
    PathSteps.cells.clear();
    // The units of the old battle are gone.
    HqList.clear();
    emptiedSupplyUnits.clear();
    const bool result = GameLocalSupply::LoadDataFiles();
    AllocPathSteps();
    return result;
}

// ---- Headquarters and command ----

void GameSupply::CollectHqs()
{
    // The entries keep addresses of units inside the stacks together with their hexes, so anything
    // that moves or removes units makes them stale. HqEntryAlive checks them before use.
    HqList.clear();
    const int side = turnState.sideToMove;
    ForEachHexHeldBy(side, runHolders, [&](int x, int y) {
        for (Unit& unit : HexStackCell(x, y))
            if (unit.type && unit.type->IsHqClass()) HqList.push_back({&unit, unit.type, x, y});
    });
}

// The entry's unit is the one of its type that the pass saw; moving a unit
// copies it to a new place, and eliminating or withdrawing it frees it, so the
// pointer is only trusted when that hex's stack still holds it. Otherwise the
// unit of that type is looked for, in the pass's hex first.
bool GameSupply::HqEntryAlive(HqEntry& entry)
{
    if (map.IsOnMap(entry.column, entry.row)) {
        const UnitNode* sameType = nullptr;
        // Only addresses are compared here. The entry's own pointer is not followed, since its
        // unit may already be freed. The first unit of the same type is kept in case no address
        // matches.
        for (UnitNode* p = HexStackCell(entry.column, entry.row).Head(); p; p = p->next) {
            if (p->value.type != entry.type) continue;
            if (&p->value == entry.unit) return true;
            if (!sameType) sameType = p;
        }
        if (sameType) {
            entry.unit = const_cast<Unit*>(&sameType->value);
            return true;
        }
    }
    Pair hex;
    const int position = FindUnitOnMap(entry.type, hex);
    if (position == 0) return false;
    UnitNode* node = UnitAtStackPosition(hex.x, hex.y, position);
    if (!node) return false;
    entry.unit = &node->value;
    return true;
}

// Among headquarters whose parent lies within the organization, the outermost is chosen: a later
// entry replaces the choice only if the choice's parent lies within its own. The living test comes
// last because it may search the whole map. The result points into HqList and is lost when the
// list is rebuilt; null means no headquarters was found.
const HqEntry* GameSupply::FindCommandingHq(const OobNode* organization)
{
    if (!organization) return nullptr;
    HqEntry* choice = nullptr;
    for (HqEntry& entry : HqList) {
        const OobOrganization* p = entry.type ? entry.type->parent : nullptr;
        if (!p || !IsWithin(p, organization)) continue;
        if (choice && !IsWithin(choice->type->parent, p)) continue;
        if (!HqEntryAlive(entry)) continue;
        choice = &entry;
    }
    return choice;
}

// Morale 1 to 6 shifts the range by -3 to +2, and any other morale leaves it alone. A range of 5
// with morale 2 gives 3, while 2 with morale 1 would give -1 and becomes 0. The sum is made in 64
// bits so that a huge range from the data cannot overflow.
int GameSupply::BaseCommandRange(const Unit& unit) const
{
    const OobUnit& type = TypeOf(unit);
    static const int adjust[7] = {0, -3, -2, -1, 0, 1, 2};
    std::int64_t r = type.softRange;
    if (type.morale >= 1 && type.morale <= 6) r += adjust[type.morale];
    if (r < 0) r = 0;
    return r > INT32_MAX ? INT32_MAX : static_cast<int>(r);
}

// The reductions build on each other and round down: a base of 7 is 3 when disrupted, and 2 if the
// unit is also in travel mode. A broken headquarters ends at 0 whatever else applies.
int GameSupply::CommandRange(const Unit& unit) const
{
    int r = BaseCommandRange(unit);
    if (unit.HasStatus(StatusDisrupted)) r /= 2;
    if (unit.HasStatus(StatusBroken)) r = 0;
    if (unit.HasStatus(StatusTravelMode)) r = static_cast<int>(std::int64_t(r) * 3 / 4);
    return r;
}

// A headquarters is tested against the organization above its own, others against their parent.
// The commanding headquarters must not itself be out of supply, which is why superiors are updated
// first.
bool GameSupply::InCommand(const Unit& unit, int x, int y, bool exact)
{
    if (!unit.type) return false;
    const OobNode* o = unit.type->parent;
    if (o && unit.type->IsHqClass()) o = o->parent;
    if (!o) return false;
    const HqEntry* h = FindCommandingHq(o);
    if (!h || h->unit->HasStatus(StatusOutOfSupply)) return false;
    const int r = CommandRange(*h->unit);
    // A range of 0 commands nothing here, not even its own hex, and leaving now also avoids
    // dividing 0 by 0 below.
    if (r == 0) return false;
    const int d = HexDistance(x, y, h->column, h->row);
    if (exact) return d <= r;
    // The chance falls with distance but has no cut-off: range 6 gives 0.75 at distance 2, 0.5 at
    // distance 6 and 0.25 at distance 18.
    return NextRandom() < static_cast<double>(r) / (static_cast<double>(d) + static_cast<double>(r));
}

// Takes no draw and ignores whether the headquarters is out of supply. Unlike InCommand, a range
// of 0 still covers the headquarters' own hex.
bool GameSupply::InCommandRange(const Unit& unit, int x, int y)
{
    if (!unit.type) return false;
    const OobNode* o = unit.type->parent;
    if (o && unit.type->IsHqClass()) o = o->parent;
    if (!o) return false;
    const HqEntry* h = FindCommandingHq(o);
    if (!h) return false;
    return HexDistance(x, y, h->column, h->row) <= CommandRange(*h->unit);
}

// ---- Resupply ----

int GameSupply::SupplyChance(const Unit& unit, int x, int y) const
{
    // The result is a percentage, and the first matching case decides. With a side level of 90 a
    // naval unit gets 45, a stockpiled one 67 and a headquarters 90, all regardless of the hex.
    // Only the remaining units get the fixed 80 of explicit supply or the level at their hex.
    const int side = unit.UnitSide();
    const std::int64_t level = (side == 0 || side == 1) ? supplyLevel[side] : 0;
    const OobUnit& type = TypeOf(unit);
    if (type.mobility == MobilityNAV) return static_cast<int>(level / 2);
    if (unit.HasStatus(StatusStockpiled)) return static_cast<int>(level * 3 / 4);
    if (type.IsHqClass()) return static_cast<int>(level);
    if (RuleIsOn(RuleExplicitSupply)) return 80;
    return SupplyLevel(x, y);
}

bool GameSupply::RollSupplyChance(const Unit& unit, int x, int y) const
{
    return NextRandom() < static_cast<double>(SupplyChance(unit, x, y)) / 100.0;
}

// More than a question: under explicit supply a true result has already taken strength from a
// supply unit. Call it once per need, and after any cheaper test that could settle the matter. The
// exact flag matters only without that rule.
bool GameSupply::CanResupply(const Unit& unit, int x, int y, bool exact)
{
    if (TypeOf(unit).mobility == MobilityHEL && unit.HasStatus(StatusTravelMode)) return false;
    if (RuleIsOn(RuleExplicitSupply)) return ExplicitResupply(unit, x, y);
    if (unit.HasStatus(StatusIsolated)) return false;
    return InCommand(unit, x, y, exact);
}

// Naval units roll their chance even under explicit supply and so never draw on a supply unit.
// Without that rule the supply roll replaces the command test that CanResupply makes.
bool GameSupply::CanResupplyArtillery(const Unit& unit, int x, int y)
{
    if (TypeOf(unit).mobility == MobilityNAV) return RollSupplyChance(unit, x, y);
    if (RuleIsOn(RuleExplicitSupply)) return CanResupply(unit, x, y, false);
    if (unit.HasStatus(StatusIsolated)) return false;
    return RollSupplyChance(unit, x, y);
}

// ---- Explicit supply ----

bool GameSupply::ExplicitResupply(const Unit& unit, int x, int y)
{
    if (!map.IsOnMap(x, y)) return false;
    const int side = turnState.sideToMove;
    RandomPicker picker;
    UnitNode* chosen = nullptr;
    Pair at;
    // Each hex offers at most one supply unit, the first in its stack that reaches the target. The
    // picker decides at each offer whether it replaces the earlier choice, so no list of
    // candidates is needed.
    ForEachOccupiedHex([&](int sx, int sy) {
        if (PassHolder(sx, sy) != side) return;
        UnitNode* supplier = FindSupplyUnit(sx, sy, x, y, &unit);
        if (!supplier) return;
        if (picker.Take()) {
            chosen = supplier;
            at = {sx, sy};
        }
    });
    if (!chosen) return false;
    ConsumeSupply(unit, chosen, at.x, at.y);
    return true;
}

UnitNode* GameSupply::FindSupplyUnit(int sx, int sy, int x, int y, const Unit* self)
{
    const int side = turnState.sideToMove;
    for (UnitNode* p = HexStackCell(sx, sy).Head(); p; p = p->next) {
        const Unit& u = p->value;
        // A unit never supplies itself, and an emptied one has nothing left.
        if (&u == self || IsEmptiedSupplyUnit(&u)) continue;
        if (!u.type || u.type->unitClass != ClassSUP || u.UnitSide() != side) continue;
        if (u.HasStatus(StatusTravelOrRail)) continue;
        int range = u.type->softRange;
        if (u.HasStatus(StatusDisrupted)) range /= 2;
        // With range 0 the path test still succeeds for the unit's own hex, so a broken supply
        // unit can serve the units stacked with it.
        if (u.HasStatus(StatusBroken)) range = 0;
        if (SupplyPathWithin(range, sx, sy, x, y)) return p;
    }
    return nullptr;
}

// Layer by layer from the supply unit's hex; within one layer no hex builds
// on another, so a breadth-first walk over the box gives the same steps as
// sweeping the whole box once per step.
bool GameSupply::SupplyPathWithin(int range, int sx, int sy, int x, int y)
{
    if (!map.IsOnMap(sx, sy) || !map.IsOnMap(x, y)) return false;
    // No path is shorter than the straight distance, so this spares the grid work for targets that
    // are plainly too far.
    if (HexDistance(sx, sy, x, y) > range) return false;
    if (sx == x && sy == y) return true;
    const int enemy = OtherSide(turnState.sideToMove);
    // No path on the map is longer than this; ranges come from files.
    const int r = std::min(range, map.columns + map.rows);
    int x0, x1, y0, y1;
    map.HexBoxAround(sx, sy, r, x0, x1, y0, y1);
    {
        // Only this box is wiped, one ring wider than the walk. Cells outside may keep numbers
        // from earlier searches, which does no harm because the walk checks its bounds before
        // reading the grid.
        int wx0, wx1, wy0, wy1;
        map.HexBoxAround(sx, sy, r + 1, wx0, wx1, wy0, wy1);
        for (int cx = wx0; cx <= wx1; ++cx)
            for (int cy = wy0; cy <= wy1; ++cy) PathSteps.At(cx, cy) = NoStep;
    }
    PathSteps.At(sx, sy) = 0;
    // An enemy-held hex stops the path, and so does an empty hex next to one. A hex held by anyone
    // else stays open even beside the enemy, so friendly units can cover a supply route. The test
    // of enemy against 0 keeps a negative value from matching the -1 of empty hexes.
    auto blocked = [&](int hx, int hy) {
        const int holder = PassHolder(hx, hy);
        if (holder == enemy && enemy >= 0) return true;
        if (holder != -1) return false;
        Pair n;
        for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
            if (map.NeighborHex(d, hx, hy, n) && enemy >= 0 && PassHolder(n.x, n.y) == enemy) return true;
        return false;
    };
    pathLayer.clear();
    pathLayer.push_back({sx, sy});
    // Here k is the number of steps from the supply unit. For a target two steps away with range
    // 3, the first layer holds the open neighbours and the second finds the target, so the third
    // is never built.
    for (int k = 1; k <= r && !pathLayer.empty(); ++k) {
        pathNext.clear();
        for (const Pair& from : pathLayer) {
            Pair h;
            for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
                if (!map.NeighborHex(d, from.x, from.y, h)) continue;
                if (h.x < x0 || h.x > x1 || h.y < y0 || h.y > y1) continue;
                if (PathSteps.At(h.x, h.y) != NoStep || blocked(h.x, h.y)) continue;
                // The trace is asked from the new hex back to the one nearer the supply unit. A
                // refused hex stays unmarked, so it can still be reached from another hex.
                if (!CanTraceSupply(h.x, h.y, from.x, from.y)) continue;
                PathSteps.At(h.x, h.y) = k;
                if (h.x == x && h.y == y) return true;
                pathNext.push_back(h);
            }
        }
        pathLayer.swap(pathNext);
    }
    return false;
}

void GameSupply::ConsumeSupply(const Unit& unit, UnitNode* supplier, int sx, int sy)
{
    if (!supplier) return;
    // One point of supply serves 100 men or 10 of anything else. The remainder becomes the chance
    // of one more point: 230 men cost 2 points, and 3 in 30 of 100 cases.
    const int per = TypeOf(unit).TargetCategory() == TargetMen ? 100 : 10;
    const std::int32_t strength = unit.strength < 0 ? 0 : unit.strength;
    std::int64_t c = strength / per;
    const std::int32_t rest = strength % per;
    if (static_cast<double>(rest) > NextRandom() * per) ++c;
    Unit& p = supplier->value;
    if (c > p.strength) c = p.strength;
    if (c < 0) c = 0;
    p.strength = static_cast<std::int32_t>(p.strength - c);
    // The unit is only noted here, because a caller further up may be looping over this very
    // stack.
    if (p.strength <= 0 && !IsEmptiedSupplyUnit(&p)) emptiedSupplyUnits.push_back({&p, sx, sy});
    SupplyDrawHexes.AppendPair(sx, sy);
    // Outside such a loop the supply unit is removed at once, so the supplier pointer must not be
    // used after this call.
    if (walkDepth == 0) RemoveEmptiedSupplyUnits();
}

// Treats a hex as empty once all its units are emptied supply units awaiting removal. One other
// unit in the stack is enough to keep the holder.
int GameSupply::PassHolder(int x, int y) const
{
    const int holder = HexHolder(x, y);
    if (holder == -1 || emptiedSupplyUnits.empty()) return holder;
    for (const Unit& unit : HexStackCell(x, y))
        if (!IsEmptiedSupplyUnit(&unit)) return holder;
    return -1;
}

bool GameSupply::IsEmptiedSupplyUnit(const Unit* unit) const
{
    for (const EmptiedUnit& e : emptiedSupplyUnits)
        if (e.unit == unit) return true;
    return false;
}

// Must not run while a loop is going over the stacks. Callers that raise walkDepth lower it again
// first.
void GameSupply::RemoveEmptiedSupplyUnits()
{
    for (const EmptiedUnit& e : emptiedSupplyUnits) {
        UnitList& stack = HexStackCell(e.column, e.row);
        for (UnitNode* p = stack.Head(); p; p = p->next)
            if (&p->value == e.unit) {
                stack.Remove(p);
                // The removal may have left the hex without a holder, so the remembered holders
                // can no longer be used. The loop then stops, as the removed node has no next to
                // follow.
                runHolders.sides.clear();
                break;
            }
    }
    emptiedSupplyUnits.clear();
}

// ---- The start-of-turn report ----

String GameSupply::DetailLine(const Unit& unit, int x, int y) const
{
    return String("    " + CombinedUnitName(unit).Std() + HexMap::LocationText(x, y).Std() + "\n");
}

String& GameSupply::SupplyReport(String& report, PairList& hexes)
{
    // Its steps change statuses and draw supply but move no unit, so the
    // holders hold until a supply unit is emptied and removed.
    const HoldersRun run(*this);
    // The order of steps matters. Ammunition empties the list of supply draws that fuel later adds
    // to, and units restored by ammunition or rally can stockpile in the same turn. Stockpiling
    // precedes set-up, so artillery set up this turn cannot stockpile until a later one.
    std::string text = CommandReport(hexes).Std();
    text += AmmunitionReport(hexes).Std();
    text += RallyReport(hexes).Std();
    text += StockpileReport(hexes).Std();
    text += SetUpReport(hexes).Std();
    if (!RuleIsOn(RuleNoLowFuelEffects)) text += FuelReport(hexes).Std();
    report = String(text);
    return report;
}

// The command draw against the superior is made only if the supply roll fails. The hex is listed
// only when the status really changes.
void GameSupply::HqCommandTest(HqEntry& entry, PairList& hexes)
{
    Unit& hq = *entry.unit;
    const bool passed = RollSupplyChance(hq, entry.column, entry.row) || InCommand(hq, entry.column, entry.row, false);
    const bool out = hq.HasStatus(StatusOutOfSupply);
    if (out == !passed) return;
    if (passed)
        hq.ClearStatus(StatusOutOfSupply);
    else
        hq.SetStatus(StatusOutOfSupply);
    hexes.AppendPairOnce(entry.column, entry.row);
}

String GameSupply::CommandReport(PairList& hexes)
{
    CollectHqs();
    // Top down, so that each headquarters tests against superiors already updated.
    for (int level = LevelAG; level <= LevelC; ++level) {
        for (HqEntry& entry : HqList) {
            const OobOrganization* p = entry.type->parent;
            if (p && p->level == level) HqCommandTest(entry, hexes);
        }
        // Headquarters of these three levels are tested right after those of the level they hang
        // under, so their superior's status is already settled.
        for (HqEntry& entry : HqList) {
            const OobOrganization* p = entry.type->parent;
            if (p && (p->level == LevelKG || p->level == LevelCC || p->level == LevelTF) && p->parent &&
                p->parent->level == level)
                HqCommandTest(entry, hexes);
        }
    }
    long out = 0;
    for (const HqEntry& entry : HqList)
        if (entry.unit->HasStatus(StatusOutOfSupply)) ++out;
    if (out == 0) return String();
    const long n = static_cast<long>(HqList.size());
    return String(std::to_string(out) + " out of " +
                  CountText(n, " HQ out of command\n", " HQs out of command\n"));
}

String GameSupply::AmmunitionReport(PairList& hexes)
{
    SupplyDrawHexes.ClearPairList();
    const int side = turnState.sideToMove;
    long lowOnAmmo = 0, unavailable = 0;
    // Keeps ConsumeSupply from removing emptied units during the walk. They are removed between
    // the two walks, before artillery looks for supply.
    ++walkDepth;
    ForEachHexHeldBy(side, runHolders, [&](int x, int y) {
        for (Unit& u : HexStackCell(x, y)) {
            const OobUnit& type = TypeOf(u);
            if (type.IsHqClass() || type.unitClass == ClassSUP || IsArtilleryUnit(u)) continue;
            if (u.HasStatus(StatusOutOfSupply)) {
                u.ClearStatus(StatusAmmoSpent);
                if (CanResupply(u, x, y, false)) {
                    u.ClearStatus(StatusOutOfSupply);
                    hexes.AppendPairOnce(x, y);
                } else {
                    ++lowOnAmmo;
                }
            } else if (u.HasStatus(StatusAmmoSpent)) {
                u.ClearStatus(StatusAmmoSpent);
                // The supply roll goes first, so with a chance of 80 only about one unit in five
                // goes on to the second test, which may use up a supply unit's strength.
                if (!RollSupplyChance(u, x, y) && !CanResupply(u, x, y, false)) {
                    u.SetStatus(StatusOutOfSupply);
                    hexes.AppendPairOnce(x, y);
                    ++lowOnAmmo;
                }
            }
        }
    });
    --walkDepth;
    RemoveEmptiedSupplyUnits();
    ++walkDepth;
    ForEachHexHeldBy(side, runHolders, [&](int x, int y) {
        for (Unit& u : HexStackCell(x, y)) {
            const OobUnit& type = TypeOf(u);
            if (!IsArtilleryUnit(u) || type.unitClass == ClassHQ || type.unitClass == ClassSUP) continue;
            if (u.HasStatus(StatusAmmoSpent)) {
                u.ClearStatus(StatusAmmoSpent);
                if (!u.HasStatus(StatusIsolated) && RollSupplyChance(u, x, y)) continue;
                // A stockpile is spent in place of running out: the unit loses it but stays
                // available. Isolated artillery skips the roll and comes straight here.
                if (u.HasStatus(StatusStockpiled)) {
                    u.ClearStatus(StatusStockpiled);
                } else {
                    u.SetStatus(StatusOutOfSupply);
                    ++unavailable;
                }
                hexes.AppendPairOnce(x, y);
            } else if (u.HasStatus(StatusOutOfSupply)) {
                if (CanResupplyArtillery(u, x, y)) {
                    u.ClearStatus(StatusOutOfSupply);
                    hexes.AppendPairOnce(x, y);
                } else {
                    ++unavailable;
                }
            }
        }
    });
    --walkDepth;
    RemoveEmptiedSupplyUnits();
    std::string text;
    if (unavailable != 0)
        text += CountText(unavailable, " artillery unit unavailable\n", " artillery units unavailable\n");
    if (lowOnAmmo != 0) text += CountText(lowOnAmmo, " unit low on ammo\n", " units low on ammo\n");
    for (const Pair& p : SupplyDrawHexes) hexes.AppendPairOnce(p.x, p.y);
    return String(text);
}

String GameSupply::RallyReport(PairList& hexes)
{
    const int side = turnState.sideToMove;
    long rallied = 0, examined = 0;
    std::string details;
    ForEachHexHeldBy(side, runHolders, [&](int x, int y) {
        for (Unit& u : HexStackCell(x, y)) {
            // Detachment is refreshed for each unit the walk meets, before the rally conditions,
            // so units in good order are updated too.
            const bool wasDetached = u.HasStatus(StatusDetached);
            if (InCommandRange(u, x, y))
                u.ClearStatus(StatusDetached);
            else
                u.SetStatus(StatusDetached);
            // The other machines learn of the change through the hex.
            if (u.HasStatus(StatusDetached) != wasDetached) hexes.AppendPairOnce(x, y);
            if (!u.HasStatus(StatusDisrupted | StatusBroken)) continue;
            ++examined;
            // From here a unit already counts as checked, so chemicals in the hex or a broken
            // unit's fatigue of 300 or more show up in the report as failures.
            if (TestHexFlag(x, y, HexChemicals)) continue;
            if (u.HasStatus(StatusBroken) && u.fatigue >= 300) continue;
            // A unit that fails its command draw still goes on half of the time. With morale 4 the
            // die passes on 1 to 4, so the chance is 4 in 6, or 2 in 6 after a failed command
            // draw.
            if (!InCommand(u, x, y, false) && NextRandom() < 0.5) continue;
            if (RollDie(6) > EffectiveMorale(u)) continue;
            ::RallyStep(u);
            details += DetailLine(u, x, y).Std();
            ++rallied;
            hexes.AppendPairOnce(x, y);
        }
    });
    if (examined == 0) return String();
    return String(ExaminedText(rallied, examined, " unit undisrupted or unbroken\n", " units undisrupted or unbroken\n",
                               details));
}

// Shared walk of stockpiling and set-up. Units in water hexes are neither counted nor drawn for.
// The chance is a percentage taken from the unit's own side, and only eligible units use up a
// random draw.
template <class Eligible, class Apply>
String GameSupply::ArtilleryChanceReport(PairList& hexes, const ParameterData::Side2& chance, Eligible eligible,
                                         Apply apply, const char* one, const char* many)
{
    const int side = turnState.sideToMove;
    long done = 0, examined = 0;
    std::string details;
    ForEachHexHeldBy(side, runHolders, [&](int x, int y) {
        if (HexTerrain(x, y) == TerrainWater) return;
        for (Unit& u : HexStackCell(x, y)) {
            if (!eligible(u)) continue;
            ++examined;
            const int own = u.UnitSide() == 1 ? 1 : 0;
            if (!(NextRandom() * 100.0 < chance[own])) continue;
            apply(u);
            details += DetailLine(u, x, y).Std();
            ++done;
            hexes.AppendPairOnce(x, y);
        }
    });
    if (examined == 0) return String();
    return String(ExaminedText(done, examined, one, many, details));
}

String GameSupply::StockpileReport(PairList& hexes)
{
    const int side = turnState.sideToMove;
    // The side indexes the parameter below, so it is checked first. At night or with a chance of 0
    // the step is left out of the report rather than shown as a row of failures.
    if (side != 0 && side != 1) return String();
    if (!IsDaytime() || parameters.stockpiling[side] == 0) return String();
    constexpr std::uint32_t barred =
        StatusBoatsOrSetUp | StatusStockpiled | StatusBroken | StatusDisrupted | StatusOutOfSupply | StatusActive;
    return ArtilleryChanceReport(
        hexes, parameters.stockpiling, [&](const Unit& u) { return IsArtilleryUnit(u) && !u.HasStatus(barred); },
        [](Unit& u) { u.SetStatus(StatusStockpiled); }, " unit stockpiled\n", " units stockpiled\n");
}

String GameSupply::SetUpReport(PairList& hexes)
{
    return ArtilleryChanceReport(
        hexes, parameters.artillerySetUp, [&](const Unit& u) { return ArtillerySetupPending(u); },
        [](Unit& u) { u.ClearStatus(StatusBoatsOrSetUp); }, " artillery unit set up\n", " artillery units set up\n");
}

String GameSupply::FuelReport(PairList& hexes)
{
    const int side = turnState.sideToMove;
    const bool midnight = IsMidnightTurn();
    long lowOnFuel = 0;
    ++walkDepth;
    ForEachHexHeldBy(side, runHolders, [&](int x, int y) {
        for (Unit& u : HexStackCell(x, y)) {
            if (!u.HasStatus(StatusLowFuel)) {
                // Units with fuel are tested only at midnight, and only if they have moved. The
                // moved mark is cleared even for units that cannot run low, so each midnight
                // judges just the movement since the last one.
                if (!u.HasStatus(StatusMoved) || !midnight) continue;
                u.ClearStatus(StatusMoved);
                hexes.AppendPairOnce(x, y);
                if (!TypeOf(u).CanCarrySupply() || u.HasStatus(StatusRailMode)) continue;
                // Going low takes two failures: the supply roll, then resupply by exact command
                // range or, under explicit supply, from a supply unit.
                if (RollSupplyChance(u, x, y) || CanResupply(u, x, y, true)) continue;
                u.SetStatus(StatusLowFuel);
                hexes.AppendPairOnce(x, y);
                ++lowOnFuel;
            } else {
                // At midnight the resupply is tried first, so a supply unit may pay for it.
                // Otherwise a refuel percentage of 25 gives a chance of 0.25, and the explicit
                // supply rule refuels the unit in any case.
                const bool refuelled = (midnight && CanResupply(u, x, y, true)) ||
                                       NextRandom() < parameters.refuelPercentage * 0.01 ||
                                       RuleIsOn(RuleExplicitSupply);
                if (refuelled) {
                    // The moved mark goes too, so movement made before refuelling does not count
                    // at the next midnight.
                    u.ClearStatus(StatusLowFuel | StatusMoved);
                    hexes.AppendPairOnce(x, y);
                } else {
                    ++lowOnFuel;
                }
            }
        }
    });
    --walkDepth;
    RemoveEmptiedSupplyUnits();
    // Supply drawn for fuel is redrawn too, not only that of the ammunition step.
    for (const Pair& p : SupplyDrawHexes) hexes.AppendPairOnce(p.x, p.y);
    if (lowOnFuel == 0) return String();
    return String(CountText(lowOnFuel, " unit low on fuel\n", " units low on fuel\n"));
}
