/*
 * Holds the storage behind the computer opponent's view of the battle: the four per-hex maps, both
 * sides' order lists and the scan cursor. The steps for reset, new game, read and new phase run
 * the inherited step first and only then draw a scan order, because the cursor is placed by the
 * map size found at that moment. Orders enter the list of their formation's side with smaller
 * formations ahead of larger ones. RefreshAiOrders then derives each order's area and HQ from
 * where the units stand.
 */
#include "ai/GameAiMaps.h"

#include <istream>
#include <ostream>

#include "model/Random.h"
#include "model/Sides.h"

GameAiMaps::GameAiMaps()
{
    // The grids are sized before they are reset, since the reset can only fill cells that exist.
    NewScanOrder();
    FitAiMaps();
    ResetAiMaps();
}

GameAiMaps::~GameAiMaps() = default;

// The range test comes first, so a side of -1 answers false instead of indexing outside the array.
bool GameAiMaps::HasFogOfWar(int side) const { return IsSide(side) && fogOfWar[side]; }

// ---- Chain steps ----

void GameAiMaps::ResetAiMapsChain()
{
    ResetTurnEvents();
    NewScanOrder();
}

bool GameAiMaps::StartNewBattleWithMaps(std::istream& stream, String& report, std::uint32_t rules)
{
    const bool result = StartNewBattle(stream, report, rules);
    // Drawn whatever the result was, so the cursor never keeps a place taken from the previous
    // map.
    NewScanOrder();
    return result;
}

bool GameAiMaps::ReadBattleWithMaps(std::istream& stream, bool upgrade)
{
    const bool result = ResetAndReadScenario(stream, upgrade);
    NewScanOrder();
    return result;
}

String& GameAiMaps::StartPhaseWithMaps(String& report, PairList& hexes, IntList& reinforced, IntList& released,
                                       IntList& supplied, IntList& restored, IntList& airList, IntList& withdrawn)
{
    StartPhase(report, hexes, reinforced, released, supplied, restored, airList, withdrawn);
    NewScanOrder();
    return report;
}

// ---- Fog of war ----

bool GameAiMaps::AreHexUnitsVisibleToOtherSide(int x, int y) const
{
    // Off-map and empty hexes answer false before any grid is read; HexHasUnits passes this answer
    // on to its callers.
    if (!map.IsOnMap(x, y) || HexStackCell(x, y).Empty()) return false;
    const int holder = HexHolder(x, y);
    // A holder that is neither side 0 nor 1 has no fog, so its units count as visible. Past this
    // line the holder is a real side and its opponent can index spotState.
    if (!HasFogOfWar(holder)) return true;
    // Contact (2) is not a sight of the units.
    return spotState[OtherSide(holder)].At(x, y) == 1;
}

bool GameAiMaps::IsHexShownToOpponent(int x, int y) const
{
    const int mover = turnState.sideToMove;
    // Without fog the answer is true even for a hex off the map; the map test below only protects
    // the grid read.
    if (!HasFogOfWar(mover)) return true;
    if (!map.IsOnMap(x, y)) return false;
    return spotState[OtherSide(mover)].At(x, y) == 1;
}

// ---- Map storage ----

void GameAiMaps::FitAiMaps()
{
    FitGrid(enemyDistance, map.columns, map.rows);
    FitGrid(ownReach, map.columns, map.rows);
    FitGrid(reachOrigin, map.columns, map.rows);
    FitGrid(frontDepth, map.columns, map.rows);
}

void GameAiMaps::FreeAiMaps()
{
    FitGrid(enemyDistance, 0, 0);
    FitGrid(ownReach, 0, 0);
    FitGrid(reachOrigin, 0, 0);
    FitGrid(frontDepth, 0, 0);
}

bool GameAiMaps::ReloadAiMaps()
{
    // The old grids are dropped before the reload and fitted again after it, as the map may come
    // back with other dimensions. This also happens when the reload fails, so the grids match
    // whatever map is then in place.
    FreeAiMaps();
    const bool result = ReloadRouteGrid();
    FitAiMaps();
    ResetAiMaps();
    return result;
}

// ---- Order lists ----

AiOrderList& GameAiMaps::AiOrderListOf(int side) { return aiOrders[IsSide(side) ? side : (IsSide(turnState.sideToMove) ? turnState.sideToMove : 0)]; }

const AiOrderList& GameAiMaps::AiOrderListOf(int side) const
{
    // The index stays 0 or 1 in every case: side -1 with side 1 to move gives list 1, and with no
    // side to move it gives list 0.
    return aiOrders[IsSide(side) ? side : (IsSide(turnState.sideToMove) ? turnState.sideToMove : 0)];
}

// Orders of sub-formations stay ahead of the orders of the formations above
// them, so that the movement step serves the smaller formation first.
void GameAiMaps::InsertAiOrder(AiOrder&& order, bool replace)
{
    // An order that steers nothing, or no side's formation, has no list.
    if (!order.formation) return;
    const int side = SideOfNation(order.formation->nation);
    if (!IsSide(side)) return;
    AiOrderList& list = aiOrders[side];
    // The formation's own order first, wherever it stands: a list read in file
    // order may hold it behind an order of a formation above it.
    if (AiOrderNode* own = FindAiOrder(order.formation, list)) {
        // Without replace the standing order wins and the new one is dropped.
        if (!replace) return;
        AiOrder& old = own->value;
        // An old order that holds its objective and carries the scenario mark passes that mark on
        // to its replacement. The flags must be combined before the assignment below overwrites
        // them.
        const bool keepHold = old.IsHoldObjective() && (old.flags & AiOrderFromScenarioHold) != 0;
        const std::uint32_t flags = order.flags | (keepHold ? AiOrderFromScenarioHold : 0u);
        // The value is replaced inside its node, so the order keeps its place in the list and
        // pointers to it, such as currentOrder in GameAiMove, stay valid.
        old = std::move(order);
        old.flags = flags;
        return;
    }
    for (AiOrderNode* node = list.Head(); node; node = node->next) {
        const AiOrder& old = node->value;
        const OobOrganization* holder = old.formation ? old.formation->AsOrganization() : nullptr;
        // The new order goes before the first order whose formation contains its own. With a list
        // of corps, army, an order for a division of that corps goes in front of both; one for a
        // formation that nothing in the list contains is appended.
        if (holder && IsWithin(holder, order.formation)) {
            list.InsertBefore(node, std::move(order));
            return;
        }
    }
    AddAiOrderRecord(list, std::move(order));
}

void GameAiMaps::RemoveAiOrder(const OobNode* formation)
{
    const int side = formation ? SideOfNation(formation->nation) : -1;
    for (int s = 0; s < 2; ++s) {
        // A null formation, or one that belongs to neither side, does not tell which list to
        // search, so both are tried and the first match is removed.
        if (IsSide(side) && s != side) continue;
        if (AiOrderNode* node = FindAiOrder(formation, aiOrders[s])) {
            aiOrders[s].Remove(node);
            return;
        }
    }
}

void GameAiMaps::OfferUnitToOrder(const Unit& unit, int x, int y, AiOrder& order) const
{
    if (!unit.type || !order.formation) return;
    bool within = false;
    // Climbs from the unit's type through its parents, so a battalion counts for its regiment's
    // order and for its division's as well. The HQ test below is narrower: only an HQ directly
    // under the formation qualifies, while the HQ of a sub-formation merely extends the area.
    for (const OobNode* p = unit.type; p && !within; p = p->parent) within = p == order.formation;
    if (within) order.area.Extend(x, y);
    if (unit.type->IsHqClass() && unit.type->parent == order.formation) order.SetAiOrderHq(unit, x, y);
}

void GameAiMaps::RefreshAiOrders()
{
    const int side = turnState.sideToMove;
    if (!IsSide(side)) return;
    AiOrderList& list = aiOrders[side];
    for (AiOrder& order : list) {
        // Area and HQ are cleared before the walk, so units that have moved away or been lost
        // leave no trace in them.
        order.area = HexRect{};
        order.SetAiOrderHq(Unit{}, -1, -1);
    }
    if (list.Empty()) return;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y)
            for (const Unit& unit : HexStackCell(x, y)) {
                if (unit.UnitSide() != side) continue;
                for (AiOrder& order : list) OfferUnitToOrder(unit, x, y, order);
            }
    // A group without a hex on the map gives its formation no area.
    for (const UnitGroup& group : arrivedGroups[side]) {
        if (!map.IsOnMap(group.column, group.row)) continue;
        for (const Unit& unit : group.units)
            for (AiOrder& order : list) OfferUnitToOrder(unit, group.column, group.row, order);
    }
}

void GameAiMaps::RefreshAiOrderAtHex(int x, int y, AiOrder& order) const
{
    // Nothing is cleared here, unlike in RefreshAiOrders: the hex's units are added to the order's
    // area, and ground left behind stays in it until the next full refresh.
    if (!map.IsOnMap(x, y)) return;
    for (const Unit& unit : HexStackCell(x, y)) OfferUnitToOrder(unit, x, y, order);
}

bool GameAiMaps::ReadAiOrderList(std::istream& stream, int side)
{
    if (!IsSide(side)) return false;
    return ReadAiOrderRecords(stream, aiOrders[side], oob, &map);
}

void GameAiMaps::WriteAiOrderList(std::ostream& stream, int side) const
{
    if (!IsSide(side)) return;
    WriteAiOrderRecords(stream, aiOrders[side]);
}

// ---- Scans ----

void GameAiMaps::NewScanOrder()
{
    Random random;
    // The product is cut to a whole number: a draw of 0.7 gives 5.6 and so code 5.
    scanCode = static_cast<std::int32_t>(random.RandomNext() * 8.0);
    const Pair start = ScanStart(scanCode, WholeMapRect());
    scanX = start.x;
    scanY = start.y;
}

void GameAiMaps::NextScanHex()
{
    // Must use the same code and rectangle as NewScanOrder, or the walk would not continue the one
    // begun there.
    const Pair next = ScanNext(Pair{scanX, scanY}, scanCode, WholeMapRect());
    scanX = next.x;
    scanY = next.y;
}
