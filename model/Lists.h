#pragma once
// IntList and PairList over the shared node layout.

#include <cstdint>
#include <utility>
#include <vector>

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

class PairListMarks;

class PairList : public NodeList<Pair> {
public:
    PairList() = default;
    // The marks stay with the list they were made for, not with copies.
    PairList(const PairList& other) : NodeList(other) {}
    PairList(PairList&& other) noexcept : NodeList(std::move(other)) {}
    PairList& operator=(const PairList& other)
    {
        NodeList::operator=(other);
        return *this;
    }
    PairList& operator=(PairList&& other) noexcept
    {
        NodeList::operator=(std::move(other));
        return *this;
    }
    Node* AppendPair(std::int32_t x, std::int32_t y) { return Append(Pair{x, y}); }
    void AppendPairs(const PairList& other) { AppendAll(other); }
    void ClearPairList() { Clear(); }
    bool ContainsPair(std::int32_t x, std::int32_t y) const
    {
        for (const Pair& p : *this)
            if (p.x == x && p.y == y) return true;
        return false;
    }
    // Appends the pair unless the list already holds it (changed-hex lists name
    // each hex once); true when it was appended.
    bool AppendPairOnce(std::int32_t x, std::int32_t y);

private:
    friend class PairListMarks;
    PairListMarks* marks = nullptr;
};

using PairListNode = PairList::Node;

// While alive, AppendPairOnce on the list finds the hexes it already holds by
// a mark per hex instead of walking the whole list, which made reports that
// name many hexes quadratic. Meanwhile the list may only grow at its tail (by
// any append); pairs off the grid are still looked up by walking.
class PairListMarks {
public:
    PairListMarks(PairList& list, int columns, int rows);
    ~PairListMarks();
    PairListMarks(const PairListMarks&) = delete;
    PairListMarks& operator=(const PairListMarks&) = delete;

    bool AppendOnce(std::int32_t x, std::int32_t y);

private:
    // Marks the pairs appended since the last look.
    void CatchUp();
    bool OnGrid(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < columns && y < rows; }
    std::size_t Index(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(y);
    }

    PairList& list;
    PairListMarks* outer;
    int columns, rows;
    std::vector<std::uint8_t> marked;
    PairListNode* last = nullptr;  // the last node marked
};

inline bool PairList::AppendPairOnce(std::int32_t x, std::int32_t y)
{
    if (marks) return marks->AppendOnce(x, y);
    if (ContainsPair(x, y)) return false;
    AppendPair(x, y);
    return true;
}
