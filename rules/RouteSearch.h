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
// runs on a priority queue ordered by (total, node index, direction): one
// bucket per total for ordinary allowances, a heap beyond.

#include <algorithm>
#include <cstdint>
#include <functional>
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
    int SearchToGoal(int startX, int startY, int goalX, int goalY, const RouteStepPrice& price,
                     RouteNodes& nodes);
    // The bounded form that may step away from the goal when stuck: `budget`
    // expansion steps, up to 50 relaxations of the distance bound per stall.
    int SearchToward(int startX, int startY, int goalX, int goalY, int budget, const RouteStepPrice& price,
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
    void Begin(const RouteStepPrice& price);
    std::int32_t StepPrice(int x, int y, int dir, int toX, int toY);
    bool Neighbour(int x, int y, int dir, int& nx, int& ny) const
    {
        Pair n;
        if (!NeighborHexIn(Direction(1 << dir), x, y, columns, rows, n)) return false;
        nx = n.x;
        ny = n.y;
        return true;
    }
    void AddNode(const RouteNode& node, RouteNodes& nodes);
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
    const RouteStepPrice* pricer = nullptr;
    std::vector<std::int32_t> open;  // indices of nodes not closed, in list order

    // A queued step as one key: total (bounded), node index, direction and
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
    // Inline: every node queues its steps here.
    void Queue(Step step)
    {
        if (!bucketed) return QueueInHeap(step);
        Bucket& bucket = buckets[static_cast<std::size_t>(StepTotal(step))];
        (StepPriced(step) ? bucket.priced : bucket.fresh).push_back(step);
    }
    void QueueInHeap(Step step);
    Step PopStep();
    bool BeginReachable(int startX, int startY, std::int32_t remaining, RouteNodes& nodes);
    void EndReachable();
    template <class Price>
    bool TakeStep(Step step, const Price& price, RouteNodes& nodes);
    static constexpr std::int64_t kMaxBuckets = 4096;
    std::vector<Step> heap;
    // By total, while the points left are few; kept between searches. A node's
    // first steps come in (node, direction) order, so only the priced ones
    // need sorting before the two are merged.
    struct Bucket {
        std::vector<Step> fresh;
        std::vector<Step> priced;
    };
    std::vector<Bucket> buckets;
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
    AddNode(RouteNode{nx, ny, total, index}, nodes);
    PushSteps(nodes, static_cast<int>(nodes.size() - 1));
    return true;
}

template <class Price>
void RouteSearch::SearchReachableWith(int startX, int startY, std::int32_t remaining, bool minimumMove,
                                      const Price& price, RouteNodes& nodes)
{
    if (!BeginReachable(startX, startY, remaining, nodes)) return;
    if (bucketed) {
        bool going = true;
        for (std::int64_t t = 0; going && t < ceiling; ++t) {
            // One total: node index, then direction, as the plain scan meets them.
            // Taking a step queues nothing more at this total.
            Bucket& bucket = buckets[static_cast<std::size_t>(t)];
            std::sort(bucket.priced.begin(), bucket.priced.end());
            const std::vector<Step>& a = bucket.fresh;
            const std::vector<Step>& b = bucket.priced;
            std::size_t i = 0, j = 0;
            while (going && (i < a.size() || j < b.size())) {
                const bool fromA = j == b.size() || (i < a.size() && a[i] < b[j]);
                going = TakeStep(fromA ? a[i++] : b[j++], price, nodes);
            }
            bucket.fresh.clear();
            bucket.priced.clear();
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
            if (p > 0) AddNode(RouteNode{nx, ny, p, 0}, nodes);
        }
    }
    EndReachable();
}
