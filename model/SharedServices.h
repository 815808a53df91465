#pragma once
// Small helpers shared by the battle model and the game shell.

#include <ios>

#include "model/Lists.h"

// Field width of a stream's next formatted item.
inline void SetStreamWidth(std::ios_base& stream, int n) { stream.width(n); }

// Fills the reserved first slot of the battle object's virtual table.
inline int ReturnZero(int) { return 0; }

// Fills a new pair node: next none, back link the node itself.
inline PairListNode* InitPairNode(PairListNode* node, Pair pair)
{
    node->value = pair;
    node->next = nullptr;
    node->back = node;
    return node;
}
