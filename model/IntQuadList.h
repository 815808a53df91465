#pragma once
// Lists of four integers over the shared node layout. The map display keeps its
// surface-to-air circles in one; the route search keeps its search nodes
// {column, row, cost, parent index} in one, in the order they were found.

#include <cstdint>

#include "model/NodeList.h"

struct IntQuad {
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    std::int32_t d = 0;
    bool operator==(const IntQuad&) const = default;
};

using IntQuadList = NodeList<IntQuad>;
using IntQuadNode = IntQuadList::Node;

// A new node at the tail (the head when the list is empty); constant time.
inline void AppendIntQuad(IntQuadList& list, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    list.Append(IntQuad{a, b, c, d});
}
