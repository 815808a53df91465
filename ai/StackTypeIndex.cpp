/*
 * Answers which stacks may hold certain units from cell lists kept per type, so a search need not
 * visit every hex. Hear queues the stacks that gain units, and each area query calls Bring to work
 * the queue into the lists or rebuild them. A cell number is column times rows plus row, so
 * ascending order is a walk by columns. Departures are not tracked, so callers must still check
 * what a returned stack holds now.
 */
#include "ai/StackTypeIndex.h"

#include <algorithm>
#include <functional>
#include <limits>

// Keeps references, so the grid and the map must outlive the index. The watch holds this object's
// address, which is why copying is deleted. No scan happens here: valid starts false and the first
// query rebuilds.
StackTypeIndex::StackTypeIndex(const HexGrid<UnitList>& s, const HexMap& m)
    : stacks(s), map(m), watch(&StackTypeIndex::Hear, this)
{
}

void StackTypeIndex::Hear(void* context, const UnitList* list)
{
    auto& index = *static_cast<StackTypeIndex*>(context);
    // Nothing needs queueing while invalid, since the coming rebuild scans every stack.
    if (!index.valid) return;
    // The reporting list may lie outside this array, and std::less orders unrelated pointers where
    // the built-in comparison gives no guarantee.
    const UnitList* first = index.stacks.cells.data();
    const UnitList* end = first + index.stacks.cells.size();
    // Every unit list of the thread reports here: only the stacks count.
    if (std::less<const UnitList*>()(list, first) || !std::less<const UnitList*>()(list, end)) return;
    index.gained.push_back(static_cast<std::int32_t>(list - first));
    ++index.version;
}

void StackTypeIndex::Bring()
{
    // Size alone is not enough: 200 x 100 and 100 x 200 grids both have 20,000 cells, but cell 150
    // is column 1, row 50 in the first and column 0, row 150 in the second.
    if (!valid || builtCells != stacks.cells.data() || builtCount != stacks.cells.size() || builtRows != stacks.rows ||
        builtTerrain != map.records.cells.data() || builtMapRows != map.rows) {
        Rebuild();
        return;
    }
    for (std::int32_t cell : gained) Note(cell);
    gained.clear();
}

void StackTypeIndex::Rebuild()
{
    cellsOf.clear();
    gained.clear();
    otherCells.clear();
    isOther.assign(stacks.cells.size(), 0);
    ++version;
    // Set before the scan below, because Note splits cell numbers with builtRows.
    builtCells = stacks.cells.data();
    builtCount = stacks.cells.size();
    builtRows = stacks.rows;
    builtTerrain = map.records.cells.data();
    builtMapRows = map.rows;
    valid = true;
    for (std::size_t i = 0; i < builtCount; ++i)
        if (!stacks.cells[i].Empty()) Note(static_cast<std::int32_t>(i));
}

void StackTypeIndex::Note(std::int32_t cell)
{
    const std::size_t i = static_cast<std::size_t>(cell);
    const std::int32_t x = cell / builtRows, y = cell % builtRows;
    // The bounds are tested before TerrainOf because the stack grid and the map have separate
    // dimensions.
    bool other = x < map.columns && y < map.rows && map.TerrainOf(x, y) == TerrainWater;
    for (const Unit& unit : stacks.cells[i]) {
        if (!unit.type) continue;
        other = other || unit.type->unitClass == ClassSUP || unit.type->mobility == MobilityHEL;
        std::vector<std::int32_t>& list = cellsOf[unit.type];
        // Searched from the back, where a rebuild has just put the cell if the stack holds several
        // units of one type. This keeps each cell once per type, even when it was queued
        // repeatedly.
        if (std::find(list.rbegin(), list.rend(), cell) == list.rend()) list.push_back(cell);
    }
    // The flag avoids a search of otherCells. It is not cleared until the next rebuild, so a stack
    // stays listed after its helicopter leaves.
    if (other && !isOther[i]) {
        isOther[i] = 1;
        otherCells.push_back(cell);
    }
}

void StackTypeIndex::OtherAreaStacks(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1,
                                     std::vector<std::int32_t>& out)
{
    out.clear();
    if (x0 > x1 || y0 > y1) return;
    Bring();
    for (std::int32_t cell : otherCells) {
        const std::int32_t x = cell / builtRows, y = cell % builtRows;
        if (x >= x0 && x <= x1 && y >= y0 && y <= y1) out.push_back(cell);
    }
    // Cells noted after the rebuild were appended in order of arrival, so the list itself is not
    // sorted.
    std::sort(out.begin(), out.end());
}

void StackTypeIndex::CommandTypes(const OobOrganization* organization, std::vector<const OobUnit*>& out)
{
    out.clear();
    if (!organization) return;
    // IsUnderCommandOf walks up and stops at the first organisation below
    // this one with an HQ: walking down stops there too.
    std::vector<const OobOrganization*> pending{organization};
    // The starting organisation is opened whether or not it has a headquarters; the test applies
    // to those below it.
    while (!pending.empty()) {
        const OobOrganization* o = pending.back();
        pending.pop_back();
        for (const OobNode* child : o->children) {
            if (const OobUnit* unit = child->AsUnit())
                out.push_back(unit);
            else if (const OobOrganization* sub = child->AsOrganization(); sub && !sub->HasHqUnit())
                pending.push_back(sub);
        }
    }
}

void StackTypeIndex::CommandStacks(const OobOrganization* organization, std::int32_t x0, std::int32_t x1,
                                   std::int32_t y0, std::int32_t y1, std::vector<std::int32_t>& out)
{
    out.clear();
    if (!organization || x0 > x1 || y0 > y1) return;
    Bring();
    CommandTypes(organization, types);
    for (const OobUnit* type : types) AddStacksOf(type, x0, x1, y0, y1, out);
    std::sort(out.begin(), out.end());
    // A stack holding two of the types was added twice. std::unique drops just neighbouring
    // repeats, so the sort must come first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Unlike CommandStacks, goes down through organisations with their own headquarters too. A unit
// node yields just its own stacks.
void StackTypeIndex::WithinStacks(const OobNode* node, std::vector<std::int32_t>& out)
{
    out.clear();
    if (!node) return;
    Bring();
    constexpr std::int32_t all = std::numeric_limits<std::int32_t>::max();
    std::vector<const OobNode*> pending{node};
    while (!pending.empty()) {
        const OobNode* n = pending.back();
        pending.pop_back();
        if (const OobUnit* unit = n->AsUnit())
            AddStacksOf(unit, 0, all, 0, all, out);
        else if (const OobOrganization* o = n->AsOrganization())
            for (const OobNode* child : o->children) pending.push_back(child);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Appends to out without clearing, sorting or removing repeats, and does not bring the index up to
// date: callers do all of that. A type not yet seen in a stack adds nothing.
void StackTypeIndex::AddStacksOf(const OobUnit* type, std::int32_t x0, std::int32_t x1, std::int32_t y0,
                                 std::int32_t y1, std::vector<std::int32_t>& out) const
{
    const auto at = cellsOf.find(type);
    if (at == cellsOf.end()) return;
    for (std::int32_t cell : at->second) {
        const std::int32_t x = cell / builtRows, y = cell % builtRows;
        if (x >= x0 && x <= x1 && y >= y0 && y <= y1) out.push_back(cell);
    }
}
