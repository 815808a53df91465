// The root layer's operations that only the scenario editor calls: the map
// shift, the hex and header setters, and the constructors and writers of the
// scheduled-event records. The editor changes a scenario only through these
// and the shared operations; none of them checks a rule.

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <tuple>
#include <utility>

#include "model/GameBase.h"

namespace {

// The hex (x + dx, y + dy) when it lies within columns x rows; the offsets
// may be any numbers a designer types.
bool ShiftedHex(std::int32_t columns, std::int32_t rows, std::int32_t x, std::int32_t y, std::int64_t dx,
                std::int64_t dy, Pair& hex)
{
    // The offsets are 64-bit, so the sum is too and cannot wrap even for the largest typed shift.
    // The out parameter is written only on success, so callers must test the result before using
    // it.
    const std::int64_t nx = x + dx;
    const std::int64_t ny = y + dy;
    if (nx < 0 || nx >= columns || ny < 0 || ny >= rows) return false;
    hex = Pair{static_cast<std::int32_t>(nx), static_cast<std::int32_t>(ny)};
    return true;
}

// Moves the hex of each record that has one, or drops the record when its
// hex leaves the map.
template <typename T, typename HasHex, typename HexOf>
void ShiftOrDrop(NodeList<T>& list, const HexMap& map, int dx, int dy, HasHex hasHex, HexOf hexOf)
{
    // The successor is fetched before the body runs, because the body may remove p from the list.
    for (typename NodeList<T>::Node* p = list.Head(); p;) {
        typename NodeList<T>::Node* next = p->next;
        // A record without a hex is neither moved nor dropped; it stays in the list as it was.
        if (hasHex(p->value)) {
            // The callers' hexOf returns std::tie, a tuple of references, so column and row name
            // the record's own fields and the assignments below write straight into it. A hexOf
            // that returned values would compile but leave the record unmoved.
            auto [column, row] = hexOf(p->value);
            Pair hex;
            if (ShiftedHex(map.columns, map.rows, column, row, dx, dy, hex)) {
                column = hex.x;
                row = hex.y;
            } else {
                list.Remove(p);
            }
        }
        p = next;
    }
}

std::int32_t ShiftedClamped(std::int32_t value, int delta, std::int32_t size)
{
    // The sum is made in 64 bits before clamping, so a huge delta cannot overflow. With size 40,
    // value 38 and delta 5 give 39, and value 3 and delta -5 give 0. The size must be at least 1,
    // since std::clamp needs its lower bound not to exceed its upper.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{value} + delta, 0, size - 1));
}

}  // namespace

// ---- Map shift ----

void GameBase::ShiftMapContents(int dx, int dy)
{
    // A shift by nothing keeps everything, the stacks included.
    if (dx == 0 && dy == 0) return;
    // What leaves the map is treated in two ways: hex layers, AI orders, bridge orders and
    // deception hexes lose it, while reinforcements are held at the edge. Shifting back by the
    // opposite amount therefore does not restore the earlier state.
    ShiftHexLayers(dx, dy);
    ShiftReinforcementHexes(dx, dy);
    ShiftAiOrders(dx, dy);
    ShiftAiBridgeOrders(dx, dy);
    ShiftDeployHexes(dx, dy);
}

void GameBase::ShiftHexLayers(int dx, int dy)
{
    // The bounds come from the unit stacks but index all seven layers below, so those grids must
    // share the same dimensions.
    const int columns = unitStacks.columns;
    const int rows = unitStacks.rows;
    // Walk against the shift, so that every source is read before it is overwritten.
    for (int c = 0; c < columns; ++c) {
        // With 10 columns and dx = 2 the walk starts at column 9, which reads column 7; column 7
        // is refilled from column 5 only afterwards. A negative dx walks upward from 0 instead.
        // When dx is 0 the source lies in the same column, and the row order below does the same
        // job.
        const int i = dx < 0 ? c : columns - 1 - c;
        for (int r = 0; r < rows; ++r) {
            const int j = dy < 0 ? r : rows - 1 - r;
            Pair from;
            // This asks where the content of (i, j) comes from, hence the negated offsets: with dx
            // = 2, column 1 would draw from column -1, so it is cleared. Widening before the
            // negation keeps the smallest int from overflowing.
            if (!ShiftedHex(columns, rows, i, j, -std::int64_t{dx}, -std::int64_t{dy}, from)) {
                FreeUnitList(unitStacks.At(i, j));
                objectives.At(i, j) = ObjectiveCell{};
                hexFlags.At(i, j) = 0;
                supplySources.At(i, j) = SideValueCell{};
                samSites.At(i, j) = SideValueCell{};
                bridgeDamage.At(i, j) = DirectionSet();
                antiTankDitches.At(i, j) = DirectionSet();
                continue;
            }
            // The source is overwritten or cleared later in the walk, so its
            // units can move rather than be copied.
            unitStacks.At(i, j) = std::move(unitStacks.At(from.x, from.y));
            // Unlike the units, these layers are plainly assigned, so the source keeps its old
            // value until the walk reaches it. A new per-hex layer needs a line both here and in
            // the clearing branch above, or it stays behind when the map shifts.
            objectives.At(i, j) = objectives.At(from.x, from.y);
            hexFlags.At(i, j) = hexFlags.At(from.x, from.y);
            supplySources.At(i, j) = supplySources.At(from.x, from.y);
            samSites.At(i, j) = samSites.At(from.x, from.y);
            bridgeDamage.At(i, j) = bridgeDamage.At(from.x, from.y);
            antiTankDitches.At(i, j) = antiTankDitches.At(from.x, from.y);
        }
    }
}

void GameBase::ShiftReinforcementHexes(int dx, int dy)
{
    for (Reinforcement& record : reinforcements) {
        UnitGroup& group = record.group;
        // A group without an arrival hex keeps none.
        if (group.column == -1 && group.row == -1) continue;
        // Each axis is clamped on its own, so a group pushed past one edge still arrives, on the
        // border hex, and its reinforcement record is kept.
        group.column = ShiftedClamped(group.column, dx, map.columns);
        group.row = ShiftedClamped(group.row, dy, map.rows);
    }
}

void GameBase::ShiftAiOrders(int dx, int dy)
{
    // Hold orders pass through untouched; another order is dropped once its target hex leaves the
    // map.
    ShiftOrDrop(
        presetAiOrders, map, dx, dy, [](const PresetAiOrder& order) { return !order.IsHoldOrder(); },
        [](PresetAiOrder& order) { return std::tie(order.column, order.row); });
}

void GameBase::ShiftAiBridgeOrders(int dx, int dy)
{
    // Here a -1 in either coordinate is enough to mean no hex, whereas reinforcements need it in
    // both.
    ShiftOrDrop(
        aiBridgeOrders, map, dx, dy,
        [](const AiBridgeOrder& order) { return order.column != -1 && order.row != -1; },
        [](AiBridgeOrder& order) { return std::tie(order.column, order.row); });
}

void GameBase::ShiftDeployHexes(int dx, int dy)
{
    ShiftOrDrop(
        deceptionHexes, map, dx, dy, [](const Pair& hex) { return hex.x != -1 && hex.y != -1; },
        [](Pair& hex) { return std::tie(hex.x, hex.y); });
}

// ---- Hex and header setters ----

void GameBase::SetAntiTankDitches(int x, int y, DirectionSet set)
{
    SetBothSidesOfHexsides(antiTankDitches, x, y, set);
}

void GameBase::SetSupplySource(int x, int y, std::int32_t side, std::int32_t value)
{
    // The cell is replaced whole, so a hex holds one side's entry and a second call for another
    // side overwrites the first.
    supplySources.At(x, y) = SideValueCell{side, value};
}

void GameBase::SetSamSite(int x, int y, std::int32_t side, std::int32_t range)
{
    samSites.At(x, y) = SideValueCell{side, range};
}

void GameBase::SetTurnState(const TurnState& record)
{
    turnState.CopyTurnState(record);
    // The side to move in the new state also becomes the first side, so this call changes both
    // together.
    firstSide = record.sideToMove;
}

void GameBase::SetVictoryLevels(std::int32_t majorDefeat, std::int32_t minorDefeat, std::int32_t minorVictory,
                                std::int32_t majorVictory)
{
    // The slots run from worst result to best, 0 to 3. The values are stored as given, with no
    // check that they rise.
    victoryLevels[0] = majorDefeat;
    victoryLevels[1] = minorDefeat;
    victoryLevels[2] = minorVictory;
    victoryLevels[3] = majorVictory;
}

void GameBase::SetVisibilityRange(std::int32_t current, std::int32_t minimum, std::int32_t maximum)
{
    minVisibility = minimum;
    maxVisibility = maximum;
    // The limits are stored first and the current value is then pulled inside them: 12 with limits
    // 2 and 8 becomes 8. The maximum is tested last, so it wins if the limits are crossed.
    visibility = current;
    if (visibility < minVisibility) visibility = minVisibility;
    if (visibility > maxVisibility) visibility = maxVisibility;
}

void GameBase::SetGroundConditions(std::int32_t current, std::int32_t best, std::int32_t worst)
{
    // Unlike visibility, the current value is not clamped between best and worst; the caller must
    // pass a fitting one.
    conditions = current;
    bestConditions = best;
    worstConditions = worst;
}

// ---- Record constructors ----

AirAvailabilityChange GameBase::MakeAirAvailabilityChange(const IntList& units, const DateTime& date, bool available)
{
    AirAvailabilityChange change;
    change.units.AppendIntList(units);
    change.date = date;
    change.available = available;
    return change;
}

UnitGroup GameBase::MakeUnitGroup(const UnitList& units, std::int32_t protection, std::int32_t scatter,
                                  std::uint32_t flags, std::int32_t column, std::int32_t row)
{
    UnitGroup group;
    // The group gets its list through CopyUnitList, and the caller's list is const here and stays
    // as it was.
    CopyUnitList(units, group.units);
    group.protection = protection;
    group.scatter = scatter;
    group.flags = flags;
    // Passing -1 for both coordinates makes a group without an arrival hex, which the map shift
    // then leaves alone.
    group.column = column;
    group.row = row;
    return group;
}

Reinforcement GameBase::MakeReinforcement(const UnitList& units, std::int32_t year, std::int32_t month,
                                          std::int32_t day, std::int32_t hour, std::int32_t probability,
                                          std::int32_t protection, std::int32_t scatter, std::uint32_t flags,
                                          std::int32_t column, std::int32_t row)
{
    Reinforcement record;
    record.group = MakeUnitGroup(units, protection, scatter, flags, column, row);
    record.date = DateTime{year, month, day, hour};
    record.probability = probability;
    return record;
}

Release GameBase::MakeRelease(const DateTime& date, std::int32_t probability, OobNode* organization, bool triggered)
{
    return Release{date, probability, organization, triggered};
}

Withdrawal GameBase::MakeWithdrawal(const DateTime& date, std::int32_t probability, OobNode* organization)
{
    return Withdrawal{date, probability, organization};
}

SupplyVariation GameBase::MakeSupplyVariation(const DateTime& date, std::int32_t probability, bool oneTime,
                                              std::int32_t side, std::int32_t change)
{
    // The values are matched by position, and side and change have the same type, so swapping them
    // would compile without complaint.
    return SupplyVariation{date, probability, oneTime, side, change};
}

Strategy GameBase::MakeStrategy(const String& name, std::int32_t side, const DateTime& date)
{
    // Only the header fields are set; operations have to be added to the returned strategy by the
    // caller.
    Strategy strategy;
    strategy.name = name;
    strategy.side = side;
    strategy.date = date;
    return strategy;
}

Operation GameBase::MakeOperation(const String& name)
{
    Operation operation;
    operation.name = name;
    return operation;
}

PresetAiOrder GameBase::MakePresetAiOrder(OobNode* organization, std::int32_t column, std::int32_t row)
{
    return PresetAiOrder{organization, column, row};
}

// ---- List helpers ----

ReinforcementList::Node* GameBase::InsertReinforcementBefore(ReinforcementList& list, ReinforcementList::Node* node,
                                                             const Reinforcement& group)
{
    return list.InsertBefore(node, group);
}

ReleaseList::Node* GameBase::InsertReleaseBefore(ReleaseList& list, ReleaseList::Node* node, const Release& release)
{
    return list.InsertBefore(node, release);
}

void GameBase::ClearOperations(Strategy& strategy)
{
    // Each operation's reinforcements are freed while the list can still reach them; clearing
    // comes last. The strategy's own name, side and date are kept.
    for (Operation& operation : strategy.operations) DestroyOperationBody(operation);
    strategy.operations.Clear();
}

void GameBase::DestroyOperationBody(Operation& operation)
{
    operation.name.AssignText("");
    FreeReinforcementList(operation.reinforcements);
}

// ---- The editor's strategy form ----

bool GameBase::EditorWriteStrategy(const Strategy& strategy, std::ostream& stream)
{
    strategy.name.WriteLine(stream);
    stream << strategy.side << ' ';
    strategy.date.WriteDateTime(stream);
    // The count precedes the records, so a reader knows how many to expect. Each newline goes
    // before an operation, not after, so nothing separates the last one from whatever is written
    // next; the caller has to supply that.
    stream << '\n' << strategy.operations.Count();
    for (const Operation& operation : strategy.operations) {
        stream << '\n';
        // The result can be ignored, because a failed stream stays failed and the final test
        // reports it.
        EditorWriteOperation(operation, stream);
    }
    return bool(stream);
}

bool GameBase::EditorWriteOperation(const Operation& operation, std::ostream& stream)
{
    operation.name.WriteLine(stream);
    // The layout repeats the strategy's one level down: name, count, then each reinforcement after
    // its own newline. An operation without reinforcements ends at the count 0.
    stream << operation.reinforcements.Count();
    for (const Reinforcement& record : operation.reinforcements) {
        stream << '\n';
        record.WriteReinforcement(stream);
    }
    return bool(stream);
}
