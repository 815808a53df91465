#include <gtest/gtest.h>

#include <vector>

#include "model/Random.h"
#include "model/Sides.h"
#include "rules/GameRoute.h"
#include "rules/RouteSearch.h"
#include "tests/model/ModelGlobalsFixture.h"
#include "tests/rules/GeneratedMap.h"
#include "tests/rules/RouteReference.h"
#include "tests/rules/RulesFixture.h"
#include "tests/rules/TurnEventsFixture.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

// A grid of step prices by the hex entered: 0 blocks it.
struct PriceGrid {
    int columns, rows;
    std::vector<int> cost;
    PriceGrid(int c, int r, int base = 1) : columns(c), rows(r), cost(static_cast<std::size_t>(c) * r, base) {}
    int& At(int x, int y) { return cost[static_cast<std::size_t>(x) * rows + y]; }
    RouteStepPrice Price()
    {
        return [this](int, int, int tx, int ty) { return At(tx, ty); };
    }
};

std::vector<Pair> Hexes(const PairList& list)
{
    std::vector<Pair> v;
    for (const Pair& p : list) v.push_back(p);
    return v;
}

class RouteEngineTest : public ModelGlobalsTest {};

// A lake between start and goal bulging toward the start: the goal search
// may never step farther from the goal than its nearest hex so far.
TEST_F(RouteEngineTest, LakeStopsTheDirectSearchButNotTheRelaxedOne)
{
    PriceGrid g(12, 12);
    for (int y = 2; y <= 9; ++y) g.At(6, y) = 0;
    for (int x = 3; x <= 6; ++x) {
        g.At(x, 2) = 0;
        g.At(x, 9) = 0;
    }
    RouteSearch s;
    s.Fit(12, 12);
    RouteNodes nodes;
    const RouteStepPrice price = g.Price();
    const int direct = s.SearchToGoal(4, 5, 9, 5, price, nodes);
    EXPECT_GT(direct, 0);
    PairList route;
    RouteSearch::ExtractRoute(route, nodes, 9, 5);
    ASSERT_FALSE(route.Empty());
    EXPECT_EQ(route.Head()->value, (Pair{4, 5}));

    const int toward = s.SearchToward(4, 5, 9, 5, 500, price, nodes);
    EXPECT_EQ(toward, 0);
    RouteSearch::ExtractRoute(route, nodes, 9, 5);
    EXPECT_EQ(route.Tail()->value, (Pair{9, 5}));
    // Every step of the route is to an adjacent open hex.
    const auto hexes = Hexes(route);
    for (std::size_t i = 1; i < hexes.size(); ++i) {
        EXPECT_EQ(HexDistance(hexes[i - 1].x, hexes[i - 1].y, hexes[i].x, hexes[i].y), 1);
        EXPECT_NE(g.At(hexes[i].x, hexes[i].y), 0);
    }
}

TEST_F(RouteEngineTest, OpenGroundRouteIsCheapestAndStartsAtTheStart)
{
    PriceGrid g(10, 10, 2);
    RouteSearch s;
    s.Fit(10, 10);
    RouteNodes nodes;
    EXPECT_EQ(s.SearchToGoal(1, 1, 7, 6, g.Price(), nodes), 0);
    EXPECT_EQ(nodes.back().cost, 2 * HexDistance(1, 1, 7, 6));
    PairList route;
    RouteSearch::ExtractRoute(route, nodes, 7, 6);
    EXPECT_EQ(route.Count(), static_cast<std::size_t>(HexDistance(1, 1, 7, 6) + 1));
    EXPECT_EQ(route.Head()->value, (Pair{1, 1}));
    // The start is the goal: a one-hex route.
    EXPECT_EQ(s.SearchToGoal(3, 3, 3, 3, g.Price(), nodes), 0);
    RouteSearch::ExtractRoute(route, nodes, 3, 3);
    EXPECT_EQ(Hexes(route), (std::vector<Pair>{{3, 3}}));
}

// Ties: with the generator's clock fixed, equal-cost choices repeat exactly,
// and the fast form makes the same draws as the plain one.
TEST_F(RouteEngineTest, TiesAreDrawnTheSameWayByBothForms)
{
    PriceGrid g(9, 9, 1);
    RouteSearch s;
    s.Fit(9, 9);
    ReferenceRouteSearch ref(9, 9);
    for (int gx = 0; gx < 9; gx += 2)
        for (int gy = 0; gy < 9; gy += 3) {
            RouteNodes fast;
            IntQuadList slow;
            const int a = s.SearchToGoal(4, 4, gx, gy, g.Price(), fast);
            const int b = ref.SearchToGoal(4, 4, gx, gy, g.Price(), slow);
            EXPECT_EQ(a, b);
            EXPECT_EQ(fast, ReferenceRouteSearch::Nodes(slow));
        }
}

TEST_F(RouteEngineTest, ClosestNodeIsTheFirstAmongTheNearest)
{
    RouteNodes nodes{{0, 0, 0, -1}, {1, 0, 5, 0}, {0, 1, 3, 0}, {1, 1, 3, 0}};
    // The start's cost 0 stays the best cost when the distance improves, so a
    // later node as near but cheaper than (1, 0) does not replace it.
    EXPECT_EQ(RouteSearch::ClosestRouteNode(nodes, 2, 0), 1);
    EXPECT_EQ(RouteSearch::ClosestRouteNode(RouteNodes{}, 2, 0), -1);
}

TEST_F(RouteEngineTest, ReachableSetKeepsTheOneHexMinimumMove)
{
    PriceGrid g(7, 7, 8);
    g.At(3, 2) = 0;  // a neighbour that cannot be entered at all
    RouteSearch s;
    s.Fit(7, 7);
    RouteNodes nodes;
    s.SearchReachable(3, 3, 6, true, g.Price(), nodes);
    ASSERT_EQ(nodes.size(), 6u);  // the start and five enterable neighbours
    EXPECT_EQ(nodes[0], (RouteNode{3, 3, 0, -1}));
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].cost, 8);
        EXPECT_EQ(nodes[i].parent, 0);
    }
    s.SearchReachable(3, 3, 6, false, g.Price(), nodes);
    EXPECT_EQ(nodes.size(), 1u);
}

TEST_F(RouteEngineTest, RouteFromReachableFollowsParentsOrGivesNothing)
{
    PriceGrid g(8, 8, 1);
    RouteSearch s;
    s.Fit(8, 8);
    RouteNodes nodes;
    s.SearchReachable(2, 2, 3, true, g.Price(), nodes);
    IntQuadList list;
    RouteSearch::ToQuadList(nodes, list);
    PairList route;
    RouteSearch::RouteFromReachable(route, list, 2, 2, 5, 2);
    ASSERT_EQ(route.Count(), 4u);
    EXPECT_EQ(route.Head()->value, (Pair{2, 2}));
    EXPECT_EQ(route.Tail()->value, (Pair{5, 2}));
    // Out of reach, or a start that the chain never meets.
    RouteSearch::RouteFromReachable(route, list, 2, 2, 7, 7);
    EXPECT_TRUE(route.Empty());
    RouteSearch::RouteFromReachable(route, list, 0, 0, 5, 2);
    EXPECT_TRUE(route.Empty());
    // A damaged list whose parent points forward does not loop.
    IntQuadList bad;
    AppendIntQuad(bad, 5, 2, 1, 1);
    AppendIntQuad(bad, 4, 2, 1, 0);
    RouteSearch::RouteFromReachable(route, bad, 2, 2, 5, 2);
    EXPECT_TRUE(route.Empty());
}

// Large allowances take the heap path of the reachable search; both paths
// agree with the plain search, ties of equal totals included.
TEST_F(RouteEngineTest, ReachableSetsAgreeWithThePlainSearchForSmallAndLargeAllowances)
{
    PriceGrid g(14, 11, 1);
    Random r = Random::RandomFromSeed(5);
    for (int& c : g.cost) c = static_cast<int>(r.RandomNext() * 4);  // 0 blocks; many ties
    RouteSearch fast;
    fast.Fit(14, 11);
    ReferenceRouteSearch ref(14, 11);
    // Down again after the larger ones: what a search keeps must not leak into
    // the next. The corners start on both column parities at every edge.
    for (const Pair start : {Pair{6, 5}, Pair{0, 0}, Pair{13, 10}, Pair{13, 0}, Pair{0, 10}})
        for (int remaining : {0, 3, 9, 10000, 9, 2, 36}) {
            RouteNodes a;
            IntQuadList b;
            fast.SearchReachable(start.x, start.y, remaining, true, g.Price(), a);
            ref.SearchReachable(start.x, start.y, remaining, true, g.Price(), b);
            EXPECT_EQ(a, ReferenceRouteSearch::Nodes(b)) << start.x << ", " << start.y << ": " << remaining;
        }
}

// Step prices that differ by direction and side of each hexside, from a mix
// where steps costing 1 (found at once), dearer ones (queued) and blocked
// ones all meet, at every start from corners and edges to the middle, for
// allowances from none to the largest bucketed one and past it.
TEST_F(RouteEngineTest, ReachableSetsAgreeWithThePlainSearchForManyStartsPricesAndAllowances)
{
    const int columns = 13, rows = 9;
    RouteSearch fast;
    fast.Fit(columns, rows);
    ReferenceRouteSearch ref(columns, rows);
    const std::vector<std::vector<int>> mixes = {
        {1}, {1, 1, 1, 2, 0}, {1, 2, 3, 5, 0, 0}, {2, 3, 9, 40}, {1, 7, 100000}};
    int seed = 1;
    for (const std::vector<int>& mix : mixes) {
        std::vector<int> grid(static_cast<std::size_t>(columns) * rows * 6);
        Random r = Random::RandomFromSeed(seed++);
        for (int& c : grid) c = mix[static_cast<std::size_t>(r.RandomNext() * mix.size())];
        const auto price = [&](int fx, int fy, int tx, int ty) {
            return grid[(static_cast<std::size_t>(fx) * rows + fy) * 6 + DirectionIndex(DirectionTo(fx, fy, tx, ty))];
        };
        const RouteStepPrice wrapped = price;
        for (int sx = 0; sx < columns; sx += 3)
            for (int sy = 0; sy < rows; sy += 2)
                for (int remaining : {-1, 0, 1, 2, 3, 7, 20, 4095, 4096, 5}) {
                    RouteNodes a;
                    IntQuadList b;
                    if (remaining % 2 == 0)
                        fast.SearchReachableWith(sx, sy, remaining, sy % 4 == 0, price, a);
                    else
                        fast.SearchReachable(sx, sy, remaining, sy % 4 == 0, wrapped, a);
                    ref.SearchReachable(sx, sy, remaining, sy % 4 == 0, wrapped, b);
                    ASSERT_EQ(a, ReferenceRouteSearch::Nodes(b))
                        << "mix " << seed - 1 << " start " << sx << "," << sy << " points " << remaining;
                }
    }
}

TEST(IntQuadListTest, AppendKeepsOrderAndTheTailLink)
{
    IntQuadList list;
    AppendIntQuad(list, 1, 2, 3, 4);
    EXPECT_EQ(list.Head()->back, list.Head());
    AppendIntQuad(list, 5, 6, 7, 8);
    AppendIntQuad(list, 9, 10, 11, 12);
    EXPECT_EQ(list.Tail()->value, (IntQuad{9, 10, 11, 12}));
    EXPECT_EQ(list.Head()->back, list.Tail());
    EXPECT_EQ(list.Head()->next->value, (IntQuad{5, 6, 7, 8}));
    EXPECT_EQ(list.Count(), 3u);
}

// The fast form against the plain one on generated maps priced by the real
// movement cost of a foot and a tracked unit.
class RoutePropertyTest : public RulesTest {
protected:
    RoutePropertyTest() : RulesTest(24, 16) {}
};

TEST_F(RoutePropertyTest, FastAndReferenceSearchesAgreeOnGeneratedMaps)
{
    OobUnit* foot = Type(0, ClassINF, MobilityFT);
    OobUnit* tracks = Type(0, ClassARM, MobilityHT, 8);
    f->parameters.moveCost[TerrainForest][MobilityHT] = 6;
    const int columns = f->map.columns, rows = f->map.rows;
    RouteSearch fast;
    fast.Fit(columns, rows);
    ReferenceRouteSearch ref(columns, rows);
    Random pick = Random::RandomFromSeed(77);
    int reached = 0, failed = 0;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        GenerateTerrain(f.B(), seed);
        for (OobUnit* type : {foot, tracks}) {
            Unit unit = Unit::UnitFromType(type);
            const RouteStepPrice price = [&](int fx, int fy, int tx, int ty) {
                return f->MoveCost(unit, fx, fy, tx, ty, 1, 0);
            };
            for (int trial = 0; trial < 3; ++trial) {
                const int sx = static_cast<int>(pick.RandomNext() * columns);
                const int sy = static_cast<int>(pick.RandomNext() * rows);
                const int gx = static_cast<int>(pick.RandomNext() * columns);
                const int gy = static_cast<int>(pick.RandomNext() * rows);
                RouteNodes a;
                IntQuadList b;
                const int da = fast.SearchToGoal(sx, sy, gx, gy, price, a);
                const int db = ref.SearchToGoal(sx, sy, gx, gy, price, b);
                ASSERT_EQ(da, db) << "seed " << seed;
                ASSERT_EQ(a, ReferenceRouteSearch::Nodes(b)) << "seed " << seed;
                (da == 0 ? reached : failed)++;
                PairList ra, rb;
                RouteSearch::ExtractRoute(ra, a, gx, gy);
                RouteSearch::ExtractRoute(rb, ReferenceRouteSearch::Nodes(b), gx, gy);
                EXPECT_EQ(Hexes(ra), Hexes(rb));

                ASSERT_EQ(fast.SearchToward(sx, sy, gx, gy, 100, price, a),
                          ref.SearchToward(sx, sy, gx, gy, 100, price, b));
                ASSERT_EQ(a, ReferenceRouteSearch::Nodes(b)) << "toward, seed " << seed;

                for (const int points : {1, 12, 40}) {
                    fast.SearchReachable(sx, sy, points, trial != 1, price, a);
                    ref.SearchReachable(sx, sy, points, trial != 1, price, b);
                    ASSERT_EQ(a, ReferenceRouteSearch::Nodes(b)) << "reachable, seed " << seed << " points " << points;
                }
            }
        }
    }
    // The maps gave both outcomes.
    EXPECT_GT(reached, 0);
    EXPECT_GT(failed, 0);
}

}  // namespace

namespace {

// The layer's operations on a small open map: clear hexes cost 2.
class RouteLayerTest : public TurnEventsTest {
protected:
    RouteLayerTest() : TurnEventsTest(10, 10) {}
    std::vector<Pair> Route() { return Hexes(route); }
    PairList route;
    int one[1] = {1};
};

TEST_F(RouteLayerTest, LakeRoutesFailDirectlyAndSucceedByRelaxing)
{
    for (int y = 2; y <= 7; ++y) f.Terrain(5, y, TerrainWater);
    for (int x = 2; x <= 5; ++x) {
        f.Terrain(x, 2, TerrainWater);
        f.Terrain(x, 7, TerrainWater);
    }
    Put(Type(0, ClassINF), 3, 4);
    EXPECT_GT(f->FindRoute(3, 4, 8, 4, one, 1, route, false, true), 0);
    EXPECT_EQ(route.Head()->value, (Pair{3, 4}));
    EXPECT_EQ(f->FindRouteToward(3, 4, 8, 4, one, 1, route, true, true), 0);
    EXPECT_EQ(route.Tail()->value, (Pair{8, 4}));
    for (const Pair& p : route) EXPECT_NE(f->HexTerrain(p.x, p.y), TerrainWater);
}

TEST_F(RouteLayerTest, HazardsAreAvoidedOrPricedButNeverAtTheGoal)
{
    OobUnit* german = Type(1, ClassINF);
    f->turnState.sideToMove = 1;
    Put(german, 0, 4);
    // A wall of mined hexes across the map: with avoidance the route is cut...
    for (int y = 0; y < 10; ++y) {
        f->SetHexFlags(3, y, HexMines1);
        f->spotState[1].At(3, y) = 1;
    }
    EXPECT_GT(f->FindRoute(0, 4, 6, 4, one, 1, route, false, true), 0);
    // ...except into the goal itself.
    EXPECT_EQ(f->FindRoute(0, 4, 3, 4, one, 1, route, false, true), 0);
    // Without it the mined step costs 20 times (2 times for nations 5 and 35).
    EXPECT_EQ(f->RouteStepCost(2, 4, 3, 4), 2);  // (3, 4) is the goal of the last search
    f->FindRoute(0, 4, 6, 4, one, 1, route, false, false);
    EXPECT_EQ(f->RouteStepCost(2, 4, 3, 4), 40);
    EXPECT_EQ(f->RouteStepCost(2, 4, 3, 5), 40);
    EXPECT_TRUE(f->IsRouteHazard(3, 4, german));
    // A type that clears mines is not stopped by them.
    german->flags |= OobFlagMineClear;
    EXPECT_FALSE(f->IsRouteHazard(3, 4, german));
    f->SetHexFlags(3, 4, HexChemicals);
    EXPECT_TRUE(f->IsRouteHazard(3, 4, german));
}

TEST_F(RouteLayerTest, GoalSearchesGoThroughEnemyHexes)
{
    Put(Type(0, ClassINF), 1, 4);
    for (int y = 0; y < 10; ++y) Put(Type(1, ClassINF), 4, y);
    EXPECT_EQ(f->FindRoute(1, 4, 7, 4, one, 1, route, false, true), 0);
    bool throughEnemy = false;
    for (const Pair& p : route) throughEnemy = throughEnemy || f->HexHolder(p.x, p.y) == 1;
    EXPECT_TRUE(throughEnemy);
}

TEST_F(RouteLayerTest, AFreshUnitReachesEveryEnterableNeighbour)
{
    OobUnit* slow = Type(0, ClassINF);
    Put(slow, 4, 4);
    for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveCost[TerrainClear][m] = 50;
    IntQuadList nodes;
    f->FindReachableHexes(4, 4, one, 1, nodes);
    EXPECT_LT(f->remainingPoints, 50);
    EXPECT_EQ(nodes.Count(), 7u);
    // A hex held by the enemy is not reachable; a unit that has moved gets no minimum move.
    Put(Type(1, ClassINF), 4, 3);
    f->FindReachableHexes(4, 4, one, 1, nodes);
    EXPECT_EQ(nodes.Count(), 6u);
    Top(4, 4).usedMovement = 1;
    f->FindReachableHexes(4, 4, one, 1, nodes);
    EXPECT_EQ(nodes.Count(), 1u);
    PairList path;
    f->RouteFromReachable(path, nodes, 4, 4, 4, 4);
    EXPECT_EQ(Hexes(path), (std::vector<Pair>{{4, 4}}));
}

TEST_F(RouteLayerTest, RouteUnitSetUp)
{
    OobUnit* rail = Type(0, ClassINF, MobilityRL);
    Put(rail, 2, 2, StatusRailMode);
    f->FindRoute(2, 2, 5, 5, one, 1, route, false, true);
    EXPECT_TRUE(f->routeUnit.HasStatus(StatusTravelMode | StatusRailMode));
    EXPECT_EQ(f->unitCount, 1);
    // No units given: a foot infantry unit of the start hex's nation, in travel mode.
    f->FindRoute(2, 2, 5, 5, nullptr, 0, route, false, true);
    ASSERT_NE(f->routeUnit.type, nullptr);
    EXPECT_EQ(f->routeUnit.type->mobility, MobilityFT);
    EXPECT_EQ(f->routeUnit.type->unitClass, ClassINF);
    EXPECT_EQ(f->routeUnit.type->nation, FixtureRussian);
    // The first unit of the start hex is in rail mode: so is the class unit.
    EXPECT_TRUE(f->routeUnit.HasStatus(StatusRailMode));
    OobUnit* hq = Type(0, ClassHQ, MobilityMOT);
    EXPECT_EQ(f->FindRouteForClass(6, 6, 8, 8, hq, route), 0);
    EXPECT_EQ(f->routeUnit.type->mobility, MobilityMOT);
    EXPECT_EQ(f->routeUnit.status, StatusTravelMode);
    EXPECT_EQ(f->stackingValue, 0);
    EXPECT_FALSE(f->avoidHazards);
    EXPECT_EQ(f->FindClassRouteToward(6, 6, 9, 9, hq, route), 0);
    // Start hexes off the map give no route and no fault.
    EXPECT_GT(f->FindRoute(-3, 40, 5, 5, one, 1, route, false, true), 0);
    EXPECT_TRUE(route.Empty());
    IntQuadList nodes;
    f->FindReachableHexes(-1, 0, one, 1, nodes);
    EXPECT_TRUE(nodes.Empty());
}

}  // namespace

namespace {

// The layer's searches on a crowded generated battle against the plain search
// priced by the layer's public step prices, which read every zone of control
// afresh. Spot states change between searches, so nothing a search worked out
// may outlive it.
class RouteCrowdTest : public ModelGlobalsTest {
protected:
    void SetUp() override
    {
        ModelGlobalsTest::SetUp();
        SetRussianNationsSide(0);
        GeneratedBattleOptions options;
        options.columns = 24;
        options.rows = 16;
        options.unitsPerSide = 100;
        options.seed = 3;
        GenerateBattle(b, options);
        b.optionalRules = 0;
    }
    GameRoute b;
};

TEST_F(RouteCrowdTest, SearchesAgreeWithThePlainSearchWhileSpotStatesChange)
{
    Random pick = Random::RandomFromSeed(5);
    auto roll = [&](int n) { return static_cast<int>(pick.RandomNext() * n); };
    ReferenceRouteSearch ref(b.map.columns, b.map.rows);
    const int one[1] = {1};
    int searches = 0, zocSteps = 0;
    IntQuadList fast;  // kept from search to search, as a view keeps its list
    for (int x = 0; x < b.map.columns; ++x)
        for (int y = 0; y < b.map.rows; ++y) {
            const int side = b.HexHolder(x, y);
            if ((side != 0 && side != 1) || (x + y) % 3 != 0) continue;
            b.turnState.sideToMove = side;
            // Zones of control that block, and that triple a step.
            b.parameters.zocMovementMultiplier = searches % 2 == 0 ? 0 : 3;
            for (int k = 0; k < 40; ++k) b.spotState[roll(2)].At(roll(b.map.columns), roll(b.map.rows)) = roll(3);

            IntQuadList plain;
            b.FindReachableHexes(x, y, one, 1, fast);
            const RouteStepPrice reach = [&](int fx, int fy, int tx, int ty) {
                if (b.InSpottedEnemyZoc(fx, fy, side) && b.InSpottedEnemyZoc(tx, ty, side)) ++zocSteps;
                return b.ReachStepCost(fx, fy, tx, ty);
            };
            b.allHexesSeen = false;
            ref.SearchReachable(x, y, b.remainingPoints, b.routeUnit.usedMovement == 0, reach, plain);
            b.allHexesSeen = true;
            ASSERT_EQ(RouteSearch::FromQuadList(fast), RouteSearch::FromQuadList(plain)) << x << ", " << y;

            const int gx = roll(b.map.columns), gy = roll(b.map.rows);
            PairList route, plainRoute;
            const int distance = b.FindRouteToward(x, y, gx, gy, one, 1, route, true, true);
            const RouteStepPrice toward = [&](int fx, int fy, int tx, int ty) { return b.RouteStepCost(fx, fy, tx, ty); };
            b.allHexesSeen = false;
            const int budget = b.routeUnit.HasStatus(StatusBroken) ? 100 : 500;
            const int plainDistance = ref.SearchToward(x, y, gx, gy, budget, toward, plain);
            b.allHexesSeen = true;
            RouteSearch::ExtractRoute(plainRoute, ReferenceRouteSearch::Nodes(plain), gx, gy);
            ASSERT_EQ(distance, plainDistance) << x << ", " << y;
            ASSERT_EQ(Hexes(route), Hexes(plainRoute)) << x << ", " << y;
            ++searches;
        }
    // The battle is crowded enough for zones of control to price many steps.
    EXPECT_GT(searches, 30);
    EXPECT_GT(zocSteps, 100);
}

}  // namespace
