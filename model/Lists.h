#pragma once
// IntList and PairList over the shared node layout.

#include <cstdint>

#include "model/NodeList.h"

// One value per node: an integer, or a pointer stored as an integer.
class IntList : public NodeList<std::intptr_t> {
public:
    IntList() = default;
    Node* ListAppend(std::intptr_t value) { return Append(value); }
    static IntList CopyIntList(const IntList& other) { return IntList(other); }
    void AppendIntList(const IntList& other) { AppendAll(other); }
    void FreeIdList() { Clear(); }
    bool Contains(std::intptr_t value) const
    {
        for (auto v : *this)
            if (v == value) return true;
        return false;
    }
};

using IntListNode = IntList::Node;

struct Pair {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Pair&) const = default;
};

class PairList : public NodeList<Pair> {
public:
    PairList() = default;
    Node* AppendPair(std::int32_t x, std::int32_t y) { return Append(Pair{x, y}); }
    void AppendPairs(const PairList& other) { AppendAll(other); }
    void ClearPairList() { Clear(); }
    bool ContainsPair(std::int32_t x, std::int32_t y) const
    {
        for (const Pair& p : *this)
            if (p.x == x && p.y == y) return true;
        return false;
    }
    // Appends the pair unless the list already holds it (changed-hex lists name each hex once).
    Node* AppendPairOnce(std::int32_t x, std::int32_t y)
    {
        for (Node* p = head; p; p = p->next)
            if (p->value.x == x && p->value.y == y) return p;
        return AppendPair(x, y);
    }
};

using PairListNode = PairList::Node;
