#include "rules/RouteSearch.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

#include "model/HexGeometry.h"
#include "model/Random.h"

namespace {

// One picker per expansion step, made only when a tie needs a draw: a fresh
// picker's draws do not depend on when it was made within the step.
class LazyPicker {
public:
    double Draw()
    {
        if (!picker) picker = std::make_unique<RandomPicker>();
        return picker->Generator().RandomNext();
    }

private:
    std::unique_ptr<RandomPicker> picker;
};

}  // namespace

void RouteSearch::Fit(int c, int r)
{
    columns = c > 0 ? c : 0;
    rows = r > 0 ? r : 0;
    const std::size_t n = static_cast<std::size_t>(columns) * rows;
    marks.assign(n, Unreached);
    marked.clear();
    prices.assign(n, PriceCell{});
    stamp = 0;
}

void RouteSearch::ClearMarks()
{
    for (const std::size_t i : marked) marks[i] = Unreached;
    marked.clear();
}

void RouteSearch::Begin(const RouteStepPrice& price)
{
    ClearMarks();
    pricer = &price;
    if (++stamp == 0) {
        // The stamp wrapped: forget every cached price.
        for (PriceCell& cell : prices) cell.stamp = 0;
        stamp = 1;
    }
    open.clear();
    heap.clear();
}

std::int32_t RouteSearch::StepPrice(int x, int y, int dir, int toX, int toY)
{
    PriceCell& cell = prices[Index(x, y)];
    if (cell.stamp != stamp) {
        cell.stamp = stamp;
        std::fill(std::begin(cell.price), std::end(cell.price), -1);
    }
    if (cell.price[dir] < 0) {
        const std::int32_t p = (*pricer)(x, y, toX, toY);
        cell.price[dir] = p > 0 ? p : 0;
    }
    return cell.price[dir];
}

void RouteSearch::AddNode(const RouteNode& node, RouteNodes& nodes)
{
    nodes.push_back(node);
    const std::size_t at = Index(node.x, node.y);
    if (marks[at] == Unreached) marked.push_back(at);
    marks[at] = Open;
    open.push_back(static_cast<std::int32_t>(nodes.size() - 1));
}

RouteNode RouteSearch::NextGoalNode(const RouteNodes& nodes, int goalX, int goalY, int& bestDistance, bool relaxed)
{
    const int bound = relaxed ? bestDistance + 1 : bestDistance;
    std::int32_t bestTotal = INT_MAX;
    RouteNode candidate;
    int candidateDistance = INT_MAX;
    LazyPicker picker;

    std::size_t kept = 0;
    for (std::size_t i = 0; i < open.size(); ++i) {
        const std::int32_t index = open[i];
        const RouteNode& node = nodes[index];
        std::uint8_t& mark = marks[Index(node.x, node.y)];
        mark = Closed;
        int tie = 1;
        for (int dir = 0; dir < 6; ++dir) {
            int nx = 0, ny = 0;
            if (!Neighbour(node.x, node.y, dir, nx, ny) || marks[Index(nx, ny)] != Unreached) continue;
            mark = Open;
            const int d = HexDistance(nx, ny, goalX, goalY);
            if (d > bound) continue;
            const std::int32_t c = StepPrice(node.x, node.y, dir, nx, ny);
            if (c == 0) continue;
            const std::int32_t total = node.cost + c;
            bool take = false;
            if (total < bestTotal) {
                bestTotal = total;
                tie = 2;
                take = true;
            } else if (total == bestTotal) {
                take = picker.Draw() < 1.0 / tie;
                ++tie;
            }
            if (take) {
                candidate = RouteNode{nx, ny, total, index};
                candidateDistance = d;
            }
        }
        if (mark != Closed) open[kept++] = index;
    }
    open.resize(kept);

    if (relaxed)
        bestDistance = candidate.IsValid() ? candidateDistance : bestDistance + 1;
    else if (candidateDistance < bestDistance)
        bestDistance = candidateDistance;
    return candidate;
}

int RouteSearch::SearchToGoal(int startX, int startY, int goalX, int goalY, const RouteStepPrice& price,
                              RouteNodes& nodes)
{
    nodes.clear();
    Begin(price);
    int bestDistance = HexDistance(startX, startY, goalX, goalY);
    RouteNode node{startX, startY, 0, -1};
    for (;;) {
        if (node.x == -1) return bestDistance;
        if (node.y == -1 || (node.x == goalX && node.y == goalY)) break;
        AddNode(node, nodes);
        node = NextGoalNode(nodes, goalX, goalY, bestDistance, false);
    }
    if (node.IsValid()) AddNode(node, nodes);
    return bestDistance;
}

int RouteSearch::SearchToward(int startX, int startY, int goalX, int goalY, int budget, const RouteStepPrice& price,
                              RouteNodes& nodes)
{
    nodes.clear();
    Begin(price);
    int bestDistance = HexDistance(startX, startY, goalX, goalY);
    RouteNode node{startX, startY, 0, -1};
    int steps = 0;
    for (;;) {
        if (node.x == -1) return bestDistance;
        if (node.y == -1 || (node.x == goalX && node.y == goalY) || steps >= budget) break;
        AddNode(node, nodes);
        node = NextGoalNode(nodes, goalX, goalY, bestDistance, false);
        if (node.IsValid()) {
            ++steps;
            continue;
        }
        for (int i = 0; i < 50 && !node.IsValid(); ++i) {
            node = NextGoalNode(nodes, goalX, goalY, bestDistance, true);
            ++steps;
        }
        ++steps;
    }
    if (node.IsValid()) AddNode(node, nodes);
    return bestDistance;
}

void RouteSearch::PushSteps(const RouteNodes& nodes, int index)
{
    // Queued at the least price a step can have; priced only when it comes
    // to the front, so steps beyond the points left or into hexes reached
    // meanwhile are never priced. The six neighbours as NeighborHexIn finds
    // them, in direction order: the side neighbours lie in rows `up` and
    // up + 1 of the next columns.
    const RouteNode& node = nodes[index];
    const int x = node.x, y = node.y;
    const int up = (x & 1) ? y - 1 : y;
    const bool right = x < columns - 1, left = x > 0;
    const bool sideUp = up >= 0, sideDown = up + 1 < rows;
    const std::ptrdiff_t here = static_cast<std::ptrdiff_t>(Index(x, y));
    const std::ptrdiff_t column = rows, upper = up - y;
    const std::uint8_t* m = marks.data();
    const std::int64_t total = std::int64_t(node.cost) + 1;
    const bool on[6] = {y > 0, right && sideUp, right && sideDown, y < rows - 1, left && sideDown, left && sideUp};
    const std::ptrdiff_t offset[6] = {-1, column + upper, column + upper + 1, 1, -column + upper + 1, -column + upper};
    for (int dir = 0; dir < 6; ++dir)
        if (on[dir] && m[here + offset[dir]] == Unreached) Queue(BoundedStep(total, index, dir, false));
}

void RouteSearch::QueueInHeap(Step step)
{
    heap.push_back(step);
    std::push_heap(heap.begin(), heap.end(), std::greater<Step>());
}

bool RouteSearch::BeginReachable(int startX, int startY, std::int32_t remaining, RouteNodes& nodes)
{
    nodes.clear();
    ClearMarks();
    open.clear();
    heap.clear();
    if (startX < 0 || startY < 0 || startX >= columns || startY >= rows) return false;
    // Totals are kept below 2^27 in the queue's keys; no unit has that many points.
    ceiling = std::min<std::int64_t>(std::max<std::int32_t>(remaining, -1), (1 << 27) - 2) + 1;
    // Up to a few thousand points one bucket per total; beyond that a heap.
    bucketed = ceiling <= kMaxBuckets;
    if (bucketed && buckets.size() < static_cast<std::size_t>(ceiling) + 1)
        buckets.resize(static_cast<std::size_t>(ceiling) + 1);
    AddNode(RouteNode{startX, startY, 0, -1}, nodes);
    PushSteps(nodes, 0);
    return true;
}

RouteSearch::Step RouteSearch::PopStep()
{
    std::pop_heap(heap.begin(), heap.end(), std::greater<Step>());
    const Step step = heap.back();
    heap.pop_back();
    return step;
}

void RouteSearch::EndReachable()
{
    heap.clear();
    if (bucketed)
        for (std::size_t t = 0; t <= static_cast<std::size_t>(ceiling); ++t) {
            buckets[t].fresh.clear();
            buckets[t].priced.clear();
        }
}

void RouteSearch::SearchReachable(int startX, int startY, std::int32_t remaining, bool minimumMove,
                                  const RouteStepPrice& price, RouteNodes& nodes)
{
    SearchReachableWith(startX, startY, remaining, minimumMove, price, nodes);
}

int RouteSearch::ClosestRouteNode(const RouteNodes& nodes, int goalX, int goalY)
{
    int bestDistance = INT_MAX;
    std::int32_t bestCost = INT_MAX;
    int tie = 2;
    int chosen = -1;
    LazyPicker picker;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const int d = HexDistance(nodes[i].x, nodes[i].y, goalX, goalY);
        const std::int32_t k = nodes[i].cost;
        if (d < bestDistance) {
            bestDistance = d;
            tie = 2;
            if (k < bestCost) bestCost = k;
            chosen = static_cast<int>(i);
        } else if (d == bestDistance) {
            if (k < bestCost) {
                bestCost = k;
                tie = 2;
                chosen = static_cast<int>(i);
            } else if (k == bestCost) {
                if (picker.Draw() < 1.0 / tie) chosen = static_cast<int>(i);
                ++tie;
            }
        }
    }
    return chosen;
}

void RouteSearch::ExtractRoute(PairList& out, const RouteNodes& nodes, int goalX, int goalY)
{
    out.Clear();
    if (nodes.empty()) return;
    int end;
    if (nodes.back().x == goalX && nodes.back().y == goalY)
        end = static_cast<int>(nodes.size() - 1);
    else
        end = ClosestRouteNode(nodes, goalX, goalY);
    // A parent always precedes its child, so the walk ends.
    for (int i = end; i >= 0 && i < static_cast<int>(nodes.size());) {
        out.InsertBefore(out.Head(), Pair{nodes[i].x, nodes[i].y});
        const int parent = nodes[i].parent;
        if (parent >= i) break;
        i = parent;
    }
}

void RouteSearch::RouteFromReachable(PairList& out, const IntQuadList& list, int startX, int startY, int goalX,
                                     int goalY)
{
    out.Clear();
    const RouteNodes nodes = FromQuadList(list);
    int i = -1;
    for (std::size_t k = 0; k < nodes.size(); ++k)
        if (nodes[k].x == goalX && nodes[k].y == goalY) {
            i = static_cast<int>(k);
            break;
        }
    while (i >= 0 && i < static_cast<int>(nodes.size())) {
        out.InsertBefore(out.Head(), Pair{nodes[i].x, nodes[i].y});
        if (nodes[i].x == startX && nodes[i].y == startY) return;
        const int parent = nodes[i].parent;
        if (parent >= i) break;  // a list from elsewhere may not keep parents first
        i = parent;
    }
    out.Clear();
}

void RouteSearch::ToQuadList(const RouteNodes& nodes, IntQuadList& out)
{
    for (const RouteNode& n : nodes) AppendIntQuad(out, n.x, n.y, n.cost, n.parent);
}

RouteNodes RouteSearch::FromQuadList(const IntQuadList& list)
{
    RouteNodes nodes;
    for (const IntQuad& q : list) nodes.push_back(RouteNode{q.a, q.b, q.c, q.d});
    return nodes;
}
