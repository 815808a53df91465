/*
 * Runs the events that open a side's Movement Phase and the releases and strategy decisions that
 * go with them. The dated lists are scanned for records that are due, concern the side to move and
 * pass a random draw; their effects are applied to the stacks, supply or arrival lists.
 * NewTurnEvents sets the order of these scans and joins their texts into one report. Besides the
 * text, callers get the affected hexes and the positions of the records used. Records are freed as
 * they are used, except withdrawals and repeatable supply variations, so the scans fetch the next
 * node before acting.
 */
#include <sstream>

#include "model/GameBase.h"
#include "model/Random.h"
#include "model/Sides.h"

namespace {

// The node is the organisation or lies below it; a release or withdrawal may
// name a single unit type as well as an organisation.
bool NodeWithin(const OobNode* organization, const OobNode* node)
{
    // The walk starts at the node itself, so a unit type lies within itself. A null node lies
    // within nothing.
    for (const OobNode* p = node; p; p = p->parent)
        if (p == organization) return true;
    return false;
}

// The probability is in percent: 25 fires on a draw below 0.25.
bool ChanceFires(std::int32_t probability) { return NextRandom() < probability * 0.01; }

void AppendIndentedName(std::string& text, const OobNode* node)
{
    text += "    ";
    text += OobNodeName(node).Std();
    text += '\n';
}

// The list stores the bare pointer as an integer; it does not own the node, and
// ReleaseOrganizations casts it back.
std::intptr_t AsListValue(const OobNode* node) { return reinterpret_cast<std::intptr_t>(node); }

}  // namespace

String GameBase::NewTurnEvents(bool midnight, IntList& reinforced, IntList& released, IntList& supplied,
                               IntList& withdrawn, PairList& hexes)
{
    if (turnState.phase != MovementPhase) return String();
    // Weather and visibility belong to the whole turn, so they change when the first side begins
    // and not again for the second.
    if (turnState.sideToMove == firstSide) {
        if (midnight) ChangeWeather();
        ChangeVisibility();
    }
    String report;
    if (visibilityTrend < 0)
        report.AppendText("*** Visibility is worsening ***\n");
    else if (visibilityTrend > 0)
        report.AppendText("*** Visibility is improving ***\n");
    if (midnight) report.AppendString(ApplySupplyVariations(supplied));
    report.AppendString(ArriveReinforcements(reinforced));
    report.AppendString(ApplyReleases(released, hexes));
    report.AppendString(ApplyWithdrawals(withdrawn, hexes));
    report.AppendString(RemoveSingleUseUnits(hexes));
    CollectMarkedHexes(hexes);
    // Hexes whose turn values go back to 0 change for the other machines too.
    for (int x = 0; x < firedStrength.columns; ++x)
        for (int y = 0; y < firedStrength.rows; ++y)
            if (firedStrength.At(x, y) != 0 || hexCounters.At(x, y) != 0) hexes.AppendPairOnce(x, y);
    // Must follow the scan above, which finds the changed hexes by their values that are not yet
    // 0.
    ClearTurnHexValues();
    return report;
}

// ---- Supply variations ----

String GameBase::ApplySupplyVariations(IntList& supplied)
{
    std::int64_t total = 0;
    std::intptr_t position = 0;
    for (SupplyVariationList::Node* p = supplyVariations.Head(); p;) {
        SupplyVariationList::Node* next = p->next;
        ++position;
        const SupplyVariation& v = p->value;
        // The draw comes last, so records that are not due or belong to the other side use up no
        // random number.
        if (DateNotAfter(v.date, turnState.date) && v.side == turnState.sideToMove && ChanceFires(v.probability)) {
            // The report adds up the changes as recorded, even where a source is held at its limit
            // and moves by less.
            total += v.change;
            supplied.ListAppend(position);
            // Positions are as they stand when the record is applied: if records 2 and 3 both fire
            // and are used once, the list reads 2, 2. A repeatable record keeps its place.
            if (v.oneTime) --position;  // removed: later records move up
            // May free the record, so nothing after this may read it.
            ApplySupplyVariation(p);
        }
        p = next;
    }
    if (supplied.Empty()) return String();
    std::ostringstream out;
    out << "*** Supply levels have changed by " << static_cast<std::int32_t>(total) << " ***\n";
    return String(out.str());
}

// Changes the side's supply sources or, if it has none, its supply level. A record used once is
// then removed, even if its side is neither 0 nor 1.
void GameBase::ApplySupplyVariation(SupplyVariationList::Node* record)
{
    if (!record) return;
    const int s = record->value.side;
    const std::int32_t c = record->value.change;
    if (s == 0 || s == 1) {
        bool anySource = false;
        for (SideValueCell& cell : supplySources.cells) {
            if (cell.side != s) continue;
            anySource = true;
            std::int64_t value = std::int64_t(cell.value) + c;
            // Sources stay between 0 and the side's level: at level 50, a source of 45 goes to 50
            // with a change of 10 and to 0 with a change of -60.
            if (value < 0) value = 0;
            if (value > supplyLevel[s]) value = supplyLevel[s];
            cell.value = static_cast<std::int32_t>(value);
        }
        if (!anySource) supplyLevel[s] = static_cast<std::int32_t>(std::int64_t(supplyLevel[s]) + c);
    }
    if (record->value.oneTime) {
        // Only a node of the battle's own list is freed.
        for (SupplyVariationList::Node* p = supplyVariations.Head(); p; p = p->next)
            if (p == record) {
                supplyVariations.Remove(p);
                break;
            }
    }
}

// ---- Reinforcements ----

String GameBase::ArriveReinforcements(IntList& reinforced)
{
    bool any = false;
    std::intptr_t position = 0;
    for (ReinforcementList::Node* p = reinforcements.Head(); p;) {
        ReinforcementList::Node* next = p->next;
        ++position;
        const Reinforcement& r = p->value;
        if (DateNotAfter(r.date, turnState.date) && UnitGroupSide(r.group) == turnState.sideToMove &&
            ChanceFires(r.probability)) {
            reinforced.ListAppend(position);
            // An arrived record leaves the list, so the next one takes over its position.
            --position;
            ArriveReinforcementGroup(p);
            any = true;
        }
        p = next;
    }
    return any ? String("*** Reinforcements have arrived ***\n") : String();
}

// Looks the record up by address and ignores one that is not in the list. A group without units,
// or without a real side, is dropped from the list without arriving.
void GameBase::ArriveReinforcementGroup(ReinforcementList::Node* record)
{
    if (!record) return;
    bool owned = false;
    for (ReinforcementList::Node* p = reinforcements.Head(); p; p = p->next)
        if (p == record) owned = true;
    if (!owned) return;
    const int side = UnitGroupSide(record->value.group);
    // The group is handed over before the removal that frees the record holding it.
    if (!record->value.group.units.Empty() && (side == 0 || side == 1))
        AppendArrivedGroup(arrivedGroups[side], record->value.group);
    reinforcements.Remove(record);
}

// ---- Releases ----

bool GameBase::ReleaseChance(std::int32_t probability) const
{
    const double r = NextRandom();
    return probability * 0.01 > r;
}

String GameBase::ApplyReleases(IntList& released, PairList& hexes)
{
    std::string text;
    IntList organizations;
    std::intptr_t position = 0;
    for (ReleaseList::Node* p = releases.Head(); p;) {
        ReleaseList::Node* next = p->next;
        ++position;
        const Release& r = p->value;
        if (r.organization && DateNotAfter(r.date, turnState.date) &&
            SideOfNation(r.organization->nation) == turnState.sideToMove && ReleaseChance(r.probability)) {
            // Name and organisation must be taken while the record exists, since the removal below
            // frees it.
            AppendIndentedName(text, r.organization);
            organizations.ListAppend(AsListValue(r.organization));
            released.ListAppend(position);
            --position;
            releases.Remove(p);
        }
        p = next;
    }
    // Organisations are gathered first, so one pass over the map serves them all. With none due,
    // the call returns at once.
    ReleaseOrganizations(organizations, hexes);
    if (text.empty()) return String();
    return String("*** Units that have been released ***\n" + text);
}

// Uses the list up as it goes. An entry naming a unit type frees the first matching unit and is
// struck off; an organisation stays and frees all units below it.
void GameBase::ReleaseOrganizations(IntList& organizations, PairList& hexes)
{
    if (organizations.Empty()) return;
    ForEachOccupiedHex([&](int x, int y) {
        if (organizations.Empty()) return;
        bool matched = false;
        for (Unit& unit : unitStacks.At(x, y)) {
            for (IntList::Node* e = organizations.Head(); e;) {
                IntList::Node* next = e->next;
                const auto* entry = reinterpret_cast<const OobNode*>(e->value);
                if (unit.type && unit.type == entry) {
                    unit.ClearStatus(StatusFixed);
                    // With two units of this type on the map, the second keeps its fixed status
                    // unless another entry covers it.
                    organizations.Remove(e);
                    matched = true;
                } else if (unit.type && NodeWithin(entry, unit.type)) {
                    unit.ClearStatus(StatusFixed);
                    matched = true;
                }
                e = next;
            }
        }
        if (matched) hexes.AppendPairOnce(x, y);
    });
}

// ---- Withdrawals ----

String GameBase::ApplyWithdrawals(IntList& withdrawn, PairList& hexes)
{
    std::string warnings;
    std::string done;
    std::intptr_t position = 0;
    for (WithdrawalList::Node* p = withdrawals.Head(); p; p = p->next) {
        // Withdrawal records stay in the list, so positions need no correction here.
        ++position;
        Withdrawal& w = p->value;
        if (!w.organization || SideOfNation(w.organization->nation) != turnState.sideToMove) continue;
        if (DateBefore(turnState.date, w.date)) {
            const std::int32_t h = HoursBetween(w.date, turnState.date);
            // Notice is given in the last 24 hours; an earlier date brings no message.
            if (h <= 24) {
                std::ostringstream out;
                out << "*** Withdrawal in " << h << " hours for ***\n";
                warnings += out.str();
                AppendIndentedName(warnings, w.organization);
            }
        } else if (!ReleaseChance(w.probability)) {
            warnings += "*** Withdrawal is pending for ***\n";
            AppendIndentedName(warnings, w.organization);
        } else if (RemoveOrganizationUnits(w.organization, hexes)) {
            // Once some units have left, the record stays at 100 percent, so those held back by
            // isolation can follow in a later phase.
            w.probability = 100;
            withdrawn.ListAppend(position);
            AppendIndentedName(done, w.organization);
        }
    }
    if (!done.empty()) warnings += "*** Units that have been withdrawn ***\n" + done;
    return String(warnings);
}

// Isolated units stay on the map. The result is false when nothing was removed, and
// ApplyWithdrawals then reports no withdrawal.
bool GameBase::RemoveOrganizationUnits(const OobNode* organization, PairList& hexes)
{
    if (!organization) return false;
    bool any = false;
    ForEachOccupiedHex([&](int x, int y) {
        UnitList& stack = unitStacks.At(x, y);
        bool removed = false;
        for (UnitNode* p = stack.Head(); p;) {
            UnitNode* next = p->next;
            if (p->value.type && NodeWithin(organization, p->value.type) && !p->value.HasStatus(StatusIsolated)) {
                stack.Remove(p);
                removed = true;
            }
            p = next;
        }
        if (removed) {
            hexes.AppendPairOnce(x, y);
            any = true;
        }
    });
    return any;
}

// ---- Single-use units ----

bool GameBase::HasSingleUseUnits() const
{
    // Under manual defensive fire the answer is no outside the Assault Phase, whatever is on the
    // map.
    if (RuleIsOn(RuleManualDefensiveFire) && turnState.phase != AssaultPhase) return false;
    for (const UnitList& stack : unitStacks.cells)
        for (const Unit& unit : stack)
            if (unit.type && unit.type->HasFlag(OobFlagSingleUse)) return true;
    return false;
}

// Removes these units for both sides, whichever is moving. The next node is saved first because
// the removal frees the current one.
String GameBase::RemoveSingleUseUnits(PairList& hexes)
{
    bool any = false;
    ForEachOccupiedHex([&](int x, int y) {
        UnitList& stack = unitStacks.At(x, y);
        for (UnitNode* p = stack.Head(); p;) {
            UnitNode* next = p->next;
            if (p->value.type && p->value.type->HasFlag(OobFlagSingleUse)) {
                stack.Remove(p);
                hexes.AppendPair(x, y);
                any = true;
            }
            p = next;
        }
    });
    return any ? String("*** Single Use units have been removed ***\n") : String();
}

// ---- Fixed units ----

String GameBase::ReleaseFixedUnits(IntList& released, PairList& hexes)
{
    String report;
    const int side = turnState.sideToMove;
    const int enemy = OtherSide(side);
    // Without a real side to move there is no enemy spotting table to read.
    if (enemy < 0) return report;
    ForEachHexHeldBy(side, runHolders, [&](int x, int y) {
        if (spotState[enemy].At(x, y) != 1) return;
        for (Unit& unit : unitStacks.At(x, y)) {
            if (!unit.HasStatus(StatusFixed)) continue;
            unit.ClearStatus(StatusFixed);
            hexes.AppendPairOnce(x, y);
            // Safe inside the loop over the stack because a release changes unit status and leaves
            // the lists of units as they are.
            report.AppendString(ReleaseTriggeredFor(unit.type, released, hexes));
        }
    });
    return report;
}

// Uses up the first triggered release that covers the type; its date and probability are not
// consulted. Later matching records wait for another fixed unit to be spotted.
String GameBase::ReleaseTriggeredFor(const OobUnit* type, IntList& released, PairList& hexes)
{
    if (!type) return String();
    std::intptr_t position = 0;
    for (ReleaseList::Node* p = releases.Head(); p; p = p->next) {
        ++position;
        const Release& r = p->value;
        if (!r.triggered || !r.organization || !NodeWithin(r.organization, type)) continue;
        std::string text;
        AppendIndentedName(text, r.organization);
        released.ListAppend(position);
        IntList organizations;
        organizations.ListAppend(AsListValue(r.organization));
        releases.Remove(p);
        ReleaseOrganizations(organizations, hexes);
        // Returning here also ends the walk, whose current node has just been freed.
        return String("*** Units that have been released ***\n" + text);
    }
    return String();
}

// ---- Strategy decisions ----

StrategyList::Node* GameBase::DueStrategyDecision() const
{
    for (StrategyList::Node* p = strategies.Head(); p; p = p->next)
        if (DateNotAfter(p->value.date, turnState.date) && p->value.side == turnState.sideToMove) return p;
    return nullptr;
}

// Both pointers are checked by address against the battle's own lists. A null or foreign operation
// still uses up the strategy, but brings no reinforcements.
void GameBase::ApplyStrategyDecision(const Operation* operation, StrategyList::Node* strategy, IntList& arrived)
{
    bool owned = false;
    for (StrategyList::Node* p = strategies.Head(); p; p = p->next)
        if (p == strategy) owned = true;
    if (!owned) return;
    bool ofStrategy = false;
    for (const Operation& op : strategy->value.operations)
        if (&op == operation) ofStrategy = true;
    if (operation && ofStrategy) {
        for (const Reinforcement& r : operation->reinforcements) {
            // The battle's list takes its own copy, because the operation goes away with its
            // strategy at the end.
            ReinforcementList::Node* copy = AppendReinforcement(reinforcements, r);
            if (DateNotAfter(r.date, turnState.date) && UnitGroupSide(r.group) == turnState.sideToMove &&
                ChanceFires(r.probability)) {
                // The copy was just appended, so the count is its position. With three records
                // waiting, the first copy is 4; if it arrives at once, the next is 4 again.
                arrived.ListAppend(static_cast<std::intptr_t>(reinforcements.Count()));
                ArriveReinforcementGroup(copy);
            }
        }
    }
    // Frees the operations too, so the caller's operation pointer must not be used after this.
    strategies.Remove(strategy);
}
