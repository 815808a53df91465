/*
 * Keeps one mark byte per grid hex beside a pair list, so a repeated hex is found without walking
 * the list. Construction hooks the object into the list and remembers the one hooked before, which
 * the destructor puts back, so nested ones must end in reverse order.
 */
#include "model/Lists.h"

#include <algorithm>

PairListMarks::PairListMarks(PairList& list, int columns, int rows)
    : list(list), outer(list.marks), columns(columns > 0 ? columns : 0), rows(rows > 0 ? rows : 0),
      marked(static_cast<std::size_t>(this->columns) * static_cast<std::size_t>(this->rows), 0)
{
    list.marks = this;
}

PairListMarks::~PairListMarks() { list.marks = outer; }

void PairListMarks::CatchUp()
{
    PairListNode* tail = list.Tail();
    if (!tail) {
        if (last) std::fill(marked.begin(), marked.end(), std::uint8_t{0});
        last = nullptr;
        return;
    }
    if (last == tail) return;
    for (PairListNode* p = last ? last->next : list.Head(); p; p = p->next) {
        if (OnGrid(p->value.x, p->value.y)) marked[Index(p->value.x, p->value.y)] = 1;
        if (p == tail) break;
    }
    last = tail;
}

bool PairListMarks::AppendOnce(std::int32_t x, std::int32_t y)
{
    // Other appends may have gone past the marks, so they are caught up before the test.
    CatchUp();
    if (!OnGrid(x, y)) {
        if (list.ContainsPair(x, y)) return false;
    } else {
        std::uint8_t& mark = marked[Index(x, y)];
        if (mark) return false;
        mark = 1;
    }
    last = list.AppendPair(x, y);
    return true;
}
