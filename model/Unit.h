#pragma once
// A unit on the map, or in one of the battle object's lists: its
// order-of-battle type plus the state that changes during play. A unit holds
// no side of its own; it follows from its type's nation.

#include <cstdint>
#include <iosfwd>

#include "model/HexGeometry.h"
#include "model/Lists.h"
#include "model/NodeList.h"
#include "model/Oob.h"
#include "model/Sides.h"

class OrderOfBattle;

// Status bits; every bit is stored and copied with the unit.
constexpr std::uint32_t StatusMoved = 0x1;
constexpr std::uint32_t StatusDisrupted = 0x2;
constexpr std::uint32_t StatusAssaulted = 0x4;
constexpr std::uint32_t StatusFired = 0x8;
constexpr std::uint32_t StatusInCombat = 0x10;
constexpr std::uint32_t StatusActive = 0x20;
constexpr std::uint32_t StatusFixed = 0x40;           // air units: not available
constexpr std::uint32_t StatusOutOfSupply = 0x80;     // air units: grounded
constexpr std::uint32_t StatusTravelMode = 0x100;     // helicopters: flying
constexpr std::uint32_t StatusIsolated = 0x200;
constexpr std::uint32_t StatusDetached = 0x400;
constexpr std::uint32_t StatusFlown = 0x800;
constexpr std::uint32_t StatusSaveMoveCosts = 0x1000;
constexpr std::uint32_t StatusDiggingIn = 0x2000;
constexpr std::uint32_t StatusAmmoSpent = 0x4000;
constexpr std::uint32_t StatusLowFuel = 0x8000;
constexpr std::uint32_t StatusBridgeOps = 0x10000;
constexpr std::uint32_t StatusHasBridge = 0x20000;
constexpr std::uint32_t StatusDeploying = 0x40000;
constexpr std::uint32_t StatusRailMode = 0x80000;
constexpr std::uint32_t StatusCounterBattery = 0x100000;
constexpr std::uint32_t StatusBroken = 0x200000;
constexpr std::uint32_t StatusEliminatedSent = 0x400000;
constexpr std::uint32_t StatusLayingMines = 0x800000;
constexpr std::uint32_t StatusCombined = 0x1000000;
constexpr std::uint32_t StatusClearing = 0x2000000;
constexpr std::uint32_t StatusStockpiled = 0x4000000;
constexpr std::uint32_t StatusHasFacing = 0x8000000;
constexpr std::uint32_t StatusBoatsOrSetUp = 0x10000000;  // engineers: has boats; others: set-up required
constexpr std::uint32_t StatusDust = 0x20000000;
constexpr std::uint32_t StatusCaptured = 0x40000000;
constexpr std::uint32_t StatusOnFoot = 0x80000000u;

// Phase flags: for the rule layers within one phase, never stored.
constexpr std::uint32_t PhaseAttacking = 0x1;
constexpr std::uint32_t PhaseAiMark1 = 0x2;
constexpr std::uint32_t PhaseAiMark2 = 0x4;
constexpr std::uint32_t PhaseFlyingHop = 0x10;

class Unit {
public:
    Unit() = default;
    // A unit of that type at full strength, everything else at rest.
    static Unit UnitFromType(OobUnit* type);

    // Frees the attached-units list and leaves it empty.
    void ClearAttachedUnits() { attached.Clear(); }

    // The text form: "id facing position strength fatigue used status", then,
    // for a combined unit, the attached ids and -1. An id that names nothing
    // leaves the type null; one that names an organisation fails the read.
    bool ReadUnit(std::istream& stream, const OrderOfBattle& oob);
    // No line end; true when the stream is still good.
    bool WriteUnit(std::ostream& stream) const;

    void TurnUnitFacingRight() { facing = facing.ClockwiseDirection(); }
    void TurnUnitFacingLeft() { facing = facing.CounterClockwiseDirection(); }
    void AddUsedMovement(std::int32_t n) { usedMovement = static_cast<std::int32_t>(std::int64_t(usedMovement) + n); }

    // The type's full strength plus that of every attached unit's type.
    std::int32_t UnitFullStrength() const;
    // The side of the type's nation; the other one for a captured unit; -1 without a type.
    int UnitSide() const;

    bool HasStatus(std::uint32_t bits) const { return (status & bits) != 0; }
    void SetStatus(std::uint32_t bits) { status |= bits; }
    void ClearStatus(std::uint32_t bits) { status &= ~bits; }

    // The attached units' list stores OobUnit pointers.
    void AttachUnit(OobUnit* unit) { attached.ListAppend(reinterpret_cast<std::intptr_t>(unit)); }
    static OobUnit* AttachedType(std::intptr_t value) { return reinterpret_cast<OobUnit*>(value); }

    OobUnit* type = nullptr;  // not owned
    IntList attached;         // OobUnit pointers combined into this unit, while StatusCombined is set
    Direction facing = Direction::Up;
    Direction position = Direction::Up;  // place inside the hex
    std::int32_t strength = 0;
    std::int32_t fatigue = 0;  // 0..300
    std::int32_t usedMovement = 0;
    std::uint32_t status = 0;
    std::uint32_t phaseFlags = 0;
};

// Inline: every step cost asks it of its unit and of the stacks around.
[[gnu::always_inline]] inline int Unit::UnitSide() const
{
    if (!type) return -1;
    const int side = SideOfNation(type->nation);
    return HasStatus(StatusCaptured) ? OtherSide(side) : side;
}

// Unit stacks and groups: the shared node layout with one Unit per node. The
// list owns its units; freeing a node frees the unit's attached-units list.
using UnitList = NodeList<Unit>;
using UnitNode = UnitList::Node;

// Every unit list that may have gained units tells the watches of its thread.
void NodeListGained(const Unit*, const void* list);
// How many times a unit list of this thread may have gained units. Units enter
// a hex only through a new node, so a summary of the stacks is current while
// this stands still.
std::uint64_t UnitListGains();

// Hears, while it lives, of every unit list of this thread that may have
// gained units: an index of the stacks learns of each change that way.
class UnitListWatch {
public:
    using Hear = void (*)(void* context, const UnitList* list);
    UnitListWatch(Hear hear, void* context);
    ~UnitListWatch();
    UnitListWatch(const UnitListWatch&) = delete;
    UnitListWatch& operator=(const UnitListWatch&) = delete;

    Hear hear;
    void* context;
    UnitListWatch* next = nullptr;
    UnitListWatch* prev = nullptr;
};

// Each copies the unit into a new node, attached units node by node, and
// returns the node.
UnitNode* AppendUnitCopy(UnitList& list, const Unit& unit);
// The new node becomes the head (the top of a hex stack).
UnitNode* PrependUnitCopy(UnitList& list, const Unit& unit);
// Right after `after`; before the head when `after` is null.
UnitNode* InsertUnitCopy(UnitList& list, UnitNode* after, const Unit& unit);
// Appends copies of every unit of `from` onto `to`, which is not emptied first.
void CopyUnitList(const UnitList& from, UnitList& to);
inline UnitNode* NextUnit(const UnitNode* node) { return node->next; }

// One behaviour under the two names its callers use: frees every node and
// leaves the list empty.
inline void FreeUnitList(UnitList& list) { list.Clear(); }
inline void DisposeUnitList(UnitList& list) { list.Clear(); }
