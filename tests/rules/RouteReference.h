/*
 * Finds routes and reachable sets on a hex map by growing a list of nodes one at a time. Each
 * public search resets the list and the marks, then keeps asking a Next method for the cheapest
 * step from a listed hex to an unlisted one and appends it. Nodes are only ever appended, so a
 * node's position stays valid as the parent index of later nodes. The scan order, nodes by
 * position and then the six directions, decides ties and must stay fixed.
 */
#pragma once
// The route search written the plain way, kept as the reference for the
// engine's fast form: every expansion step rescans the whole node list in
// order and prices every step again; nodes live in an IntQuadList
// {column, row, cost, parent index}.

#include <climits>
#include <vector>

#include "model/HexGeometry.h"
#include "model/IntQuadList.h"
#include "model/Random.h"
#include "rules/RouteSearch.h"

class ReferenceRouteSearch {
public:
    ReferenceRouteSearch(int columns, int rows) : columns(columns), rows(rows) {}

    // Returns 0 when the goal is reached, with the goal as the last node. Otherwise no step is
    // left that keeps within the nearest distance so far, and that distance is returned. If start
    // and goal are the same, the list holds just that hex.
    int SearchToGoal(int sx, int sy, int gx, int gy, const RouteStepPrice& price, IntQuadList& list)
    {
        Begin(list);
        int best = HexDistance(sx, sy, gx, gy);
        IntQuad node{sx, sy, 0, -1};
        for (;;) {
            if (node.a == -1) return best;
            if (node.b == -1 || (node.a == gx && node.b == gy)) break;
            Add(list, node);
            node = NextGoalNode(list, gx, gy, best, false, price);
        }
        Add(list, node);
        return best;
    }

    // Like SearchToGoal, but when stuck it may back away from the goal. It returns with the
    // pending node appended once the budget of steps is used up, even if that node is not the
    // goal.
    int SearchToward(int sx, int sy, int gx, int gy, int budget, const RouteStepPrice& price, IntQuadList& list)
    {
        Begin(list);
        int best = HexDistance(sx, sy, gx, gy);
        IntQuad node{sx, sy, 0, -1};
        int steps = 0;
        for (;;) {
            if (node.a == -1) return best;
            if (node.b == -1 || (node.a == gx && node.b == gy) || steps >= budget) break;
            Add(list, node);
            node = NextGoalNode(list, gx, gy, best, false, price);
            if (node.a != -1) {
                ++steps;
                continue;
            }
            // Each failed try raises best by one, so the permitted distance widens ring by ring:
            // from best 3 the tries allow 4, then 5. After 50 failures the node is still empty and
            // the loop above returns.
            for (int i = 0; i < 50 && node.a == -1; ++i) {
                node = NextGoalNode(list, gx, gy, best, true, price);
                ++steps;
            }
            ++steps;
        }
        Add(list, node);
        return best;
    }

    void SearchReachable(int sx, int sy, int remaining, bool minimumMove, const RouteStepPrice& price,
                         IntQuadList& list)
    {
        Begin(list);
        Add(list, IntQuad{sx, sy, 0, -1});
        for (;;) {
            IntQuad c = NextReachableNode(list, price);
            // The candidate is the cheapest one left, so once it exceeds the allowance all others
            // do too.
            if (c.a == -1 || c.b == -1 || c.c > remaining) break;
            Add(list, c);
        }
        // Adds the start's enterable neighbours that the allowance did not cover, at their full
        // price: with 6 points and a price of 8 they are listed at cost 8. Parent 0 is the start.
        if (minimumMove)
            for (int k = 0; k < 6; ++k) {
                Pair n;
                if (!NeighborHexIn(Direction(1 << k), sx, sy, columns, rows, n) || Mark(n.x, n.y) != 0) continue;
                const int p = price(sx, sy, n.x, n.y);
                if (p != 0) Add(list, IntQuad{n.x, n.y, p, 0});
            }
    }

    static RouteNodes Nodes(const IntQuadList& list) { return RouteSearch::FromQuadList(list); }

private:
    int& Mark(int x, int y) { return marks[static_cast<std::size_t>(x) * rows + y]; }
    void Begin(IntQuadList& list)
    {
        list.Clear();
        marks.assign(static_cast<std::size_t>(columns) * rows, 0);
        count = 0;
    }
    void Add(IntQuadList& list, const IntQuad& q)
    {
        AppendIntQuad(list, q.a, q.b, q.c, q.d);
        Mark(q.a, q.b) = 1;
        ++count;
    }

    IntQuad NextGoalNode(IntQuadList& list, int gx, int gy, int& best, bool relaxed, const RouteStepPrice& price)
    {
        // Total cost picks the winner; distance to the goal only filters the candidates.
        int bestTotal = INT_MAX;
        IntQuad cand{-1, -1, 0, -1};
        int candDist = INT_MAX;
        RandomPicker picker;
        const int bound = relaxed ? best + 1 : best;
        int index = 0;
        for (IntQuadNode* p = list.Head(); p; p = p->next, ++index) {
            const IntQuad& node = p->value;
            if (Mark(node.a, node.b) == 2) continue;
            Mark(node.a, node.b) = 2;
            int tie = 1;
            for (int k = 0; k < 6; ++k) {
                Pair n;
                if (!NeighborHexIn(Direction(1 << k), node.a, node.b, columns, rows, n) || Mark(n.x, n.y) != 0)
                    continue;
                // Reopens the node before the distance and price checks. A neighbour refused only
                // for its distance must keep the node open, or a later relaxed call would skip it.
                Mark(node.a, node.b) = 1;
                const int d = HexDistance(n.x, n.y, gx, gy);
                if (d > bound) continue;
                const int c = price(node.a, node.b, n.x, n.y);
                if (c == 0) continue;
                const int total = node.c + c;
                bool take = false;
                if (total < bestTotal) {
                    bestTotal = total;
                    tie = 2;
                    take = true;
                } else if (total == bestTotal) {
                    // Within one node the second equal total wins with chance 1/2, the third with
                    // 1/3. As tie restarts at 1 for each node, the first equal total from a later
                    // node is tested against 1.0 and takes over, but still uses a draw.
                    take = picker.Generator().RandomNext() < 1.0 / tie;
                    ++tie;
                }
                if (take) {
                    cand = IntQuad{n.x, n.y, total, index};
                    candDist = d;
                }
            }
        }
        // A relaxed call may raise best, to the distance of the hex found or by one if none was. A
        // direct call can only lower it.
        if (relaxed)
            best = cand.a != -1 ? candDist : best + 1;
        else if (candDist < best)
            best = candDist;
        return cand;
    }

    IntQuad NextReachableNode(IntQuadList& list, const RouteStepPrice& price)
    {
        int bestTotal = INT_MAX;
        IntQuad cand{-1, -1, 0, -1};
        int index = 0;
        for (IntQuadNode* p = list.Head(); p; p = p->next, ++index) {
            const IntQuad& node = p->value;
            if (Mark(node.a, node.b) == 2) continue;
            Mark(node.a, node.b) = 2;
            for (int k = 0; k < 6; ++k) {
                Pair n;
                if (!NeighborHexIn(Direction(1 << k), node.a, node.b, columns, rows, n) || Mark(n.x, n.y) != 0)
                    continue;
                Mark(node.a, node.b) = 1;
                const int c = price(node.a, node.b, n.x, n.y);
                if (c == 0) continue;
                // The strict comparison keeps the first of equal totals, so no random draw is
                // needed here.
                if (node.c + c < bestTotal) {
                    bestTotal = node.c + c;
                    cand = IntQuad{n.x, n.y, bestTotal, index};
                }
            }
        }
        return cand;
    }

    int columns, rows;
    // One entry per hex, column by column: 0 is not listed, 1 is listed and may have unlisted
    // neighbours, 2 is listed with none left, so scans skip it.
    std::vector<int> marks;
    int count = 0;
};
