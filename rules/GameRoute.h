#pragma once
// Layer 17 of the battle object: movement routes over the hex map priced with
// the step costs of the movement layer -- the route of a selection of units
// (or of a notional unit of a mobility and class) from one hex to another,
// and the hexes a selection can reach with its remaining movement points.
//
// The four route operations return the hex distance from the goal to the
// nearest hex reached (0: the goal was reached) and always give the route to
// the goal or to that nearest hex, start first.

#include <cstdint>

#include "model/IntQuadList.h"
#include "model/Lists.h"
#include "model/Oob.h"
#include "model/Unit.h"
#include "rules/GameTurnEvents.h"
#include "rules/RouteSearch.h"

class GameRoute : public GameTurnEvents {
public:
    GameRoute();
    ~GameRoute() override;

    bool LoadDataFiles() override { return ReloadRouteGrid(); }
    bool ReloadRouteGrid();

    int FindRoute(int startX, int startY, int goalX, int goalY, const int* positions, int n, PairList& route,
                  bool travel, bool avoidHazards);
    int FindRouteToward(int startX, int startY, int goalX, int goalY, const int* positions, int n, PairList& route,
                        bool travel, bool avoidHazards);
    // A unit of the type's mobility and class, in travel mode.
    int FindRouteForClass(int startX, int startY, int goalX, int goalY, const OobUnit* type, PairList& route);
    int FindClassRouteToward(int startX, int startY, int goalX, int goalY, const OobUnit* type, PairList& route);
    // Every hex the selection can reach; each node {column, row, cost, parent index}.
    void FindReachableHexes(int startX, int startY, const int* positions, int n, IntQuadList& nodes);
    void RouteFromReachable(PairList& route, const IntQuadList& nodes, int startX, int startY, int goalX,
                            int goalY) const;

    // ---- Setting up the route unit ----
    void SetRouteUnitFromSelection(const int* positions, int n, bool travel);
    void SetRouteUnitClass(int mobility, int unitClass);

    // ---- Step prices (0: the step cannot be taken) ----
    std::int32_t RouteStepCost(int fromX, int fromY, int toX, int toY);
    bool IsRouteHazard(int x, int y, const OobUnit* type) const;
    std::int32_t ReachStepCost(int fromX, int fromY, int toX, int toY);

    // ---- Members ----
    RouteSearch routeSearch;  // holds the mark grid
    std::int32_t startX = -1, startY = -1, goalX = -1, goalY = -1;
    Unit routeUnit;
    OobUnit* routeUnitType = nullptr;  // owned; made for class searches
    std::int32_t unitCount = 0;
    std::int32_t stackingValue = 0;
    std::int32_t remainingPoints = 0;
    bool avoidHazards = true;

private:
    // The same with the route unit read once for a whole search.
    std::int32_t RouteStepCost(const Mover& mover, int fromX, int fromY, int toX, int toY);
    std::int32_t ReachStepCost(const Mover& mover, int fromX, int fromY, int toX, int toY);
    enum class Search { ToGoal, Toward };
    int RunGoalSearch(Search kind, PairList& route);
    void FitRouteGrid();
    RouteNodes searchNodes;  // kept between searches for its room
};
