#pragma once
// Small helpers shared by the battle model and the game shell.

#include <algorithm>
#include <cstdint>
#include <ios>
#include <limits>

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

// A 64-bit sum or product brought back into 32 bits, saturating at the ends.
// Plain compares rather than std::clamp, so that it stays inline in large callers.
[[gnu::always_inline]] inline std::int32_t ClampToInt32(std::int64_t v)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
}
