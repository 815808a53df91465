#include <gtest/gtest.h>

#include <vector>

#include "rules/RouteSearch.h"
#include "tests/model/ModelGlobalsFixture.h"
#include "tests/rules/GeneratedMap.h"
#include "tests/rules/RouteReference.h"
#include "tests/rules/RulesFixture.h"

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
    for (int remaining : {0, 3, 9, 10000}) {
        RouteNodes a;
        IntQuadList b;
        fast.SearchReachable(6, 5, remaining, true, g.Price(), a);
        ref.SearchReachable(6, 5, remaining, true, g.Price(), b);
        EXPECT_EQ(a, ReferenceRouteSearch::Nodes(b)) << remaining;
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

                fast.SearchReachable(sx, sy, 12, true, price, a);
                ref.SearchReachable(sx, sy, 12, true, price, b);
                ASSERT_EQ(a, ReferenceRouteSearch::Nodes(b)) << "reachable, seed " << seed;
            }
        }
    }
    // The maps gave both outcomes.
    EXPECT_GT(reached, 0);
    EXPECT_GT(failed, 0);
}

}  // namespace
