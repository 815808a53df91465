/*
 * Turns a start hex and either a selection of units or a unit type into a route, or into the set
 * of hexes within reach. A finder stores the end points in members, builds routeUnit to stand for
 * the movers, and runs routeSearch with a callback that prices each step. The end points must be
 * stored first, because building the unit looks into the start hex. The searches share these
 * members and searchNodes, so each one overwrites the state of the one before.
 */
#include "rules/GameRoute.h"

#include "model/HexGeometry.h"

GameRoute::GameRoute()
{
    FitRouteGrid();
}

GameRoute::~GameRoute()
{
    delete routeUnitType;
    routeUnit.ClearAttachedUnits();
}

void GameRoute::FitRouteGrid()
{
    routeSearch.Fit(map.columns, map.rows);
}

// The grid is emptied for the load and fitted again afterwards, even when loading fails, so it
// follows whatever map is then in place. The base loader is called by its qualified name because
// the virtual LoadDataFiles leads back here.
bool GameRoute::ReloadRouteGrid()
{
    routeSearch.Fit(0, 0);
    const bool result = GameTurnEvents::LoadDataFiles();
    FitRouteGrid();
    return result;
}

// Builds a notional single unit with no stacking value and no remaining points. It also switches
// avoidHazards off, so a caller that wants hazards barred must set the flag after this call.
void GameRoute::SetRouteUnitClass(int mobility, int unitClass)
{
    unitCount = 1;
    stackingValue = 0;
    remainingPoints = 0;
    avoidHazards = false;
    const bool startOnMap = map.IsOnMap(startX, startY);
    delete routeUnitType;
    routeUnitType = new OobUnit(startOnMap ? HexFirstNation(startX, startY) : -1, LevelC, nullptr);
    routeUnitType->mobility = mobility;
    routeUnitType->unitClass = unitClass;
    routeUnitType->speed = 10;
    routeUnit = Unit::UnitFromType(routeUnitType);
    const UnitNode* first = startOnMap ? FirstUnitInHex(startX, startY) : nullptr;
    // A unit of another mobility also goes by rail when the first unit in the start hex is in rail
    // mode.
    if (mobility == MobilityRL || (first && first->value.HasStatus(StatusRailMode)))
        routeUnit.SetStatus(StatusTravelMode | StatusRailMode);
    else
        routeUnit.SetStatus(StatusTravelMode);
}

// The first selected unit stands for the whole selection in type and status, while unitCount and
// stackingValue cover all of it. Without a usable first unit the search falls back to foot
// infantry.
void GameRoute::SetRouteUnitFromSelection(const int* positions, int n, bool travel)
{
    // The tests run left to right, so positions[0] is read only when the selection has an entry
    // and the start is on the map.
    const UnitNode* first =
        (n >= 1 && positions && map.IsOnMap(startX, startY)) ? UnitAtStackPosition(startX, startY, positions[0]) : nullptr;
    if (!first) {
        SetRouteUnitClass(MobilityFT, ClassINF);
        return;
    }
    unitCount = n;
    stackingValue = SelectedStackingValue(startX, startY, positions, n);
    routeUnit = first->value;
    remainingPoints = MovementAllowance(routeUnit) - routeUnit.usedMovement;
    // Points for firing are held back: an allowance of 12 with 4 used and a fire cost of 3 leaves
    // 5.
    if (routeUnit.HasStatus(StatusSaveMoveCosts)) remainingPoints -= FireCost(routeUnit);
    if (routeUnit.type && routeUnit.type->mobility == MobilityRL)
        routeUnit.SetStatus(StatusTravelMode | StatusRailMode);
    else if (travel)
        routeUnit.SetStatus(StatusTravelMode);
}

bool GameRoute::IsRouteHazard(int x, int y, const OobUnit* type) const
{
    if (!IsHexRevealed(x, y) && !HasFogOfWar(turnState.sideToMove)) return false;
    const bool canClear = type && type->HasFlag(OobFlagMineClear);
    // The ability to clear mines excuses mines only; chemicals remain a hazard for such a unit.
    return (TestHexFlag(x, y, HexAnyMines) && !canClear) || TestHexFlag(x, y, HexChemicals);
}

std::int32_t GameRoute::RouteStepCost(int fromX, int fromY, int toX, int toY)
{
    return RouteStepCost(MoverOf(routeUnit), fromX, fromY, toX, toY);
}

std::int32_t GameRoute::RouteStepCost(const Mover& mover, int fromX, int fromY, int toX, int toY)
{
    // The goal is priced before the hazard test, so a mined or contaminated goal can still be
    // reached even when hazards are avoided.
    if (toX == goalX && toY == goalY) return StepCost(mover, fromX, fromY, toX, toY, unitCount, stackingValue);
    const std::int32_t c = MoveCost(mover, fromX, fromY, toX, toY, unitCount, stackingValue);
    if (c == 0 || !IsRouteHazard(toX, toY, routeUnit.type)) return c;
    if (avoidHazards) return 0;
    const int nation = routeUnit.type ? routeUnit.type->nation : -1;
    // A hazard is made dear, not closed: a step of cost 3 counts as 6 or 60, so the search accepts
    // a detour up to that price. The product is formed in 64 bits and capped, because a wrapped
    // value could look cheap or impassable.
    const std::int64_t factor = (nation == 5 || nation == 35) ? 2 : 20;
    const std::int64_t priced = std::int64_t(c) * factor;
    return priced > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(priced);
}

std::int32_t GameRoute::ReachStepCost(int fromX, int fromY, int toX, int toY)
{
    return ReachStepCost(MoverOf(routeUnit), fromX, fromY, toX, toY);
}

// An occupied hex not held by the side to move is refused before any pricing, so reach never
// passes through it.
std::int32_t GameRoute::ReachStepCost(const Mover& mover, int fromX, int fromY, int toX, int toY)
{
    if (HexHasUnits(toX, toY) && HexHolderAt(toX, toY) != turnState.sideToMove) return 0;
    return MoveCost(mover, fromX, fromY, toX, toY, unitCount, stackingValue);
}

int GameRoute::RunGoalSearch(Search kind, PairList& route)
{
    route.Clear();
    // The map may have changed size since the grid was last fitted, and the search marks hexes in
    // that grid.
    if (routeSearch.Columns() != map.columns || routeSearch.Rows() != map.rows) FitRouteGrid();
    // From a start off the map the route stays empty and the plain distance is returned.
    if (!map.IsOnMap(startX, startY)) return HexDistance(startX, startY, goalX, goalY);
    // The route unit stays as it is for the whole search.
    const Mover mover = MoverOf(routeUnit);
    const auto price = [this, &mover](int fx, int fy, int tx, int ty) { return RouteStepCost(mover, fx, fy, tx, ty); };
    RouteNodes& nodes = searchNodes;
    // Pricing steps changes nothing in the battle.
    const ZocMemoScope zocMemo(*this);
    // Obstacles and chemicals count only where the side to move has seen them.
    allHexesSeen = false;
    const int distance = kind == Search::ToGoal
                             ? routeSearch.SearchToGoal(startX, startY, goalX, goalY, price, nodes)
                             : routeSearch.SearchToward(startX, startY, goalX, goalY,
                                                        routeUnit.HasStatus(StatusBroken) ? 100 : 500, price, nodes);
    // The flag is shared with the rest of the battle object, so it must be restored on any way out
    // added between here and the search.
    allHexesSeen = true;
    RouteSearch::ExtractRoute(route, nodes, goalX, goalY);
    return distance;
}

int GameRoute::FindRoute(int sx, int sy, int gx, int gy, const int* positions, int n, PairList& route, bool travel,
                         bool avoid)
{
    startX = sx, startY = sy, goalX = gx, goalY = gy;
    route.Clear();
    SetRouteUnitFromSelection(positions, n, travel);
    // Set after the unit, because the foot infantry fallback clears avoidHazards and would undo
    // the caller's choice.
    avoidHazards = avoid;
    return RunGoalSearch(Search::ToGoal, route);
}

int GameRoute::FindRouteToward(int sx, int sy, int gx, int gy, const int* positions, int n, PairList& route,
                               bool travel, bool avoid)
{
    startX = sx, startY = sy, goalX = gx, goalY = gy;
    route.Clear();
    SetRouteUnitFromSelection(positions, n, travel);
    avoidHazards = avoid;
    return RunGoalSearch(Search::Toward, route);
}

int GameRoute::FindRouteForClass(int sx, int sy, int gx, int gy, const OobUnit* type, PairList& route)
{
    startX = sx, startY = sy, goalX = gx, goalY = gy;
    route.Clear();
    // A null type means foot infantry. Hazards stay allowed at their raised price, since this
    // set-up leaves avoidHazards off.
    SetRouteUnitClass(type ? type->mobility : MobilityFT, type ? type->unitClass : ClassINF);
    return RunGoalSearch(Search::ToGoal, route);
}

int GameRoute::FindClassRouteToward(int sx, int sy, int gx, int gy, const OobUnit* type, PairList& route)
{
    startX = sx, startY = sy, goalX = gx, goalY = gy;
    route.Clear();
    SetRouteUnitClass(type ? type->mobility : MobilityFT, type ? type->unitClass : ClassINF);
    return RunGoalSearch(Search::Toward, route);
}

// There is no goal here, so the goal members are set off the map and steps are priced by
// ReachStepCost, without the hazard surcharge.
void GameRoute::FindReachableHexes(int sx, int sy, const int* positions, int n, IntQuadList& out)
{
    startX = sx, startY = sy, goalX = -1, goalY = -1;
    if (!map.IsOnMap(sx, sy)) {
        out.Clear();
        return;
    }
    if (routeSearch.Columns() != map.columns || routeSearch.Rows() != map.rows) FitRouteGrid();
    SetRouteUnitFromSelection(positions, n, false);
    const Mover mover = MoverOf(routeUnit);
    const auto price = [this, &mover](int fx, int fy, int tx, int ty) { return ReachStepCost(mover, fx, fy, tx, ty); };
    // The minimum move is granted only to a unit that has spent no movement and whose type has a
    // speed.
    const bool minimumMove = routeUnit.usedMovement == 0 && routeUnit.type && routeUnit.type->speed != 0;
    RouteNodes& nodes = searchNodes;
    const ZocMemoScope zocMemo(*this);
    allHexesSeen = false;
    routeSearch.SearchReachableWith(sx, sy, remainingPoints, minimumMove, price, nodes);
    allHexesSeen = true;
    // The list's own nodes are written over: a list kept between searches is
    // not freed and made again node by node.
    IntQuadNode* p = out.Head();
    std::size_t i = 0;
    // Order must be kept, as each node names its parent by index. Three results over a list of
    // five overwrite three and remove two; five over a list of three overwrite three and append
    // two.
    for (; i < nodes.size() && p; ++i, p = p->next) {
        const RouteNode& n = nodes[i];
        p->value = IntQuad{n.x, n.y, n.cost, n.parent};
    }
    while (p) {
        // The successor is saved before Remove takes the node out of the list.
        IntQuadNode* next = p->next;
        out.Remove(p);
        p = next;
    }
    for (; i < nodes.size(); ++i) AppendIntQuad(out, nodes[i].x, nodes[i].y, nodes[i].cost, nodes[i].parent);
}

// Works from the given list alone, so it can be called after other searches have replaced the
// stored state.
void GameRoute::RouteFromReachable(PairList& route, const IntQuadList& nodes, int sx, int sy, int gx, int gy) const
{
    RouteSearch::RouteFromReachable(route, nodes, sx, sy, gx, gy);
}
