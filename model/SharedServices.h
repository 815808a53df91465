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

// n / 100, truncated toward zero, by a multiply with the reciprocal: GCC
// divides by an actual division in blocks it guesses rare, and in the large
// step cost it guesses its common path so.
[[gnu::always_inline]] inline std::int64_t DividedBy100(std::int64_t n)
{
    constexpr auto reciprocal = static_cast<std::int64_t>(0xa3d70a3d70a3d70bull);
    const auto high = static_cast<std::int64_t>((static_cast<__int128>(n) * reciprocal) >> 64);
    return ((high + n) >> 6) - (n >> 63);
}

// A 64-bit sum or product brought back into 32 bits, saturating at the ends.
// Plain compares rather than std::clamp, so that it stays inline in large callers.
[[gnu::always_inline]] inline std::int32_t ClampToInt32(std::int64_t v)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    const std::int64_t atLeast = v < lo ? lo : v;
    return static_cast<std::int32_t>(atLeast > hi ? hi : atLeast);
}
