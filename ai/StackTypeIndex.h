#pragma once
// Where the units of each type may stand: for each type, the stacks that held
// one of its units since the index was built. The list of a type may name
// stacks it has left, never misses one it stands in: every unit list that
// gains units reports it, and a stack grid of another size or place makes the
// index start again. The searches of the computer opponent's orders look at
// these stacks instead of every hex of an order's area.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/HexMap.h"
#include "model/Oob.h"
#include "model/Unit.h"

class StackTypeIndex {
public:
    StackTypeIndex(const HexGrid<UnitList>& stacks, const HexMap& map);
    StackTypeIndex(const StackTypeIndex&) = delete;
    StackTypeIndex& operator=(const StackTypeIndex&) = delete;

    // Forgets everything: the next question scans every stack again.
    void Invalidate() { valid = false; }

    // The stacks inside the rectangle (columns x0..x1, rows y0..y1) that may
    // hold a unit under the command of the organisation, as stack indices in
    // the order of a walk by columns, each once.
    void CommandStacks(const OobOrganization* organization, std::int32_t x0, std::int32_t x1, std::int32_t y0,
                       std::int32_t y1, std::vector<std::int32_t>& out);

    // The stacks inside the rectangle that may hold a supply unit or a
    // helicopter, or stand on Water, as CommandStacks gives them. The terrain
    // of a hex changes only with a new map, which the reset of the battle
    // brings along.
    void OtherAreaStacks(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1,
                         std::vector<std::int32_t>& out);

    // Grows whenever a stack may have gained units or the index started again.
    std::uint64_t Version() const { return version; }

    // The stacks of the whole grid that may hold a unit of the node or of a
    // type below it, in the order of a walk by columns, each once.
    void WithinStacks(const OobNode* node, std::vector<std::int32_t>& out);

    // The types that answer IsUnderCommandOf(organisation, type).
    static void CommandTypes(const OobOrganization* organization, std::vector<const OobUnit*>& out);

private:
    static void Hear(void* context, const UnitList* list);
    void Bring();
    void Rebuild();
    void Note(std::int32_t cell);
    void AddStacksOf(const OobUnit* type, std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1,
                     std::vector<std::int32_t>& out) const;

    const HexGrid<UnitList>& stacks;
    const HexMap& map;
    bool valid = false;
    std::uint64_t version = 0;
    const UnitList* builtCells = nullptr;
    std::size_t builtCount = 0;
    std::int32_t builtRows = 0;
    const HexRecord* builtTerrain = nullptr;
    std::int32_t builtMapRows = 0;
    std::unordered_map<const OobUnit*, std::vector<std::int32_t>> cellsOf;
    std::vector<std::int32_t> gained;
    // Supply units, helicopters and Water: the stacks each once.
    std::vector<std::int32_t> otherCells;
    std::vector<std::uint8_t> isOther;
    std::vector<const OobUnit*> types;
    // Last, so that it hears nothing before the rest is built.
    UnitListWatch watch;
};
