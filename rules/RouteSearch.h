#pragma once
// The search engine under the route layer (GameRoute): a cheapest-first
// expansion of a node list over the hex map, priced by a caller's step price.
//
// Nodes are kept in the order they were found and name their parent by index
// (-1 for the start), so a parent always comes before its children. The
// engine caches each step price for the length of one search.
//
// Goal searches pick among equal totals with random draws whose number
// depends on every equal total met in list order, so they keep the list-order
// scan over the open nodes (closed nodes are dropped from it). The reachable
// search has no random ties -- the first strictly cheapest step wins -- and
// takes its steps in (total, node index, direction) order: one bucket per
// total for ordinary allowances, a heap beyond.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "model/HexGeometry.h"
#include "model/IntQuadList.h"
#include "model/Lists.h"

struct RouteNode {
    std::int32_t x = -1;
    std::int32_t y = -1;
    std::int32_t cost = 0;
    std::int32_t parent = -1;  // index of the node it was reached from; -1: the start
    bool operator==(const RouteNode&) const = default;
    bool IsValid() const { return x != -1 && y != -1; }
};
using RouteNodes = std::vector<RouteNode>;

// The price of the step from (fromX, fromY) into the adjacent (toX, toY); 0 when
// the step cannot be taken.
using RouteStepPrice = std::function<std::int32_t(int fromX, int fromY, int toX, int toY)>;

// A step price borrowed for one call: one indirect call a price, with nothing
// made or copied. It refers to the callable it was made from, which must
// outlive it.
class RouteStepPriceRef {
public:
    template <class F>
        requires(!std::is_same_v<F, RouteStepPriceRef> &&
                 std::is_invocable_r_v<std::int32_t, const F&, int, int, int, int>)
    RouteStepPriceRef(const F& f)  // implicit: it stands in for the callable
        : object(static_cast<const void*>(std::addressof(f))), call(&Call<F>)
    {
    }
    std::int32_t operator()(int fromX, int fromY, int toX, int toY) const
    {
        return call(object, fromX, fromY, toX, toY);
    }

private:
    template <class F>
    static std::int32_t Call(const void* f, int fromX, int fromY, int toX, int toY)
    {
        return (*static_cast<const F*>(f))(fromX, fromY, toX, toY);
    }
    const void* object;
    std::int32_t (*call)(const void*, int, int, int, int);
};

class RouteSearch {
public:
    // Mark grid values.
    enum : std::int32_t { Unreached = 0, Open = 1, Closed = 2 };

    void Fit(int columns, int rows);
    int Columns() const { return columns; }
    int Rows() const { return rows; }
    std::int32_t Mark(int x, int y) const { return marks[Index(x, y)]; }

    // Returns the hex distance from the goal to the nearest hex reached (0: the
    // goal was reached). Each new hex lies no farther from the goal than the
    // nearest hex reached so far.
    int SearchToGoal(int startX, int startY, int goalX, int goalY, RouteStepPriceRef price, RouteNodes& nodes);
    // The bounded form that may step away from the goal when stuck: `budget`
    // expansion steps, up to 50 relaxations of the distance bound per stall.
    int SearchToward(int startX, int startY, int goalX, int goalY, int budget, RouteStepPriceRef price,
                     RouteNodes& nodes);
    // Every hex reachable with `remaining` points; with `minimumMove`, every
    // enterable neighbour of the start too, whatever it costs.
    void SearchReachable(int startX, int startY, std::int32_t remaining, bool minimumMove,
                         const RouteStepPrice& price, RouteNodes& nodes);
    // The same with any callable as the price, called directly.
    template <class Price>
    void SearchReachableWith(int startX, int startY, std::int32_t remaining, bool minimumMove, const Price& price,
                             RouteNodes& nodes);

    // The route, start first, to the goal node when the list ends there, else to
    // the node nearest the goal (ClosestRouteNode).
    static void ExtractRoute(PairList& out, const RouteNodes& nodes, int goalX, int goalY);
    // The first node of the list among those nearest the goal (ties of equal cost
    // are drawn for); -1 for an empty list.
    static int ClosestRouteNode(const RouteNodes& nodes, int goalX, int goalY);
    // The route from start to goal through a reachable-hex list; empty when the
    // goal is not in it or its parents do not lead back to the start.
    static void RouteFromReachable(PairList& out, const IntQuadList& nodes, int startX, int startY, int goalX,
                                   int goalY);

    static void ToQuadList(const RouteNodes& nodes, IntQuadList& out);
    static RouteNodes FromQuadList(const IntQuadList& list);

private:
    struct PriceCell {
        std::uint32_t stamp = 0;
        std::int32_t price[6] = {};
    };

    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x) * rows + y; }
    void Begin(const RouteStepPriceRef& price);
    std::int32_t StepPrice(int x, int y, int dir, int toX, int toY);
    // NeighborHexIn by table: the search asks it for every step it looks at.
    bool Neighbour(int x, int y, int dir, int& nx, int& ny) const
    {
        // Clockwise from Up; odd columns sit half a hex higher.
        static constexpr int kDx[6] = {0, 1, 1, 0, -1, -1};
        static constexpr int kDy[2][6] = {{-1, 0, 1, 1, 1, 0}, {-1, -1, 0, 1, 0, -1}};
        nx = x + kDx[dir];
        ny = y + kDy[x & 1][dir];
        return static_cast<unsigned>(nx) < static_cast<unsigned>(columns) &&
               static_cast<unsigned>(ny) < static_cast<unsigned>(rows);
    }
    void AddNode(const RouteNode& node, RouteNodes& nodes);
    // The reachable search's form: its hex is unreached, and no open list is kept.
    void AddReachedNode(const RouteNode& node, RouteNodes& nodes)
    {
        nodes.push_back(node);
        const std::size_t at = Index(node.x, node.y);
        marked.push_back(at);
        marks[at] = Open;
    }
    RouteNode NextGoalNode(const RouteNodes& nodes, int goalX, int goalY, int& bestDistance, bool relaxed);
    void PushSteps(const RouteNodes& nodes, int index);

    int columns = 0;
    int rows = 0;
    // One byte a hex, so the mark grid of a search stays in the nearest cache.
    std::vector<std::uint8_t> marks;
    // Every hex marked since the last clear (each node's, once), so a search
    // clears what the one before it reached instead of the whole map.
    std::vector<std::size_t> marked;
    void ClearMarks();
    std::vector<PriceCell> prices;
    std::uint32_t stamp = 0;
    const RouteStepPriceRef* pricer = nullptr;  // the goal search's price, while it runs
    std::vector<std::int32_t> open;  // indices of nodes not closed, in list order

    // A step on the heap as one key: total (bounded), node index, direction and
    // whether the total is the true price or only its least bound. Steps are
    // unique per (node, direction), so the last bit never decides the order.
    using Step = std::uint64_t;
    static Step MakeStep(std::int64_t total, std::int32_t node, int dir, bool priced)
    {
        return (static_cast<std::uint64_t>(total) << 36) | (static_cast<std::uint64_t>(node) << 4) |
               (static_cast<std::uint64_t>(dir) << 1) | (priced ? 1u : 0u);
    }
    static std::int32_t StepTotal(Step s) { return static_cast<std::int32_t>(s >> 36); }
    static std::int32_t StepNode(Step s) { return static_cast<std::int32_t>((s >> 4) & 0xffffffff); }
    static int StepDir(Step s) { return static_cast<int>((s >> 1) & 7); }
    static bool StepPriced(Step s) { return (s & 1) != 0; }
    Step BoundedStep(std::int64_t total, std::int32_t node, int dir, bool priced) const
    {
        return MakeStep(total > ceiling ? ceiling : total, node, dir, priced);
    }
    std::int64_t ceiling = 0;  // remaining points + 1: every total above counts as this
    void Queue(Step step);
    Step PopStep();
    bool BeginReachable(int startX, int startY, std::int32_t remaining, RouteNodes& nodes);
    void EndReachable();
    template <class Price>
    bool TakeStep(Step step, const Price& price, RouteNodes& nodes);
    template <class Price>
    void TakeOwnSteps(std::int32_t index, const Price& price, RouteNodes& nodes);
    static constexpr std::int64_t kMaxBuckets = 4096;
    std::vector<Step> heap;
    // A step priced above its node's total + 1, waiting in the bucket of its total.
    struct PricedStep {
        std::int32_t node;
        std::int32_t x, y;
    };
    // By total, while the points left are few; kept between searches.
    std::vector<std::vector<PricedStep>> buckets;
    bool bucketed = false;
};

// One step off the front of the queue: priced, and its hex added when it is
// still unreached. False once every step left costs more than the points left.
template <class Price>
bool RouteSearch::TakeStep(Step step, const Price& price, RouteNodes& nodes)
{
    const std::int32_t index = StepNode(step);
    const int dir = StepDir(step);
    const RouteNode from = nodes[index];
    int nx = 0, ny = 0;
    Neighbour(from.x, from.y, dir, nx, ny);
    if (marks[Index(nx, ny)] != Unreached) return true;  // reached since it was queued
    if (StepTotal(step) >= ceiling) return false;
    std::int32_t total = StepTotal(step);
    if (!StepPriced(step)) {
        // Each node prices each of its steps once at most here: no cache needed.
        const std::int32_t c = price(from.x, from.y, nx, ny);
        if (c <= 0) return true;
        const Step priced = BoundedStep(std::int64_t(from.cost) + c, index, dir, true);
        // At its bound the step stays at the front of the queue: take it now.
        if (StepTotal(priced) != total || total >= ceiling) {
            Queue(priced);
            return true;
        }
    }
    AddReachedNode(RouteNode{nx, ny, total, index}, nodes);
    PushSteps(nodes, static_cast<int>(nodes.size() - 1));
    return true;
}

// The steps out of a node just found: those costing 1 found at once, the
// others queued at their totals; those beyond the points left never count.
template <class Price>
void RouteSearch::TakeOwnSteps(std::int32_t index, const Price& price, RouteNodes& nodes)
{
    const RouteNode from = nodes[static_cast<std::size_t>(index)];
    for (int dir = 0; dir < 6; ++dir) {
        int nx = 0, ny = 0;
        if (!Neighbour(from.x, from.y, dir, nx, ny) || marks[Index(nx, ny)] != Unreached) continue;
        const std::int32_t c = price(from.x, from.y, nx, ny);
        if (c <= 0) continue;
        const std::int64_t total = std::int64_t(from.cost) + c;
        if (total >= ceiling) continue;
        if (c == 1)
            AddReachedNode(RouteNode{nx, ny, static_cast<std::int32_t>(total), index}, nodes);
        else
            buckets[static_cast<std::size_t>(total)].push_back(PricedStep{index, nx, ny});
    }
}

template <class Price>
void RouteSearch::SearchReachableWith(int startX, int startY, std::int32_t remaining, bool minimumMove,
                                      const Price& price, RouteNodes& nodes)
{
    if (!BeginReachable(startX, startY, remaining, nodes)) return;
    if (bucketed) {
        // Nodes are found in total order, so one total's nodes follow each
        // other in the list. The steps at total t, in (node, direction)
        // order, are the ones priced earlier -- all from nodes cheaper than
        // t - 1, queued in node order -- then the own steps of the nodes of
        // total t - 1. None is queued at t meanwhile, so no bucket is sorted.
        std::size_t next = 0;  // the first node whose own steps are not taken yet
        for (std::int64_t t = 1; t < ceiling; ++t) {
            std::vector<PricedStep>& bucket = buckets[static_cast<std::size_t>(t)];
            for (const PricedStep& step : bucket)
                if (marks[Index(step.x, step.y)] == Unreached)  // else reached since it was queued
                    AddReachedNode(RouteNode{step.x, step.y, static_cast<std::int32_t>(t), step.node}, nodes);
            bucket.clear();
            for (; next < nodes.size() && nodes[next].cost == t - 1; ++next)
                TakeOwnSteps(static_cast<std::int32_t>(next), price, nodes);
        }
    } else {
        while (!heap.empty())
            if (!TakeStep(PopStep(), price, nodes)) break;
    }
    if (minimumMove) {
        for (int dir = 0; dir < 6; ++dir) {
            int nx = 0, ny = 0;
            if (!Neighbour(startX, startY, dir, nx, ny) || marks[Index(nx, ny)] != Unreached) continue;
            const std::int32_t p = price(startX, startY, nx, ny);
            if (p > 0) AddReachedNode(RouteNode{nx, ny, p, 0}, nodes);
        }
    }
    EndReachable();
}
