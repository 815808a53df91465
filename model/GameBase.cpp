/*
 * Keeps the state that all layers of the battle share and answers questions about it: the per-hex
 * grids, the scheduled lists and the order-of-battle tree. LoadDataFiles reads the map before it
 * fits the grids, because they take their shape from it, and fitting them also empties them. Walks
 * over occupied hexes go through a cached list that is rebuilt when a stack may have gained units.
 * Scheduled changes are compared with turnState.date, and corps attachments move nodes of the tree
 * through ReattachOobNode.
 */
#include "model/GameBase.h"

#include <algorithm>
#include <fstream>

#include "model/OobFile.h"
#include "model/SharedServices.h"
#include "model/Sides.h"

namespace {

constexpr int NationRussian = 5;
constexpr int NationRussianGuards = 20;
constexpr int NationIsraeli = 26;

// The child list that holds the node: its parent's children, or the root's
// top-level entries.
OobNodeList& OwningList(OrderOfBattle& oob, OobNode* node)
{
    // A null parent marks a top-level node, so node->parent must always agree with the list that
    // holds the node.
    return node->parent ? node->parent->children : oob.entries;
}

OobNodeList::Node* FindInList(const OobNodeList& list, const OobNode* node)
{
    for (OobNodeList::Node* p = list.Head(); p; p = p->next)
        if (p->value == node) return p;
    return nullptr;
}

// Organisations and units are both converted to OobNode pointers first, so a reader of the list
// must cast back to OobNode*.
std::intptr_t AsListValue(const OobNode* node) { return reinterpret_cast<std::intptr_t>(node); }

// Takes every SUP unit out of the list when `remove` is set; reports whether one was there.
bool SweepSupplyUnits(UnitList& units, bool remove)
{
    bool found = false;
    for (UnitList::Node* p = units.Head(); p;) {
        // Read before Remove can take p out of the list. A SUP unit counts as found even when it
        // is left in place.
        UnitList::Node* next = p->next;
        const OobUnit* type = p->value.type;
        if (type && type->unitClass == ClassSUP) {
            found = true;
            if (remove) units.Remove(p);
        }
        p = next;
    }
    return found;
}

}  // namespace

GameBase::GameBase()
{
    ResizeGrids();
}

GameBase::~GameBase() = default;

int GameBase::ReservedQuery(int value)
{
    return ReturnZero(value);
}

String GameBase::StatusText() const
{
    return BaseStatusText();
}

bool GameBase::HexHasUnits(int x, int y) const
{
    return !unitStacks.At(x, y).Empty();
}

bool GameBase::HasFogOfWar(int) const
{
    // With this answer for both sides, IsHexRevealed is true for every hex; a layer with fog of
    // war overrides it.
    return false;
}

// An empty file name is skipped and is no failure. Both files are tried even when the map fails.
bool GameBase::LoadDataFiles()
{
    bool result = true;
    unreadDataFile = -1;
    if (!mapFileName.Empty()) {
        std::ifstream file(mapFileName.Text(), std::ios::in);
        if (!file.is_open() || !map.ReadMap(file)) {
            result = false;
            unreadDataFile = 0;
        }
    }
    if (!oobFileName.Empty()) {
        std::ifstream file(oobFileName.Text(), std::ios::in);
        if (!file.is_open() || !oob.ReadOrderOfBattle(file)) {
            // The first failure is the one reported: an unread map keeps its 0 although the order
            // of battle fails too.
            if (result) unreadDataFile = 1;
            result = false;
        }
    }
    // Runs after a failed read as well, so that the grids have the shape of whatever the map now
    // holds.
    ResizeGrids();
    return result;
}

void GameBase::ResizeGrids()
{
    const std::int32_t columns = map.columns;
    const std::int32_t rows = map.rows;
    FitGrid(unitStacks, columns, rows);
    FitGrid(hexCounters, columns, rows);
    FitGrid(objectives, columns, rows);
    FitGrid(spotState[0], columns, rows);
    FitGrid(spotState[1], columns, rows);
    FitGrid(supplySources, columns, rows);
    FitGrid(samSites, columns, rows);
    FitGrid(bridgeDamage, columns, rows);
    FitGrid(antiTankDitches, columns, rows);
    FitGrid(firedStrength, columns, rows);
    FitGrid(hexFlags, columns, rows);
    FitGrid(deceptionUnits, columns, rows);
    FitGrid(bridgingCountdown[0], columns, rows);
    FitGrid(bridgingCountdown[1], columns, rows);
    FitGrid(airStrikes, columns, rows);
    // FitGrid keeps the block when only the shape changes: 20 by 30 and 30 by 20 are both 600
    // cells. The old contents would then lie under other hexes, so everything is emptied.
    ClearGrids();
}

void GameBase::ClearGrids()
{
    for (UnitList& stack : unitStacks.cells) FreeUnitList(stack);
    FillGrid(hexCounters, 0);
    FillGrid(objectives, ObjectiveCell{});
    FillGrid(spotState[0], 0);
    FillGrid(spotState[1], 0);
    FillGrid(supplySources, SideValueCell{});
    FillGrid(samSites, SideValueCell{});
    FillGrid(bridgeDamage, DirectionSet());
    FillGrid(antiTankDitches, DirectionSet());
    FillGrid(firedStrength, 0);
    FillGrid(hexFlags, 0);
    for (UnitList& list : deceptionUnits.cells) FreeUnitList(list);
    FillGrid(bridgingCountdown[0], 0);
    FillGrid(bridgingCountdown[1], 0);
    FillGrid(airStrikes, 0);
}

// Returns the battle to an empty scenario but leaves the map, the order of battle, the data-file
// names and the shape of the grids as they are. A new scenario field needs its start value here as
// well as in the class, or it survives from one scenario to the next.
void GameBase::ResetScenario()
{
    fileVersion = 12;
    title.AssignText("");
    optionalRules = 0;
    firstSide = 0;
    supplyLevel[0] = supplyLevel[1] = 100;
    guidedMissileExperience[0] = guidedMissileExperience[1] = 0;
    chemicalLimit[0] = chemicalLimit[1] = 0;
    artilleryMineLimit[0] = artilleryMineLimit[1] = 0;
    turnState.ResetTurnState();
    ClearGrids();
    FreeReinforcementList(reinforcements);
    FreeArrivedGroupList(arrivedGroups[0]);
    FreeArrivedGroupList(arrivedGroups[1]);
    FreeReleaseList(releases);
    FreeSixWordList(withdrawals);
    for (std::int32_t& level : victoryLevels) level = 0;
    FreeUnitList(removedUnits);
    FreeUnitList(eliminatedUnits);
    FreeUnitList(airUnits);
    FreeAirChangeList(airChanges);
    FreeHexValueList(corpsAttachments);
    FreeSupplyVariationList(supplyVariations);
    minVisibility = 1;
    // DefaultVisibility is a variable, so the value it has at the time of the reset counts.
    maxVisibility = DefaultVisibility;
    visibility = DefaultVisibility;
    visibilityTrend = 0;
    sideAdvantage = 0;
    conditions = bestConditions = worstConditions = ConditionsNormal;
    for (int c = 0; c < TargetCategoryCount; ++c)
        for (int s = 0; s < 2; ++s) pointsLost[c][s] = pointValueLost[c][s] = 0;
    FreeHexValueList(presetAiOrders);
    FreeSixWordList(aiBridgeOrders);
    deceptionHexes.ClearPairList();
    FreeStrategyList(strategies);
}

String GameBase::BaseStatusText() const
{
    String text = turnState.TurnHeaderText(RuleIsOn(RuleManualDefensiveFire));
    text.AppendText(", ");
    text.AppendText(ConditionsName(conditions));
    return text;
}

// ---- Hex queries ----

const std::vector<std::int32_t>& GameBase::OccupiedCells() const
{
    // The caller gets a reference to the shared cache, whose contents change with the next
    // rebuild. Code that may add units while walking must look at the list again, as
    // WalkOccupiedList does.
    if (OccupiedCellsCurrent()) return occupied.cells;
    occupied.cells.clear();
    occupied.columns.clear();
    const std::size_t n = unitStacks.cells.size();
    // Keeps the division below from dividing by zero when the grid has no rows.
    const std::size_t rows = unitStacks.rows > 0 ? static_cast<std::size_t>(unitStacks.rows) : 1;
    for (std::size_t i = 0; i < n; ++i)
        if (!unitStacks.cells[i].Empty()) {
            // Indexes go in ascending, and WalkOccupiedList needs that order for its binary search
            // after a rebuild. With 30 rows, index 95 is column 3, row 5.
            occupied.cells.push_back(static_cast<std::int32_t>(i));
            occupied.columns.push_back(static_cast<std::int32_t>(i / rows));
        }
    // These four values are what OccupiedCellsCurrent compares: a unit list that gained a node,
    // another cell block or another shape makes the list stale.
    occupied.links = UnitListGains();
    occupied.stacks = unitStacks.cells.data();
    occupied.size = n;
    occupied.rows = unitStacks.rows;
    // Holders remember this number, so any read from an earlier list no longer count as current.
    ++occupied.builds;
    return occupied.cells;
}

void GameBase::ReadOccupiedHolders(OccupiedHolders& holders) const
{
    const std::vector<std::int32_t>& cells = OccupiedCells();
    holders.sides.resize(cells.size());
    // Taken after OccupiedCells(), since that call may rebuild the list and raise the number.
    holders.build = occupied.builds;
    const std::int32_t rows = unitStacks.rows;
    const UnitList* stacks = unitStacks.cells.data();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Fetched in three stages, 32, 16 and 8 entries ahead, because each stage reads what the
        // one before it brought in: the cell, its top node, then that unit's type.
        if (i + kOccupiedCellAhead < cells.size()) __builtin_prefetch(&stacks[cells[i + kOccupiedCellAhead]]);
        if (i + kOccupiedNodeAhead < cells.size()) __builtin_prefetch(stacks[cells[i + kOccupiedNodeAhead]].Head());
        if (i + kOccupiedTypeAhead < cells.size())
            if (const UnitNode* near = stacks[cells[i + kOccupiedTypeAhead]].Head())
                __builtin_prefetch(near->value.type);
        const int x = OccupiedColumns()[i], y = cells[i] - x * rows;
        // Off the map counts as no side's: the walks skip such hexes.
        holders.sides[i] = static_cast<std::int8_t>(x < map.columns && y < map.rows ? HexHolderAt(x, y) : -2);
    }
}

int GameBase::HexSpotState(int x, int y) const
{
    const int holder = HexHolder(x, y);
    // The state is read from the table of the side opposite the holder, not from the holder's own.
    const int viewer = OtherSide(holder);
    if (viewer < 0) return 0;  // empty, or held by a unit of no side
    return spotState[viewer].At(x, y);
}

bool GameBase::IsHexRevealed(int x, int y) const
{
    if (HexSpotState(x, y) != 0) return true;
    const int holder = HexHolder(x, y);
    if ((holder == 0 || holder == 1) && !HasFogOfWar(holder)) return true;
    // An empty hex has no holder and HexSpotState gives 0 for it, so both sides' tables are asked
    // directly here.
    if (spotState[0].At(x, y) != 0 && !HasFogOfWar(0)) return true;
    if (spotState[1].At(x, y) != 0 && !HasFogOfWar(1)) return true;
    return !HasFogOfWar(0) && !HasFogOfWar(1);
}

bool GameBase::HasDeployedDeception(int x, int y, int side) const
{
    // Units without a type are passed over before their side is asked for.
    for (const Unit& unit : deceptionUnits.At(x, y))
        if (unit.type && unit.UnitSide() == side) return true;
    return false;
}

std::int32_t GameBase::BridgeCountdown(int x, int y, int side) const
{
    // Any side but 0 uses the second table; SetBridgeCountdown follows the same rule, so the two
    // always meet in the same cell.
    return bridgingCountdown[side == 0 ? 0 : 1].At(x, y);
}

void GameBase::SetBridgeCountdown(int x, int y, int side, std::int32_t value)
{
    bridgingCountdown[side == 0 ? 0 : 1].At(x, y) = value;
}

// ---- Battle-wide queries ----

void GameBase::ClearTurnHexValues()
{
    FillGrid(hexCounters, 0);
    FillGrid(firedStrength, 0);
}

void GameBase::CollectMarkedHexes(PairList& hexes)
{
    for (int x = 0; x < hexFlags.columns; ++x)
        for (int y = 0; y < hexFlags.rows; ++y) {
            if (!TestHexFlag(x, y, HexFireMarked)) continue;
            // The mark is cleared as it is collected, so each one is reported by one call only.
            // The caller's list may already hold hexes; a pair in it is not added twice.
            ClearHexFlags(x, y, HexFireMarked);
            hexes.AppendPairOnce(x, y);
        }
}

ArrivedGroupList& GameBase::ArrivedGroups(int side)
{
    // Gives the list itself, not a copy, so changes by the caller change the battle.
    if (side != 0 && side != 1) side = turnState.sideToMove;
    return arrivedGroups[side == 1 ? 1 : 0];
}

bool GameBase::HasArrivedGroupsToPlace() const
{
    const int side = turnState.sideToMove == 1 ? 1 : 0;
    return turnState.phase == MovementPhase && !arrivedGroups[side].Empty();
}

int GameBase::FindUnitOnMap(const OobUnit* type, Pair& hex) const
{
    for (int x = 0; x < unitStacks.columns; ++x)
        for (int y = 0; y < unitStacks.rows; ++y) {
            int position = 1;
            for (const Unit& unit : unitStacks.At(x, y)) {
                if (unit.type == type) {
                    // Written only on a match; when 0 is returned, hex keeps what the caller put
                    // there.
                    hex = Pair{x, y};
                    return position;
                }
                ++position;
            }
        }
    return 0;
}

std::map<std::int32_t, CategoryTotals> GameBase::OrganizationStrengths() const
{
    // A new entry starts with all categories at zero. Units in arrivedGroups, removedUnits and
    // eliminatedUnits are not counted.
    std::map<std::int32_t, CategoryTotals> totals;
    auto tally = [&totals](const Unit& unit) {
        if (!unit.type) return;
        const int c = unit.type->TargetCategory();
        if (c < 0 || c >= TargetCategoryCount) return;  // no class: nothing to count under
        // Climbs from the unit's type to the top of the tree: a unit of strength 40, two
        // organisations deep, adds 40 under three ids, its own and those of both organisations.
        for (const OobNode* node = unit.type; node; node = node->parent) {
            CategoryTotals& entry = totals[node->id];
            if (c == 4)
                entry[4] += 1;
            else
                entry[c] += unit.strength;
        }
    };
    for (const UnitList& stack : unitStacks.cells)
        for (const Unit& unit : stack) tally(unit);
    for (const Reinforcement& r : reinforcements)
        for (const Unit& unit : r.group.units) tally(unit);
    for (const Unit& unit : airUnits) tally(unit);
    return totals;
}

void GameBase::ListAttachmentCandidates(int side, IntList& children, IntList& parents) const
{
    // Depth first in child order; only organisations of the side are entered.
    auto walk = [&](auto& self, const OobNodeList& list) -> void {
        for (const OobNode* node : list) {
            const OobOrganization* organization = node ? node->AsOrganization() : nullptr;
            // An organisation of another side ends the walk there, so nothing below it is listed,
            // whatever its nation.
            if (!organization || SideOfNation(organization->nation) != side) continue;
            if (IsAttachmentParent(organization)) {
                parents.ListAppend(AsListValue(organization));
                for (const OobNode* child : organization->children) {
                    const OobUnit* unit = child->AsUnit();
                    // HQ units are not offered as children; IsAttachmentParent asks HasHqUnit of
                    // every parent.
                    if (unit && unit->IsHqClass()) continue;
                    children.ListAppend(AsListValue(child));
                }
            }
            // The walk also goes on below a parent, so an organisation can appear in both lists.
            // The lambda is handed itself because it cannot name itself while it is being defined.
            self(self, organization->children);
        }
    };
    walk(walk, oob.entries);
}

Pair GameBase::StartViewHex() const
{
    long long sumX = 0, sumY = 0, count = 0;
    for (int x = 0; x < map.columns; ++x) {
        for (int y = 0; y < map.rows; ++y) {
            if (!HexHasUnits(x, y)) continue;
            sumX += x;
            sumY += y;
            ++count;
        }
    }
    if (count == 0) return {0, 0};
    // The division drops fractions: stacks at (2, 3) and (5, 4) sum to (7, 7) and give (3, 3).
    const Pair mean{static_cast<std::int32_t>(sumX / count), static_cast<std::int32_t>(sumY / count)};
    if (!HexHasUnits(mean.x, mean.y)) return mean;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
        Pair n;
        if (map.NeighborHex(d, mean.x, mean.y, n) && !HexHasUnits(n.x, n.y)) return n;
    }
    // Reached when each neighbour is occupied or off the map; the view then opens on the stack.
    return mean;
}

// ---- Scheduled changes ----

void GameBase::ApplyDueAirChanges()
{
    // The whole list is checked, so it need not be sorted by date. A change whose date was passed
    // over is still applied at the next call, and each one leaves the list once applied.
    for (AirChangeList::Node* p = airChanges.Head(); p;) {
        AirChangeList::Node* next = p->next;
        if (DateNotAfter(p->value.date, turnState.date)) {
            ApplyAirChange(p->value);
            airChanges.Remove(p);
        }
        p = next;
    }
}

void GameBase::ApplyAirChange(const AirAvailabilityChange& change)
{
    for (const IntList::Node* p = change.units.Head(); p; p = p->next)
        SetAirUnitAvailable(change.UnitAt(p), change.available);
}

void GameBase::SetAirUnitAvailable(const OobUnit* type, bool available)
{
    // Only the first air unit of the type changes; a type with none in airUnits changes nothing.
    // StatusFixed is the bit that means not available, so making a unit available clears it.
    for (Unit& unit : airUnits) {
        if (unit.type != type) continue;
        if (available)
            unit.status &= ~StatusFixed;
        else
            unit.status |= StatusFixed;
        return;
    }
}

bool GameBase::ApplyCorpsAttachment(const CorpsAttachment& attachment)
{
    return ReattachOobNode(attachment.organization, attachment.oldParent, attachment.newParent);
}

bool GameBase::UndoCorpsAttachment(const CorpsAttachment& attachment)
{
    // The same move with the ends swapped. All checks of ReattachOobNode apply again, so the
    // caller must look at the result.
    return ReattachOobNode(attachment.organization, attachment.newParent, attachment.oldParent);
}

namespace {

// Organisation levels from the node down to its deepest organisation (0 for a unit).
int OrganizationHeight(const OobNode* node)
{
    // Units count 0, an organisation one more than its highest child: a regiment holding only
    // units is 1, and a division over it 2.
    const OobOrganization* organization = node->AsOrganization();
    if (!organization) return 0;
    int below = 0;
    for (const OobNode* child : organization->children) below = std::max(below, OrganizationHeight(child));
    return below + 1;
}

}  // namespace

bool GameBase::ReattachOobNode(OobNode* node, OobNode* /*from*/, OobNode* to)
{
    OobOrganization* target = to ? to->AsOrganization() : nullptr;
    // All refusals come before the first change, so a false answer leaves the tree as it was.
    if (!node || !target) return false;
    // A target inside the node's own subtree would make a cycle.
    int targetDepth = 0;
    // Also counts the levels down to the target: 1 for a top-level organisation. A target at depth
    // 2 taking a node of height 3 makes 5 levels, which must not exceed MaxOobNesting.
    for (const OobNode* p = target; p; p = p->parent, ++targetDepth)
        if (p == node) return false;
    // The tree walks recurse: attachments read from a file must not chain
    // organisations deeper than the order-of-battle reader allows.
    if (targetDepth + OrganizationHeight(node) > MaxOobNesting) return false;
    // The recorded old parent may be stale: take the node from where it really is.
    OobNodeList& owner = OwningList(oob, node);
    // Unlinking comes before node->parent changes, because OwningList finds the old list through
    // that pointer. The node then joins at the end of the new children, whatever its place was
    // before.
    if (OobNodeList::Node* link = FindInList(owner, node)) owner.Remove(link);
    target->children.Append(node);
    node->parent = target;
    return true;
}

// Only an organisation with an HQ unit and exactly the level set for its nation qualifies. The
// date plays a part: for NationRussian the level is 2 in 1941 and 1 from 1942 on, so the answer
// for one organisation can change during a battle.
bool GameBase::IsAttachmentParent(const OobNode* organization) const
{
    if (!organization || !organization->AsOrganization() || !organization->HasHqUnit()) return false;
    int level;
    const int nation = organization->nation;
    if (nation == NationIsraeli)
        level = 3;
    else if ((nation == NationRussian || nation == NationRussianGuards) && turnState.date.year >= 1942)
        level = 1;
    else
        level = 2;
    return organization->level == level;
}

// Makes the explicit supply rule and the SUP units agree, in both directions. With the rule off,
// the units are taken from the map stacks and the scheduled reinforcements; with it on they stay,
// but the rule is switched off when neither place has any.
void GameBase::CheckSupplyUnitsRule()
{
    const bool remove = !RuleIsOn(RuleExplicitSupply);
    bool found = false;
    for (UnitList& stack : unitStacks.cells)
        if (SweepSupplyUnits(stack, remove)) found = true;
    for (ReinforcementList::Node* p = reinforcements.Head(); p;) {
        ReinforcementList::Node* next = p->next;
        UnitList& units = p->value.group.units;
        // Only a group that the sweep itself emptied is dropped; one that had no units before
        // stays scheduled.
        const bool hadUnits = !units.Empty();
        if (SweepSupplyUnits(units, remove)) found = true;
        if (hadUnits && units.Empty()) reinforcements.Remove(p);
        p = next;
    }
    if (!found) optionalRules &= ~static_cast<std::uint32_t>(RuleExplicitSupply);
}

void GameBase::SetBridgeDamage(int x, int y, DirectionSet set)
{
    SetBothSidesOfHexsides(bridgeDamage, x, y, set);
}

void GameBase::SetBothSidesOfHexsides(HexGrid<DirectionSet>& grid, int x, int y, DirectionSet set)
{
    // The hex takes the new set whole, while a neighbour changes only on the side it shares with
    // this hex.
    grid.At(x, y) = set;
    for (Direction d(Direction::Up); d.IsValidDirection(); d.NextDirection()) {
        Pair neighbour;
        if (!map.NeighborHex(d, x, y, neighbour)) continue;
        DirectionSet& other = grid.At(neighbour.x, neighbour.y);
        // Both cases are needed for the two hexes to agree: a side in the set is added to the
        // neighbour as its opposite direction, and a side missing from it is removed there.
        // Neighbours off the map are skipped.
        if (set.HasDirection(d))
            other.AddDirections(d.OppositeDirection());
        else
            other.RemoveDirections(d.OppositeDirection());
    }
}
