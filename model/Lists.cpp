#include "model/Lists.h"

IntListNode* NewIntListNode(std::intptr_t value)
{
    auto* node = new IntListNode{value, nullptr, nullptr};
    node->back = node;
    return node;
}
