// Hex stacks, losses and objectives: the operations of the root layer that
// change the unit stacks. The rule layers call them once their own checks
// have passed; nothing here checks a rule or fails.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/GameBase.h"
#include "model/Random.h"
#include "model/Sides.h"

namespace {

// Steps for RotateDirection: one unit placed alone, and a group re-placed
// (even and odd counts).
constexpr int kSinglePlacement[6] = {0, -1, 1, -2, 2, 3};
// For an even count the places beside the base direction come first: two units with the same
// facing in an empty hex take steps -1 and 1. An odd count puts its first unit on the base
// direction itself.
constexpr int kEvenPlacement[6] = {-1, 1, -2, 2, 6, 0};
constexpr int kOddPlacement[6] = {0, -1, 1, -2, 2, 6};

// A helicopter counts as flying while it is in travel mode; a unit without a type counts as not
// flying.
bool IsFlyingHelicopter(const Unit& unit)
{
    return unit.HasStatus(StatusTravelMode) && unit.type && unit.type->mobility == MobilityHEL;
}

// Matches by address, not by content, so a copy of a listed unit is not found.
UnitList::Node* FindNode(const UnitList& list, const Unit* unit)
{
    for (UnitList::Node* p = list.Head(); p; p = p->next)
        if (&p->value == unit) return p;
    return nullptr;
}

// The sum is formed in 64 bits and then clamped, so tallies and strengths stop at the 32-bit
// limits instead of wrapping round.
std::int32_t SaturatedAdd(std::int32_t a, std::int64_t b)
{
    const std::int64_t sum = std::int64_t(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

}  // namespace

// ---- Queries ----

int GameBase::HexFirstNation(int x, int y) const
{
    const UnitNode* top = FirstUnitInHex(x, y);
    // -1 stands for an empty hex as well as for a first unit without a type.
    return top && top->value.type ? top->value.type->nation : -1;
}

bool GameBase::HexInContact(int x, int y) const
{
    return !unitStacks.At(x, y).Empty() && HexSpotState(x, y) == 2;
}

bool GameBase::HexUnitsVisible(int x, int y) const
{
    return HexHasUnits(x, y) || HexInContact(x, y);
}

bool GameBase::HexHasGroundUnit(int x, int y) const
{
    for (const Unit& unit : unitStacks.At(x, y))
        if (!IsFlyingHelicopter(unit)) return true;
    return false;
}

// A unit whose position is not one of the six directions claims no place. MoveUnitsForward and
// MoveUnitsBackward rely on this when they reset positions before placing units again.
DirectionSet GameBase::UsedUnitPositions(int x, int y) const
{
    DirectionSet used;
    for (const Unit& unit : unitStacks.At(x, y))
        if (unit.position.IsOneOfSix()) used.AddDirections(unit.position);
    return used;
}

// Positions count from 1 at the head; 0 names the last unit. A negative position, one past the end
// or an empty stack gives null.
UnitNode* GameBase::UnitAtStackPosition(int x, int y, int position) const
{
    const UnitList& stack = unitStacks.At(x, y);
    if (position == 0) return stack.Tail();
    if (position < 0) return nullptr;
    UnitNode* p = stack.Head();
    for (int i = 1; p && i < position; ++i) p = p->next;
    return p;
}

// Keeps the order of the request, which the callers use as the new stack order. In a stack of
// three, positions {3, 0, 1} give the third unit and then the first, because 0 names the third
// again.
std::vector<UnitNode*> GameBase::ResolveStackPositions(int x, int y, const int* positions, int count) const
{
    std::vector<UnitNode*> nodes;
    if (!positions) return nodes;
    for (int i = 0; i < count; ++i) {
        UnitNode* node = UnitAtStackPosition(x, y, positions[i]);
        // A position past the stack's end, or one naming a unit twice, would
        // otherwise free a unit twice.
        if (node && std::find(nodes.begin(), nodes.end(), node) == nodes.end()) nodes.push_back(node);
    }
    return nodes;
}

// ---- Places inside the hex ----

void GameBase::ChooseUnitPosition(Unit& unit, int x, int y) const
{
    // The unit's own place counts as taken if it is already in this stack. The callers here pass a
    // unit that has not been inserted yet.
    const DirectionSet used = UsedUnitPositions(x, y);
    for (int step : kSinglePlacement) {
        const Direction d = unit.facing.RotateDirection(step);
        if (!used.HasDirection(d)) {
            unit.position = d;
            return;
        }
    }
    // With all six places taken, units share the one they face.
    unit.position = unit.facing;
}

void GameBase::AssignUnitPositions(Unit* const* units, int count, int x, int y, bool backward) const
{
    const int* table = (count <= 0 || count % 2 == 0) ? kEvenPlacement : kOddPlacement;
    // Places are read from the hex once and then kept up to date in this set, since the units
    // being placed may still be in another stack.
    DirectionSet used = UsedUnitPositions(x, y);
    for (int i = 0; i < count; ++i) {
        Unit* unit = units[i];
        if (!unit) continue;
        const Direction base = backward ? unit->facing.OppositeDirection() : unit->facing;
        bool placed = false;
        for (int s = 0; s < 6 && !placed; ++s) {
            const Direction d = base.RotateDirection(table[s]);
            if (!used.HasDirection(d)) {
                unit->position = d;
                used.AddDirections(d);
                placed = true;
            }
        }
        if (!placed) unit->position = base;
    }
}

// ---- Changes ----

void GameBase::PlaceUnitInHex(Unit& unit, int x, int y)
{
    // The position must be set before the append, because the stack receives a copy and later
    // changes to the caller's unit would not reach it.
    ChooseUnitPosition(unit, x, y);
    AppendUnitCopy(unitStacks.At(x, y), unit);
}

void GameBase::MarkVacatedIfEmpty(int x, int y)
{
    if (TestHexFlag(x, y, HexFortifications) && unitStacks.At(x, y).Empty()) SetHexFlags(x, y, HexVacated);
}

// The positions array is both input and output: it names units in the source stack on entry and is
// renumbered from 1 for the target stack on return. When nothing resolves, neither the hexes nor
// the array change.
void GameBase::MoveUnitsBetweenHexes(int fromX, int fromY, int toX, int toY, int* positions, int count)
{
    const Direction dir = DirectionTo(fromX, fromY, toX, toY);
    std::vector<UnitNode*> nodes = ResolveStackPositions(fromX, fromY, positions, count);
    if (nodes.empty()) return;
    bool allFlying = true;
    std::vector<Unit*> units;
    for (UnitNode* node : nodes) {
        Unit& unit = node->value;
        if (!IsFlyingHelicopter(unit)) allFlying = false;
        if (dir.IsValidDirection()) {
            // A unit carrying a bridge onto a hex other than water turns to face the hex it came
            // from; otherwise units face the way they moved.
            if (unit.HasStatus(StatusHasBridge) && HexTerrain(toX, toY) != TerrainWater)
                unit.facing = DirectionTo(toX, toY, fromX, fromY);
            else
                unit.facing = dir;
        }
        units.push_back(&unit);
    }
    // Must run before the transfer below: the pointers refer to source nodes, and the target's
    // used places must not yet include the arriving units.
    AssignUnitPositions(units.data(), static_cast<int>(units.size()), toX, toY, false);

    UnitList& source = unitStacks.At(fromX, fromY);
    UnitList& target = unitStacks.At(toX, toY);
    // Going backwards while prepending keeps the requested order: positions {3, 1} leave the
    // former third unit on top and the former first below it. The copy comes before the removal
    // because removing frees the node.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        PrependUnitCopy(target, (*it)->value);
        source.Remove(*it);
    }
    for (int i = 0; i < count; ++i) positions[i] = i + 1;

    MarkVacatedIfEmpty(fromX, fromY);
    // One unit that is not a flying helicopter is enough to mark the mines or obstacles as
    // penetrated.
    if (TestHexFlag(toX, toY, HexMinesOrObstacles) && !allFlying) SetHexFlags(toX, toY, HexPenetrated);
    // Comes last because the holder is judged from the units now in the target stack.
    UpdateObjectiveHolder(toX, toY);
}

// Selected units keep their requested order at the head. With a stack A B C D, positions {2, 4}
// give B D A C.
void GameBase::UnitsToTopOfStack(int x, int y, const int* positions, int count)
{
    std::vector<UnitNode*> nodes = ResolveStackPositions(x, y, positions, count);
    UnitList& stack = unitStacks.At(x, y);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        PrependUnitCopy(stack, (*it)->value);
        stack.Remove(*it);
    }
}

// Appending in forward order keeps the requested order at the tail. With a stack A B C D,
// positions {2, 4} give A C B D.
void GameBase::UnitsToBottomOfStack(int x, int y, const int* positions, int count)
{
    std::vector<UnitNode*> nodes = ResolveStackPositions(x, y, positions, count);
    UnitList& stack = unitStacks.At(x, y);
    for (UnitNode* node : nodes) {
        AppendUnitCopy(stack, node->value);
        stack.Remove(node);
    }
}

void GameBase::TurnUnitsClockwise(int x, int y, const int* positions, int count)
{
    for (UnitNode* node : ResolveStackPositions(x, y, positions, count)) node->value.TurnUnitFacingRight();
}

void GameBase::TurnUnitsCounterclockwise(int x, int y, const int* positions, int count)
{
    for (UnitNode* node : ResolveStackPositions(x, y, positions, count)) node->value.TurnUnitFacingLeft();
}

void GameBase::MoveUnitsForward(int x, int y, const int* positions, int count)
{
    std::vector<Unit*> units;
    for (UnitNode* node : ResolveStackPositions(x, y, positions, count)) {
        // All the selected units give up their places before any is assigned a new one, so they
        // don't block each other.
        node->value.position = Direction::None;
        units.push_back(&node->value);
    }
    AssignUnitPositions(units.data(), static_cast<int>(units.size()), x, y, false);
}

void GameBase::MoveUnitsBackward(int x, int y, const int* positions, int count)
{
    std::vector<Unit*> units;
    for (UnitNode* node : ResolveStackPositions(x, y, positions, count)) {
        node->value.position = Direction::None;
        units.push_back(&node->value);
    }
    // Backward placement starts from the direction opposite to the facing; the facing itself stays
    // as it was.
    AssignUnitPositions(units.data(), static_cast<int>(units.size()), x, y, true);
}

// Units attached to a combined unit are recorded as separate units built from their types, so they
// don't carry the combined unit's current state.
void GameBase::RecordRemovedUnit(const Unit& unit)
{
    AppendUnitCopy(removedUnits, unit);
    for (std::intptr_t value : unit.attached)
        if (OobUnit* type = Unit::AttachedType(value)) AppendUnitCopy(removedUnits, Unit::UnitFromType(type));
}

// Takes units off the map without touching the loss tallies. If their side holds its own exit hex,
// their worth is credited there as a more negative value.
void GameBase::RemoveUnitsFromMap(int x, int y, const int* positions, int count)
{
    std::int64_t points = 0;
    for (UnitNode* node : ResolveStackPositions(x, y, positions, count)) {
        const Unit& unit = node->value;
        RecordRemovedUnit(unit);
        if (!unit.type) continue;
        std::int64_t value = std::int64_t(unit.type->UnitPointValue()) * unit.strength;
        // Points for anything but men weigh ten times: strength 3 at point value 4 gives 120,
        // while men with the same numbers give 12.
        if (unit.type->TargetCategory() != TargetMen) value *= 10;
        points += value;
    }
    ObjectiveCell& objective = objectives.At(x, y);
    // The holder is read while the units are still in the hex, since removing them may leave it
    // empty.
    const int holder = HexHolder(x, y);
    if (objective.value < 0 && holder >= 0 && holder == SideOfNation(objective.nation))
        objective.value = SaturatedAdd(objective.value, -points);
    RemoveUnitsFromHex(x, y, positions, count);
}

void GameBase::RemoveUnitsFromHex(int x, int y, const int* positions, int count)
{
    UnitList& stack = unitStacks.At(x, y);
    for (UnitNode* node : ResolveStackPositions(x, y, positions, count)) stack.Remove(node);
    MarkVacatedIfEmpty(x, y);
}

// Moves the unit to the eliminated list but books no losses; that is the work of ApplyLosses. The
// caller's pointer is dead afterwards, and a unit not in this stack is ignored.
void GameBase::EliminateUnit(int x, int y, const Unit* unit)
{
    UnitList& stack = unitStacks.At(x, y);
    UnitNode* node = FindNode(stack, unit);
    if (!node) return;
    AppendUnitCopy(eliminatedUnits, node->value);
    stack.Remove(node);
    MarkVacatedIfEmpty(x, y);
}

void GameBase::DestroyUnitsInHex(int x, int y)
{
    UnitList& stack = unitStacks.At(x, y);
    // Losses are booked from each unit's type and strength, so this must precede freeing the list.
    for (Unit& unit : stack) ApplyLosses(unit, unit.strength);
    FreeUnitList(stack);
}

// Books the loss and lowers the strength but leaves the unit in its stack. True tells the caller
// that no strength is left.
bool GameBase::ApplyLosses(Unit& unit, std::int32_t n)
{
    const int side = unit.UnitSide();
    const int c = unit.type ? unit.type->TargetCategory() : -1;
    // A unit without a side or a kind of strength points has no tally cell.
    if ((side == 0 || side == 1) && c >= 0 && c < TargetCategoryCount) {
        // Turrets are counted as whole units: losing 10 of 40 adds nothing to the count, losing 40
        // adds 1. The point value below grows by the strength lost in both cases.
        if (c != TargetTurrets)
            pointsLost[c][side] = SaturatedAdd(pointsLost[c][side], n);
        else if (n >= unit.strength)
            pointsLost[c][side] = SaturatedAdd(pointsLost[c][side], 1);
        pointValueLost[c][side] =
            SaturatedAdd(pointValueLost[c][side], std::int64_t(unit.type->UnitPointValue()) * n);
    }
    unit.strength = SaturatedAdd(unit.strength, -std::int64_t(n));
    return unit.strength < 1;
}

// Draws a random number scaled by the loss; a LevelC unit suffers less with more units attached.
// With one attached, k is 4, so a loss of 3 gives a span of 13 and a draw of 0.5 yields 6.
std::int32_t GameBase::FatigueFromLosses(const Unit& unit, std::int32_t n) const
{
    std::int64_t k = 2;
    if (unit.type && unit.type->level == LevelC) {
        const std::size_t attached = unit.attached.Count();
        k = attached == 0 ? 6 : (attached == 1 ? 4 : 2);
    } else if (unit.type && unit.type->level == LevelP) {
        k = 6;
    }
    const double r = NextRandom();
    const std::int64_t span = k * std::max<std::int64_t>(n, 0) + 1;
    return static_cast<std::int32_t>(std::min<double>(r * double(span), std::numeric_limits<std::int32_t>::max()));
}

void GameBase::AddFatigue(Unit& unit, std::int32_t n)
{
    // Fatigue is capped at 300, so 290 plus 20 gives 300.
    if (unit.fatigue >= 300) return;
    unit.fatigue = std::min<std::int32_t>(SaturatedAdd(unit.fatigue, n), 300);
}

// A positive objective changes hands when a ground unit of the other side holds the hex; flying
// helicopters alone don't take it. If the side already matches, the recorded nation stays, even if
// the first unit is of another nation.
void GameBase::UpdateObjectiveHolder(int x, int y)
{
    ObjectiveCell& objective = objectives.At(x, y);
    if (objective.value <= 0 || !HexHasGroundUnit(x, y)) return;
    if (SideOfNation(objective.nation) != HexHolder(x, y)) objective.nation = HexFirstNation(x, y);
}

// One selected unit without the combined status makes this a merge into the first selected unit.
// If all are combined, each gives up its last attached unit instead.
void GameBase::CombineOrBreakdownUnits(int x, int y, const int* positions, int count)
{
    std::vector<UnitNode*> nodes = ResolveStackPositions(x, y, positions, count);
    if (nodes.empty()) return;
    UnitList& stack = unitStacks.At(x, y);
    const bool combine =
        std::any_of(nodes.begin(), nodes.end(), [](UnitNode* n) { return !n->value.HasStatus(StatusCombined); });

    if (combine) {
        if (nodes.size() < 2) return;
        Unit& u = nodes.front()->value;
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            const Unit& v = nodes[i]->value;
            u.strength = SaturatedAdd(u.strength, v.strength);
            u.fatigue = std::max(u.fatigue, v.fatigue);
            u.usedMovement = std::max(u.usedMovement, v.usedMovement);
            // The merged unit takes the worst fatigue and movement of its parts and the union of
            // their statuses, so broken and disrupted can meet; broken then replaces disrupted.
            u.status |= v.status;
            if (u.HasStatus(StatusBroken)) u.ClearStatus(StatusDisrupted);
            if (v.type) u.AttachUnit(v.type);
            // When the absorbed unit was itself combined, its attached types move over too, or
            // they would be lost with its node.
            for (std::intptr_t value : v.attached) u.AttachUnit(Unit::AttachedType(value));
            stack.Remove(nodes[i]);
        }
        u.SetStatus(StatusCombined);
        return;
    }

    // The selection was resolved beforehand, so units split off here are not broken down again in
    // the same call.
    for (UnitNode* node : nodes) {
        Unit& u = node->value;
        const std::size_t n = u.attached.Count();
        if (n == 0) continue;
        IntList::Node* last = u.attached.Tail();
        OobUnit* t = Unit::AttachedType(last->value);
        const std::int32_t tFull = t ? t->strength : 0;
        // The split gets an equal share, or more if the remainder would exceed its full strength,
        // but at most its own. With full strength 300, 200 of it attached, and 240 left, the share
        // is 120 but the rest is 140, so 140 split off and 100 stay.
        std::int32_t s = static_cast<std::int32_t>(u.strength / std::int64_t(n + 1));
        const std::int64_t rest = std::int64_t(u.strength) - (std::int64_t(u.UnitFullStrength()) - tFull);
        if (rest > s) s = static_cast<std::int32_t>(rest);
        if (s > tFull) s = tFull;
        if (t && s > 0 && s < u.strength) {
            Unit split = Unit::UnitFromType(t);
            split.fatigue = u.fatigue;
            split.usedMovement = u.usedMovement;
            split.status = u.status & ~StatusCombined;
            split.strength = s;
            u.strength -= s;
            ChooseUnitPosition(split, x, y);
            InsertUnitCopy(stack, node, split);
        }
        // The attachment goes even when no unit was split off, for instance when the strength is
        // too low to share.
        u.attached.Remove(last);
        // The count was taken before the removal, so 1 means nothing is attached any more.
        if (n == 1) u.ClearStatus(StatusCombined);
    }
}

// Swaps rather than overwrites: the caller's snapshot and nation receive the former state, so a
// second call with them undoes the first. Nodes on both sides are rebuilt, which leaves earlier
// unit pointers dead.
void GameBase::RestoreHexStack(int x, int y, UnitList& snapshot, std::int32_t& nation)
{
    UnitList& stack = unitStacks.At(x, y);
    UnitList former;
    CopyUnitList(stack, former);
    FreeUnitList(stack);
    CopyUnitList(snapshot, stack);
    FreeUnitList(snapshot);
    CopyUnitList(former, snapshot);
    std::swap(objectives.At(x, y).nation, nation);
}
